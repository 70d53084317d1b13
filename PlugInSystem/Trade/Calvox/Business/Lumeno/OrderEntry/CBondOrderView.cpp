/*
 * Runs one bond order form whose captions, rows and checks follow m_form. CreateUnder builds and
 * connects the controls, opens the price panel, makes the holdings list and then calls Refresh for
 * the data. A complete code leads through SetStockCode to a security request, and m_securityRow
 * above 0 marks a known security, on which field lookups, fractions and the repo submit depend.
 * Typing, fractions and spins meet in m_quantity, which UpdateHint weighs against m_maximum.
 * SubmitOrder reads the boxes afresh, asks for confirmation and sends, and m_orderHold bars
 * another press until the order's event has come.
 */
#include "Business/Lumeno/OrderEntry/CBondOrderView.h"

#include "Business/Lumeno/Display/BondDisplayHelpers.h"
#include "Business/Lumeno/Display/BondPriceEdit.h"
#include "Business/Lumeno/Display/FormButtonRow.h"
#include "Business/Lumeno/Display/LabelFont.h"
#include "Business/Lumeno/Display/ShareholderChoice.h"
#include "Business/Lumeno/Holdings/CBondHoldingsList.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/CStaticBtn.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/OrderViewLayout.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/BondPriceExtra.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/Utility/AtoiClamped.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// With three decimals the least price above zero is 0.001, far over both limits, so in effect they
// catch zero.
constexpr double kSmallestOrderPrice = 0.00001;
constexpr double kSmallestRate = 0.000001;
// A repo's quantity counts 张 of 100 yuan.
constexpr double kRepoYuanPerUnit = 100.0;
// What the fields take whatever the market: the price or rate at the widest of the price
// edit's two formats (the typed filter holds the market's own), the quantity as ten digits,
// the amount in yuan and fen.
constexpr int kPriceLength = 9;
constexpr int kPriceDecimals = 3;
constexpr int kQuantityLength = 10;
// Ten nines, the largest number the quantity box's ten digits can hold; it does not fit in 32
// bits.
constexpr std::int64_t kLargestTyped = 9999999999;
using order_numbers::kAmountDecimals;
using order_numbers::kAmountLength;
using order_numbers::kLargestAmount;
using order_numbers::kLargestPrice;
// A quantity past what the order's "%d" field carries: shown as too many, refused when sent.
constexpr std::int64_t kPastLargestQuantity = order_numbers::kLargestQuantity + 1;

std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

}  // namespace

CBondOrderView::CBondOrderView(const SBondOrderForm& form) : m_form(form) {}

// Serves a view that goes without Close, which sets m_panel to null after closing the panel.
CBondOrderView::~CBondOrderView()
{
    if (m_panel != nullptr)
        m_panel->Close();
}

// The casts matter because void* drops the type: the caller has to cast back to the very type
// chosen here, and the two bases may lie at different addresses.
void* CBondOrderView::QueryInterface(int id)
{
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

BOOL CBondOrderView::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    return CreateUnder(CWnd::FromHandle(host->GetHwnd()));
}

BOOL CBondOrderView::CreateUnder(CWnd* parent)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (manager == nullptr || !CreateWidgetWindow(order_form::MakeBackground(), parent))
        return FALSE;
    MakeControls();
    ConnectControls();
    BindMessages();
    m_panel = manager->ShowPricePanel(this);
    // Without the panel the form is shown alone: no requests, no list.
    if (m_panel == nullptr)
        return TRUE;
    m_panel->SetDisplayMode(m_form.panelMode);
    SetOwner(this);
    SetManager(manager);
    SetOwnerItems(&m_ownerItems);
    SetUpQuantityToggle();
    ShowQuantityEdits();
    FillShareholderCombo();
    // The view is itself the request part the list refers to, so it must outlive the list. Close
    // removes the list before deleting the view.
    m_list = std::make_unique<CBondHoldingsList>(*this, m_form.listMode);
    if (m_list->Create(this, m_form.listLayoutPath)) {
        m_list->ShowWindow(SW_SHOW);
        m_list->onRefresh = [this] { Refresh(); };
        if (m_form.listMode == EBondListMode::Trade)
            m_list->onRowChosen = [this](int tableRow) {
                // Clearing also empties m_currentCode; otherwise SetStockCode would ignore a code
                // equal to the last one.
                ClearOrderFields();
                const CTextTable* table = m_list->GetHoldTable();
                if (table == nullptr || tableRow <= 0 || tableRow >= table->GetRowCount())
                    return;
                const char* code = table->GetValue(tableRow, "stkcode");
                const char* secuid = table->GetValue(tableRow, "secuid");
                m_code->setText(QString::fromStdString(code != nullptr ? code : ""));
                // Set after the code, because the text change can reach SetStockCode, which clears
                // m_preferredSecuid.
                m_preferredSecuid = secuid != nullptr ? secuid : "";
            };
    }
    LayoutParts();
    Refresh();
    return TRUE;
}

