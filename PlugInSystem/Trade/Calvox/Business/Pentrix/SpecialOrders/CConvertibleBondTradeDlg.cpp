/*
 * Runs a form that places one bond conversion or put-back, filled partly from the command and
 * partly from server answers. Putting a six-character code in its field asks for the security;
 * that answer settles on one table row, shows name and price, refills the shareholders for its
 * market and asks for the maximum. OK checks the fields, asks for confirmation and sends. m_row
 * and m_name tell whether a security has been accepted, and m_submitting keeps OK out while a box
 * is open. Boxes can outlive the dialog, so code after one must first learn whether the dialog
 * still exists.
 */
#include "Business/Pentrix/SpecialOrders/CConvertibleBondTradeDlg.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/SpecialOrders/BondOperationTexts.h"
#include "Business/Pentrix/SpecialOrders/CFieldWalk.h"
#include "Common/Controls/CMarketChooseDlg.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Shared by the price and the quantity field; eight digits keep a typed quantity, at most
// 99999999, within an int.
constexpr int kFieldCharacters = 8;
constexpr int kPriceDecimals = 3;
constexpr int kQuantityStep = 10;
constexpr std::size_t kCodeLength = 6;
// A typed price must be above this to be one.
constexpr double kLeastPrice = 0.000001;

// The quantity caption of the operation: conversion, then put-back.
constexpr const char* kQuantityCaptions[] = {"委托数量：", "回售数量："};

// The table with only its title row and data row `row`, so that every reader of the first
// data row (the maximum's market among them) reads the chosen one.
void KeepOnlyRow(CTextTable& table, int row)
{
    // Row 1 is already the first data row, so it needs no rebuilding, and a row past the end
    // leaves the table as it was.
    if (row <= 1 || row >= table.GetRowCount())
        return;
    // The table is written out as text and parsed again, commas between fields and a semicolon
    // after each row. With columns market and stkcode and a chosen row holding 1 and 113001 this
    // is "market,stkcode;1,113001;".
    std::string text;
    // The title row goes first, since lookups by column name depend on it.
    for (int r : {0, row}) {
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            // A null cell still yields an empty field, or the later values of the row would slide
            // under the wrong titles.
            const char* value = table.GetValueAt(r, c);
            text += (c > 0 ? "," : "") + std::string(value != nullptr ? value : "");
        }
        text += ";";
    }
    (void)table.Parse(plat::Utf8ToGbk(text));
}

}  // namespace

CConvertibleBondTradeDlg::CConvertibleBondTradeDlg(const SConvertibleBondCommand& command, CWnd* parent)
    : COrderCommandDialog(parent), m_command(command), m_price(command.price)
{
    SetSecurityCode(m_command.code);
    // Emptying the code field goes through its textChanged signal and so through OnCodeChange,
    // which clears the rest. The handler uses controls that exist only once OnInitDialog has run.
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        m_code->clear();
        FillShareholders(m_shareholder, {});
        return LRESULT{0};
    });
}

// Defined here because the header merely forward-declares CFieldWalk, and the unique_ptr needs the
// whole type to delete it.
CConvertibleBondTradeDlg::~CConvertibleBondTradeDlg() = default;

// The combo's item data decides: 0 is conversion, 1 put-back. Before MakeControls has created the
// combo the answer is conversion whatever the command says, so callers must run after it.
bool CConvertibleBondTradeDlg::Conversion() const
{
    return m_operation == nullptr || m_operation->currentData().toInt() == 0;
}

// Gives an empty string when no row is chosen or the column has no value, so callers need no null
// test; a number read from it by atoi is then 0.
std::string CConvertibleBondTradeDlg::RowField(const char* column) const
{
    const char* value = m_row > 0 ? m_securityTable.GetValue(m_row, column) : nullptr;
    return value != nullptr ? value : "";
}

