/*
 * Runs the order form for exercising a warrant, from the typed code to the sent order. A change of
 * the code goes to the base view, whose answers come back through the On...Answer methods and fill
 * in the name, funds, available quantity and price. These methods share m_securityTable: its row 0
 * is not data, so fewer than two rows means no security is known and the steps that need one
 * return early. The exercise button then checks the fields in order, asks for confirmation and
 * sends the order under a press hold.
 */
#include "Business/Pentrix/SpecialOrders/CWarrantExerciseView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/TradeHelpers/OrderNumbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

namespace {

// A warrant is priced to the tenth of a fen.
constexpr int kPriceDecimals = 3;

constexpr int kQuantityStep = 100;

// The price edit keeps digits and one point: a second point goes first, else the first other
// character. Empty when the text may stay.
std::optional<std::string> CleanedPriceText(const std::string& text)
{
    // One call removes one character. "1.2.3" loses its second point and becomes "1.23"; "1a.5"
    // has a single point, so the "a" goes and "1.5" is left.
    const std::size_t first = text.find('.');
    std::size_t bad = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
    if (bad == std::string::npos)
        bad = text.find_first_not_of("0123456789.");
    if (bad == std::string::npos)
        return std::nullopt;
    std::string cleaned = text;
    cleaned.erase(bad, 1);
    return cleaned;
}

}  // namespace

CWarrantExerciseView::CWarrantExerciseView() : COrderViewBase(kPath, EOrderSide::Buy, true) {}

void CWarrantExerciseView::BuildForm()
{
    // The connections use the widget pointers, so the widgets must exist first.
    MakeControls();
    ConnectControls();
}

void CWarrantExerciseView::MakeControls()
{
    using order_form::Caption;
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);

    // Each widget is a child of the view, and Qt deletes it with the view; the members only point
    // to them.
    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = new CCustomizeStatic(view);
    QLabel* priceCaption = Caption(view, "行权价格:", kRed);
    m_price = new QLineEdit(view);
    m_priceSpin = new COrderSpin(view);
    m_available = new QLineEdit(view);
    m_available->setReadOnly(true);
    m_all = new QPushButton("全部", view);
    QLabel* quantityCaption = Caption(view, "行权数量:");
    m_quantity = new QLineEdit(view);
    m_quantitySpin = new COrderSpin(view);
    m_funds = new QLineEdit(view);
    m_funds->setReadOnly(true);
    m_submit = order_form::MakeSubmitButton(view, "行权", true);
    QHBoxLayout* fractions = order_form::MakeFractionRadios(view, m_fractions);

    // The line moves on with the last item of each form row, so a caption and its field share the
    // same number.
    int line = 0;
    grid->addWidget(Caption(view, "股东代码:"), line, 0);
    grid->addWidget(m_shareholder, line++, 1);
    grid->addWidget(Caption(view, "行权代码:"), line, 0);
    grid->addWidget(m_code, line++, 1);
    grid->addWidget(m_name, line++, 1);
    grid->addWidget(priceCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_price, m_priceSpin, Caption(view, "元")}), line++, 1);
    grid->addWidget(Caption(view, "可用资金:"), line, 0);
    grid->addWidget(m_funds, line++, 1);
    grid->addWidget(Caption(view, "可用数量:"), line, 0);
    grid->addLayout(order_form::FieldRow({m_available, m_all, Caption(view, "份")}), line++, 1);
    grid->addLayout(fractions, line++, 1);
    grid->addWidget(quantityCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_quantity, m_quantitySpin, Caption(view, "份")}), line++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, line++, 0, 1, 2);
    // By now the line is the empty row below the button; giving it the stretch keeps the form
    // together at the top.
    grid->setRowStretch(line, 1);
    grid->setColumnMinimumWidth(1, 170);

    AddControl(kShareholder, m_shareholder);
    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(kPriceCaption, priceCaption);
    AddControl(kPrice, m_price);
    AddControl(kPriceSpin, m_priceSpin);
    AddControl(kAvailable, m_available);
    AddControl(kAll, m_all);
    AddControl(kQuantityCaption, quantityCaption);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantitySpin, m_quantitySpin);
    AddControl(kFunds, m_funds);
    AddControl(kSubmit, m_submit);
    m_orderHold.SetControls({m_submit});
    // The fraction buttons take consecutive ids from kFirstFraction, in the order of their index.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        AddControl(kFirstFraction + static_cast<int>(i), m_fractions[i]);
}