void CBondOrderView::MakeControls()
{
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);
    const SBondOrderIds& ids = m_form.ids;

    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = order_form::Caption(view, "");
    m_price = new lumeno::CPriceEdit(view);
    m_priceSpin = new COrderSpin(view);
    m_priceCaption = order_form::Caption(view, m_form.priceCaption, m_form.captionColour);
    m_repoDays = order_form::Caption(view, "", kRed);
    m_maximumEdit = new QLineEdit(view);
    m_maximumEdit->setReadOnly(true);
    m_maximumCaption = order_form::Caption(view, m_form.maximumCaption);
    m_maximumUnit = order_form::Caption(view, "张");
    m_funds = new QLineEdit(view);
    m_funds->setReadOnly(true);
    m_fundsCaption = order_form::Caption(view, "可用资金:");
    m_fundsUnit = order_form::Caption(view, "元");
    m_quantityEdit = new QLineEdit(view);
    m_quantitySpin = new COrderSpin(view);
    m_amount = new QLineEdit(view);
    (void)new CNumberFieldGuard(m_price, kPriceLength, kPriceDecimals);
    (void)new CNumberFieldGuard(m_quantityEdit, kQuantityLength, 0);
    (void)new CNumberFieldGuard(m_amount, kAmountLength, kAmountDecimals);
    m_quantityMode = new CStaticBtn(view);
    m_quantityUnit = order_form::Caption(view, "张");
    m_all = new QPushButton("全部", view);
    // The button follows confirmColour and not captionColour. The two agree for buying and selling
    // but differ in the pledge and repo modes.
    m_submit = order_form::MakeSubmitButton(view, m_form.submitCaption, m_form.confirmColour == kRed);
    m_orderHold.SetControls({m_submit});
    m_clear = new QPushButton("清空", view);
    // A hintColour of 0 means that the mode sets none, and is not passed on as black.
    m_hint = order_form::Caption(view, "", m_form.hintColour != 0 ? std::optional(m_form.hintColour) : std::nullopt);
    QHBoxLayout* fractions = order_form::MakeFractionRadios(view, m_fractions);
    fractions->addWidget(m_all);

    // row moves on just for what is placed, so a mode without funds, repo days or hint leaves no
    // gap. Those widgets are still made and merely hidden, which lets other methods clear or write
    // them without asking for the mode.
    int row = 0;
    grid->addWidget(order_form::Caption(view, "股东代码:"), row, 0);
    grid->addWidget(m_shareholder, row++, 1);
    grid->addWidget(order_form::Caption(view, "证券代码:"), row, 0);
    grid->addWidget(m_code, row++, 1);
    grid->addWidget(order_form::Caption(view, "证券名称:"), row, 0);
    grid->addWidget(m_name, row++, 1);
    grid->addWidget(m_priceCaption, row, 0);
    if (m_form.repo)
        grid->addLayout(order_form::FieldRow({m_price, m_priceSpin, order_form::Caption(view, "%")}), row++, 1);
    else
        grid->addLayout(order_form::FieldRow({m_price, m_priceSpin}), row++, 1);
    if (m_form.repo)
        grid->addWidget(m_repoDays, row++, 0, 1, 2);
    else
        m_repoDays->hide();
    if (m_form.showsFunds) {
        grid->addWidget(m_fundsCaption, row, 0);
        grid->addLayout(order_form::FieldRow({m_funds, m_fundsUnit}), row++, 1);
    } else {
        m_funds->hide();
        m_fundsCaption->hide();
        m_fundsUnit->hide();
    }
    grid->addWidget(m_maximumCaption, row, 0);
    grid->addLayout(order_form::FieldRow({m_maximumEdit, m_maximumUnit}), row++, 1);
    grid->addLayout(fractions, row++, 1);
    grid->addWidget(m_quantityMode, row, 0);
    // Quantity and amount share this row, and ShowQuantityEdits leaves one of the two visible.
    grid->addLayout(order_form::FieldRow({m_quantityEdit, m_amount, m_quantitySpin, m_quantityUnit}), row++, 1);
    if (m_form.showsAmountHint)
        grid->addWidget(m_hint, row++, 0, 1, 2);
    else
        m_hint->hide();
    lumeno::AddFormButtons(grid, row, nullptr, m_clear, m_submit);

    AddControl(ids.shareholder, m_shareholder);
    AddControl(ids.code, m_code);
    AddControl(ids.name, m_name);
    AddControl(ids.price, m_price);
    AddControl(ids.priceSpin, m_priceSpin);
    AddControl(ids.priceCaption, m_priceCaption);
    AddControl(ids.repoDays, m_repoDays);
    AddControl(ids.maximum, m_maximumEdit);
    AddControl(ids.maximumCaption, m_maximumCaption);
    AddControl(ids.maximumUnit, m_maximumUnit);
    AddControl(ids.funds, m_funds);
    AddControl(ids.fundsUnit, m_fundsUnit);
    AddControl(ids.quantity, m_quantityEdit);
    AddControl(ids.quantitySpin, m_quantitySpin);
    AddControl(ids.amount, m_amount);
    m_quantityMode->SubclassDlgItem(ids.quantityMode, this);
    AddControl(ids.quantityUnit, m_quantityUnit);
    // The radios take consecutive ids from firstFraction: 1009, 1010 and so on.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        AddControl(ids.firstFraction + static_cast<int>(i), m_fractions[i]);
    AddControl(ids.all, m_all);
    AddControl(ids.submit, m_submit);
    AddControl(ids.clear, m_clear);
    AddControl(ids.amountHint, m_hint);
}

