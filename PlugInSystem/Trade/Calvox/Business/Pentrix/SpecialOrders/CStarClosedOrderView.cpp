/*
 * Runs the after-hours fixed-price order form for both buying and selling; SStarClosedForm
 * supplies the texts, colours and control ids, and Buying() picks the differing steps. A looked-up
 * security fills name, price and units, then asks for a quote and the largest quantity, whose
 * answers arrive separately. Typed quantities, typed amounts, the spins and the "all" button feed
 * m_quantityValue, which the hint and the order use. m_securityApplied blocks the spins until a
 * security has been applied. BuildForm has to run before FinishCreate, which uses the controls it
 * makes.
 */
#include "Business/Pentrix/SpecialOrders/CStarClosedOrderView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CStaticBtn.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/TradeHelpers/OrderAmountText.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

namespace {

// The markets whose shareholders trade after hours at the fixed price.
bool IsAfterHoursMarket(const std::string& market)
{
    return market == "0" || market == "1" || market == "B";
}

// A "fixprice" as the price field first shows it: at most two decimals, cut, not rounded.
std::string FixedPriceText(std::string fixprice)
{
    // Keeps the point and two digits: "12.3456" has its point at 2, so 5 characters remain,
    // "12.34". "12.3" is already shorter and stays as it is, and so does text that starts with the
    // point.
    if (const std::size_t point = fixprice.find('.'); point != std::string::npos && point > 0)
        fixprice = fixprice.substr(0, point + 3);
    return fixprice;
}

}  // namespace

CStarClosedOrderView::CStarClosedOrderView(const SStarClosedForm& form)
    : COrderViewBase(form.listPath, form.side, true), m_form(form)
{
}

void CStarClosedOrderView::BuildForm()
{
    MakeControls();
    ConnectControls();
    // A w of 0 means quantity mode, any other value amount mode.
    OnMessage(::WM_BTN_CHANGE, [this](WPARAM w, LPARAM) {
        OnModeChanged(w == 0);
        return LRESULT{1};
    });
}

void CStarClosedOrderView::FinishCreate()
{
    // Starting limits before a security is known; OnSecurityInfoAnswer sets the decimals again
    // from the price unit.
    m_price->SetMaxChars(8);
    m_price->SetDecimals(2);
    m_maximum->clear();
    m_quantity->clear();
    SetUpModeSwitch();
    ShowQuantityControls();
}

