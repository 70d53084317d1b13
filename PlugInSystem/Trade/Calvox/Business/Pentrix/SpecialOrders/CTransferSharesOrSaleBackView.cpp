/*
 * Sends conversion and put-back orders for convertible bonds from one form; the chosen operation
 * picks the captions, the maximum flag and the order flag by index from shared tables. Once the
 * security answer leaves a single bond, ApplySecurityInfo asks for the underlying stock if the
 * bond names one, selects the shareholder, then asks for the maximum and the quote. The stock's
 * answer returns through RouteTradeEvent under m_linkedId and sets only m_starTier. The maximum
 * and the tier add lines to the confirmation in OnSubmit but do not block the order.
 */
#include "Business/Pentrix/SpecialOrders/CTransferSharesOrSaleBackView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/SpecialOrders/BondOperationTexts.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CMarketChooseDlg.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kQuantityStep = 10;

// The quantity caption of the operation: conversion, then put-back.
constexpr const char* kQuantityCaptions[] = {"可转数量：", "回售数量："};

// The growth tier of the "stkattr" of a security: 1 the existing tier, 2 the newly registered.
int StarTierOf(const std::string& stkattr)
{
    // The whole text is compared, so "k" gives 1 and "l" gives 2, while an empty text or a longer
    // one such as "ij" gives 0.
    if (stkattr == "i" || stkattr == "k")
        return 1;
    return stkattr == "j" || stkattr == "l" ? 2 : 0;
}

}  // namespace

// The base is told the sell side for both operations; which of the two is meant shows only in the
// flags taken from kBondOperations.
CTransferSharesOrSaleBackView::CTransferSharesOrSaleBackView() : COrderViewBase(kPath, EOrderSide::Sell, false) {}

CTransferSharesOrSaleBackView::~CTransferSharesOrSaleBackView()
{
    // The request part cancels its own ids; the underlying stock's is this view's.
    if (m_linkedId != 0 && m_manager != nullptr)
        m_manager->CancelRequest(&m_linkedId);
}

// Read from the combo's item data on each call, so no second copy can drift from the choice.
// Before the combo exists the result is Conversion. The values 0 and 1 also index kBondOperations
// and kQuantityCaptions, so the enum and both tables must keep one order.
CTransferSharesOrSaleBackView::EOperation CTransferSharesOrSaleBackView::Operation() const
{
    return m_operation != nullptr && m_operation->currentData().toInt() == 1 ? EOperation::PutBack
                                                                             : EOperation::Conversion;
}

const char* CTransferSharesOrSaleBackView::Word() const
{
    return kBondOperations[static_cast<int>(Operation())].word;
}

void CTransferSharesOrSaleBackView::BuildForm()
{
    MakeControls();
    ConnectControls();
}

void CTransferSharesOrSaleBackView::MakeControls()
{
    using order_form::Caption;
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);

    m_operation = new QComboBox(view);
    m_operation->addItem("可转债转股", 0);
    m_operation->addItem("债券回售", 1);
    m_shareholder = new QComboBox(view);
    // The captions start with entry 0, the conversion; SetOperationCaptions rewrites them when the
    // operation changes.
    m_codeCaption = Caption(view, kBondOperations[0].codeCaption);
    m_code = new QLineEdit(view);
    m_nameCaption = Caption(view, kBondOperations[0].nameCaption);
    m_name = new CCustomizeStatic(view);
    m_priceCaption = Caption(view, "委托价格：", kRed);
    m_price = new QLineEdit(view);
    m_priceSpin = new COrderSpin(view);
    m_maximumCaption = Caption(view, kBondOperations[0].maximumCaption);
    m_maximum = new QLineEdit(view);
    m_maximum->setReadOnly(true);
    m_quantityCaption = Caption(view, kQuantityCaptions[0]);
    m_quantity = new QLineEdit(view);
    m_quantitySpin = new COrderSpin(view);
    m_all = new QPushButton("全部", view);
    m_submit = order_form::MakeSubmitButton(view, "确定", false);

    // A caption and its field share one row: the caption uses the line as it stands and the
    // field's line++ moves on to the next.
    int line = 0;
    grid->addWidget(Caption(view, "选择操作："), line, 0);
    grid->addWidget(m_operation, line++, 1);
    grid->addWidget(Caption(view, "股东代码："), line, 0);
    grid->addWidget(m_shareholder, line++, 1);
    grid->addWidget(m_codeCaption, line, 0);
    grid->addWidget(m_code, line++, 1);
    grid->addWidget(m_nameCaption, line, 0);
    grid->addWidget(m_name, line++, 1);
    // The order carries no price: the price row stays hidden, the panel's choice still lands.
    QLabel* priceUnit = Caption(view, "元");
    grid->addWidget(m_priceCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_price, m_priceSpin, priceUnit}), line++, 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{m_priceCaption, m_price, m_priceSpin, priceUnit})
        hidden->hide();
    grid->addWidget(m_maximumCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_maximum, m_all, Caption(view, "张")}), line++, 1);
    grid->addWidget(m_quantityCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_quantity, m_quantitySpin, Caption(view, "张")}), line++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, line++, 0, 1, 2);
    // Rows 0 to 7 are filled by now, so line is 8: an empty row that takes the spare height and
    // keeps the form at the top.
    grid->setRowStretch(line, 1);
    grid->setColumnMinimumWidth(1, 170);

    AddControl(kOperation, m_operation);
    AddControl(kShareholder, m_shareholder);
    AddControl(kCodeCaption, m_codeCaption);
    AddControl(kCode, m_code);
    AddControl(kNameCaption, m_nameCaption);
    AddControl(kName, m_name);
    AddControl(kPriceCaption, m_priceCaption);
    AddControl(kPrice, m_price);
    AddControl(kPriceSpin, m_priceSpin);
    AddControl(kMaximum, m_maximum);
    AddControl(kQuantityCaption, m_quantityCaption);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantitySpin, m_quantitySpin);
    AddControl(kAll, m_all);
    AddControl(kSubmit, m_submit);
    m_orderHold.SetControls({m_submit});
}