void CBondOrderView::ConnectControls()
{
    QWidget* context = GetWidget();
    // textChanged also reports text set by code, so a code from the holdings list or from another
    // window takes the same path as a typed one.
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] {
        entry_routines::HandleCodeEditChange(
            m_code, [this] { ClearOrderFields(); }, [this](const std::string& code) { SetStockCode(code); });
    });
    // textEdited reports the user's typing alone. With textChanged, the text written by
    // SyncQuantityText would come back here and uncheck the fraction just chosen.
    QObject::connect(m_quantityEdit, &QLineEdit::textEdited, context, [this] { OnQuantityChange(false); });
    QObject::connect(m_amount, &QLineEdit::textEdited, context, [this] { OnQuantityChange(true); });
    if (!m_form.repo) {
        // editingFinished comes with Enter or the loss of focus, so the maximum is asked for once
        // the price is complete and not at each digit.
        QObject::connect(m_price, &QLineEdit::editingFinished, context, [this] { RequestMaxQuantityForPrice(); });
        // activated answers the user's choice and not the refilling of the list by code. The row
        // is checked against the table as it is now, since an earlier row may lie past its end.
        QObject::connect(m_shareholder, &QComboBox::activated, context, [this] {
            if (m_securityRow > 0 && m_securityRow < SecurityTable().GetRowCount())
                RequestMaxQuantityForPrice();
        });
    }
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { SubmitOrder(); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { OnAll(); });
    QObject::connect(m_clear, &QPushButton::clicked, context, [this] {
        m_code->clear();
        // Called in its own right because clearing a code box that is already empty reports no
        // change.
        ClearOrderFields();
    });
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        QObject::connect(m_fractions[i], &QRadioButton::clicked, context,
                         [this, i] { OnFraction(static_cast<int>(i)); });
    m_priceSpin->SetStepHandler([this](int direction) { StepPrice(direction); });
    m_quantitySpin->SetStepHandler([this](int direction) { StepQuantity(direction); });
}

