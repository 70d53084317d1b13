/*
 * Sends one confirmed total as a series of limit orders on one shareholder account and reports
 * them in one summary. The security's answer sets units and captions and asks for the quote; the
 * quote fills an empty price and asks for the maximum, from which the fraction buttons work out
 * the total. OnSubmit checks the fields, asks for confirmation and lets SendSlices record each
 * order's request id in m_batch. RouteTradeEvent matches answers, errors and time-outs against
 * that list before the queries' slots, and FinishBatchIfComplete closes the batch after the last
 * one. A timer bounds the wait, and m_orderHold blocks a second submit meanwhile.
 */
#include "Business/Pentrix/SpecialOrders/CBatchOrderView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/SpecialOrders/BatchOrderRules.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// operation: "买入" or "卖出".
SMultiRequestTexts BatchTexts(const std::string& operation)
{
    // The two %d take the number of orders and the number accepted, in that order, and %s the
    // reason; the texts with and without a reason share this first line.
    const std::string counts = "批量" + operation + "交易已提交，总共交易次数%d，已提交成功次数%d\r\n";
    return {"委托请求超时！", counts + "证券系统返回的可能原因：%s \r\n", counts};
}

// A digits-only field's value, held at the top of an order quantity's range.
std::uint32_t FieldNumber(const QLineEdit* edit)
{
    // An empty field reads as 0. 3,000,000,000 is held at 2,147,483,647, so the later cast of an
    // order's quantity to int cannot turn negative.
    const unsigned long long value = std::strtoull(edit->text().toStdString().c_str(), nullptr, 10);
    return static_cast<std::uint32_t>(std::min<unsigned long long>(value, INT_MAX));
}

}  // namespace

// The form table is kept by reference, so it has to outlive the view.
CBatchOrderView::CBatchOrderView(const SBatchOrderForm& form)
    : COrderViewBase(form.path, form.side, form.side == EOrderSide::Buy), m_form(form),
      m_batch(BatchTexts(form.operation))
{
    if (!Buying())
        m_unitText = "张";
}

void CBatchOrderView::BuildForm()
{
    MakeControls();
    ConnectControls();
}

void CBatchOrderView::FinishCreate()
{
    // These hold until a security is chosen; OnSecurityInfoAnswer then sets the decimals again
    // from its price unit.
    m_price->SetMaxChars(8);
    m_price->SetDecimals(2);
}