// Creates the widgets, lays them out row by row and then registers them under their control ids.
// The view is the Qt parent and so owns them. The ids from m_form differ by form, while constants
// such as kCode are shared.
void CStarClosedOrderView::MakeControls()
{
    using order_form::Caption;
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);

    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = new CCustomizeStatic(view);
    QLabel* priceCaption = Caption(view, m_form.priceCaption, m_form.captionColour);
    m_price = new CPriceEdit(view);
    m_priceSpin = new COrderSpin(view);
    m_funds = new QLineEdit(view);
    m_funds->setEnabled(false);
    QLabel* maximumCaption = Caption(view, m_form.maximumCaption);
    m_maximum = new QLineEdit(view);
    m_maximum->setEnabled(false);
    m_all = new QPushButton("全部", view);
    m_modeSwitch = new CStaticBtn(view);
    m_quantity = new QLineEdit(view);
    m_amount = new QLineEdit(view);
    m_quantitySpin = new COrderSpin(view);
    m_unitCaption = Caption(view, "股");
    m_quantityUnit = Caption(view, "股");
    QLabel* fundsUnit = Caption(view, "元");
    m_hint = Caption(view, "", m_form.captionColour);
    m_hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_clear = new QPushButton("清空", view);
    m_submit = order_form::MakeSubmitButton(view, m_form.submitCaption, Buying());

    // line moves on only with the last cell of a row, so a caption and its field share one number.
    int line = 0;
    grid->addWidget(Caption(view, "股东代码:"), line, 0);
    grid->addWidget(m_shareholder, line++, 1);
    grid->addWidget(Caption(view, "证券代码:"), line, 0);
    grid->addWidget(m_code, line++, 1);
    grid->addWidget(m_name, line++, 1);
    grid->addWidget(priceCaption, line, 0);
    // Buying has a row of its own for the funds. Selling has none, so its currency unit label goes
    // beside the price and the funds field is hidden; it still exists, but is not registered under
    // kFunds below.
    if (Buying()) {
        grid->addLayout(order_form::FieldRow({m_price, m_priceSpin}), line++, 1);
        grid->addWidget(Caption(view, "可用资金:"), line, 0);
        grid->addLayout(order_form::FieldRow({m_funds, fundsUnit}), line++, 1);
    } else {
        grid->addLayout(order_form::FieldRow({m_price, m_priceSpin, fundsUnit}), line++, 1);
        m_funds->hide();
    }
    grid->addWidget(maximumCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_maximum, m_all, m_unitCaption}), line++, 1);
    grid->addWidget(m_modeSwitch, line, 0);
    QHBoxLayout* quantityRow = order_form::FieldRow({m_quantity, m_amount, m_quantitySpin, m_quantityUnit});
    quantityRow->setStretch(1, 1);
    grid->addLayout(quantityRow, line++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_clear);
    buttons->addSpacing(10);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, line++, 0, 1, 2);
    grid->addWidget(m_hint, line++, 0, 1, 2);
    // line is now the first unused row; giving it the stretch keeps the form packed at the top.
    grid->setRowStretch(line, 1);
    grid->setColumnMinimumWidth(1, 170);

    AddControl(kShareholder, m_shareholder);
    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(m_form.ids.priceCaption, priceCaption);
    m_price->SubclassDlgItem(m_form.ids.price, this);
    AddControl(m_form.ids.priceSpin, m_priceSpin);
    if (Buying())
        AddControl(kFunds, m_funds);
    AddControl(m_form.ids.maximumCaption, maximumCaption);
    AddControl(m_form.ids.maximum, m_maximum);
    AddControl(m_form.ids.all, m_all);
    m_modeSwitch->SubclassDlgItem(m_form.ids.modeSwitch, this);
    AddControl(m_form.ids.quantity, m_quantity);
    AddControl(m_form.ids.amount, m_amount);
    AddControl(m_form.ids.quantitySpin, m_quantitySpin);
    AddControl(kUnitCaption, m_unitCaption);
    AddControl(kQuantityUnit, m_quantityUnit);
    AddControl(kFundsUnit, fundsUnit);
    AddControl(kHint, m_hint);
    AddControl(kClear, m_clear);
    AddControl(m_form.ids.submit, m_submit);
    m_orderHold.SetControls({m_submit});
}

void CStarClosedOrderView::ConnectControls()
{
    QWidget* context = GetWidget();
    // textChanged also fires when code sets or clears the field, so the clear() calls on m_code in
    // this class run HandleCodeEditChange as well.
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { HandleCodeEditChange(); });
    // Only what the investor types is read back: a written amount ("9450.00") is no typed one.
    QObject::connect(m_quantity, &QLineEdit::textEdited, context, [this] { OnQuantityEdited(); });
    QObject::connect(m_amount, &QLineEdit::textEdited, context, [this] { OnAmountEdited(); });
    // Qt emits this on Return or when the field loses focus, not per keystroke and not for
    // setText. Code that writes the price itself therefore has to ask for the maximum on its own,
    // as OnQuoteAnswer does.
    QObject::connect(m_price, &QLineEdit::editingFinished, context, [this] { RequestMaximum(); });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnSubmit(); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { OnAllClicked(); });
    QObject::connect(m_clear, &QPushButton::clicked, context, [this] {
        m_code->clear();
        ClearOrderFields();
    });
    m_priceSpin->SetStepHandler([this](int direction) { StepPrice(direction); });
    m_quantitySpin->SetStepHandler([this](int direction) { StepQuantity(direction); });
}

void CStarClosedOrderView::SetUpModeSwitch()
{
    order_form::SetQuantityModeStates(m_modeSwitch, m_form.quantityLabel, m_form.quantityLabelColour,
                                      m_form.amountLabel, m_form.amountLabelColour, PentrixFormFont());
}

