/*
 * Runs the order form for on-exchange fund trades: it builds the controls, offers the operations
 * of its menu path and fills the form as answers about the typed code arrive. Outside the REITs
 * path an accepted security answer leads straight to ApplySecurity; on it, a 180 or 508 code first
 * asks its parameters, and ApplySecurity follows only when a usable row came back. m_reitsPrices
 * and m_reitsUsable carry those parameters to UpdateLabels and AmountInYuan until ClearOrderFields
 * resets them. ApplySecurity starts the quote timer and ClearOrderFields stops it.
 */
#include "Business/Mirelle/MarketTrade/CMarketFundTradeView.h"

#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderNumbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdlib>

namespace {

constexpr int kReitsPriceDecimals = 2;
constexpr int kPriceChars = 8;
// Row 0 of an answer table is not data, so a row count of 1 or less means an empty answer.
constexpr int kTradeFirstRow = 1;

std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

}  // namespace

// The path is copied to the base, not moved, because ModeOf still reads it afterwards. A path that
// ModeOf does not know leaves m_mode empty, which is why its uses test it first.
CMarketFundTradeView::CMarketFundTradeView(std::string menuPath)
    : CExchangeFundView(menuPath, true), m_mode(market_fund::ModeOf(menuPath))
{
}

CMarketFundTradeView::~CMarketFundTradeView() = default;

ITradeBusiWnd* CMarketFundTradeView::NewInstance()
{
    return new CMarketFundTradeView(MenuPath());
}

ITradeBusiWnd* CMarketFundTradeView::MakePrototype(const char* menuPath, bool)
{
    // A std::string must not be built from a null pointer; the empty path matches no mode, so such
    // a view offers no operations.
    return new CMarketFundTradeView(menuPath != nullptr ? menuPath : "");
}

void CMarketFundTradeView::BuildForm()
{
    // The controls must exist before the connections below. With the view's widget as context, Qt
    // drops the connections when that widget is destroyed, so the lambdas cannot run after it.
    MakeControls();
    QWidget* context = GetWidget();
    QObject::connect(m_operation, &QComboBox::currentIndexChanged, context, [this] { OnOperationChanged(); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { m_quantity->setText(m_maximum->text()); });
    ConnectForm(m_spin);
}

// Creates the controls, lays them out and registers them under their ids. m_code, m_shareholder,
// m_quantity and the others that this class does not declare belong to the base, which relies on
// them being set here.
void CMarketFundTradeView::MakeControls()
{
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);
    m_operation = new QComboBox(view);
    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = new QLineEdit(view);
    m_name->setEnabled(false);
    m_funds = new QLineEdit(view);
    m_funds->setEnabled(false);
    m_price = new CPriceEdit(view);
    m_price->SetMaxChars(kPriceChars);
    m_price->SetAllowMinus(false);
    m_priceCaption = order_form::Caption(view, "认购价格：");
    m_priceUnit = order_form::Caption(view, "元");
    m_maximum = new QLineEdit(view);
    m_maximum->setEnabled(false);
    m_maximumCaption = order_form::Caption(view, "认购上限：");
    m_maximumUnit = order_form::Caption(view, "份");
    m_all = new QPushButton("全部", view);
    m_quantity = new QLineEdit(view);
    // Shares and yuan alike to the hundredth, the smallest quantity the submit takes.
    (void)new CNumberFieldGuard(m_quantity, order_numbers::kAmountLength, order_numbers::kAmountDecimals);
    m_quantityCaption = order_form::Caption(view, "认购份额：");
    m_quantityUnit = order_form::Caption(view, "份");
    m_spin = new COrderSpin(view);
    m_submit = new QPushButton("确定 ", view);

    int row = 0;
    // The caption and its fields share one grid row; row advances only in the second call. After
    // the eight rows below it is 8, so the button lands in row 8 and row 9 takes the stretch.
    auto addRow = [&](QWidget* caption, std::initializer_list<QWidget*> fields) {
        grid->addWidget(caption, row, 0);
        grid->addLayout(order_form::FieldRow(fields), row++, 1);
    };
    addRow(order_form::Caption(view, "选择操作："), {m_operation});
    addRow(order_form::Caption(view, "股东代码："), {m_shareholder});
    addRow(order_form::Caption(view, "基金代码："), {m_code});
    addRow(order_form::Caption(view, "基金名称："), {m_name});
    addRow(order_form::Caption(view, "可用资金："), {m_funds, order_form::Caption(view, "元")});
    addRow(m_priceCaption, {m_price, m_priceUnit});
    addRow(m_maximumCaption, {m_maximum, m_all, m_maximumUnit});
    addRow(m_quantityCaption, {m_quantity, m_spin, m_quantityUnit});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnMinimumWidth(1, 170);
    // The price row starts hidden; LayOutReitsRows shows it once a 180 code has usable parameters.
    for (QWidget* hidden :
         {static_cast<QWidget*>(m_price), static_cast<QWidget*>(m_priceCaption), static_cast<QWidget*>(m_priceUnit)})
        hidden->hide();

    AddControl(kOperation, m_operation);
    AddControl(kShareholder, m_shareholder);
    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(kFunds, m_funds);
    m_price->SubclassDlgItem(kPrice, this);
    AddControl(kPriceCaption, m_priceCaption);
    AddControl(kPriceUnit, m_priceUnit);
    AddControl(kMaximum, m_maximum);
    AddControl(kMaximumCaption, m_maximumCaption);
    AddControl(kMaximumUnit, m_maximumUnit);
    AddControl(kAll, m_all);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantityCaption, m_quantityCaption);
    AddControl(kQuantityUnit, m_quantityUnit);
    AddControl(kSpin, m_spin);
    AddControl(kSubmit, m_submit);
}