void CBatchOrderView::MakeControls()
{
    using order_form::Caption;
    // The widgets are made first, then laid out, then registered under their control ids. Ids that
    // depend on the form come from m_form.ids, the shared ones from ControlId.
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);

    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = new CCustomizeStatic(view);
    m_priceCaption = Caption(view, m_form.priceCaptions[0], m_form.captionColour);
    m_price = new CPriceEdit(view);
    m_priceSpin = new COrderSpin(view);
    m_funds = new QLineEdit(view);
    m_funds->setEnabled(false);
    m_maximum = new QLineEdit(view);
    m_maximum->setEnabled(false);
    m_all = new QPushButton("全部", view);
    m_perOrder = new QLineEdit(view);
    m_totalCaption = Caption(view, m_form.totalCaptions[0], m_form.captionColour);
    m_total = new QLineEdit(view);
    m_totalSpin = new COrderSpin(view);
    m_fundsUnit = Caption(view, "元");
    for (QLabel*& unit : m_unitLabels)
        unit = Caption(view, "股");
    m_submit = order_form::MakeSubmitButton(view, m_form.submitCaptions[0], Buying());
    QHBoxLayout* fractions = order_form::MakeFractionRadios(view, m_fractions);

    // The row number moves on only with the second cell, so a caption and its field share a row;
    // the name has a row without a caption.
    int line = 0;
    grid->addWidget(Caption(view, "股东代码:"), line, 0);
    grid->addWidget(m_shareholder, line++, 1);
    grid->addWidget(Caption(view, "证券代码:"), line, 0);
    grid->addWidget(m_code, line++, 1);
    grid->addWidget(m_name, line++, 1);
    grid->addWidget(m_priceCaption, line, 0);
    // The price's unit stands beside the funds where the form shows them, else beside the price.
    grid->addLayout(Buying() ? order_form::FieldRow({m_price, m_priceSpin})
                             : order_form::FieldRow({m_price, m_priceSpin, m_fundsUnit}),
                    line++, 1);
    if (Buying()) {
        grid->addWidget(Caption(view, "可用资金:"), line, 0);
        grid->addLayout(order_form::FieldRow({m_funds, m_fundsUnit}), line++, 1);
    } else {
        // The funds field exists in a sell too, but stands in no layout there; unhidden it would
        // show over the form.
        m_funds->hide();
    }
    grid->addWidget(Caption(view, m_form.maximumCaption), line, 0);
    grid->addLayout(order_form::FieldRow({m_maximum, m_all, m_unitLabels[0]}), line++, 1);
    grid->addLayout(fractions, line++, 1);
    grid->addWidget(Caption(view, "单笔数量:"), line, 0);
    grid->addLayout(order_form::FieldRow({m_perOrder, m_unitLabels[1]}), line++, 1);
    grid->addWidget(m_totalCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_total, m_totalSpin, m_unitLabels[2]}), line++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, line++, 0, 1, 2);
    // After the last increment this is the empty row below the button; it takes the spare height
    // and keeps the form at the top.
    grid->setRowStretch(line, 1);
    grid->setColumnMinimumWidth(1, 170);

    AddControl(kShareholder, m_shareholder);
    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    m_price->SubclassDlgItem(m_form.ids.price, this);
    AddControl(m_form.ids.priceCaption, m_priceCaption);
    AddControl(m_form.ids.priceSpin, m_priceSpin);
    if (Buying())
        AddControl(kFunds, m_funds);
    AddControl(m_form.ids.maximum, m_maximum);
    AddControl(m_form.ids.all, m_all);
    AddControl(kPerOrder, m_perOrder);
    AddControl(m_form.ids.totalCaption, m_totalCaption);
    AddControl(m_form.ids.total, m_total);
    AddControl(m_form.ids.totalSpin, m_totalSpin);
    AddControl(kFundsUnit, m_fundsUnit);
    AddControl(kMaximumUnit, m_unitLabels[0]);
    AddControl(kPerOrderUnit, m_unitLabels[1]);
    AddControl(kTotalUnit, m_unitLabels[2]);
    AddControl(m_form.ids.submit, m_submit);
    m_orderHold.SetControls({m_submit});
    // MakeFractionRadios has filled the array by now; the buttons get consecutive ids from 1022 to
    // 1025.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        AddControl(kFirstFraction + static_cast<int>(i), m_fractions[i]);
}

void CBatchOrderView::ConnectControls()
{
    // With the view's widget as context, Qt drops these connections when the widget is destroyed,
    // so no lambda runs on a view whose window is gone.
    QWidget* context = GetWidget();
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { HandleCodeEditChange(); });
    QObject::connect(m_total, &QLineEdit::textChanged, context,
                     [this] { (void)entry_routines::StripNonDigitChar(m_total); });
    // textEdited comes only from the investor's typing, textChanged also from setText. A total
    // written by OnFractionRadio therefore keeps its fraction, while a typed one drops it.
    QObject::connect(m_total, &QLineEdit::textEdited, context, [this] { ClearFraction(); });
    QObject::connect(m_perOrder, &QLineEdit::textChanged, context,
                     [this] { (void)entry_routines::StripNonDigitChar(m_perOrder); });
    QObject::connect(m_price, &QLineEdit::editingFinished, context, [this] {
        if (Buying() || m_securityApplied)
            RequestMaximum();
    });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnSubmit(); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { OnAllClicked(); });
    // clicked, unlike toggled, is not sent by setChecked, so OnFractionRadio can check its button
    // without calling itself again.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        QObject::connect(m_fractions[i], &QRadioButton::clicked, context,
                         [this, i] { OnFractionRadio(static_cast<int>(i)); });
    // A sell asks the maximum of the newly chosen shareholder.
    QObject::connect(m_shareholder, &QComboBox::activated, context, [this] {
        if (!Buying() && m_securityApplied) {
            // The former shareholder's maximum must not stand while the new one is being asked
            // for.
            m_maximum->setText("0");
            RequestMaximum();
        }
    });
    m_priceSpin->SetStepHandler([this](int direction) { StepUnitPrice(m_price, direction); });
    // The step is the security's buy unit, so without an applied security the arrows do nothing.
    m_totalSpin->SetStepHandler([this](int direction) {
        if (!m_securityApplied)
            return;
        m_total->setText(QString::fromStdString(
            entry_routines::StepSpinValue(m_total->text().toStdString(), std::atoi(Field("buyunit").c_str()), direction,
                                          1, m_priceFormat.c_str(), Field("stktype"))));
    });
}