// Walks from the code to the price to whichever of quantity and amount is in use. Null marks the
// end of that chain; focus anywhere else leads back to the code.
QWidget* CStarClosedOrderView::NextField(QWidget* focus) const
{
    if (focus == m_code)
        return m_price;
    if (focus == m_price)
        return QuantityField();
    return focus == m_quantity || focus == m_amount ? nullptr : m_code;
}

QLineEdit* CStarClosedOrderView::QuantityField() const
{
    return m_quantityMode ? m_quantity : m_amount;
}

void CStarClosedOrderView::FillShareholderCombo(QComboBox* combo)
{
    COrderViewBase::FillShareholderCombo(combo);
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    // Runs backwards because removeItem shifts the later entries down; going forwards would skip
    // the entry after each removed one. The item data is the index of the login record, which
    // supplies the market. With no account the loop does not run and the list stays unfiltered.
    for (int i = combo->count() - 1; account != nullptr && i >= 0; --i)
        if (!IsAfterHoursMarket(account->LoginRecord(combo->itemData(i).toInt()).marketCode))
            combo->removeItem(i);
    // Removals may have taken the selected entry, so the first one left is chosen, or -1 for an
    // empty list.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void CStarClosedOrderView::OnAccountSwitched()
{
    m_code->clear();
    ClearOrderFields();
    FillShareholderCombo();
}

void CStarClosedOrderView::ClearSecurityFields()
{
    m_securityTable.RemoveAll();
    m_securityCode.clear();
    m_name->setText({});
    m_name->ResetTag();
    m_quantityValue = 0;
    m_price->clear();
    m_quantity->clear();
    m_maximum->clear();
    m_hint->clear();
    // Stops StepPrice and StepQuantity until the next security has been applied.
    m_securityApplied = FALSE;
    // The sell keeps its maximum and shows no funds.
    if (Buying()) {
        m_maximumValue = 0;
        m_funds->clear();
    }
    if (PanelShown())
        Panel()->ClearQuote();
}

// Applies a finished look-up. The order matters towards the end: price and shareholder are set
// before RequestMaximum, because that request names both controls.
void CStarClosedOrderView::OnSecurityInfoAnswer()
{
    if (!HasSecurityInfo() || Panel() == nullptr)
        return;
    m_unitText = "股";
    Panel()->SetDisplayMode(1);
    m_price->setText(QString::fromStdString(FixedPriceText(Field("fixprice"))));
    // Lets the next quote replace the fixed price once; OnQuoteAnswer sets the flag back to 0.
    m_autoFillPrice = 1;
    Panel()->SetTradingUnit(std::atoi(Field("buyunit").c_str()));
    m_unitCaption->setText(QString::fromStdString(m_unitText));
    m_quantityUnit->setText(m_quantityMode ? QString::fromStdString(m_unitText) : QString("元"));
    QuantityField()->clear();

    std::string name = Field("stkfullname");
    // The short name stands in when the answer has no full one.
    if (name.empty())
        name = Field("stkname");
    AppendStarBoardTags(&m_securityTable, &name, m_name);
    m_name->setText(QString::fromStdString(name));
    m_securityApplied = TRUE;
    const int priceUnit = std::atoi(Field("priceunit").c_str());
    m_priceFormat = m_manager->GetPriceFormat(priceUnit);
    // The format is later handed to the price, spin and quote formatting, so it must not stay
    // empty.
    if (m_priceFormat.empty())
        m_priceFormat = "%.2f";
    m_price->SetMaxChars(8);
    // The price unit counts thousandths, as in StepPrice: 10 is a step of 0.01 and needs two
    // decimals, while 1 is a step of 0.001 and needs three.
    m_price->SetDecimals(priceUnit == 10 ? 2 : 3);
    if (Buying())
        m_funds->setText(QString::fromStdString(SummedFundsText(Field("moneytype"))));
    SelectShareholderOf(Field("market"), {});
    RequestQuote();
    RequestMaximum();
}

void CStarClosedOrderView::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    if (!PanelShown() || !ReadQuoteRecord(quoteData, quote))
        return;
    // Row 0 is not data, so two rows are the least that hold a security. Without one, the rise and
    // fall limits are passed as 0.
    const bool loaded = m_securityTable.GetRowCount() >= 2;
    Panel()->SetQuote(quote, m_priceFormat.c_str(),
                      loaded ? static_cast<float>(std::atof(Field("maxrisevalue").c_str())) : 0.0f,
                      loaded ? static_cast<float>(std::atof(Field("maxdownvalue").c_str())) : 0.0f);
    // The fixed price stands until the first quote after a look-up; later quotes only show.
    if (m_autoFillPrice == 0)
        return;
    // Which price of the quote is taken depends on the side, through Buying().
    m_price->setText(
        QString::fromStdString(order_form::Format(m_priceFormat.c_str(), QuotedFillPrice(quote, Buying()))));
    m_autoFillPrice = 0;
    // The price has just changed, and setText does not trigger the request connected to
    // editingFinished.
    RequestMaximum();
}