void CMarketFundTradeView::FinishCreate()
{
    // The quote is asked only while a security is shown.
    KillTimer(kQuoteTimerId);
    // The operations come first, since they reset the code. The layout then hides the maximum row
    // on the REITs path until a 180 code is applied.
    FillOperations();
    LayOutReitsRows();
}

void CMarketFundTradeView::FillOperations()
{
    // Clearing, adding the first item and selecting would each emit currentIndexChanged and run
    // the handler on a half-filled combo. The signals stay blocked, and the handler is called once
    // by hand at the end.
    const QSignalBlocker quiet(m_operation);
    m_operation->clear();
    if (m_mode) {
        for (const market_fund::SModeItem& item : m_mode->items)
            m_operation->addItem(QString::fromUtf8(item.text), item.operation);
        // The selection is an index into the mode's items, not an operation number. The real-time
        // redemption path, for instance, selects index 2 and locks the combo there.
        m_operation->setCurrentIndex(m_mode->selection);
        m_operation->setEnabled(m_mode->enabled);
    }
    OnOperationChanged();
}

int CMarketFundTradeView::SelectedOperation() const
{
    // An empty combo reads as 0, the same value as kSubscribe, so callers cannot tell the two
    // apart by this result.
    return m_operation->currentIndex() < 0 ? 0 : m_operation->currentData().toInt();
}

void CMarketFundTradeView::OnOperationChanged()
{
    // The code is looked up again under the new operation (its maximum differs).
    SetSecurityCode({});
    HandleCodeEditChange();
    // Captions and units depend on the operation even while no code is shown, so they are
    // refreshed here without waiting for an answer.
    UpdateLabels();
}

bool CMarketFundTradeView::Is180() const
{
    return IsCode180(Text(m_code)) != FALSE;
}

bool CMarketFundTradeView::Is508() const
{
    return IsCode508(Text(m_code)) != FALSE;
}

bool CMarketFundTradeView::AmountInYuan(int operation) const
{
    // The result can change while the code stays the same: a placement of a 508 code counts in
    // shares while m_reitsUsable is false and in yuan once it is true. UpdateLabels therefore has
    // to run after that flag changes.
    return market_fund::AmountInYuan(operation, Is508(), m_reitsUsable, m_mode && m_mode->realTimeSubscribe);
}