void CBondOrderView::BindMessages()
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        HandleTradeAnswerEvent(w);
        return LRESULT{0};
    });
    // The price arrives in ten-thousandths: 1002500 becomes 100.25 before m_priceFormat prints it.
    OnMessage(::WM_HQWND_PRICESEL_CHANGE, [this](WPARAM w, LPARAM) {
        m_price->setText(
            QString::fromStdString(order_form::Format(m_priceFormat.c_str(), static_cast<double>(w) * 0.0001)));
        return LRESULT{0};
    });
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        FillShareholderCombo();
        // ClearOrderFields leaves the code box alone, so the repo view empties it here.
        if (m_form.repo)
            m_code->clear();
        ClearOrderFields();
        return LRESULT{0};
    });
    // The trading view hands the order view a security with its opening; the repo view takes
    // none.
    if (!m_form.repo)
        OnMessage(::WM_CHANGEWND_ITEMDATA, [this](WPARAM, LPARAM l) {
            const auto* item = reinterpret_cast<const SChangeWndItemData*>(l);
            if (item == nullptr)
                return LRESULT{-1};
            // Cut to the six characters SetStockCode accepts; a longer text would be ignored
            // there.
            if (!item->code.empty())
                m_code->setText(QString::fromStdString(item->code.substr(0, 6)));
            return LRESULT{0};
        });
    // State 0 of the toggle is the quantity, another state the amount.
    OnMessage(::WM_BTN_CHANGE, [this](WPARAM w, LPARAM) {
        OnQuantityModeChanged(w == 0);
        return LRESULT{1};
    });
}

void CBondOrderView::HandleTradeAnswerEvent(WPARAM record)
{
    const auto* event = reinterpret_cast<const TradeEventRecord*>(record);
    (void)OnTradeEvent(event);
    // The order's answer, refusal or time-out has been shown: the next may go.
    if (event != nullptr)
        m_orderHold.TakeEvent(event->requestId);
    // Comes last, because the end of the hold may enable the submit button, and the repo rule must
    // then have the final word.
    KeepRepoSubmitRule();
}

void CBondOrderView::KeepRepoSubmitRule()
{
    // The repo view's submit waits for its code's security answer as well as for the order.
    if (m_form.repo && m_securityRow <= 0)
        m_submit->setEnabled(false);
}

void CBondOrderView::SetUpQuantityToggle()
{
    order_form::SetQuantityModeStates(m_quantityMode, m_form.quantityLabel, m_form.quantityLabelColour,
                                      m_form.amountLabel, 0x277BFA, lumeno::MakeLabelFont(PluginDpi()));
}

// The timer and the requests stop first, so that nothing is delivered to a view half taken down.
// The object deletes itself at the end: it must have been made with new, and the caller must not
// touch it afterwards.
void CBondOrderView::Close()
{
    StopQuoteTimer();
    CancelAllRequests();
    if (m_panel != nullptr) {
        m_panel->Close();
        m_panel = nullptr;
    }
    if (m_list) {
        m_list->DestroyWindow();
        m_list.reset();
    }
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    delete this;
}

void CBondOrderView::Refresh()
{
    // Without the panel there are no requests and no list, so there is nothing to reload.
    if (m_panel == nullptr || !m_list)
        return;
    // The list lets go of its table before the request goes out and takes the request part's table
    // up again after it. Until Fill runs, no rows are shown.
    m_list->SetHoldingsTable(nullptr);
    if (!m_form.repo)
        RequestFunds();
    if (m_form.listMode == EBondListMode::Trade) {
        RequestPositionDetail(nullptr);
        m_list->SetHoldingsTable(PositionDetailTable());
    } else {
        RequestStandardBonds(nullptr);
        m_list->SetHoldingsTable(StandardBondTable());
    }
    RequestStockInterestList();
}