void CStarClosedOrderView::RequestMaximum()
{
    RequestMaxQuantity(kShareholder, m_form.ids.price, m_form.orderFlag, {});
}

void CStarClosedOrderView::OnMaxQuantityAnswer(CTextTable* table)
{
    // The value sits in row 1. A missing table, row or column ends up as empty text for
    // MaximumFromAnswer, so no null pointer reaches it.
    const char* value = table != nullptr && table->GetRowCount() > 1 ? table->GetValue(1, "maxstkqty") : nullptr;
    m_maximumValue = order_rules::MaximumFromAnswer(value != nullptr ? value : "");
    m_maximum->setText(QString::number(m_maximumValue));
}

// The two fields hold different measures, shares and money, so neither text is carried over into
// the other mode.
void CStarClosedOrderView::OnModeChanged(bool quantityMode)
{
    m_quantityMode = quantityMode;
    m_quantity->clear();
    m_amount->clear();
    ShowQuantityControls();
    UpdateHint();
}

void CStarClosedOrderView::ShowQuantityControls()
{
    m_quantitySpin->setVisible(m_quantityMode);
    m_quantity->setVisible(m_quantityMode);
    m_amount->setVisible(!m_quantityMode);
    // The unit label follows the mode: the security's unit for a quantity, the currency for an
    // amount.
    m_quantityUnit->setText(m_quantityMode ? QString::fromStdString(m_unitText) : QString("元"));
}

void CStarClosedOrderView::OnQuantityEdited()
{
    (void)entry_routines::StripNonDigitChar(m_quantity);
    const unsigned long long value = std::strtoull(m_quantity->text().toStdString().c_str(), nullptr, 10);
    // Capped before narrowing to int: "3000000000" becomes 2147483647. Input too long even for
    // strtoull comes back as its largest value and is capped the same way; an empty field gives 0.
    m_quantityValue = static_cast<int>(std::min<unsigned long long>(value, INT_MAX));
    UpdateHint();
}

void CStarClosedOrderView::OnAmountEdited()
{
    (void)entry_routines::StripNonDigitChar(m_amount);
    const std::string price = m_price->text().toStdString();
    if (price.empty())
        return;
    // A stktype of "W" is passed on to AmountQuantity whatever its buy unit; other types need a
    // unit above zero.
    const std::string stktype = Field("stktype");
    const int unit = std::atoi(Field("buyunit").c_str());
    const double amount = std::atof(m_amount->text().toStdString().c_str());
    // A zero or missing buy unit and a zero price divide nothing: the quantity is then 0.
    m_quantityValue =
        stktype != "W" && unit <= 0 ? 0 : order_rules::AmountQuantity(amount, std::atof(price.c_str()), stktype, unit);
    UpdateHint();
}

