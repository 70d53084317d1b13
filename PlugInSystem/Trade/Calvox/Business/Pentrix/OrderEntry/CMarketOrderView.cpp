/*
 * Carries an order that is placed by market order type instead of a limit price, with a protection
 * price where the security calls for one. The offered types depend on both the shareholder and the
 * security, so RebuildOrderTypes runs when either changes. UpdateProtectionRow keeps
 * m_protectionShown, and that flag steers the maximum request, the preset from the quote, the
 * field order and the price sent. The quantity field leads: its change handler keeps
 * m_quantityValue in step, and OnSubmit reads the field again before it confirms and sends.
 */
#include "Business/Pentrix/OrderEntry/CMarketOrderView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Request/CRequestTable.h"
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

#include <algorithm>
#include <cstdlib>

namespace {

// The panel's limit prices below this are no price at all; a buy's limit-up price from this on
// is the "no limit" mark.
constexpr double kNoPrice = 1.1920929e-7;
constexpr double kNoLimit = 99999.0;

}  // namespace

// The form table is held by reference and must live at least as long as the view.
CMarketOrderView::CMarketOrderView(const SMarketOrderForm& form)
    : COrderViewBase(form.path, form.side, form.side == EOrderSide::Buy), m_form(form)
{
}

void CMarketOrderView::BuildForm()
{
    // Connecting uses the widgets, so they have to be created before.
    MakeControls();
    ConnectControls();
}

// Creates, places and registers the widgets. Without a funds id the funds field stays hidden and
// unregistered, yet it exists, so ClearSecurityFields and ShowAvailableFunds can write to it in
// either form.
void CMarketOrderView::MakeControls()
{
    using order_form::Caption;
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);

    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = new CCustomizeStatic(view);
    m_orderType = new QComboBox(view);
    m_protectionCaption = Caption(view, "保护限价:", kRed);
    m_protection = new CPriceEdit(view);
    m_protectionSpin = new COrderSpin(view);
    m_protectionUnit = Caption(view, "元!");
    m_protectionUnit->setToolTip(QString::fromUtf8(m_form.protectionTip));
    m_funds = new QLineEdit(view);
    m_funds->setReadOnly(true);
    // A form may bring its own starting caption; null falls back to the ordinary one. Either is
    // replaced once a security is answered, and the same goes for the quantity caption below.
    m_maximumCaption =
        Caption(view, m_form.formMaximumCaption != nullptr ? m_form.formMaximumCaption : m_form.maximumCaptions[0]);
    m_maximum = new QLineEdit(view);
    m_maximum->setReadOnly(true);
    m_all = new QPushButton("全部", view);
    m_unitCaption = Caption(view, "股");
    m_quantityUnit = Caption(view, "股");
    m_quantityCaption =
        Caption(view, m_form.formQuantityCaption != nullptr ? m_form.formQuantityCaption : m_form.quantityCaptions[0],
                m_form.quantityCaptionColour);
    m_quantity = new QLineEdit(view);
    m_quantitySpin = new COrderSpin(view);
    m_submit = order_form::MakeSubmitButton(view, m_form.submitCaptions[0], Buying());
    QHBoxLayout* fractions = order_form::MakeFractionRadios(view, m_fractions);

    int line = 0;
    grid->addWidget(Caption(view, "股东代码:"), line, 0);
    grid->addWidget(m_shareholder, line++, 1);
    grid->addWidget(Caption(view, "证券代码:"), line, 0);
    grid->addWidget(m_code, line++, 1);
    grid->addWidget(Caption(view, "证券名称:"), line, 0);
    grid->addWidget(m_name, line++, 1);
    grid->addWidget(Caption(view, "报价方式:"), line, 0);
    grid->addWidget(m_orderType, line++, 1);
    grid->addWidget(m_protectionCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_protection, m_protectionSpin, m_protectionUnit}), line++, 1);
    if (m_form.ids.funds != 0) {
        grid->addWidget(Caption(view, "可用资金:"), line, 0);
        grid->addLayout(order_form::FieldRow({m_funds, Caption(view, "元")}), line++, 1);
    } else {
        m_funds->hide();
    }
    grid->addWidget(m_maximumCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_maximum, m_all, m_unitCaption}), line++, 1);
    grid->addLayout(fractions, line++, 1);
    grid->addWidget(m_quantityCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_quantity, m_quantitySpin, m_quantityUnit}), line++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, line++, 0, 1, 2);
    grid->setRowStretch(line, 1);
    grid->setColumnMinimumWidth(1, 170);
    // The row starts hidden. This must match the starting value of m_protectionShown, because
    // UpdateProtectionRow touches the widgets only when that flag changes.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{m_protectionCaption, m_protection, m_protectionSpin, m_protectionUnit})
        hidden->hide();

    const SMarketOrderIds& ids = m_form.ids;
    AddControl(ids.shareholder, m_shareholder);
    AddControl(ids.code, m_code);
    AddControl(ids.name, m_name);
    AddControl(ids.orderType, m_orderType);
    AddControl(ids.protectionCaption, m_protectionCaption);
    m_protection->SubclassDlgItem(ids.protection, this);
    AddControl(ids.protectionSpin, m_protectionSpin);
    AddControl(ids.protectionUnit, m_protectionUnit);
    if (ids.funds != 0)
        AddControl(ids.funds, m_funds);
    AddControl(ids.maximumCaption, m_maximumCaption);
    AddControl(ids.maximum, m_maximum);
    AddControl(ids.all, m_all);
    AddControl(ids.unitCaption, m_unitCaption);
    AddControl(ids.quantityUnit, m_quantityUnit);
    // Consecutive ids again: the radios occupy firstFraction and the three ids behind it.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        AddControl(ids.firstFraction + static_cast<int>(i), m_fractions[i]);
    AddControl(ids.quantityCaption, m_quantityCaption);
    AddControl(ids.quantity, m_quantity);
    AddControl(ids.quantitySpin, m_quantitySpin);
    AddControl(ids.submit, m_submit);
    m_orderHold.SetControls({m_submit});
}

