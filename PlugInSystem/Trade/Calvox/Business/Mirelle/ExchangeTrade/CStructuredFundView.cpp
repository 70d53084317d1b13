/*
 * Builds a short order form with a second list under the holdings, keeps a quote running for the
 * code shown, and turns a submission into one order row. An accepted security answer starts the
 * quote timer and clearing the order fields stops it. OnSubmit goes from the field checks through
 * the shareholder choice and the confirmation straight to the order. The caption, flag and texts
 * come from m_form, which is found once from the menu path and is null for an unknown one.
 */
#include "Business/Mirelle/ExchangeTrade/CStructuredFundView.h"

#include "Business/Mirelle/ExchangeTrade/ExchangeOrderRules.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Controls/List/HeaderImages.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

// The quantity field takes ten digits, whole shares.
constexpr int kStructuredQuantityLength = 10;

constexpr int kListFontHeight = 12;  // at 96 dpi, as the holdings list above it

}  // namespace

// The path is read twice, first by the base and then by the form lookup, so it must not be moved
// into the base.
CStructuredFundView::CStructuredFundView(std::string menuPath)
    : CExchangeFundView(menuPath, true), m_form(StructuredFundFormOf(menuPath))
{
}

CStructuredFundView::~CStructuredFundView() = default;

ITradeBusiWnd* CStructuredFundView::NewInstance()
{
    // Only the path is handed on. The new view finds its own form table from it and starts with
    // empty fields.
    return new CStructuredFundView(MenuPath());
}

ITradeBusiWnd* CStructuredFundView::MakePrototype(const char* menuPath, bool)
{
    // Null becomes an empty path, since a std::string cannot be built from null. It matches
    // neither table and leaves m_form null.
    return new CStructuredFundView(menuPath != nullptr ? menuPath : "");
}

void CStructuredFundView::BuildForm()
{
    // The controls come first because ConnectForm is handed the spin created here.
    MakeControls();
    MakeSecondList();
    ConnectForm(m_spin);
}

void CStructuredFundView::MakeControls()
{
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);
    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = new QLineEdit(view);
    m_name->setEnabled(false);
    m_quantity = new QLineEdit(view);
    (void)new CNumberFieldGuard(m_quantity, kStructuredQuantityLength, 0);
    m_quantityCaption = order_form::Caption(view, m_form != nullptr ? m_form->quantityCaption : "");
    // The unit stays "份" in both modes; the confirmation names the mode's own.
    QLabel* unit = order_form::Caption(view, "份");
    m_spin = new COrderSpin(view);
    m_submit = new QPushButton("确定 ", view);

    int row = 0;
    // Adds one caption and its fields on the same row, then advances the shared counter. Four
    // calls fill rows 0 to 3, which leaves row 4 for the button and row 5 as the stretch below it.
    auto addRow = [&](QWidget* caption, std::initializer_list<QWidget*> fields) {
        grid->addWidget(caption, row, 0);
        grid->addLayout(order_form::FieldRow(fields), row++, 1);
    };
    addRow(order_form::Caption(view, "股东代码："), {m_shareholder});
    addRow(order_form::Caption(view, "基金代码："), {m_code});
    addRow(order_form::Caption(view, "基金名称："), {m_name});
    addRow(m_quantityCaption, {m_quantity, m_spin, unit});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnMinimumWidth(1, 170);

    AddControl(kShareholder, m_shareholder);
    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantityCaption, m_quantityCaption);
    AddControl(kQuantityUnit, unit);
    AddControl(kSpin, m_spin);
    AddControl(kSubmit, m_submit);
}

void CStructuredFundView::MakeSecondList()
{
    // Placed and styled as the holdings list, with neither columns nor rows.
    m_secondList = new CMgListCtrlBase(GetWidget());
    m_secondList->Header()->SetImageList(HeaderSortImages());
    m_secondList->SetListFont(ScaleByDpi(kListFontHeight, PluginDpi()), "宋体", false);
    m_secondList->SetSortable(true);
    AddControl(kSecondList, m_secondList);
}

void CStructuredFundView::FinishCreate()
{
    // The quote is asked only while a fund is shown.
    KillTimer(kQuoteTimerId);
}