BOOL CBondOrderView::PreTranslateMessage(MSG* msg)
{
    // Tab and Enter walk from the code to the price and on to the quantity. There Enter submits
    // and Tab stays put; from elsewhere both lead back to the code.
    if (msg == nullptr || msg->message != WM_KEYDOWN || (msg->wParam != VK_TAB && msg->wParam != VK_RETURN))
        return TRUE;
    QWidget* focus = QApplication::focusWidget();
    auto focusOn = [](QLineEdit* edit) {
        edit->setFocus();
        edit->selectAll();
    };
    if (focus == m_code) {
        focusOn(m_price);
    } else if (focus == m_price) {
        focusOn(m_quantityEdit);
    } else if (focus == m_quantityEdit || (focus == m_amount && !m_form.repo)) {
        // Put off until the key has been handled, since SubmitOrder may open boxes that wait for
        // the user.
        if (msg->wParam == VK_RETURN)
            CallLater([this] { SubmitOrder(); });
    } else {
        focusOn(m_code);
    }
    return TRUE;
}

void CBondOrderView::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    LayoutParts();
}

void CBondOrderView::LayoutParts()
{
    if (GetWidget() == nullptr)
        return;
    QWidget* panelWidget = m_panel != nullptr ? WidgetOf(CWnd::FromHandle(m_panel->GetHwnd())) : nullptr;
    QWidget* listWidget = m_list ? m_list->GetWidget() : nullptr;
    // QRect::right() is the last pixel inside, so a box at 80 with a width of 170 gives 249, and
    // adding 1 gives the true edge, 250. The panel keeps its size and is moved, while the list is
    // also resized.
    const SOrderViewPlacement placement = PlaceOrderViewParts(
        GetWidget()->size(), m_shareholder->geometry().right() + 1, FormBottom(*GetWidget(), {panelWidget, listWidget}),
        panelWidget != nullptr ? panelWidget->size() : QSize(), PluginDpi());
    if (panelWidget != nullptr)
        panelWidget->move(placement.panel.topLeft());
    if (m_list)
        m_list->MoveWindow(placement.list.x(), placement.list.y(), placement.list.width(), placement.list.height());
}

void CBondOrderView::FillShareholderCombo()
{
    ITradeBusiWndManager* manager = PluginManager();
    entry_routines::FillShareholderAccountCombo(m_shareholder, manager,
                                                manager != nullptr ? manager->GetCurrentAccount() : nullptr);
}

std::string CBondOrderView::Field(const char* column) const
{
    const CTextTable& table = SecurityTable();
    // Tested at each read, because the table can change while the row number is kept. With no
    // known security, callers get empty text and fall back on their own defaults.
    if (m_securityRow <= 0 || m_securityRow >= table.GetRowCount())
        return {};
    const char* value = table.GetValue(m_securityRow, column);
    return value != nullptr ? value : "";
}

int CBondOrderView::BuyUnit() const
{
    // atoi gives 0 for empty or unreadable text, and a unit of 0 would be divided by in
    // AmountQuantity, so 10 takes its place.
    const int unit = std::atoi(Field("buyunit").c_str());
    return unit > 0 ? unit : 10;
}

void CBondOrderView::SetStockCode(const std::string& code)
{
    // An incomplete code asks for nothing, and a repeat of the current one sends no second
    // request.
    if (code.size() != 6 || plat::EqualsNoCase(code, m_currentCode))
        return;
    m_currentCode = code;
    // Until the answer sets a row, Field returns nothing and the fractions leave the quantity
    // alone, so values of the previous security are not used for the new code.
    m_securityRow = -1;
    m_preferredSecuid.clear();
    if (m_form.repo)
        m_submit->setEnabled(false);
    RequestSecurityInfo(code.c_str());
}

void CBondOrderView::ClearOrderFields()
{
    // The code box is left as it is, since this also runs from that box's own change handler. With
    // m_currentCode empty the same code can be asked for again.
    m_currentCode.clear();
    m_securityRow = -1;
    m_name->clear();
    m_price->clear();
    m_maximumEdit->clear();
    m_repoDays->clear();
    m_quantity = 0;
    m_maximum = 0;
    m_quantityEdit->clear();
    m_amount->clear();
    m_hint->clear();
    if (m_panel != nullptr && m_panel->GetHwnd() != kNullHwnd)
        m_panel->ClearQuote();
    StopQuoteTimer();
}

