/*
 * Builds the ETF order form and turns a typed code and quantity into one order row. The answers
 * fill the form in stages: the security answer stores the type and two flags and asks the maximum,
 * while the funds and maximum answers only write their display fields. OnSubmit then runs its
 * steps in a fixed order, and each can end the submission: form, shareholder, counter steps,
 * settings, documents, confirmation, account. m_form is looked up once from the menu path and is
 * null for an unknown one, so it has to be tested before use.
 */
#include "Business/Mirelle/ExchangeTrade/CETFTradeView.h"

#include "Business/Mirelle/ExchangeTrade/ExchangeOrderRules.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/OrderNumbers.h"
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
constexpr int kQuantityLength = 10;

}  // namespace

// The base is initialised before m_form, so menuPath must not be moved into it: the lookup still
// reads it. The pointer refers to a static table and is not owned.
CETFTradeView::CETFTradeView(std::string menuPath)
    : CExchangeFundView(menuPath, false), m_form(ETFTradeFormOf(menuPath))
{
}

CETFTradeView::~CETFTradeView() = default;

ITradeBusiWnd* CETFTradeView::NewInstance()
{
    return new CETFTradeView(MenuPath());
}

ITradeBusiWnd* CETFTradeView::MakePrototype(const char* menuPath, bool)
{
    // A std::string must not be built from a null pointer. The empty path matches no table, so
    // such a view has a null m_form.
    return new CETFTradeView(menuPath != nullptr ? menuPath : "");
}

void CETFTradeView::BuildForm()
{
    // The widgets have to exist first: the connections below use them.
    MakeControls();
    QWidget* context = GetWidget();
    // Copies the text as it stands. Before a maximum has arrived it is "0", which CheckForm then
    // refuses as a zero quantity.
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { m_quantity->setText(m_maximum->text()); });
    ConnectForm(m_spin);
}

void CETFTradeView::MakeControls()
{
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);
    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = new QLineEdit(view);
    m_name->setEnabled(false);
    m_funds = new QLineEdit(view);
    m_funds->setEnabled(false);
    // An unknown path leaves the two labels empty.
    m_maximum = new QLineEdit(view);
    m_maximum->setEnabled(false);
    m_maximumCaption = order_form::Caption(view, m_form != nullptr ? m_form->maximumCaption : "");
    m_all = new QPushButton("全部", view);
    m_quantity = new QLineEdit(view);
    (void)new CNumberFieldGuard(m_quantity, kQuantityLength, 0);
    m_quantityCaption = order_form::Caption(view, m_form != nullptr ? m_form->quantityCaption : "");
    m_spin = new COrderSpin(view);
    m_submit = new QPushButton("下单", view);

    int row = 0;
    // row is captured by reference and advances only after the fields are added, so a caption and
    // its fields share a row. The six calls fill rows 0 to 5.
    auto addRow = [&](QWidget* caption, std::initializer_list<QWidget*> fields) {
        grid->addWidget(caption, row, 0);
        grid->addLayout(order_form::FieldRow(fields), row++, 1);
    };
    addRow(order_form::Caption(view, "股东代码："), {m_shareholder});
    addRow(order_form::Caption(view, "ETF 代码："), {m_code});
    addRow(order_form::Caption(view, "ETF 名称："), {m_name});
    addRow(order_form::Caption(view, "可用资金："), {m_funds, order_form::Caption(view, "元")});
    // The units stay "份" in every mode; the confirmation names the mode's own.
    addRow(m_maximumCaption, {m_maximum, m_all, order_form::Caption(view, "份")});
    addRow(m_quantityCaption, {m_quantity, m_spin, order_form::Caption(view, "份")});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    // The buttons take row 6 across both columns. row is then 7, an empty row whose stretch takes
    // the spare height and keeps the form at the top.
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnMinimumWidth(1, 170);

    AddControl(kShareholder, m_shareholder);
    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(kFunds, m_funds);
    AddControl(kMaximum, m_maximum);
    AddControl(kMaximumCaption, m_maximumCaption);
    AddControl(kAll, m_all);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantityCaption, m_quantityCaption);
    AddControl(kSpin, m_spin);
    AddControl(kSubmit, m_submit);
}

void CETFTradeView::FinishCreate()
{
    m_maximum->setText("0");
}

void CETFTradeView::ClearOrderFields()
{
    // The quantity stays for the next code.
    SetSecurityCode({});
    // The empty name is what blocks an order from here on: m_securityType keeps its last value,
    // but CheckForm refuses an empty name before it looks at the type.
    m_name->clear();
    m_maximum->setText("0");
}