QWidget* CBatchOrderView::NextField(QWidget* focus) const
{
    // The walk is code, price, per-order quantity, total. The total has no next field, which null
    // tells the caller; from anywhere else the walk starts at the code.
    if (focus == m_code)
        return m_price;
    if (focus == m_price)
        return m_perOrder;
    if (focus == m_perOrder)
        return m_total;
    return focus == m_total ? nullptr : m_code;
}

void CBatchOrderView::OnAccountSwitched()
{
    m_code->clear();
    // ClearSecurityFields empties the per-order quantity only for a buy, so a sell needs it
    // cleared here.
    m_perOrder->clear();
    ClearOrderFields();
    FillShareholderCombo();
}

void CBatchOrderView::ClearSecurityFields()
{
    m_securityTable.RemoveAll();
    m_securityCode.clear();
    m_name->setText({});
    m_name->ResetTag();
    // From here on the fraction, spin and quote code treats the view as having no security, until
    // the next one is applied.
    m_securityApplied = FALSE;
    m_price->clear();
    m_total->clear();
    m_maximum->clear();
    // A sell keeps its per-order quantity for the next security. The chosen fraction stays in both
    // views, and OnMaxQuantityAnswer applies it to the next maximum.
    if (Buying()) {
        m_maximumValue = 0;
        m_funds->clear();
        m_perOrder->clear();
    }
    if (PanelShown())
        Panel()->ClearQuote();
}

void CBatchOrderView::SetCaptions(bool financing)
{
    // Each caption pair of the form table holds the ordinary text at 0 and the financing one at 1;
    // for financing the unit beside the field is a percentage.
    const std::size_t kind = financing ? 1 : 0;
    m_priceCaption->setText(m_form.priceCaptions[kind]);
    m_totalCaption->setText(m_form.totalCaptions[kind]);
    m_fundsUnit->setText(financing ? "%" : "元");
    m_submit->setText(m_form.submitCaptions[kind]);
}

void CBatchOrderView::OnSecurityInfoAnswer()
{
    if (!HasSecurityInfo() || Panel() == nullptr)
        return;
    const std::string code = Field("stkcode");
    const std::string market = Field("market");
    const std::string stktype = ApplyCommonSecurityInfo(m_name, true);
    // The labels were built with a fixed unit and take the security's unit only here.
    for (QLabel* unit : m_unitLabels)
        unit->setText(QString::fromStdString(m_unitText));
    SetCaptions(order_rules::IsFinancingType(stktype));
    m_price->SetMaxChars(8);
    // A price unit of 1 gives three decimals; any other value, or a missing field, which atoi
    // reads as 0, gives two.
    m_price->SetDecimals(std::atoi(Field("priceunit").c_str()) == 1 ? 3 : 2);
    // A buy selects by market alone and asks for the price limit status that OnSubmit looks at. In
    // a sell a remembered shareholder goes before the one found to hold the security.
    if (Buying()) {
        SelectShareholderOf(market, {});
        RequestPriceLimitStatus(code.c_str(), market.c_str(), stktype.c_str());
    } else {
        // A sell preselects the shareholder that holds the security.
        SelectShareholderOf(market, m_rememberedSecuid.empty() ? HoldingShareholder(code, market) : m_rememberedSecuid);
    }
    RequestQuote();
    if (Buying())
        ShowAvailableFunds();
}

void CBatchOrderView::ShowAvailableFunds()
{
    // Every funds row of the security's money type adds to what is available.
    m_funds->setText(QString::fromStdString(SummedFundsText(Field("moneytype"))));
}