void CWarrantExerciseView::ConnectControls()
{
    QWidget* context = GetWidget();
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { HandleCodeEditChange(); });
    // Setting the cleaned text raises textChanged again, so the handler repeats, one character
    // shorter each time, until nothing is left to remove. This also cleans pasted text.
    QObject::connect(m_price, &QLineEdit::textChanged, context, [this] {
        if (const std::optional<std::string> cleaned = CleanedPriceText(m_price->text().toStdString()))
            m_price->setText(QString::fromStdString(*cleaned));
    });
    QObject::connect(m_quantity, &QLineEdit::textChanged, context,
                     [this] { (void)entry_routines::StripNonDigitChar(m_quantity); });
    // textEdited comes only from the user's own editing, not from setText. With textChanged here,
    // the quantity set by a fraction button would clear that same button at once.
    QObject::connect(m_quantity, &QLineEdit::textEdited, context, [this] { ClearFraction(); });
    // setText raises no textEdited, so the fraction has to be cleared here by hand. An available
    // field that is empty gives a quantity of 0.
    QObject::connect(m_all, &QPushButton::clicked, context, [this] {
        m_quantity->setText(QString::number(m_available->text().toInt()));
        ClearFraction();
    });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnExercise(); });
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        QObject::connect(m_fractions[i], &QRadioButton::clicked, context,
                         [this, i] { OnFractionRadio(static_cast<int>(i)); });
    m_quantitySpin->SetStepHandler([this](int direction) {
        if (m_securityTable.GetRowCount() < 2)
            return;
        const std::string stktype = Field("stktype");
        m_quantity->setText(QString::fromStdString(entry_routines::StepSpinValue(
            m_quantity->text().toStdString(), kQuantityStep, direction, 1, m_priceFormat.c_str(), stktype)));
    });
    m_priceSpin->SetStepHandler([this](int direction) { StepUnitPrice(m_price, direction); });
}

// The order is code, price, quantity, then null after the quantity; a focus anywhere else starts
// again at the code.
QWidget* CWarrantExerciseView::NextField(QWidget* focus) const
{
    if (focus == m_code)
        return m_price;
    if (focus == m_price)
        return m_quantity;
    return focus == m_quantity ? nullptr : m_code;
}

void CWarrantExerciseView::OnAccountSwitched()
{
    m_code->clear();
    m_quantity->clear();
    ClearOrderFields();
    FillShareholderCombo();
}

// Empties what belongs to the security but leaves the typed code alone. The name must go too,
// because OnExercise takes an empty name as a code without a security.
void CWarrantExerciseView::ClearSecurityFields()
{
    m_securityTable.RemoveAll();
    m_securityCode.clear();
    m_name->setText({});
    m_name->ResetTag();
    m_price->clear();
    m_available->clear();
    m_quantity->clear();
    m_funds->clear();
    m_securityApplied = FALSE;
    ClearFraction();
    if (PanelShown())
        Panel()->ClearQuote();
}

// Two rows are the titles and one security.
void CWarrantExerciseView::OnSecurityInfoAnswer()
{
    // A code of two markets is not asked about here: only a single row is taken.
    if (m_securityTable.GetRowCount() != 2 || !HasSecurityInfo() || Panel() == nullptr)
        return;
    (void)ApplyCommonSecurityInfo(m_name, true);
    SelectShareholderOf(Field("market"), {});
    RequestQuote();
    // The funds answer may arrive before or after the security's. ShowAvailableFunds does nothing
    // until the money type is known, so both answers call it and the later one fills the field.
    ShowAvailableFunds();
}

void CWarrantExerciseView::OnFundsAnswer()
{
    ShowAvailableFunds();
}

void CWarrantExerciseView::ShowAvailableFunds()
{
    if (m_securityTable.GetRowCount() < 2)
        return;
    // Every funds row of the security's money type adds to what is available.
    m_funds->setText(QString::fromStdString(SummedFundsText(Field("moneytype"))));
}

void CWarrantExerciseView::OnMaxQuantityAnswer(CTextTable* table)
{
    if (table == nullptr || table->GetRowCount() < 2)
        return;
    // Row 1 is the first data row; a missing column is read as empty text.
    const char* value = table->GetValue(1, "maxstkqty");
    m_available->setText(QString::number(order_rules::MaximumFromAnswer(value != nullptr ? value : "")));
}