void CTransferSharesOrSaleBackView::ConnectControls()
{
    // With the widget as context, Qt drops these connections when the widget is destroyed, so the
    // lambdas holding this are not called after that.
    QWidget* context = GetWidget();
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { HandleCodeEditChange(); });
    // textChanged also fires for text set by code, so pasted and stepped quantities are filtered
    // like typed ones.
    QObject::connect(m_quantity, &QLineEdit::textChanged, context,
                     [this] { (void)entry_routines::StripNonDigitChar(m_quantity); });
    QObject::connect(m_operation, &QComboBox::currentIndexChanged, context, [this] { SetOperationCaptions(); });
    // Before a maximum has arrived this writes 0, the value m_maximumValue is reset to.
    QObject::connect(m_all, &QPushButton::clicked, context,
                     [this] { m_quantity->setText(QString::number(m_maximumValue)); });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnSubmit(); });
    m_quantitySpin->SetStepHandler([this](int direction) {
        // The string_view handed over below only points at this text, so it has to stay in a local
        // until the call is done. Without security information no type is passed at all.
        const std::string stktype = Field("stktype");
        m_quantity->setText(QString::fromStdString(entry_routines::StepSpinValue(
            m_quantity->text().toStdString(), kQuantityStep, direction, 1, m_priceFormat.c_str(),
            HasSecurityInfo() ? std::optional<std::string_view>(stktype) : std::nullopt)));
    });
    m_priceSpin->SetStepHandler([this](int direction) { StepUnitPrice(m_price, direction); });
}

void CTransferSharesOrSaleBackView::FinishCreate()
{
    // Setting an index that is already current emits no signal, so the captions are set by a
    // direct call as well.
    m_operation->setCurrentIndex(0);
    SetOperationCaptions();
}

void CTransferSharesOrSaleBackView::SetOperationCaptions()
{
    const SBondOperationTexts& texts = kBondOperations[static_cast<int>(Operation())];
    m_codeCaption->setText(texts.codeCaption);
    m_nameCaption->setText(texts.nameCaption);
    m_maximumCaption->setText(texts.maximumCaption);
    m_quantityCaption->setText(kQuantityCaptions[static_cast<int>(Operation())]);
}

QWidget* CTransferSharesOrSaleBackView::NextField(QWidget* focus) const
{
    // The walk runs from the code to the quantity and ends there with nullptr; focus on another
    // control starts it at the code.
    if (focus == m_code)
        return m_quantity;
    return focus == m_quantity ? nullptr : m_code;
}

void CTransferSharesOrSaleBackView::OnAccountSwitched()
{
    // The typed code and quantity go first, then what was read for the old account's order, and
    // the shareholder list is filled anew at the end.
    m_code->clear();
    m_quantity->clear();
    ClearOrderFields();
    FillShareholderCombo();
}