// The order matters: the captions depend on the operation combo, and the signals must be connected
// before the code is set, because that setText is what starts the security request. The zero
// quantity is refused by SubmitChecked, so the user has to enter one.
bool CConvertibleBondTradeDlg::OnInitDialog()
{
    MakeControls();
    const SBondOperationTexts& texts = kBondOperations[Conversion() ? 0 : 1];
    m_codeCaption->setText(QString::fromUtf8(texts.codeCaption));
    m_nameCaption->setText(QString::fromUtf8(texts.nameCaption));
    m_maximumCaption->setText(QString::fromUtf8(texts.maximumCaption));
    m_quantityCaption->setText(QString::fromUtf8(kQuantityCaptions[Conversion() ? 0 : 1]));
    FillShareholders(m_shareholder, {});
    ConnectControls();
    m_code->setText(QString::fromStdString(m_command.code));
    m_quantity->setText("0");
    return CDialog::OnInitDialog();
}

void CConvertibleBondTradeDlg::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8("可转债交易"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    using order_form::Caption;
    m_operation = new QComboBox(widget);
    m_operation->addItem(QString::fromUtf8("可转债转股"), 0);
    m_operation->addItem(QString::fromUtf8("债券回售"), 1);
    m_operation->setCurrentIndex(m_command.mode == EConvertibleBondMode::SellBack ? 1 : 0);
    // The command has fixed the operation; with the combo disabled, Conversion() keeps one answer
    // for captions, maximum and order alike.
    m_operation->setEnabled(false);
    m_shareholder = new QComboBox(widget);
    m_codeCaption = Caption(widget, "");
    m_code = new QLineEdit(widget);
    m_nameCaption = Caption(widget, "");
    m_nameEdit = new QLineEdit(widget);
    m_nameEdit->setEnabled(false);
    // The caption reads the same for a put-back.
    m_priceCaption = Caption(widget, "转股价格：", kRed);
    m_priceEdit = new CPriceEdit(widget);
    m_priceEdit->SetMaxChars(kFieldCharacters);
    m_priceEdit->SetDecimals(kPriceDecimals);
    m_priceEdit->SetAllowMinus(false);
    m_priceSpin = new COrderSpin(widget);
    m_maximumCaption = Caption(widget, "");
    m_maximum = new QLineEdit(widget);
    m_maximum->setEnabled(false);
    m_all = new QPushButton(QString::fromUtf8("全部"), widget);
    m_quantityCaption = Caption(widget, "", kRed);
    m_quantity = new CPriceEdit(widget);
    m_quantity->SetMaxChars(kFieldCharacters);
    m_quantity->SetDecimals(0);
    m_quantity->SetAllowMinus(false);
    m_quantitySpin = new COrderSpin(widget);
    m_ok = new QPushButton(QString::fromUtf8("确定"), widget);
    // OnOK takes its press from this hold before it submits.
    m_orderHold.SetControls({m_ok});
    m_cancel = new QPushButton(QString::fromUtf8("取消"), widget);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    const std::pair<QLabel*, QLayout*> rows[] = {
        {Caption(widget, "选择操作："), order_form::FieldRow({m_operation})},
        {Caption(widget, "股东代码："), order_form::FieldRow({m_shareholder})},
        {m_codeCaption, order_form::FieldRow({m_code})},
        {m_nameCaption, order_form::FieldRow({m_nameEdit})},
        {m_priceCaption, order_form::FieldRow({m_priceEdit, m_priceSpin, Caption(widget, "元")})},
        {m_maximumCaption, order_form::FieldRow({m_maximum, m_all})},
        {m_quantityCaption, order_form::FieldRow({m_quantity, m_quantitySpin, Caption(widget, "张")})},
    };
    int line = 0;
    for (const auto& [caption, fields] : rows) {
        grid->addWidget(caption, line, 0);
        // Caption and fields share the row; line moves on only after the second call has used it.
        grid->addLayout(fields, line++, 1);
    }
    grid->setColumnMinimumWidth(1, 180);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The ids matter beyond layout: RequestMaximum names the shareholder and price controls by
    // them.
    const std::pair<int, QWidget*> controls[] = {
        {kOperation, m_operation},
        {kShareholder, m_shareholder},
        {kCodeCaption, m_codeCaption},
        {kCode, m_code},
        {kNameCaption, m_nameCaption},
        {kName, m_nameEdit},
        {kPriceCaption, m_priceCaption},
        {kPrice, m_priceEdit},
        {kPriceSpin, m_priceSpin},
        {kMaximumCaption, m_maximumCaption},
        {kMaximum, m_maximum},
        {kAll, m_all},
        {kQuantityCaption, m_quantityCaption},
        {kQuantity, m_quantity},
        {kQuantitySpin, m_quantitySpin},
        {IDOK, m_ok},
        {IDCANCEL, m_cancel},
    };
    for (const auto& [id, control] : controls)
        AddControl(id, control);
    FitDialogToContents(widget);
}