void CBatchOrderView::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    if (!PanelShown() || !ReadQuoteRecord(quoteData, quote))
        return;
    ShowQuoteOnPanel(quote);
    // The panel follows each quote that can be read, but the price is filled only once and only
    // into an empty field, so later quotes leave a typed price alone.
    if (!m_securityApplied || !m_price->text().isEmpty() || m_autoFillPrice == 0)
        return;
    m_price->setText(
        QString::fromStdString(order_form::Format(m_priceFormat.c_str(), QuotedFillPrice(quote, Buying()))));
    // With the flag cleared, a price the investor deletes is not filled in again by the next
    // quote.
    m_autoFillPrice = 0;
    // setText does not raise editingFinished, so the maximum for the filled price has to be asked
    // for here.
    RequestMaximum();
}

void CBatchOrderView::RequestMaximum()
{
    RequestMaxQuantity(kShareholder, m_form.ids.price, m_form.maximumFlag, {});
}

void CBatchOrderView::OnMaxQuantityAnswer(CTextTable* table)
{
    // The values are read from row 1, so a table of fewer than two rows has none and the shown
    // maximum stays.
    if (table == nullptr || table->GetRowCount() < 2)
        return;
    const char* value = table->GetValue(1, "maxstkqty");
    m_maximumValue = order_rules::MaximumFromAnswer(value != nullptr ? value : "");
    m_maximum->setText(QString::number(m_maximumValue));
    // A fraction chosen earlier is worked out again, so the total follows the new maximum.
    if (m_fraction >= 0)
        OnFractionRadio(m_fraction);
}

void CBatchOrderView::OnFractionRadio(int index)
{
    // Stored before the early return below: a buy without a security writes no total yet, but the
    // choice is applied when a maximum arrives.
    m_fraction = index;
    m_fractions[static_cast<std::size_t>(index)]->setChecked(true);
    // Read back from the field, so a maximum reset to 0 after a change of shareholder counts as 0.
    m_maximumValue = FieldNumber(m_maximum);
    // A zero or missing buy unit divides nothing: the total is then 0.
    const int unit = m_securityApplied ? std::atoi(Field("buyunit").c_str()) : 100;
    if (Buying() && !m_securityApplied)
        return;
    // The buttons 0 to 3 pass 2 to 5 to the quantity rule. A sell without a security passes 0
    // instead, with a unit of 100.
    int quantity = 0;
    if (unit > 0)
        quantity = Buying()
                       ? order_rules::FractionQuantity(m_maximumValue, unit, index + 2)
                       : order_rules::SellFractionQuantity(m_maximumValue, unit, m_securityApplied ? index + 2 : 0);
    m_total->setText(QString::number(quantity));
}

void CBatchOrderView::OnAllClicked()
{
    // A buy writes the stored number, even 0; a sell copies the shown text and leaves the total
    // alone while that is empty.
    if (Buying() || !m_maximum->text().isEmpty())
        m_total->setText(Buying() ? QString::number(m_maximumValue) : m_maximum->text());
    // Otherwise the next maximum would replace the full amount with the fraction chosen before.
    ClearFraction();
}

void CBatchOrderView::ClearFraction()
{
    // -1 means no fraction; OnMaxQuantityAnswer then leaves the total as it is.
    m_fraction = -1;
    order_form::UncheckAll(m_fractions);
}

void CBatchOrderView::OnPriceSelected(WPARAM wParam, LPARAM lParam)
{
    // The price comes in ten-thousandths: 123,400 is 12.34. It has to be in the field before
    // OnSubmit, which reads it from there.
    m_price->setText(
        QString::fromStdString(order_form::Format(m_priceFormat.c_str(), static_cast<double>(wParam) * 0.0001)));
    if (lParam == 1)
        OnSubmit();
}