void CTransferSharesOrSaleBackView::ClearSecurityFields()
{
    m_securityTable.RemoveAll();
    m_securityCode.clear();
    m_name->setText({});
    m_name->ResetTag();
    // The emptied price is what lets OnQuoteAnswer fill in a first price again.
    m_price->clear();
    m_maximumValue = 0;
    m_maximum->clear();
    m_securityApplied = FALSE;
    // An answer for the previous bond's stock must not set the tier of the next bond, so the
    // request is dropped together with the tier.
    CancelSlots({&m_linkedId});
    m_starTier = 0;
    if (PanelShown())
        Panel()->ClearQuote();
}

LRESULT CTransferSharesOrSaleBackView::RouteTradeEvent(WPARAM recordParam, LPARAM lParam)
{
    // The underlying stock is asked under its own id: only its tier counts, and the bond's row
    // stays the one the panel, the quotes and the maximum read.
    const auto* record = reinterpret_cast<const TradeEventRecord*>(recordParam);
    // Only the event carrying this view's own stock request goes on from here; a zero m_linkedId
    // means none is out, and the base handles the rest.
    if (record == nullptr || m_linkedId == 0 || record->requestId != m_linkedId || record->window != GetSafeHwnd())
        return COrderViewBase::RouteTradeEvent(recordParam, lParam);
    // The request is over whether it brought an answer, an error or a timeout, so its id is
    // forgotten before the outcome is looked at. Without a usable answer the tier taken from the
    // bond itself stays.
    m_linkedId = 0;
    std::string function;
    CTextTable stock(10);
    if (record->event == KyvernEventAnswer && record->functionCode == RequestKindTextTable && m_manager != nullptr &&
        m_manager->ParseAnswer(record->data, &function, &stock, FALSE) && function == "410203" &&
        stock.GetRowCount() > 1) {
        // Row 0 holds the titles, so the stock is row 1. A missing "stkattr" counts as empty text
        // and sets the tier to 0.
        const char* stkattr = stock.GetValue(1, "stkattr");
        m_starTier = StarTierOf(stkattr != nullptr ? stkattr : "");
    }
    return 0;
}

void CTransferSharesOrSaleBackView::RequestLinkedStock(const std::string& code)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    // At most one stock request is kept out; an earlier one is given up before its id slot is used
    // again.
    CancelSlots({&m_linkedId});
    CRequestTable table("410203");
    AddSecurityInfoRow(table, "", code, "1");
    (void)SendTableRequest(&table, &m_linkedId, account, GetSafeHwnd());
}

void CTransferSharesOrSaleBackView::OnSecurityInfoAnswer()
{
    // The title row is not a security: a row count of 3 means two securities share the code, and
    // the investor is asked for the market. The repeated request for that market then brings a new
    // answer, so nothing is applied yet.
    const int rows = m_securityTable.GetRowCount() - 1;
    if (rows >= 2) {
        CMarketChooseDlg dialog(this);
        const bool shenzhen = ChosenMarketOf(static_cast<int>(dialog.DoModal())) == EChosenMarket::Shenzhen;
        RequestSecurityInfoForMarket(shenzhen ? "0" : "1");
        return;
    }
    if (HasSecurityInfo() && Panel() != nullptr)
        ApplySecurityInfo();
}

// Without the bond's information there is no name, quote or maximum to show: the investor is
// told why instead of meeting an empty form.
void CTransferSharesOrSaleBackView::OnSecurityInfoRefused(const std::string& reason)
{
    const std::string text =
        reason.empty() ? "查询证券信息失败！" : "查询证券信息失败，证券系统返回的原因：\r\n" + reason;
    ShowBoxText(text.c_str(), "提示", MB_ICONWARNING);
}

void CTransferSharesOrSaleBackView::ApplySecurityInfo()
{
    const std::string market = Field("market");
    const std::string linked = Field("linkstk");
    (void)ApplyCommonSecurityInfo(m_name, true);
    // The bond's own attribute gives the first value; a usable answer about the underlying stock
    // replaces it later.
    m_starTier = StarTierOf(Field("stkattr"));
    if (!linked.empty())
        RequestLinkedStock(linked);
    // The maximum is asked with the shareholder combo's id, so the account of the bond's market
    // has to be selected before it.
    SelectShareholderOf(market, {});
    RequestMaximum();
    RequestQuote();
}

void CTransferSharesOrSaleBackView::RequestMaximum()
{
    // The flag follows the operation chosen at the moment of asking; the price is left empty
    // because these orders carry none.
    RequestMaxQuantity(kShareholder, 0, kBondOperations[static_cast<int>(Operation())].maximumFlag, {});
}