// The widget is the context of the Qt connections, so they end with it and no lambda runs on a
// destroyed form.
void CConvertibleBondTradeDlg::ConnectControls()
{
    QWidget* context = GetWidget();
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { OnCodeChange(); });
    QObject::connect(m_priceEdit, &QLineEdit::textChanged, context, [this] { m_priceChanged = true; });
    // Asks for the maximum once editing ends rather than at each keystroke, and not at all when
    // the price was left untouched.
    QObject::connect(m_priceEdit, &QLineEdit::editingFinished, context, [this] {
        if (!m_priceChanged)
            return;
        m_priceChanged = false;
        RequestMaximum();
    });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] {
        // A maximum that is blank or zero leaves the typed quantity alone.
        if (std::atoi(m_maximum->text().toStdString().c_str()) > 0)
            m_quantity->setText(m_maximum->text());
    });
    m_quantitySpin->SetStepHandler([this](int direction) {
        // Stepping uses the security's type, so it waits for an accepted security answer.
        if (m_row < 0)
            return;
        const std::string stktype = RowField("stktype");
        m_quantity->setText(QString::fromStdString(
            entry_routines::StepSpinValue(m_quantity->text().toStdString(), kQuantityStep, direction, 1,
                                          m_priceFormat.c_str(), std::optional<std::string_view>(stktype))));
    });
    m_priceSpin->SetStepHandler([this](int direction) {
        // priceunit counts thousandths of a yuan: 1 steps by 0.001 and 10 by 0.01. Another value,
        // or a missing row, which reads as 0, makes the spin do nothing.
        const int unit = std::atoi(RowField("priceunit").c_str());
        if (m_row < 0 || (unit != 1 && unit != 10))
            return;
        m_priceEdit->setText(QString::fromStdString(entry_routines::StepSpinValue(
            m_priceEdit->text().toStdString(), unit * 0.001, direction, 2, m_priceFormat.c_str(), std::nullopt)));
    });
    // The submit goes through CallLater instead of running inside the walk's callback, because
    // OnOK can open boxes and end the dialog.
    m_keyWalk = std::make_unique<CFieldWalk>(std::vector<QWidget*>{m_code, m_priceEdit, m_quantity}, m_quantity,
                                             [this] { CallLater([this] { OnOK(); }); });
}

// An incomplete code resets the form, the remembered price included. Deleting one character of the
// commanded code therefore drops the commanded price, and the next security found starts at zero.
void CConvertibleBondTradeDlg::OnCodeChange()
{
    entry_routines::HandleCodeEditChange(
        m_code,
        [this] {
            // A whole code keeps the price to show once it is answered.
            if (m_code->text().size() != kCodeLength)
                ClearFields();
        },
        [this](const std::string& code) {
            SetSecurityCode(code);
            RequestCurrentSecurityInfo();
        });
}

void CConvertibleBondTradeDlg::ClearFields()
{
    // The code is let go: its security and maximum, if still out, answer into nothing.
    CancelSlots({&m_securityInfoId, &m_maxQuantityId});
    m_nameEdit->clear();
    m_priceEdit->clear();
    m_maximum->clear();
    m_quantity->clear();
    // An empty name is what makes SubmitChecked refuse, and m_row at -1 stops both spins.
    m_name.clear();
    m_price = 0.0F;
    m_maximumValue = 0;
    m_row = -1;
}