void CMarketFundTradeView::ClearOrderFields()
{
    SetSecurityCode({});
    m_name->clear();
    m_maximum->setText("0");
    m_price->clear();
    m_quantity->clear();
    if (PanelShown())
        Panel()->ClearQuote();
    // Both REITs members are reset before UpdateLabels, which reads them; otherwise the wording
    // would follow the parameters of the former security.
    m_reitsPrices.clear();
    m_reitsUsable = false;
    UpdateLabels();
    KillTimer(kQuoteTimerId);
}

void CMarketFundTradeView::OnSecurityInfoAnswer()
{
    if (m_manager == nullptr)
        return;
    const std::string market = Field("market");
    // This refusal comes before any other handling, so a market "0" code on a real-time money path
    // neither fills the form nor starts the quote timer.
    if (m_mode && m_mode->realTimeMoney && market == "0") {
        ShowBoxText("实时申赎货币基金不支持深圳市场代码!", "提示");
        m_code->clear();
        return;
    }
    // The REITs path does not apply the security yet: OnReitsExpansionParams or
    // OnFundTradeAttributes goes on from here. A code that passes neither test asks nothing more.
    if (m_mode && m_mode->reits) {
        if (Is180())
            RequestReitsExpansionParams();
        else if (Is508())
            RequestFundTradeAttributes();
        return;
    }
    if (!AcceptsSecurityAnswer())
        return;
    ApplySecurity(SelectedOperation() != market_fund::kPublicOffering &&
                  SelectedOperation() != market_fund::kPlacement);
}

// Shows the accepted security and starts its quotes. ApplyReitsChoice passes false for askMaximum,
// because the maximum of a 180 code is not asked but taken from "maxqty" in UpdateLabels.
void CMarketFundTradeView::ApplySecurity(bool askMaximum)
{
    TakeSecurity();
    if (askMaximum)
        RequestMaximum();
    RequestQuote();
    UpdateLabels();
    SetTimer(kQuoteTimerId, kQuoteIntervalMs);
}

void CMarketFundTradeView::OnReitsExpansionParams()
{
    // Without a data row the security is not applied, and the operation and the price stay as they
    // were.
    if (m_manager == nullptr || m_reitsExpansionTable.GetRowCount() <= kTradeFirstRow)
        return;
    int date = 0;
    int time = 0;
    // The windows are judged by the server's date, not by the local clock; the time is fetched
    // only because the call returns both.
    m_manager->GetServerDateTime(&date, &time);
    ApplyReitsChoice(market_fund::ChooseReitsFromExpansion(m_reitsExpansionTable, date));
}

void CMarketFundTradeView::OnFundTradeAttributes()
{
    if (m_manager == nullptr || m_fundTradeAttributesTable.GetRowCount() <= kTradeFirstRow)
        return;
    ApplyReitsChoice(market_fund::ChooseReitsFromAttributes(m_fundTradeAttributesTable));
}

void CMarketFundTradeView::ApplyReitsChoice(const market_fund::SReitsChoice& choice)
{
    // Prices are merged, not replaced: a type missing from this choice keeps its earlier price
    // until ClearOrderFields empties the map.
    for (const auto& [type, price] : choice.minPrices)
        m_reitsPrices[type] = price;
    if (!choice.usable)
        return;
    // Set before ApplySecurity, whose UpdateLabels reads it through AmountInYuan to pick the unit.
    m_reitsUsable = true;
    {
        // The chosen placement is shown without looking the code up again.
        const QSignalBlocker quiet(m_operation);
        // Indexes 0 and 1 are the positions of the placement and the public offering in the REITs
        // mode of ModeOf; reordering the items there would select the wrong operation here.
        // Another type keeps the current selection.
        if (choice.type == "1")
            m_operation->setCurrentIndex(0);
        else if (choice.type == "2")
            m_operation->setCurrentIndex(1);
    }
    ApplySecurity(false);
    LayOutReitsRows();
}