void CBondOrderView::OnFraction(int index)
{
    if (index < 0 || index >= static_cast<int>(m_fractions.size()))
        return;
    // The choice is kept and shown even before a security is known; just the quantity has to wait.
    m_fraction = index;
    m_fractions[static_cast<std::size_t>(index)]->setChecked(true);
    if (m_securityRow <= 0)
        return;
    const std::string unitText = Field("buyunit");
    // A missing unit counts as 100 here, and one that is zero, negative or unreadable as 1, which
    // keeps the division below from failing.
    int unit = unitText.empty() ? 100 : std::atoi(unitText.c_str());
    if (unit <= 0)
        unit = 1;
    // Index 0 is a half, 1 a third, 2 a quarter.
    const int parts = index + 2;
    // The share is rounded down to whole units: a maximum of 1250 with unit 10 and a third gives
    // 10 * (1250 / 30) = 10 * 41 = 410.
    m_quantity = unit * (m_maximum / (unit * parts));
    SyncQuantityText();
    UpdateHint();
}

void CBondOrderView::OnAll()
{
    m_quantity = m_maximum;
    UncheckFractions();
    // This empties both boxes, so it has to come before SyncQuantityText writes the new number.
    if (m_form.repo)
        ShowQuantityEdits();
    SyncQuantityText();
    UpdateHint();
}

void CBondOrderView::UncheckFractions()
{
    m_fraction = -1;
    order_form::UncheckAll(m_fractions);
}

void CBondOrderView::OnQuantityChange(bool amountField)
{
    // The fields take digits (and the amount its point) only: what is left to read is a number
    // or nothing, and a quantity past its field is held just above the largest, which the hint
    // shows as too many and the submit refuses.
    const std::string text = Text(amountField ? m_amount : m_quantityEdit);
    if (!amountField) {
        if (!text.empty())
            m_quantity = order_numbers::ParseWholeNumber(text).value_or(kPastLargestQuantity);
    } else {
        // An amount without a price yields no quantity, so the earlier one, the fraction and the
        // hint stay as they were.
        const std::optional<double> quantity = AmountQuantity(text);
        if (!quantity)
            return;
        m_quantity = *quantity;
    }
    UncheckFractions();
    UpdateHint();
}

std::optional<std::int64_t> CBondOrderView::AmountQuantity(const std::string& amountText) const
{
    const double amount = amountText.empty() ? 0.0
                                             : order_numbers::ParseNumber(amountText, kAmountDecimals, kLargestAmount)
                                                   .value_or(order_numbers::SOrderNumber{})
                                                   .Value();
    const int unit = BuyUnit();
    double quantity = 0;
    if (m_form.repo) {
        // One 张 stands for 100 yuan, and the result is cut to whole units: 25300 yuan with unit 10
        // is 253, then 25 units, so 250.
        quantity = std::floor(amount * 0.01 / unit) * unit;
    } else {
        const std::string priceText = Text(m_price);
        if (priceText.empty())
            return std::nullopt;
        const std::optional<order_numbers::SOrderNumber> price =
            order_numbers::ParseNumber(priceText, kPriceDecimals, kLargestPrice);
        // 10000 yuan at 98.5 with unit 10 buys 101.5, which is 10 whole units, so 100. A price of
        // zero or one that cannot be read leaves the quantity at 0 and is not divided by.
        if (price && price->units > 0)
            quantity = std::floor(amount / price->Value() / unit) * unit;
    }
    // Compared as a double before the cast, because casting a value too large for the integer type
    // is undefined.
    return quantity > static_cast<double>(order_numbers::kLargestQuantity) ? kPastLargestQuantity
                                                                           : static_cast<std::int64_t>(quantity);
}

void CBondOrderView::OnQuantityModeChanged(bool quantityMode)
{
    m_quantityModeFlag = quantityMode;
    UncheckFractions();
    if (m_form.repo)
        m_hint->clear();
    ShowQuantityEdits();
}