// Turns the answer into one accepted row or none. Each early return leaves m_row at -1, so
// RowField then reads as empty.
void CConvertibleBondTradeDlg::OnSecurityInfoAnswer()
{
    const int rows = m_securityTable.GetRowCount() - 1;
    // A single data row needs no question; with none, the choice stays at -1.
    int chosen = rows == 1 ? 1 : -1;
    if (rows >= 2) {
        // The dialog is modeless and can still receive OK while the market box is open; the flag
        // makes OnOK ignore it.
        m_submitting = true;
        CMarketChooseDlg dialog(this);
        const std::optional<int> choice = AskWhileAlive([&dialog] { return dialog.DoModal(); });
        // No value means the dialog did not survive the box, so members, m_submitting included,
        // must not be touched.
        if (!choice)
            return;
        m_submitting = false;
        // Shenzhen rows carry market '0'; every other choice is matched against '1'. The first
        // matching row wins, and without a match nothing is accepted.
        const bool shenzhen = ChosenMarketOf(*choice) == EChosenMarket::Shenzhen;
        for (int row = 1; row <= rows && chosen < 0; ++row) {
            const char* market = m_securityTable.GetValue(row, "market");
            if (market != nullptr && *market == (shenzhen ? '0' : '1'))
                chosen = row;
        }
    }
    m_row = -1;
    if (chosen < 0)
        return;
    // After this the chosen row is the first data row, which is why m_row becomes 1 whatever
    // chosen was.
    KeepOnlyRow(m_securityTable, chosen);
    m_row = 1;
    std::string name = RowField("stkfullname");
    if (name.empty())
        name = RowField("stkname");
    // The field is compared again because its text may have changed since the request, not least
    // while the market box was open. An answer for another code, or without a name, is dropped.
    if (RowField("stkcode") != m_code->text().toStdString() || name.empty()) {
        m_row = -1;
        return;
    }
    // An unknown unit keeps the format already held, and two decimals apply when there is none.
    const int unit = std::atoi(RowField("priceunit").c_str());
    if (unit == 1 || unit == 10)
        m_priceFormat = m_manager->GetPriceFormat(unit);
    if (m_priceFormat.empty())
        m_priceFormat = "%.2f";
    // A price that cannot be one is left for the investor to type.
    if (std::isfinite(m_price) && m_price >= 0)
        m_priceEdit->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), m_price)));
    else
        m_priceEdit->clear();
    if (IsStarGrowthTier(&m_securityTable))
        name += "-U";
    m_name = name;
    m_nameEdit->setText(QString::fromStdString(m_name));
    // The shareholders must fit the market before the maximum is asked, as that request refers to
    // the shareholder control.
    FillShareholders(m_shareholder, RowField("market"));
    RequestMaximum();
    // Setting the price above raised the flag through textChanged. Lowering it avoids a second
    // request when the user merely passes through the field.
    m_priceChanged = false;
}

void CConvertibleBondTradeDlg::RequestMaximum()
{
    RequestMaxQuantity(kShareholder, kPrice, kBondOperations[Conversion() ? 0 : 1].maximumFlag, {});
}

// An answer without a data row keeps the maximum shown so far.
void CConvertibleBondTradeDlg::OnMaxQuantityAnswer(CTextTable* table)
{
    if (table == nullptr || table->GetRowCount() < 2)
        return;
    const char* value = table->GetValue(1, "maxstkqty");
    m_maximumValue = static_cast<std::int32_t>(order_rules::MaximumFromAnswer(value != nullptr ? value : ""));
    m_maximum->setText(QString::number(m_maximumValue));
}

// Lets one submission run at a time: m_submitting bars a second OK while boxes are open, and the
// press from m_orderHold must be granted. The dialog closes only when SubmitChecked reports
// success, so a refused field leaves it open for correction.
void CConvertibleBondTradeDlg::OnOK()
{
    if (m_submitting)
        return;
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    m_submitting = true;
    // This copy of the flag outlives the dialog. SubmitChecked opens boxes during which the dialog
    // may be destroyed, and m_submitting may be written only if it was not.
    const std::shared_ptr<bool> alive = m_alive;
    const bool sent = SubmitChecked(press);
    if (!*alive)
        return;
    m_submitting = false;
    if (sent)
        EndDialog(IDOK);
}