void CWarrantExerciseView::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    if (!HasSecurityInfo() || !PanelShown() || !ReadQuoteRecord(quoteData, quote))
        return;
    ShowQuoteOnPanel(quote);
    // The quote fills the price only into an empty field and only while m_autoFillPrice is set, so
    // later quotes never overwrite a price already there.
    if (!m_price->text().isEmpty() || m_autoFillPrice == 0)
        return;
    // Without a first ask the previous close is used: an ask of 0 and a close of 1.25 give 1.25.
    const float price = quote.asks[0].price != 0 ? quote.asks[0].price : quote.previousClose;
    m_price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), price)));
    m_autoFillPrice = 0;
}

void CWarrantExerciseView::OnFractionRadio(int index)
{
    // The choice is kept and shown even when no security is known yet; only the quantity then
    // stays as it was.
    m_fraction = index;
    m_fractions[static_cast<std::size_t>(index)]->setChecked(true);
    if (m_securityTable.GetRowCount() < 2)
        return;
    // A zero or missing buy unit divides nothing: the quantity is left to the investor.
    const int unit = std::atoi(Field("buyunit").c_str());
    const std::uint32_t available = order_rules::MaximumFromAnswer(m_available->text().toStdString());
    // The buttons count from 0 and the fractions from 2, so index 0 passes 2 and index 1 passes 3.
    const int quantity = unit > 0 ? order_rules::FractionQuantity(available, unit, index + 2) : 0;
    m_quantity->setText(QString::number(quantity));
}

void CWarrantExerciseView::ClearFraction()
{
    // -1 stands for no fraction chosen.
    m_fraction = -1;
    order_form::UncheckAll(m_fractions);
}

void CWarrantExerciseView::OnExercise()
{
    // The press is taken before any check and kept in a named variable until the method ends; an
    // empty press stops here without a message.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    auto refuse = [this](const char* text, const char* caption = "提示") { ShowBoxText(text, caption); };
    const std::string code = m_code->text().toStdString();
    if (code.empty())
        return refuse("请输入行权代码！");
    if (code.size() < 6)
        return refuse("请输入完整的行权代码！");
    if (m_name->text().isEmpty())
        return refuse("请输入正确的行权代码！");
    const std::string typedPrice = m_price->text().toStdString();
    if (typedPrice.empty())
        return refuse("请输入交易价格！");
    // The edit keeps digits and one point; the price is read with at most a tenth of a fen and
    // the confirmation and the order carry the number read.
    const std::optional<order_numbers::SOrderNumber> priceNumber =
        order_numbers::ParseNumber(typedPrice, kPriceDecimals, order_numbers::kLargestPrice);
    // Text such as "0.000" parses but is refused here, while the smallest step, 0.001, passes.
    if (!priceNumber || !(priceNumber->Value() > 0.000001))
        return refuse("输入的交易价格无效！");
    const std::string price = priceNumber->Text();
    const std::optional<int> quantity = order_rules::PlainQuantity(m_quantity->text().toStdString());
    // This is true only for a quantity read as 0. An unreadable one is an empty optional, which
    // does not equal 0 and goes to the next check, where the field is also cleared.
    if (quantity == 0)
        return refuse("请输入行权数量！");
    if (!quantity) {
        m_quantity->clear();
        return refuse("请输入合理的行权数量！");
    }
    const auto chosen = ChosenShareholder("请选择股东账号！", "提示");
    if (!chosen)
        return;
    const auto& [record, login] = *chosen;
    const std::string text = "你确定要以股东号：" + login.shareholderAccount + " 对 ‘" + code + " " +
                             m_name->text().toStdString() + "’行权吗？\r\n 价格：" + price + "\r\n数量：" +
                             std::to_string(*quantity) + "股\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    if (m_manager->ShowConfirmDialog(text.c_str(), "交易确认", 255, "确认") == IDCANCEL)
        return;
    // The market tested is that of the chosen shareholder account, so it can only be checked once
    // the account is known.
    if (!order_rules::OrderFunctionOfMarket(login.marketCode))
        return refuse("该功能不支持当前市场!");
    // The quantity holds a value here, since both the empty and the zero case have returned. The
    // result of sending is handed to the press.
    press.Sent(SendOrder(record, code, "10", price, *quantity, {}));
}