void CStarClosedOrderView::OnAllClicked()
{
    // Buying takes the maximum back from the shown text, and text that is not a plain quantity
    // ends the click with nothing changed. Selling uses the stored number, which
    // ClearSecurityFields leaves in place on that side.
    if (Buying()) {
        const std::string text = m_maximum->text().toStdString();
        if (!entry_routines::IsPlainQuantityText(text))
            return;
        m_maximumValue =
            static_cast<std::uint32_t>(std::min<unsigned long long>(std::strtoull(text.c_str(), nullptr, 10), INT_MAX));
    }
    m_quantityValue = static_cast<int>(m_maximumValue);
    // Writes through setText, which does not emit textEdited, so the edit handlers do not run and
    // m_quantityValue has to be set beforehand.
    RewriteQuantityText();
    UpdateHint();
}

// Moves the price by one price unit and keeps the quantity. In amount mode the amount follows: at
// 1000 shares, going from 9.45 to 9.46 turns "9450.00" into "9460.00".
void CStarClosedOrderView::StepPrice(int direction)
{
    const int unit = std::atoi(Field("priceunit").c_str());
    // Without an applied security or a positive unit there is no step size to move by.
    if (!m_securityApplied || unit <= 0)
        return;
    m_price->setText(QString::fromStdString(entry_routines::StepSpinValue(
        m_price->text().toStdString(), unit * 0.001, direction, 2, m_priceFormat.c_str(), std::nullopt)));
    RewriteQuantityText();
    UpdateHint();
}

void CStarClosedOrderView::StepQuantity(int direction)
{
    // The buy steps its quantity only while it is shown; the sell in both modes.
    if (!m_securityApplied || (Buying() && !m_quantityMode))
        return;
    m_quantity->setText(QString::fromStdString(
        entry_routines::StepSpinValue(m_quantity->text().toStdString(), std::atoi(Field("buyunit").c_str()), direction,
                                      1, m_priceFormat.c_str(), Field("stktype"))));
    // Setting the text does not reach OnQuantityEdited, so the stepped value is read back here
    // with the same cap.
    m_quantityValue = static_cast<int>(
        std::min<unsigned long long>(std::strtoull(m_quantity->text().toStdString().c_str(), nullptr, 10), INT_MAX));
    UpdateHint();
}

// Shows m_quantityValue in the field of the current mode, as a count of shares or as price times
// quantity with two decimals. Callers update m_quantityValue or the price first.
void CStarClosedOrderView::RewriteQuantityText()
{
    if (m_quantityMode)
        m_quantity->setText(QString::number(m_quantityValue));
    else
        m_amount->setText(QString::fromStdString(
            order_form::Format("%.02f", std::atof(m_price->text().toStdString().c_str()) * m_quantityValue)));
}

void CStarClosedOrderView::UpdateHint()
{
    // The comparison is unsigned; without the lower bound of 0, a quantity of -1 would turn into
    // 4294967295 and look too large. Exceeding the maximum replaces the amount text but blocks
    // nothing.
    if (m_maximumValue < static_cast<std::uint32_t>(std::max(m_quantityValue, 0))) {
        m_hint->setText(m_form.exceedsHint);
        return;
    }
    std::string text;
    // When no amount text can be formed, the hint is emptied rather than left showing an earlier
    // one.
    if (!FormatOrderAmountText(m_quantityValue, std::atof(m_price->text().toStdString().c_str()), &text, true))
        text.clear();
    m_hint->setText(QString::fromStdString(text));
}

// The price arrives as a whole number of ten-thousandths: 94500 becomes 9.45. An lParam of 1 also
// submits the order at once, through the same checks as the button.
void CStarClosedOrderView::OnPriceSelected(WPARAM wParam, LPARAM lParam)
{
    m_price->setText(
        QString::fromStdString(order_form::Format(m_priceFormat.c_str(), static_cast<double>(wParam) * 0.0001)));
    if (lParam == 1)
        OnSubmit();
}