void CMarketOrderView::ConnectControls()
{
    QWidget* context = GetWidget();
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { HandleCodeEditChange(); });
    // textChanged also reports setText, so the fractions, the spin and the "全部" button reach
    // m_quantityValue through this handler as well as typing does.
    QObject::connect(m_quantity, &QLineEdit::textChanged, context, [this] {
        const std::string text = m_quantity->text().toStdString();
        if (const std::optional<std::string> stripped = order_rules::StripFirstNonDigit(text)) {
            // This setText runs the handler again from the inside. The nested call stores the
            // value or strips further, so the outer one has nothing left to do.
            m_quantity->setText(QString::fromStdString(*stripped));
            return;
        }
        // The bound is applied before the cast because a double beyond the range of int can't be
        // converted in a defined way.
        m_quantityValue = static_cast<int>(std::min(std::atof(text.c_str()), 2147483647.0));
    });
    // Must be textEdited: OnFractionRadio writes the quantity itself, and with textChanged that
    // write would clear the fraction just chosen.
    QObject::connect(m_quantity, &QLineEdit::textEdited, context, [this] { ClearFraction(); });
    QObject::connect(m_shareholder, &QComboBox::activated, context, [this] { OnShareholderChanged(); });
    QObject::connect(m_protection, &QLineEdit::editingFinished, context, [this] { RequestMaximum(); });
    // A change reported by the price edit asks for the maximum at once, in addition to the request
    // when editing is finished.
    OnMessage(::WM_PRICEEDIT_CHANGE, [this](WPARAM, LPARAM) {
        RequestMaximum();
        return LRESULT{0};
    });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnSubmit(); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] {
        // An empty maximum means none has been answered yet, and the typed quantity is then kept.
        if (!m_maximum->text().isEmpty())
            m_quantity->setText(m_maximum->text());
        // Without this the next maximum answer would put the old fraction back in place of the
        // full quantity.
        ClearFraction();
    });
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        QObject::connect(m_fractions[i], &QRadioButton::clicked, context,
                         [this, i] { OnFractionRadio(static_cast<int>(i)); });
    m_protectionSpin->SetStepHandler([this](int direction) { StepProtection(direction); });
    m_quantitySpin->SetStepHandler([this](int direction) { StepQuantity(direction); });
}