void CBondOrderView::ShowQuantityEdits()
{
    // A mode without an amount label stays with the quantity whatever the flag says.
    // SyncQuantityText, StepQuantity and SubmitOrder use the same test and must agree with this
    // one.
    const bool quantity = m_quantityModeFlag || m_form.amountLabel == nullptr;
    m_quantitySpin->setVisible(quantity);
    m_quantityEdit->setVisible(quantity);
    m_amount->setVisible(!quantity);
    m_quantityUnit->setText(quantity ? QString::fromStdString(m_unitWord) : QString("元"));
    // Both boxes are emptied, so a number left in the hidden one cannot be read later. m_quantity
    // is untouched, since clearing by code raises no textEdited.
    m_quantityEdit->clear();
    m_amount->clear();
}

void CBondOrderView::SyncQuantityText()
{
    if (m_quantityModeFlag || m_form.amountLabel == nullptr) {
        m_quantityEdit->setText(QString::number(m_quantity));
        return;
    }
    // The amount is worked back from the quantity: 250 in the repo view shows 25000.00, and 100 at
    // a price of 98.5 shows 9850.00. An empty price gives 0.00.
    const double perUnit = m_form.repo ? kRepoYuanPerUnit : std::atof(Text(m_price).c_str());
    m_amount->setText(QString::fromStdString(order_form::Format("%.02f", perUnit * static_cast<double>(m_quantity))));
}

void CBondOrderView::UpdateHint()
{
    // The warning takes the place of the amount line. It does not stop the order, which
    // SubmitOrder still lets through with an extra line in its confirmation.
    if (m_quantity > m_maximum) {
        m_hint->setText(m_form.exceedsHint);
        return;
    }
    const std::string unitText = Field("buyunit");
    const int unit = unitText.empty() ? 10 : std::atoi(unitText.c_str());
    // A bond order costs its price per 张, as the amount entry reckons it; a repo's rate is no
    // price, its amount is the face value lent or borrowed.
    std::string text;
    if (!lumeno::FormatOrderAmountText(static_cast<int>(m_quantity), std::atof(Text(m_price).c_str()), &text, unit,
                                       !m_form.repo))
        text.clear();
    m_hint->setText(QString::fromStdString(text));
}

void CBondOrderView::StepPrice(int direction)
{
    // The unit is empty until a security is known, and the spin then does nothing.
    const std::string priceUnit = Field("priceunit");
    if (priceUnit.empty())
        return;
    // priceunit counts thousandths, so "10" is a step of 0.01.
    m_price->setText(QString::fromStdString(entry_routines::StepSpinValue(
        Text(m_price), std::atoi(priceUnit.c_str()) * 0.001, direction, 2, m_priceFormat.c_str(), std::nullopt)));
    // In amount mode the same quantity costs a different sum at the new price, so the box is
    // rewritten along with the hint.
    SyncQuantityText();
    UpdateHint();
}

void CBondOrderView::StepQuantity(int direction)
{
    const std::string buyUnit = Field("buyunit");
    if (buyUnit.empty() || !(m_quantityModeFlag || m_form.amountLabel == nullptr))
        return;
    m_quantityEdit->setText(QString::fromStdString(entry_routines::StepSpinValue(
        Text(m_quantityEdit), std::atoi(buyUnit.c_str()), direction, 1, nullptr, std::nullopt)));
    // Text set by code raises no textEdited, so OnQuantityChange does not run and the number has
    // to be read back here.
    m_quantity = order_numbers::ParseWholeNumber(Text(m_quantityEdit)).value_or(0);
    UpdateHint();
}

void CBondOrderView::ShowBox(const char* text, const char* caption)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, MB_ICONINFORMATION);
}