// Checks the form from top to bottom, stopping at the first problem with one message, then asks
// for confirmation and sends. The security checks come first because the later steps use its
// fields.
void CStarClosedOrderView::OnSubmit()
{
    // Without a granted press nothing further happens. Sent is called only at the very end, so a
    // return in between leaves the press without a sent order.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    auto refuse = [this](const char* text, const char* caption = "提示") { ShowBoxText(text, caption); };
    // A copy, so the code checked here is the one a buy confirms and sends, even if the member
    // changes while a dialog is open.
    const std::string storedCode = m_securityCode;
    if (storedCode.empty())
        return refuse("请输入证券代码！");
    if (storedCode.size() < 6)
        return refuse("请输入完整的股票代码！");
    if (m_name->text().isEmpty())
        return refuse("请输入正确的股票代码！", m_form.badCodeCaption);
    if (m_securityTable.GetRowCount() < 2)
        return refuse("获取证券信息失败！");
    const std::string typedPrice = m_price->text().toStdString();
    if (typedPrice.empty())
        return refuse("请输入交易价格！");
    // The confirmation and the order carry the number read, printed afresh ("9." is 9).
    const std::optional<order_numbers::SOrderNumber> priceNumber =
        order_numbers::ParseNumber(typedPrice, m_price->Decimals(), order_numbers::kLargestPrice);
    // Refuses text that does not parse as well as zero, such as "0.00".
    if (!priceNumber || !(priceNumber->Value() > 0.000001))
        return refuse("输入的交易价格无效！");
    const std::string price = priceNumber->Text();
    // Only quantity mode reads its field again here. In amount mode the quantity already worked
    // out in m_quantityValue is used.
    if (m_quantityMode) {
        const std::string text = m_quantity->text().toStdString();
        const std::optional<int> quantity = order_rules::PlainQuantity(text);
        // A sell of 0 gets the same message as an empty field, while a buy of 0 passes on to the
        // zero check below. An unreadable quantity does not equal 0, so it falls to the next test,
        // which also clears the field.
        if (text.empty() || (!Buying() && quantity == 0))
            return refuse(m_form.emptyQuantityText);
        if (!quantity) {
            m_quantity->clear();
            return refuse(m_form.badQuantityText);
        }
        m_quantityValue = *quantity;
    }
    if (m_quantityValue <= 0)
        return refuse(m_form.zeroQuantityText);
    // Only a buy shows the security's memo, and cancelling it drops the order.
    const std::string memo = Buying() ? Field("memotext") : std::string();
    if (!memo.empty() && plat::MessageBox(GetSafeHwnd(), memo, "提示", MB_OKCANCEL) == IDCANCEL)
        return;
    const auto chosen = ChosenShareholder(m_form.noShareholderText, m_form.noShareholderCaption);
    if (!chosen)
        return;
    const auto& [record, login] = *chosen;
    // The sell names the code as typed, the buy the one it looked up; both are the same six digits.
    const std::string code = Buying() ? storedCode : m_code->text().toStdString();
    std::string text = std::string("操作类型：") + m_form.operation + "\r\n股票代码：" + code + " " +
                       m_name->text().toStdString() + "\r\n委托价格：" + price + "\r\n委托数量：" +
                       std::to_string(m_quantityValue) + "股\r\n委托方式：盘后定价" + m_form.operation +
                       "\r\n股东代码：" + login.shareholderAccount +
                       "\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    // The cast is sound because quantities of 0 or less were refused above. Going over the maximum
    // only adds a warning line; the user may still confirm.
    if (m_maximumValue < static_cast<std::uint32_t>(m_quantityValue))
        text += std::string("\r\n\r\n") + m_form.exceedsConfirmLine;
    if (m_manager->ShowConfirmDialog(text.c_str(), m_form.confirmCaption, static_cast<int>(m_form.confirmColour),
                                     m_form.confirmButton) == IDCANCEL)
        return;
    // A market with no order function is refused even after the user has confirmed.
    if (!order_rules::OrderFunctionOfMarket(login.marketCode))
        return refuse("该功能不支持当前市场!");
    // Sends the price as printed from the parsed number, the same text the user confirmed, and
    // hands the result to the press.
    press.Sent(SendOrder(record, code, m_form.orderFlag, price, m_quantityValue, {}));
}