// Fills the order types for the preselected shareholder before any security is known. Two decimals
// apply until the security's price unit is read.
void CMarketOrderView::FinishCreate()
{
    OnShareholderChanged();
    m_protection->SetMaxChars(8);
    m_protection->SetDecimals(2);
}

// Row 0 holds no record, so a loaded security needs at least two rows.
bool CMarketOrderView::SecurityLoaded() const
{
    return m_securityTable.GetRowCount() > 1;
}

// Leads from the code to the protection price if its row is shown, then to the quantity. Null
// marks the end of the chain, and any other focus goes to the code.
QWidget* CMarketOrderView::NextField(QWidget* focus) const
{
    if (focus == m_code && m_protectionShown)
        return m_protection;
    if (focus == m_code || focus == m_protection)
        return m_quantity;
    return focus == m_quantity ? nullptr : m_code;
}

void CMarketOrderView::OnAccountSwitched()
{
    m_code->clear();
    ClearOrderFields();
    FillShareholderCombo();
    // Runs after the combo is filled, because the order types are derived from the shareholder
    // text shown in it.
    OnShareholderChanged();
}

void CMarketOrderView::ClearSecurityFields()
{
    m_securityTable.RemoveAll();
    m_securityCode.clear();
    m_name->setText({});
    m_name->ResetTag();
    m_quantityValue = 0;
    m_securityApplied = FALSE;
    m_maximum->clear();
    m_quantity->clear();
    m_funds->clear();
    m_protection->clear();
    if (PanelShown())
        Panel()->ClearQuote();
    // Comes after the table has been emptied, so the rule is asked without a security.
    UpdateProtectionRow();
}

// Builds the list anew from side, shareholder text and security, and selects the first entry, so
// an earlier choice of the user is lost. Each item carries its letter as data, which the maximum
// request and the order use. An empty list leaves index -1, and both RequestMaximum and OnSubmit
// stop at that.
void CMarketOrderView::RebuildOrderTypes()
{
    const std::string market = Field("market");
    const std::string stktype = Field("stktype");
    const std::string stklevel = Field("stklevel");
    const std::vector<order_rules::SMarketOrderType> types = order_rules::MarketOrderTypes(
        Buying(), m_shareholder->currentText().toStdString(), {SecurityLoaded(), market, stktype, stklevel});
    m_orderType->clear();
    for (const order_rules::SMarketOrderType& type : types)
        m_orderType->addItem(QString::fromUtf8(type.name), QChar(type.letter));
    m_orderType->setCurrentIndex(m_orderType->count() > 0 ? 0 : -1);
}

// The types are rebuilt first because RequestMaximum sends the letter of the selected one. The "0"
// stands in the field until the answer comes, so the maximum of the former shareholder can't be
// taken for the new one's.
void CMarketOrderView::OnShareholderChanged()
{
    RebuildOrderTypes();
    // A sell asks the maximum of the newly chosen shareholder.
    if (!Buying() && SecurityLoaded()) {
        m_maximum->setText("0");
        RequestMaximum();
    }
}