void CBondOrderView::SubmitOrder()
{
    // Declared first, so that it runs after the press has let go.
    const auto repoRule = qScopeGuard([this] { KeepRepoSubmitRule(); });
    // While an earlier order is still held, the press fails and nothing happens. An early return
    // below lets the press go again; Sent at the end keeps the hold for the order's event.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    const std::string code = Text(m_code);
    if (code.empty())
        return ShowBox("请输入债券代码！", "提示");
    if (code.size() < 6)
        return ShowBox("请输入完整的债券代码！", "提示");
    // The price and the quantity are read once, with their ranges, and the order and its
    // confirmation carry the numbers read, printed afresh.
    const std::optional<order_numbers::SOrderNumber> priceNumber =
        order_numbers::ParseNumber(Text(m_price), kPriceDecimals, kLargestPrice);
    const double value = priceNumber ? priceNumber->Value() : 0.0;
    // A bond's price must be above 0; a repo's rate only not 0 (the field takes no sign).
    const bool noPrice =
        !priceNumber || (m_form.repo ? std::fabs(value) < kSmallestRate : !(value >= kSmallestOrderPrice));
    if (noPrice)
        return ShowBox(m_form.noPriceText, "提示");
    // The pledge modes still need a price above zero in the box, but "1.00" is what the order and
    // the confirmation carry.
    const std::string price = m_form.fixedPrice ? std::string("1.00") : priceNumber->Text();
    // An empty name is taken to mean that no security was found for the code.
    const std::string name = m_name->text().toStdString();
    if (name.empty())
        return ShowBox("请输入正确的债券代码！", "");
    const bool quantityMode = m_quantityModeFlag || m_form.amountLabel == nullptr;
    std::optional<std::int64_t> quantity = m_quantity;
    if (quantityMode) {
        // Read at the field's ten digits, so that what lies past the order's field is told apart.
        quantity = order_numbers::ParseWholeNumber(Text(m_quantityEdit), kLargestTyped);
    } else if (const std::string amount = Text(m_amount);
               !order_numbers::ParseNumber(amount, kAmountDecimals, kLargestAmount)) {
        // An amount that cannot be read ends as no quantity and brings up the same box as zero
        // does.
        quantity.reset();
    } else {
        quantity = AmountQuantity(amount);
    }
    // Tested first, so that a number too large is reported as such and not as missing.
    if (quantity && *quantity > order_numbers::kLargestQuantity)
        return ShowBox(order_numbers::kQuantityPastRange, "提示");
    if (!quantity || *quantity <= 0)
        return ShowBox(m_form.noQuantityText, "提示");
    // From here on the number read from the box counts, whatever the last fraction, spin or
    // keystroke had left in m_quantity.
    m_quantity = *quantity;
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    // A null account yields no record, so past the next test account is not null. Neither is
    // m_manager, from which it came and which the confirmation uses unchecked.
    const std::optional<int> record = lumeno::ChosenShareholderRecord(*m_shareholder, account, GetSafeHwnd());
    if (!record)
        return;
    const SKyvernAccountRecord login = account->LoginRecord(*record);

    CRequestTable table("410411");
    table.BeginRow();
    // Market, shareholder account and fund account come from the one chosen login record, so they
    // belong together.
    table.AddField("market", login.marketCode);
    table.AddField("secuid", login.shareholderAccount);
    table.AddField("fundid", std::to_string(login.fundAccount));
    table.AddField("stkcode", code);
    table.AddField("bsflag", m_form.bsflag);
    table.AddField("price", price);
    table.AddField("qty", std::to_string(m_quantity));
    table.AddField("ordergroup", "0");
    table.AddField("bankcode", "");
    table.AddField("remark", "");
    table.EndRow();

    // The repo view counts in 张 whatever unit word is in use.
    const std::string unitWord = m_form.repo ? std::string("张") : m_unitWord;
    std::string text = std::string("操作类型：") + m_form.operation + "\r\n" + m_form.codeLine + code + " " + name +
                       "\r\n委托价格：" + price + "\r\n委托数量：" + std::to_string(m_quantity) + unitWord +
                       "\r\n委托方式：限价委托\r\n股东代码：" + login.shareholderAccount +
                       "\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    if (m_quantity > m_maximum)
        text += std::string("\r\n\r\n") + m_form.exceedsConfirmLine;
    const std::string caption = std::string(m_form.operation) + "交易确认";
    const std::string button = std::string(m_form.operation) + "确认";
    // An answer of 1 is the consent; with another one nothing is sent and the press is let go.
    if (m_manager->ShowConfirmDialog(text.c_str(), caption.c_str(), static_cast<int>(m_form.confirmColour),
                                     button.c_str()) != 1)
        return;
    // The call fills m_orderId, and the hold is tied to that number, which HandleTradeAnswerEvent
    // passes back through TakeEvent. If sending fails, the press is let go and the user can try
    // again.
    if (SendBondRequest(&table, &m_orderId, account, GetSafeHwnd()))
        press.Sent(m_orderId);
}