// Checks in the order of the form, then account and shareholder, then asks the user. Each failure
// returns false, mostly after a message, and nothing is sent before the confirmation.
bool CConvertibleBondTradeDlg::SubmitChecked(const COrderPressHold::CPress& press)
{
    const SBondOperationTexts& texts = kBondOperations[Conversion() ? 0 : 1];
    const std::string word = texts.word;
    const std::string code = m_code->text().toStdString();
    if (code.empty())
        return ShowBoxText("请输入" + word + "代码！"), false;
    if (code.size() <= 5)
        return ShowBoxText("请输入完整的" + word + "代码！"), false;
    // The name is filled only by an accepted security answer, so this refuses a full code that is
    // unknown or still unanswered.
    if (m_name.empty())
        return ShowBoxText("请输入正确的" + word + "代码！"), false;
    const std::string typedPrice = m_priceEdit->text().toStdString();
    if (typedPrice.empty())
        return ShowBoxText("请输入交易价格！"), false;
    // The order carries the number read, printed afresh ("9." is 9).
    const std::optional<order_numbers::SOrderNumber> priceNumber =
        order_numbers::ParseNumber(typedPrice, m_priceEdit->Decimals(), order_numbers::kLargestPrice);
    // Unreadable text becomes 0 and fails the next test, so priceNumber holds a value when its
    // text is taken below. The negated comparison also refuses a NaN.
    m_price = priceNumber ? static_cast<float>(priceNumber->Value()) : 0.0F;
    if (!(m_price > kLeastPrice))
        return ShowBoxText("输入的交易价格无效！"), false;
    const std::string price = priceNumber->Text();
    const std::string quantityText = m_quantity->text().toStdString();
    if (!entry_routines::IsPlainQuantityText(quantityText)) {
        m_quantity->clear();
        return ShowBoxText("请输入合理的" + word + "数量！"), false;
    }
    const std::optional<int> quantity = order_rules::PlainQuantity(quantityText);
    if (!quantity || *quantity == 0)
        return ShowBoxText("请输入" + word + "数量！"), false;

    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return false;
    if (m_shareholder->currentIndex() < 0)
        return ShowBoxText("请选择股东账号！"), false;
    // The item data is the record's index in the account, which need not equal its position in the
    // combo. It is checked against the account as it is now.
    const int record = m_shareholder->currentData().toInt();
    if (record < 0 || record >= account->RecordCount())
        return ShowBoxText("未找到对应的股东项！", "错误"), false;
    const SKyvernAccountRecord login = account->LoginRecord(record);

    std::string text = "你确定要以股东代码 " + login.shareholderAccount + " " + word + " ‘" + code + " " + m_name +
                       "’吗？\r\n数量：" + std::to_string(*quantity) +
                       "张\r\n\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    // Exceeding the maximum adds a warning but does not forbid the order: with a maximum of 50, a
    // quantity of 60 can still be confirmed. An unanswered maximum counts as 0 and warns too.
    if (m_maximumValue < *quantity)
        text += std::string("\r\n\r\n") + texts.exceedsLine;
    const std::optional<int> confirmed =
        AskWhileAlive([&] { return m_manager->ShowConfirmDialog(text.c_str(), "交易确认", 255, "确认"); });
    // No value means the dialog is gone; it is treated as a cancel, so the lines below do not
    // touch members.
    if (confirmed.value_or(IDCANCEL) == IDCANCEL)
        return false;
    // An order request still in the slot is dropped before the new one takes its place.
    if (m_orderId != 0) {
        m_manager->CancelRequest(&m_orderId);
        m_orderId = 0;
    }
    // Conversions and put-backs go as 410411 on every market, Beijing's included.
    return SendOrderAndWait(record, "410411",
                            {login.marketCode,
                             login.shareholderAccount,
                             account->FundAccount(record),
                             code,
                             texts.orderFlag,
                             price,
                             *quantity,
                             {},
                             {}},
                            press);
}