std::string CBatchOrderView::ConfirmationText(const std::string& code, const std::string& price, std::uint32_t total,
                                              std::uint32_t perOrder, const std::string& secuid) const
{
    const bool buying = Buying();
    std::string text = std::string("操作类型：批量") + m_form.operation + "\r\n股票代码：" + code + " " +
                       m_name->text().toStdString() + "\r\n委托价格：" + price + "\r\n委托数量：" +
                       std::to_string(total) + m_unitText + "\r\n单笔数量：" + std::to_string(perOrder) + m_unitText +
                       "\r\n委托方式：限价委托\r\n股东代码：" + secuid + "\r\n";
    const std::string stktype = Field("stktype");
    // The price rule depends on the security's type, market and level; where none applies its text
    // is empty and no paragraph is added.
    const bool boardRule =
        order_rules::HasBoardPriceRule(Field("jysstktype"), Field("market"), stktype, Field("stklevel"));
    if (const std::string rule = order_rules::PriceRuleText(buying, boardRule, stktype); !rule.empty())
        text += "\r\n\r\n" + rule;
    text += "\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    // Without a data row there are no price limits to compare with, so the text ends before the
    // warnings.
    if (m_securityTable.GetRowCount() < 2)
        return text;
    const double value = std::atof(price.c_str());
    const double limitUp = std::atof(Field("maxrisevalue").c_str());
    const double limitDown = std::atof(Field("maxdownvalue").c_str());
    // The warnings add up and do not stop the order. At 11.01 with a limit up of 11.00, and 500
    // against a maximum of 300, both lines appear, followed by one closing sentence.
    std::string warnings;
    // A security without a limit up reports 0: no price lies above it.
    if (limitUp > 0 && value > limitUp)
        warnings += m_form.aboveLimitWarning;
    if (limitDown > value)
        warnings += m_form.belowLimitWarning;
    if (total > FieldNumber(m_maximum))
        warnings += m_form.aboveMaximumWarning;
    if (!warnings.empty())
        text += "\r\n\r\n" + warnings + "交易可能不会成功！";
    return text;
}

void CBatchOrderView::OnSubmit()
{
    // Held from the press until the batch's summary: Enter and a picked price end here too.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    auto refuse = [this](const char* text, const char* caption = "提示") { ShowBoxText(text, caption); };
    const std::string code = m_securityCode;
    if (code.empty())
        return refuse("请输入证券代码！");
    if (code.size() < 6)
        return refuse("请输入完整的股票代码！");
    if (m_name->text().isEmpty())
        return refuse("请输入正确的股票代码！", "");
    const std::string typedPrice = m_price->text().toStdString();
    if (typedPrice.empty())
        return refuse("请输入交易价格！");
    // The confirmation and every order carry the number read, printed afresh ("9." is 9).
    const std::optional<order_numbers::SOrderNumber> priceNumber =
        order_numbers::ParseNumber(typedPrice, m_price->Decimals(), order_numbers::kLargestPrice);
    // The small bound instead of 0 also turns away a value that is zero but for floating-point
    // rounding.
    if (!priceNumber || !(priceNumber->Value() > 0.000001))
        return refuse("输入的交易价格无效！");
    const std::string price = priceNumber->Text();
    const std::optional<int> total = order_rules::PlainQuantity(m_total->text().toStdString());
    // An optional without a value does not equal 0, so unreadable text passes this test and is
    // caught by the next one.
    if (total == 0)
        return refuse("请输入交易数量！");
    if (!total) {
        m_total->clear();
        return refuse(m_form.badTotalText);
    }
    // An empty field gives 0 and is refused here, so the cutting and the count of orders below
    // have a quantity above 0 to work with.
    const std::uint32_t perOrder = FieldNumber(m_perOrder);
    if (perOrder == 0)
        return refuse(m_form.zeroPerOrderText);
    const batch_rules::SPerOrderMinimum minimum = batch_rules::PerOrderMinimum(Field("stktype"), Buying());
    // Set before ConfirmationText, which prints this unit after both quantities.
    m_unitText = minimum.unit;
    if (perOrder < minimum.minimum)
        return refuse(minimum.refusal);
    const auto totalValue = static_cast<std::uint32_t>(*total);
    // A sell sends whole orders only: below one order nothing would leave.
    if (!Buying() && totalValue < perOrder)
        return refuse(m_form.totalBelowPerOrderText);
    const auto chosen = ChosenShareholder("请选择股东账号！", "提示");
    if (!chosen)
        return;
    const auto& [record, login] = *chosen;
    // The status is tested for being empty first because front and back are undefined on an empty
    // string. Only a buy asks this question, and any reply but yes ends the submit.
    if (Buying() && !m_priceLimitStatus.empty() &&
        (m_priceLimitStatus.front() == '1' || m_priceLimitStatus.back() == '1') &&
        plat::MessageBox(GetSafeHwnd(),
                         "特殊风险：该REITs基金近20日涨跌幅超20%或当日涨跌幅超5%，注意风险；是否继续该委托？", "提示",
                         MB_YESNO) != IDYES)
        return;
    const std::string typedCode = m_code->text().toStdString();
    const std::string text = ConfirmationText(typedCode, price, totalValue, perOrder, login.shareholderAccount);
    if (m_manager->ShowConfirmDialog(text.c_str(), m_form.confirmCaption, static_cast<int>(m_form.confirmColour),
                                     m_form.confirmButton) == IDCANCEL)
        return;
    // 6,000 in orders of 100 makes exactly 60 and passes.
    if (batch_rules::TooManySlices(totalValue, perOrder))
        return refuse(m_form.tooManySlicesText);
    // SliceQuantities would send a buy of 50 in orders of 100 as one small order, so such a total
    // is refused before it gets there.
    if (Buying() && totalValue < perOrder)
        return refuse(m_form.totalBelowPerOrderText);
    // The list has to be empty before new ids are added, or orders of an earlier batch would count
    // in this summary.
    CancelBatch();
    // Checked once ahead of the loop, so an unsupported market stops the batch before its first
    // order.
    if (!order_rules::OrderFunctionOfMarket(login.marketCode))
        return refuse("该功能不支持当前市场!");
    SendSlices(record, typedCode, price, totalValue, perOrder);
    // Answers that came inside the sends may have finished the batch already.
    if (m_batch.InFlight())
        press.SentMany();
}