void CStructuredFundView::LayoutParts()
{
    // The base has to place the holdings afresh before they are divided, because their geometry is
    // read below as the whole area. Without this step a second layout would divide the already
    // shortened list: 500 pixels would become 300, then 180.
    COrderViewFrame::LayoutParts();
    CViewList* holdings = HoldingsList();
    QWidget* holdingsWidget = holdings != nullptr ? WidgetOf(holdings) : nullptr;
    // The split needs both lists. If either is missing, the base's placement stands.
    if (holdingsWidget == nullptr || m_secondList == nullptr)
        return;
    // Both rectangles are computed from one reading of the geometry, before the holdings are
    // moved.
    const exchange_order::SListsPlacement lists = exchange_order::PlaceStructuredLists(holdingsWidget->geometry());
    holdings->MoveWindow(lists.holdings.x(), lists.holdings.y(), lists.holdings.width(), lists.holdings.height());
    m_secondList->setGeometry(lists.second);
}

void CStructuredFundView::ClearOrderFields()
{
    // The quantity stays for the next code.
    SetSecurityCode({});
    // An empty name makes OnSubmit refuse the order until a security answer has filled it again.
    m_name->clear();
    // The panel is touched only while it is shown. Its old quote belongs to the code just cleared.
    if (PanelShown())
        Panel()->ClearQuote();
    KillTimer(kQuoteTimerId);
}

void CStructuredFundView::OnSecurityInfoAnswer()
{
    // A refused answer neither changes the fund shown nor starts the quote timer.
    if (m_manager == nullptr || !AcceptsSecurityAnswer())
        return;
    TakeSecurity();
    // Asked at once, because the timer brings its first quote only after a full interval.
    RequestQuote();
    SetTimer(kQuoteTimerId, kQuoteIntervalMs);
}

void CStructuredFundView::OnSubmit()
{
    // One order at a time: its answer, refusal or time-out frees the button again.
    if (OrderOutstanding())
        return;
    const std::string code = m_code->text().toStdString();
    const HWND self = GetSafeHwnd();
    // One condition covers three refusals, and the nested choice below repeats its order so that
    // the message fits the first failure. Five characters count as incomplete; six go on to the
    // name check.
    if (code.empty() || code.size() <= 5 || m_name->text().isEmpty()) {
        (void)plat::MessageBox(self,
                               code.empty()       ? "请输入基金代码！"
                               : code.size() <= 5 ? "请输入完整的基金代码！"
                                                  : "请输入正确的基金代码！",
                               "提示", MB_OK);
        return;
    }
    // A whole number from 1 to the order field's largest, read once; the order carries it.
    const std::string quantityText = m_quantity->text().toStdString();
    const std::optional<std::int64_t> typed = order_numbers::ParseWholeNumber(quantityText);
    // No value and zero are both refused here, but with different messages. Text that does not
    // parse gets the range message, while an empty field or a zero gets the form's own text. An
    // unknown path has no such text and ends silently.
    if (!typed || *typed == 0) {
        if (!typed && !quantityText.empty())
            (void)plat::MessageBox(self, order_numbers::kQuantityPastRange, "提示", MB_OK);
        else if (m_form != nullptr)
            (void)plat::MessageBox(self, m_form->zeroQuantityText, "提示", MB_OK);
        return;
    }
    // The parse above already limits the value to what the order field holds, so the narrowing
    // loses nothing.
    const auto quantity = static_cast<int>(*typed);
    // Without a current account this ends without a message.
    const auto chosen = ChosenShareholder("请选择股东", "错误");
    // An unknown path with a valid quantity gets this far, and m_form is read from here on without
    // further tests.
    if (!chosen || m_form == nullptr)
        return;
    const auto& [record, login] = *chosen;
    const std::string text = exchange_order::ConfirmText({m_form->operation, "基金代码", m_code->text().toStdString(),
                                                          m_name->text().toStdString(), m_form->amountLabel, quantity,
                                                          m_form->unit, login.shareholderAccount});
    // A declined confirmation leaves the form as it was, with no order row built.
    if (!ConfirmedByManager(text))
        return;
    // Looked up after the confirmation; a null result ends the submission with nothing sent.
    SAccountInfo* account = AccountWithRecord(record);
    if (account == nullptr)
        return;
    CRequestTable table("410411");
    // Filled by position in the order of SOrder's members. The empty last member is the signing
    // number, as this view signs nothing.
    exchange_order::AddOrderRow(table, {login.marketCode,
                                        login.shareholderAccount,
                                        account->FundAccount(record),
                                        m_code->text().toStdString(),
                                        m_form->orderFlag,
                                        quantity,
                                        {}});
    SendOrderTable(table, *account);
}