// Shows or hides the protection price as the rule for the loaded security demands. A hidden price
// is also emptied, which lets OnQuoteAnswer preset it when the row is shown again.
void CMarketOrderView::UpdateProtectionRow()
{
    const std::string market = Field("market");
    const std::string stktype = Field("stktype");
    const std::string stklevel = Field("stklevel");
    const bool show = order_rules::NeedsProtectionPrice(Buying(), {SecurityLoaded(), market, stktype, stklevel});
    if (!show)
        m_protection->clear();
    // Leaving here when nothing changes also spares the order type list, whose rebuilding would
    // reset the user's selection.
    if (show == m_protectionShown)
        return;
    m_protectionShown = show;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_protectionCaption, m_protection, m_protectionSpin, m_protectionUnit})
        widget->setVisible(show);
    RebuildOrderTypes();
}

// Without a selected order type there is no letter to send and no request goes out. An id of 0 in
// place of the protection control means that no price goes along.
void CMarketOrderView::RequestMaximum()
{
    if (m_orderType->currentIndex() < 0)
        return;
    // The protection price goes with the request of a security that is sent with one, by the
    // same rule that shows its row.
    const std::string letter(1, m_orderType->currentData().toChar().toLatin1());
    RequestMaxQuantity(m_form.ids.shareholder, m_protectionShown ? m_form.ids.protection : 0, letter.c_str(), {});
}

void CMarketOrderView::OnSecurityInfoAnswer()
{
    if (!HasSecurityInfo() || Panel() == nullptr) {
        UpdateProtectionRow();
        return;
    }
    const std::string code = Field("stkcode");
    const std::string market = Field("market");
    const std::string stktype = ApplyCommonSecurityInfo(m_name, false);
    m_unitCaption->setText(QString::fromStdString(m_unitText));
    m_quantityUnit->setText(QString::fromStdString(m_unitText));
    // Index 1 of the caption pairs belongs to the financing types, index 0 to the rest.
    const std::size_t kind = order_rules::IsFinancingType(stktype) ? 1 : 0;
    m_maximumCaption->setText(m_form.maximumCaptions[kind]);
    m_quantityCaption->setText(m_form.quantityCaptions[kind]);
    m_submit->setText(m_form.submitCaptions[kind]);
    m_protection->SetMaxChars(8);
    // A price unit of 10 thousandths is 0.01 and takes two decimals; other units take three.
    m_protection->SetDecimals(std::atoi(Field("priceunit").c_str()) == 10 ? 2 : 3);

    if (Buying()) {
        ShowAvailableFunds(Field("moneytype"));
        SelectShareholderOf(market, {});
        // The combo is connected through activated, which fires for the user's choice only. After
        // a selection by the program the types must therefore be rebuilt explicitly, and after the
        // shareholder has been set.
        RebuildOrderTypes();
        RequestPriceLimitStatus(code.c_str(), market.c_str(), stktype.c_str());
    } else {
        // A sell preselects the shareholder that holds the security.
        SelectShareholderOf(market, m_rememberedSecuid.empty() ? HoldingShareholder(code, market) : m_rememberedSecuid);
        OnShareholderChanged();
        // The remembered shareholder serves one security; the next one looks for its holder again.
        m_rememberedSecuid.clear();
    }
    RequestQuote();
    if (m_orderType->currentIndex() < 0)
        return;
    // The row decides whether the maximum is asked at the protection price.
    UpdateProtectionRow();
    RequestMaximum();
}

void CMarketOrderView::ShowAvailableFunds(const std::string& moneytype)
{
    // The last row of the security's money type counts.
    m_funds->setText(QString::fromStdString(LastFundsText(moneytype)));
}

// Shows the quote and, if the protection row is visible and still empty, presets the price. A
// price already in the field is never replaced, although quotes keep coming.
void CMarketOrderView::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    if (!PanelShown() || !ReadQuoteRecord(quoteData, quote))
        return;
    ShowQuoteOnPanel(quote);
    if (!m_protectionShown || !m_protection->text().isEmpty())
        return;
    // A buy starts from the limit-up price, a sell from the limit-down price.
    const double preset = std::atof(Field(Buying() ? "maxrisevalue" : "maxdownvalue").c_str());
    // A buy with a limit-up value of 11 starts at 11, while 0 or 99999 leaves the field empty for
    // the user to fill. The upper bound isn't applied to a sell.
    if (preset > kNoPrice && (!Buying() || preset < kNoLimit))
        m_protection->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), preset)));
}