void CBatchOrderView::SendSlices(int record, const std::string& code, const std::string& price, std::uint32_t total,
                                 std::uint32_t perOrder)
{
    // A buy of 1,050 in orders of 100 sends ten of 100 and one of 50; of 1,005 the last 5 stay
    // unsent. A sell of 1,050 sends ten of 100 and leaves 50.
    for (const std::uint32_t slice : batch_rules::SliceQuantities(total, perOrder, Buying())) {
        // Starts at 0 for each order, so a send that yields no id is not recorded under the
        // previous order's number.
        unsigned id = 0;
        SendOrder(record, code, m_form.orderFlag, price, static_cast<int>(slice), {}, &id);
        m_batch.Add(id);
    }
    if (m_batch.InFlight()) {
        // One timer serves the whole batch and starts after the last send.
        SetTimer(kBatchTimerId, kBatchDeadlineMs);
    } else {
        // No send yielded an id: nothing will answer, the summary tells it now.
        FinishBatchIfComplete(false);
    }
}

void CBatchOrderView::FinishBatchIfComplete(bool accepted)
{
    // Called after each answer, but only the one that completes the batch gets past this line.
    if (!m_batch.Complete())
        return;
    KillTimer(kBatchTimerId);
    // The text is taken before Clear empties the list, and the list is emptied before the box
    // shows, so a late answer finds no order to match.
    const std::string text = m_batch.SummaryText();
    m_batch.Clear();
    ShowBoxText(text.c_str(), "提示");
    // Released after the box, so the next submit has to wait until the summary has been shown.
    m_orderHold.Release();
    // This is about the last answer alone: if two orders are accepted and the last one is refused,
    // the form keeps its entries.
    if (!accepted)
        return;
    OnOrderAnswer();
    if (Buying())
        RequestPositionDetail(nullptr);
}

void CBatchOrderView::CancelBatch()
{
    // The loop variable is a copy, so the manager gets the address of that and not of the list's
    // own entry.
    for (unsigned id : m_batch.PendingIds())
        m_manager->CancelRequest(&id);
    m_batch.Clear();
    KillTimer(kBatchTimerId);
}

void CBatchOrderView::Close()
{
    // The outstanding orders are cancelled while the window and the manager are still there,
    // before the base closes.
    if (m_manager != nullptr && GetSafeHwnd() != kNullHwnd)
        CancelBatch();
    COrderViewBase::Close();
}