void CTransferSharesOrSaleBackView::OnMaxQuantityAnswer(CTextTable* table)
{
    // An answer with titles alone has no row 1 to read, and the maximum shown before is kept.
    if (table == nullptr || table->GetRowCount() < 2)
        return;
    const char* value = table->GetValue(1, "maxstkqty");
    m_maximumValue = order_rules::MaximumFromAnswer(value != nullptr ? value : "");
    m_maximum->setText(QString::number(m_maximumValue));
}

void CTransferSharesOrSaleBackView::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    if (!HasSecurityInfo() || !PanelShown() || !ReadQuoteRecord(quoteData, quote))
        return;
    ShowQuoteOnPanel(quote);
    // The panel follows each quote, but the price is filled only once, while it is empty and
    // m_autoFillPrice is still set.
    if (!m_price->text().isEmpty() || m_autoFillPrice == 0)
        return;
    // The first price above zero wins, in the order best ask, best bid, last, previous close. With
    // asks at 0 and a best bid of 101.5, the field gets 101.5.
    for (const float price : {quote.asks[0].price, quote.bids[0].price, quote.lastPrice, quote.previousClose})
        if (price > 0) {
            m_price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), price)));
            break;
        }
    m_autoFillPrice = 0;
    RequestMaximum();
}

void CTransferSharesOrSaleBackView::OnPriceSelected(WPARAM wParam, LPARAM lParam)
{
    // The panel hands over the price in ten-thousandths: 1015000 becomes 101.5 before it is
    // formatted.
    m_price->setText(
        QString::fromStdString(order_form::Format(m_priceFormat.c_str(), static_cast<double>(wParam) * 0.0001)));
    if (lParam == 1)
        OnSubmit();
}

void CTransferSharesOrSaleBackView::OnSubmit()
{
    // A press that is not granted ends here, so one order at a time passes through the checks and
    // the confirmation below.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    const bool conversion = Operation() == EOperation::Conversion;
    const std::string word = Word();
    auto refuse = [this](const std::string& text, const char* caption = "提示") { ShowBoxText(text.c_str(), caption); };
    const std::string code = m_code->text().toStdString();
    if (code.empty())
        return refuse("请输入" + word + "代码！");
    if (code.size() < 6)
        return refuse("请输入完整的" + word + "代码！");
    if (m_name->text().isEmpty())
        return refuse("请输入正确的" + word + "代码！");
    const std::string quantityText = m_quantity->text().toStdString();
    const std::optional<int> quantityRead = order_rules::PlainQuantity(quantityText);
    // An optional without a value does not equal 0, so a zero quantity and an unreadable one get
    // different messages, and only the unreadable text is cleared. After both checks the value can
    // be taken out.
    if (quantityRead == 0)
        return refuse("请输入" + word + "数量！");
    if (!quantityRead) {
        m_quantity->clear();
        return refuse("请输入合理的" + word + "数量！");
    }
    const int quantity = *quantityRead;
    const auto chosen = ChosenShareholder("请选择股东账号！", "提示");
    if (!chosen)
        return;
    const auto& [record, login] = *chosen;

    std::string text = "你确定要以股东代码 " + login.shareholderAccount + " " + word + " ‘" + code + " " +
                       m_name->text().toStdString() + "’吗？\r\n数量：" + std::to_string(quantity) +
                       "张\r\n\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    // Exceeding the maximum only adds a line. With a maximum of 100, a quantity of 120 gets it and
    // 100 does not; while no maximum is known the value is 0 and any positive quantity gets it.
    if (static_cast<std::uint32_t>(quantity) > m_maximumValue)
        text += std::string("\r\n\r\n") + kBondOperations[static_cast<int>(Operation())].exceedsLine;
    // The tier concerns the shares received, so a put-back shows no note even when the tier is
    // known.
    if (conversion && m_starTier == 1)
        text += "\r\n注：该可转债转股股票为存量科创成长层股票";
    else if (conversion && m_starTier == 2)
        text += "\r\n注：该可转债转股股票为新注册科创成长层股票";
    if (m_manager->ShowConfirmDialog(text.c_str(), "交易确认", 255, "确认") == IDCANCEL)
        return;
    m_manager->CancelRequest(&m_orderId);
    // Only whether the market has an order function matters here; the function itself is not used.
    if (!order_rules::OrderFunctionOfMarket(login.marketCode))
        return refuse("该功能不支持当前市场!");
    // The two empty arguments leave out the optional order fields, and the result of sending tells
    // the press whether an order is on its way.
    press.Sent(SendOrder(record, code, kBondOperations[static_cast<int>(Operation())].orderFlag, {}, quantity, {}));
}