void CMarketFundTradeView::RequestMaximum()
{
    const std::optional<market_fund::SOrderFlag> flag = market_fund::OrderFlagOf(SelectedOperation());
    if (!flag)
        return;
    // The && chain binds before ?:, so the typed price is used only if all three tests hold;
    // otherwise the security's "fixprice" is sent.
    const std::string price = m_mode && m_mode->reits && Is180() ? Text(m_price) : Field("fixprice");
    RequestMaxQuantity(kShareholder, 0, flag->bsflag, price);
}

void CMarketFundTradeView::OnMaxQuantityAnswer(CTextTable* table)
{
    m_maximum->setText(MaximumText(table));
}

// Rewrites the captions and units for the current operation and, for a 180 code on the REITs path,
// the price and maximum too. Anything typed in the price is then overwritten.
void CMarketFundTradeView::UpdateLabels()
{
    const int operation = SelectedOperation();
    if (m_mode && m_mode->reits && Is180()) {
        // The map is keyed by allotment type: "2" for the public offering, "1" for everything
        // else. A "minprice" of "3.456" is shown as 3.46, and a type without a price as 0.00.
        const auto price = m_reitsPrices.find(operation == market_fund::kPublicOffering ? "2" : "1");
        const double value = price != m_reitsPrices.end() ? std::atof(price->second.c_str()) : 0.0;
        m_price->setText(QString::number(value, 'f', kReitsPriceDecimals));
        const char* maxqty = m_reitsExpansionTable.GetRowCount() > kTradeFirstRow
                                 ? m_reitsExpansionTable.GetValue(kTradeFirstRow, "maxqty")
                                 : nullptr;
        m_maximum->setText(maxqty != nullptr ? QString::fromUtf8(maxqty) : QStringLiteral("0"));
    }
    const market_fund::SAmountWording wording = market_fund::AmountWordingOf(operation, AmountInYuan(operation));
    m_maximumUnit->setText(QString::fromStdString(wording.unit));
    m_quantityUnit->setText(QString::fromStdString(wording.unit));
    m_maximumCaption->setText(QString::fromStdString(wording.maximumCaption));
    // The label comes without a colon, unlike maximumCaption, which already ends in one.
    m_quantityCaption->setText(QString::fromStdString(wording.label + ":"));
}

void CMarketFundTradeView::LayOutReitsRows()
{
    if (!m_mode || !m_mode->reits)
        return;
    // A "180" code is bought at a price within its minimum; a "508" code shows neither the price
    // nor a maximum.
    const bool code180 = Is180();
    const bool code508 = Is508();
    // While the code is of neither kind, the price row keeps its present visibility; the maximum
    // row below is hidden in that case as well.
    if (code180 || code508)
        for (QWidget* widget : {static_cast<QWidget*>(m_priceCaption), static_cast<QWidget*>(m_price),
                                static_cast<QWidget*>(m_priceUnit)})
            widget->setVisible(code180);
    for (QWidget* widget : {static_cast<QWidget*>(m_maximumCaption), static_cast<QWidget*>(m_maximum),
                            static_cast<QWidget*>(m_all), static_cast<QWidget*>(m_maximumUnit)})
        widget->setVisible(code180);
}

void CMarketFundTradeView::OnFundsAnswer()
{
    m_funds->setText(SecurityMarketFunds());
}

// Gives the field that follows focus in the form's walk. Null after the quantity marks the end of
// the walk, and a focus outside the listed fields goes to the code.
QWidget* CMarketFundTradeView::NextField(QWidget* focus) const
{
    if (focus == m_shareholder)
        return m_code;
    // The price joins the walk only while it is on screen. The cast gives both arms of ?: a common
    // pointer type.
    if (focus == m_code)
        return m_mode && m_mode->reits && m_price->isVisible() ? static_cast<QWidget*>(m_price) : m_quantity;
    if (focus == m_price)
        return m_quantity;
    if (focus == m_quantity)
        return nullptr;
    return m_code;
}