// An answer without a record leaves the shown maximum as it is. A new maximum is also applied to a
// fraction that is still chosen, so the quantity follows it.
void CMarketOrderView::OnMaxQuantityAnswer(CTextTable* table)
{
    if (table == nullptr || table->GetRowCount() < 2)
        return;
    const char* value = table->GetValue(1, "maxstkqty");
    m_maximumValue = order_rules::MaximumFromAnswer(value != nullptr ? value : "");
    m_maximum->setText(QString::number(m_maximumValue));
    if (m_fraction >= 0)
        OnFractionRadio(m_fraction);
}

// The index goes straight into the array, so callers must pass 0 to 3; OnMaxQuantityAnswer leaves
// out the -1 of "no fraction" for this reason. As last argument the rule gets index + 2, or 0 for
// a sell without a security. A buy without one keeps its quantity, but the choice is remembered
// and worked out when a maximum arrives.
void CMarketOrderView::OnFractionRadio(int index)
{
    m_fraction = index;
    m_fractions[static_cast<std::size_t>(index)]->setChecked(true);
    const bool loaded = HasSecurityInfo() != FALSE;
    if (!Buying()) {
        const int unit = loaded ? order_rules::EffectiveUnit(Field("buyunit")) : 100;
        m_quantityValue = order_rules::SellFractionQuantity(m_maximumValue, unit, loaded ? index + 2 : 0);
    } else if (loaded) {
        m_quantityValue =
            order_rules::FractionQuantity(m_maximumValue, order_rules::EffectiveUnit(Field("buyunit")), index + 2);
    } else {
        return;
    }
    m_quantity->setText(QString::number(m_quantityValue));
}

// Also resets the index, so that a later maximum no longer changes the quantity.
void CMarketOrderView::ClearFraction()
{
    m_fraction = -1;
    order_form::UncheckAll(m_fractions);
}

void CMarketOrderView::StepProtection(int direction)
{
    // The price unit is given in thousandths: 10 makes a step of 0.01, and 0 or an empty field
    // makes no step at all.
    const double unit = std::atof(Field("priceunit").c_str()) * 0.001;
    if (!SecurityLoaded() || !(unit > 0))
        return;
    const double price =
        order_rules::SteppedPrice(std::atof(m_protection->text().toStdString().c_str()), unit, direction);
    m_protection->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), price)));
}
void CMarketOrderView::StepQuantity(int direction)
{
    if (!SecurityLoaded())
        return;
    // m_quantityValue isn't set here; the textChanged handler takes it from the new text.
    m_quantity->setText(QString::number(
        order_rules::SteppedQuantity(std::atof(m_quantity->text().toStdString().c_str()),
                                     std::atoi(Field("buyunit").c_str()), direction, Field("stktype"))));
}
// The price comes in ten-thousandths, so 105000 is 10.5. Without a protection row it has no field
// to go to and is ignored, but lParam 1 still starts the order.
void CMarketOrderView::OnPriceSelected(WPARAM wParam, LPARAM lParam)
{
    if (m_protectionShown)
        m_protection->setText(
            QString::fromStdString(order_form::Format(m_priceFormat.c_str(), static_cast<double>(wParam) * 0.0001)));
    if (lParam == 1)
        OnSubmit();
}