void CBatchOrderView::OnTimer(UINT_PTR id)
{
    if (id != kBatchTimerId)
        return COrderViewBase::OnTimer(id);
    // Stopped first, as the deadline is meant to pass once per batch.
    KillTimer(kBatchTimerId);
    // The orders still out will not be waited for: each counts as timed out.
    for (unsigned pending : m_batch.PendingIds()) {
        // CancelRequest gets the address of a copy, so pending still holds the id that TimeOut has
        // to find.
        unsigned slot = pending;
        m_manager->CancelRequest(&slot);
        (void)m_batch.TimeOut(pending);
    }
    // By now each waiting order has been marked timed out, so the batch is complete and its
    // summary shows.
    FinishBatchIfComplete(false);
}

LRESULT CBatchOrderView::RouteTradeEvent(WPARAM recordParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const TradeEventRecord*>(recordParam);
    // An id of 0 has to be dropped here: idle query slots hold 0 and would match it. Events for
    // other windows are dropped too.
    if (record == nullptr || record->requestId == 0 || record->window != GetSafeHwnd() || m_manager == nullptr)
        return 0;
    const unsigned id = record->requestId;
    if (record->event == KyvernEventTimeout) {
        HandleTimeout(id);
        return 0;
    }
    if (record->event != KyvernEventAnswer)
        return 0;
    // Errors and time-outs are dealt with wholly in this class; OnTradeEvent gets only the answers
    // that the batch does not claim.
    if (record->functionCode == RequestKindErrorText) {
        HandleErrorAnswer(*record);
        return 0;
    }
    // Accept changes the list, so it is tried only for a table answer; false means the id belongs
    // to a query, and the event goes on to the base.
    if (record->functionCode == RequestKindTextTable && m_batch.Accept(id)) {
        FinishBatchIfComplete(true);
        return 0;
    }
    return OnTradeEvent(recordParam, lParam);
}

void CBatchOrderView::HandleTimeout(unsigned id)
{
    // Orders come first: their time-outs go into the summary and not into a box of their own.
    if (m_batch.TimeOut(id)) {
        FinishBatchIfComplete(false);
        return;
    }
    struct STimeout {
        unsigned CBatchOrderView::*slot;
        const char* text;
    };
    static constexpr STimeout kTimeouts[] = {
        {&CBatchOrderView::m_fundsId, "请求资金超时"},
        {&CBatchOrderView::m_reitsExpansionId, "查询基础设施基金扩募交易参数超时!"},
        {&CBatchOrderView::m_fundTradeAttributesId, "基金申购赎回交易属性查询超时!"},
    };
    // Other queries' time-outs are silent; their slots wait for a late answer.
    for (const STimeout& entry : kTimeouts)
        if (this->*entry.slot == id) {
            // Cleared before the box, so a further event with this id no longer matches the slot.
            this->*entry.slot = 0;
            ShowBoxText(entry.text, "信息", MB_OK);
            return;
        }
}

void CBatchOrderView::HandleErrorAnswer(const TradeEventRecord& record)
{
    // An error without data changes nothing here: an order it belongs to goes on waiting until the
    // batch timer ends it.
    if (record.data == nullptr)
        return;
    const unsigned id = record.requestId;
    const std::string errorGbk = ErrorReasonGbk(record);
    // A failed maximum query shows no message, and the field keeps what it last showed.
    if (id == m_maxQuantityId) {
        m_maxQuantityId = 0;
        return;
    }
    // The reason is handed over still in GBK; a refused order shows it in the summary, not in a
    // box.
    if (m_batch.Refuse(id, errorGbk)) {
        FinishBatchIfComplete(false);
        return;
    }
    // Stays empty for the other queries, whose box then holds the server's reason alone.
    std::string prefix;
    if (id == m_reitsExpansionId) {
        m_reitsExpansionId = 0;
        prefix = "基础设施基金扩募交易参数查询已提交，证券系统返回的原因：\r\n";
    } else if (id == m_fundTradeAttributesId) {
        m_fundTradeAttributesId = 0;
        prefix = "基金申购赎回交易属性查询已提交，证券系统返回的原因：\r\n";
    }
    // The slot is freed so that the finished request's id matches nothing later.
    for (unsigned* slot : {&m_fundsId, &m_securityInfoId, &m_priceLimitStatusId, &m_positionDetailId})
        if (*slot == id)
            *slot = 0;
    ShowBoxText((prefix + plat::GbkToUtf8(errorGbk)).c_str(), "错误");
}