void CETFTradeView::OnSecurityInfoAnswer()
{
    // A refused answer leaves the type, the flags and the maximum untouched.
    if (m_manager == nullptr || !AcceptsSecurityAnswer())
        return;
    TakeSecurity();
    m_securityType = Field("stktype");
    if (m_form == nullptr)
        return;
    // Copied together so that the submission's counter steps use the flag this maximum is asked
    // under. It is not the order's flag: a purchase asks under "1" and orders under "01".
    m_maximumFlag = m_form->maximumFlag;
    m_firstTrade = m_form->firstTrade;
    RequestMaxQuantity(kShareholder, 0, m_form->maximumFlag, {});
}

void CETFTradeView::OnFundsAnswer()
{
    m_funds->setText(SecurityMarketFunds());
}

void CETFTradeView::OnMaxQuantityAnswer(CTextTable* table)
{
    m_maximum->setText(MaximumText(table));
}

bool CETFTradeView::CheckForm()
{
    const std::string code = m_code->text().toStdString();
    const std::string quantityText = m_quantity->text().toStdString();
    // A whole number from 1 to the order field's largest, read once; the order carries it.
    const std::optional<std::int64_t> quantity = order_numbers::ParseWholeNumber(quantityText);
    // Null means the form passed, while an empty string refuses without a message. The two must
    // stay distinct.
    const char* refusal = nullptr;
    // The first failure wins, so the order decides which message appears. A five-character code is
    // incomplete and a six-character one goes on to the name check. An empty quantity skips the
    // range message and gets the form's zero-quantity text; other text that does not parse gets
    // the range message.
    if (code.empty())
        refusal = "请输入ETF代码！";
    else if (code.size() <= 5)
        refusal = "请输入完整的ETF代码！";
    else if (m_name->text().isEmpty())
        refusal = "请输入正确的ETF代码！";
    else if (m_securityType.empty())
        refusal = "未能获取到证券类型！";
    else if (!quantity && !quantityText.empty())
        refusal = order_numbers::kQuantityPastRange;
    else if (quantity.value_or(0) == 0)
        // An unknown path has no text: it ends below without one.
        refusal = m_form != nullptr ? m_form->zeroQuantityText : "";
    if (refusal == nullptr)
        return true;
    if (*refusal != '\0')
        (void)plat::MessageBox(GetSafeHwnd(), refusal, "提示", MB_OK);
    return false;
}

void CETFTradeView::OnSubmit()
{
    // One order at a time: its answer, refusal or time-out frees the button again.
    if (OrderOutstanding() || !CheckForm())
        return;
    // Without a current account this ends without a message.
    const auto chosen = ChosenShareholder("请选择股东", "错误");
    // CheckForm passes an unknown path once the quantity is valid, so this test is what keeps a
    // null m_form from being read below.
    if (!chosen || m_form == nullptr)
        return;
    // Both names refer into chosen, which must stay alive until the order is sent.
    const auto& [record, login] = *chosen;
    // Checked above: a whole number from 1 to the order field's largest.
    const auto quantity =
        static_cast<int>(order_numbers::ParseWholeNumber(m_quantity->text().toStdString()).value_or(0));

    if (!RunCounterSteps(m_maximumFlag.c_str(), m_firstTrade))
        return;
    const SSubmitSettings settings = CurrentSettings();
    // One empty setting stops the order, whatever the fund, because the document steps below are
    // given these settings.
    if (settings.url.empty() || settings.bookType.empty() || settings.bookVersion.empty() ||
        settings.riskTips.empty() || settings.isOpenRiskTipBook.empty()) {
        ShowBoxText("RiskTipInfo风险配置文件不存在或者为空，请升级软件！", "提示");
        return;
    }
    // Filled by the document steps and carried into the order row. It stays empty when nothing was
    // signed.
    std::string risksignsno;
    if (!RunDocumentSteps(settings, login.marketCode, m_form->orderFlag, m_firstTrade, &risksignsno))
        return;

    const std::string code = m_code->text().toStdString();
    // The lines are filled by position and are nearly all strings, so two swapped ones would still
    // compile. Redeeming 1000 gives the amount line "赎回份额：1000 份".
    const std::string text =
        exchange_order::ConfirmText({m_form->operation, "ETF 代码", code, m_name->text().toStdString(),
                                     m_form->amountLabel, quantity, m_form->unit, login.shareholderAccount});
    if (!ConfirmedByManager(text))
        return;
    // The account is looked up only after the customer has confirmed. If none is found for the
    // record by then, nothing is sent.
    SAccountInfo* account = AccountWithRecord(record);
    if (account == nullptr)
        return;
    CRequestTable table("410411");
    exchange_order::AddOrderRow(table, {login.marketCode, login.shareholderAccount, account->FundAccount(record), code,
                                        m_form->orderFlag, quantity, risksignsno});
    SendOrderTable(table, *account);
}