// Checks the fields, confirms and sends, in that order. The press object ends with the method on
// each early return, and its Sent call comes only after all questions have been answered.
void CMarketOrderView::OnSubmit()
{
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    const HWND self = GetSafeHwnd();
    auto refuse = [self](const char* text, const char* caption, UINT type = MB_ICONINFORMATION) {
        (void)plat::MessageBox(self, text, caption, type);
    };
    const std::string code = m_code->text().toStdString();
    if (code.empty())
        return refuse("请输入证券代码！", "提示");
    if (code.size() < 6)
        return refuse("请输入完整的股票代码！", "提示");
    if (m_name->text().isEmpty())
        return refuse("请输入正确的股票代码！", "");
    // Stays empty when the row is hidden; the confirmation then has no price line and the order
    // goes out with an empty price.
    std::string protection;
    if (m_protectionShown) {
        const double value = std::atof(m_protection->text().toStdString().c_str());
        if (!(value > 0))
            return refuse("请输入保护限价！", "");
        // The number is printed afresh, so the confirmation and the order show the same text
        // whatever way it was typed.
        protection = order_form::Format(m_priceFormat.c_str(), value);
    }
    // Read whole with its range: ten digits can lie past what the order's field carries.
    const std::optional<int> typed = order_rules::PlainQuantity(m_quantity->text().toStdString());
    // True for a typed zero only, since an empty optional is unequal to 0; an unusable text is
    // handled by the next test.
    if (typed == 0)
        return refuse("请输入交易数量！", "提示");
    if (!typed) {
        m_quantity->clear();
        return refuse(m_form.badQuantityText, "提示");
    }
    const int quantity = *typed;
    if (m_orderType->currentIndex() < 0)
        return refuse(m_form.noTypeText, "错误", MB_OK);
    const std::string letter(1, m_orderType->currentData().toChar().toLatin1());
    const std::string typeName = m_orderType->currentText().toStdString();

    const auto chosen = ChosenShareholder(m_form.noShareholderText, m_form.noShareholderCaption);
    if (!chosen)
        return;
    const auto& [record, login] = *chosen;

    std::string text = std::string("操作类型：") + m_form.operation + "\r\n股票代码：" + code + " " +
                       m_name->text().toStdString() + "\r\n";
    if (!protection.empty())
        text += "保护限价：" + protection + "元\r\n";
    text += "委托数量：" + std::to_string(quantity) + m_unitText + "\r\n委托方式：" + typeName +
            m_form.methodSeparator + "\r\n股东代码：" + login.shareholderAccount +
            "\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    // The shown maximum never is negative: a negative answer counts as 0 on both sides.
    if (static_cast<std::uint32_t>(quantity) > m_maximum->text().toUInt())
        text += std::string("\r\n\r\n") + m_form.exceedsConfirmLine;

    std::string risksignsno;
    // The buy checks can end the order and receive the address of risksignsno, which a sell sends
    // empty. The question after them depends on the price limit status alone, whatever the type: a
    // '1' at either end brings it up, and any answer but Yes stops the order.
    if (Buying()) {
        const std::string stktype = Field("stktype");
        if (!RunBuyChecks(stktype, code, login.marketCode, letter.c_str(), false, &risksignsno))
            return;
        if (!m_priceLimitStatus.empty() && (m_priceLimitStatus.front() == '1' || m_priceLimitStatus.back() == '1') &&
            plat::MessageBox(self, "特殊风险：该REITs基金近20日涨跌幅超20%或当日涨跌幅超5%，注意风险；是否继续该委托？",
                             "提示", MB_YESNO) != IDYES)
            return;
    }
    if (m_manager->ShowConfirmDialog(text.c_str(), m_form.confirmCaption, static_cast<int>(m_form.confirmColour),
                                     m_form.confirmButton) == IDCANCEL)
        return;
    if (!order_rules::OrderFunctionOfMarket(login.marketCode))
        return refuse("该功能不支持当前市场!", "提示");
    // The order type is sent as "0" followed by the item's letter, so a letter x would go out as
    // "0x".
    press.Sent(SendOrder(record, code, "0" + letter, protection, quantity, risksignsno));
}
