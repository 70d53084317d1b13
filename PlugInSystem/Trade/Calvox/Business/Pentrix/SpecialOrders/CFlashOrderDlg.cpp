/*
 * Runs a quick order ticket for one security and one side, both given by a command, while the main
 * window is kept disabled. OnInitDialog asks for the security information; the answer fills the
 * name, price format, order types and accounts, then asks for the largest quantity. That second
 * answer supplies a quantity where none is set yet. Changing the order type or finishing an edit
 * of the price leads back to the request for the maximum. m_quantityValue and m_maximumValue
 * mirror their edits, so value and text have to change together.
 */
#include "Business/Pentrix/SpecialOrders/CFlashOrderDlg.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/SpecialOrders/CFieldWalk.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderSetDlg.h"
#include "Business/Pentrix/SpecialOrders/FlashOrderRules.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/Utility/PluginGlobals.h"
#include "Common/Utility/SaveFailure.h"
#include "Platform/Presenter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>
#include <climits>
#include <cstdlib>

namespace {

// A COLORREF holds its bytes as 0x00BBGGRR, so 0x0000FF is red and 0x008000 is a dark green.
constexpr COLORREF kBuyColour = 0x0000FF;
constexpr COLORREF kSellColour = 0x008000;
constexpr int kPriceCharacters = 8;
// Three decimals are enough for the finest step of the price spin, a priceunit of 1 times 0.001.
constexpr int kFlashPriceDecimals = 3;

// Indexed by the numeric value of the command's side, so the order of the titles has to follow
// that enumeration: value 2 shows 市价买入.
const char* const kTitles[] = {"闪电买入", "闪电卖出", "市价买入", "市价卖出"};
using flash_order::kMarketOrderWord;

// The price edit also holds the word a market order without a price shows in it.
class CFlashPriceEdit final : public CPriceEdit {
public:
    using CPriceEdit::CPriceEdit;

protected:
    [[nodiscard]] bool IsValidText(std::string_view text) const override
    {
        // The word is no number, so it has to be accepted before the base class applies its own
        // check to the text.
        return text == kMarketOrderWord || CPriceEdit::IsValidText(text);
    }
};

// Turns the quantity text into a number that is never negative. Empty text, text that does not
// start with a number, zero and negative numbers all give 0. Anything above INT_MAX is held there:
// "3000000000" still fits the long long but returns 2147483647, and a text too long even for that
// takes the out_of_range path to the same result.
std::int32_t NumberOf(const QString& text)
{
    const std::string digits = text.toStdString();
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range || value > INT_MAX)
        return INT_MAX;
    return error == std::errc{} && value > 0 ? static_cast<std::int32_t>(value) : 0;
}

}  // namespace

// The settings belong to the fund account of the current account's first record, which is part of
// the file path. If the services, the host or the account are absent, m_settingsPath stays empty
// and m_settings keeps its defaults; OnSettingsButton takes the empty path as the sign not to
// save.
CFlashOrderDlg::CFlashOrderDlg(const SFlashOrderCommand& command, CWnd* parent)
    : COrderCommandDialog(parent), m_command(command)
{
    // The dialog closes after its order; nothing of it needs the funds again.
    m_requeryAfterOrder = 0;
    IPentrixServices* object = PentrixObject();
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (object != nullptr && PentrixHost() != nullptr && account != nullptr) {
        m_settingsPath = FlashOrderSettingsPath(object->ProgramFolder(), account->FundAccount(0));
        m_settings = LoadFlashOrderSettings(m_settingsPath);
    }
}

// Covers an end that did not pass through Finish. After Finish the flag is already down and the
// call does nothing.
CFlashOrderDlg::~CFlashOrderDlg()
{
    ReleaseMainWindow();
}

// Each entry of the order type box carries its row in the type table as data, because the box
// offers a selection of the rows and positions differ: with rows 0, 3 and 5 offered, the second
// entry stands for row 3. The result is null while nothing is selected, and callers have to test
// for it.
const SFlashOrderType* CFlashOrderDlg::SelectedType() const
{
    if (m_orderType == nullptr || m_orderType->currentIndex() < 0)
        return nullptr;
    const int index = m_orderType->currentData().toInt();
    const auto table = flash_order::OrderTypeTable();
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? &table[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// The value starts out empty, so a column for which GetSecurityField writes nothing comes back as
// empty text, which std::atoi and std::atof read as 0.
std::string CFlashOrderDlg::Field(const char* column) const
{
    std::string value;
    GetSecurityField(&value, column);
    return value;
}

bool CFlashOrderDlg::SecurityTakesProtection() const
{
    return flash_order::TakesProtectionPrice(m_command.market, Field("stktype"));
}

// Depends on the type selected at the moment as well as on the security. It decides whether the
// first focus goes to the price or to the quantity.
bool CFlashOrderDlg::ProtectionExpected() const
{
    const SFlashOrderType* type = SelectedType();
    return SecurityTakesProtection() && type != nullptr && *type->market != '\0';
}

// The order matters here: the controls must exist before anything is filled in, and the start
// quantity is set before ConnectControls so that it does not run through OnQuantityTyped. The
// security information is requested last, when the handlers its answer relies on are in place.
bool CFlashOrderDlg::OnInitDialog()
{
    MakeControls();
    const bool buying = flash_order::IsBuySide(m_command.side);
    // The mask keeps the index inside the four titles.
    GetWidget()->setWindowTitle(QString::fromUtf8(kTitles[static_cast<int>(m_command.side) & 3]));
    m_submit->setText(QString::fromUtf8(buying ? "买入" : "卖出"));
    order_form::StyleSubmitButton(m_submit, buying);
    FillAccountInfo();
    m_initialPrice = flash_order::InitialPriceText(m_command.price);
    m_quantity->setText(QString::number(m_quantityValue));
    // MakeControls words the captions for a sale, so only a purchase has to replace them.
    if (buying) {
        m_priceCaption->setText(QString::fromUtf8("买入价格："));
        m_maximumCaption->setText(QString::fromUtf8("最大可买："));
        m_quantityCaption->setText(QString::fromUtf8("买入数量："));
    }
    ConnectControls();
    SetSecurityCode(m_command.code);
    RequestCurrentSecurityInfo();
    m_quantity->setFocus();
    m_quantity->selectAll();
    // The result is kept because ReleaseMainWindow enables the main window again only when this
    // flag is set.
    m_mainWindowDisabled = EnableMainWindow(false);
    // A window under the main window would go disabled with it; a window may be enabled on its
    // own again, so this one stays usable while everything behind it waits.
    GetWidget()->setEnabled(true);
    return CDialog::OnInitDialog();
}

// Creates the controls, lays them out and registers them under their ids. No signal is connected
// yet, so setting texts here starts no request.
void CFlashOrderDlg::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setFont(DialogTemplateFont(PluginDpi()));
    const bool buying = flash_order::IsBuySide(m_command.side);
    const COLORREF accent = buying ? kBuyColour : kSellColour;
    using order_form::Caption;
    m_customerName = new QLabel(widget);
    m_fundAccount = new QLabel(widget);
    m_shareholder = new QComboBox(widget);
    m_codeAndName = new CCustomizeStatic(widget);
    m_orderType = new QComboBox(widget);
    m_priceCaption = Caption(widget, "卖出价格：", accent);
    m_price = new CFlashPriceEdit(widget);
    m_price->SetMaxChars(kPriceCharacters);
    m_price->SetDecimals(kFlashPriceDecimals);
    m_price->SetAllowMinus(false);
    m_priceSpin = new COrderSpin(widget);
    m_priceUnit = Caption(widget, "元");
    m_maximumCaption = Caption(widget, "最大可卖：");
    m_maximum = new QLineEdit(widget);
    m_maximum->setReadOnly(true);
    m_maximumUnit = Caption(widget, "股");
    m_quantityCaption = Caption(widget, "卖出数量：", accent);
    m_quantity = new QLineEdit(widget);
    m_quantitySpin = new COrderSpin(widget);
    m_quantityUnit = Caption(widget, "股");
    m_all = new QPushButton(QString::fromUtf8("全部"), widget);
    m_settingsButton = new QPushButton(QString::fromUtf8("设置"), widget);
    m_submit = new QPushButton(widget);
    m_cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    m_orderHold.SetControls({m_submit});

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    int line = 0;
    // The row counter moves on inside the lambda, so the rows appear in the order of the calls
    // below.
    auto addRow = [&](QWidget* caption, QLayout* fields) {
        grid->addWidget(caption, line, 0);
        grid->addLayout(fields, line++, 1);
    };
    auto account = new QHBoxLayout;
    account->addWidget(m_customerName);
    account->addStretch(1);
    account->addWidget(m_fundAccount);
    addRow(Caption(widget, "客户："), account);
    addRow(Caption(widget, "股东代码："), order_form::FieldRow({m_shareholder}));
    addRow(Caption(widget, "证券："), order_form::FieldRow({m_codeAndName}));
    addRow(Caption(widget, "报价方式："), order_form::FieldRow({m_orderType}));
    addRow(m_priceCaption, order_form::FieldRow({m_price, m_priceSpin, m_priceUnit}));
    addRow(m_maximumCaption, order_form::FieldRow({m_maximum, m_maximumUnit}));
    addRow(m_quantityCaption, order_form::FieldRow({m_quantity, m_quantitySpin, m_quantityUnit}));
    // Also fills m_fractions, which the loops over the radio buttons here and in ConnectControls
    // need.
    QHBoxLayout* fractions = order_form::MakeFractionRadios(widget, m_fractions);
    fractions->addWidget(m_all);
    grid->addLayout(fractions, line++, 1);
    grid->setColumnMinimumWidth(1, 200);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_settingsButton);
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // A control has to be registered here to be found by its id; RequestMaximum, for one, names
    // the shareholder box by kShareholder and not by pointer.
    const std::pair<int, QWidget*> controls[] = {
        {kCustomerName, m_customerName},
        {kFundAccount, m_fundAccount},
        {kShareholder, m_shareholder},
        {kCodeAndName, m_codeAndName},
        {kOrderType, m_orderType},
        {kPriceCaption, m_priceCaption},
        {kPrice, m_price},
        {kPriceSpin, m_priceSpin},
        {kPriceUnit, m_priceUnit},
        {kMaximumCaption, m_maximumCaption},
        {kMaximum, m_maximum},
        {kMaximumUnit, m_maximumUnit},
        {kQuantityCaption, m_quantityCaption},
        {kQuantity, m_quantity},
        {kQuantitySpin, m_quantitySpin},
        {kQuantityUnit, m_quantityUnit},
        {kAll, m_all},
        {kSettings, m_settingsButton},
        {IDOK, m_submit},
        {IDCANCEL, m_cancel},
    };
    for (const auto& [id, control] : controls)
        AddControl(id, control);
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        AddControl(kFirstFraction + static_cast<int>(i), m_fractions[i]);
    // Texts and buttons speak in the plug-in's own font, the fields in the dialog's.
    if (const IPentrixServices* object = PentrixObject())
        for (QWidget* child : widget->findChildren<QWidget*>())
            if (qobject_cast<QLabel*>(child) != nullptr || qobject_cast<QAbstractButton*>(child) != nullptr)
                child->setFont(object->GetFont(EPentrixFont::Normal));
    // Comes after the fonts are set, since they change the space the contents take.
    FitDialogToContents(widget);
}

void CFlashOrderDlg::ConnectControls()
{
    QWidget* context = GetWidget();
    QObject::connect(m_orderType, &QComboBox::currentIndexChanged, context, [this] { OnOrderTypeChange(); });
    // editingFinished comes when the investor leaves the field or presses Enter, so the maximum is
    // not requested for each typed character. Prices set by setText do not fire it, and the code
    // that sets them has to ask for itself.
    QObject::connect(m_price, &QLineEdit::editingFinished, context, [this] { RequestMaximum(); });
    QObject::connect(m_quantity, &QLineEdit::textChanged, context, [this] { OnQuantityTyped(); });
    // textEdited reports typing only, while textChanged also reports setText. That way a typed
    // quantity drops the chosen fraction, but the quantity OnFraction writes does not clear its
    // own radio button.
    QObject::connect(m_quantity, &QLineEdit::textEdited, context, [this] {
        m_fraction = -1;
        order_form::UncheckAll(m_fractions);
    });
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        QObject::connect(m_fractions[i], &QRadioButton::clicked, context,
                         [this, i] { OnFraction(static_cast<int>(i)); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] {
        ShowQuantity(m_maximumValue);
        m_quantity->setFocus();
        m_quantity->selectAll();
    });
    QObject::connect(m_settingsButton, &QPushButton::clicked, context, [this] { OnSettingsButton(); });
    m_quantitySpin->SetStepHandler([this](int direction) {
        // Row 1 holds the data, so with fewer than two rows the security is not known yet and
        // there is no unit to step by.
        if (m_securityTable.GetRowCount() < 2)
            return;
        const std::string stktype = Field("stktype");
        m_quantity->setText(QString::fromStdString(entry_routines::StepSpinValue(
            m_quantity->text().toStdString(), std::atoi(Field("buyunit").c_str()), direction, 1, m_priceFormat.c_str(),
            std::optional<std::string_view>(stktype))));
    });
    m_priceSpin->SetStepHandler([this](int direction) {
        const int unit = std::atoi(Field("priceunit").c_str());
        if (m_securityTable.GetRowCount() < 2 || unit <= 0)
            return;
        // priceunit counts thousandths: a value of 10 steps the price by 0.01, a value of 1 by
        // 0.001. A unit of 0, as from an empty field, has been turned away above.
        m_price->setText(QString::fromStdString(entry_routines::StepSpinValue(
            m_price->text().toStdString(), unit * 0.001, direction, 2, m_priceFormat.c_str(), std::nullopt)));
    });
    // The submit runs after the key's own handling, as a posted command would.
    m_keyWalk = std::make_unique<CFieldWalk>(std::vector<QWidget*>{m_shareholder, m_orderType, m_price, m_quantity},
                                             m_quantity, [this] { CallLater([this] { OnOK(); }); });
}

// Shows the customer and lists the account records as shareholder entries, each with its record
// index as data. The first record whose market equals the command's is selected. A command without
// a market selects nothing, and the box waits for OnSecurityInfoAnswer, which fills it again for
// the market then known.
void CFlashOrderDlg::FillAccountInfo()
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() < 1)
        return;
    m_customerName->setText(QString::fromStdString(account->LoginRecord(0).customerName));
    m_fundAccount->setText(QString::number(account->FundAccount(0)));
    const QSignalBlocker blocker(m_shareholder);
    m_shareholder->clear();
    int selected = -1;
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        std::string name;
        if (!record.marketCode.empty())
            (void)m_manager->GetMarketName(record.marketCode[0], &name);
        m_shareholder->addItem(
            QString::fromStdString(flash_order::ShareholderEntryText(name, record.shareholderAccount)), i);
        if (selected < 0 && !m_command.market.empty() && record.marketCode == m_command.market)
            selected = m_shareholder->count() - 1;
    }
    m_shareholder->setCurrentIndex(selected);
}

// Takes over the security's data and then asks for the maximum. The market and the price format
// must be set before FillOrderTypes, which reads the market to choose the types and, for a market
// order, leads on to the protection price written in that format.
void CFlashOrderDlg::OnSecurityInfoAnswer()
{
    if (m_securityTable.GetRowCount() > 1) {
        const bool buying = flash_order::IsBuySide(m_command.side);
        const std::string stktype = Field("stktype");
        std::string name = Field("stkfullname");
        if (name.empty())
            name = Field("stkname");
        AppendStarBoardTags(&m_securityTable, &name, m_codeAndName);
        m_name = flash_order::KeptName(name);
        // The answer replaces the market the command came with, and all later steps use this one.
        m_command.market = Field("market");
        m_codeAndName->setText(QString::fromStdString(m_command.code + "\t" + m_name));

        // The two code groups are asked about through different requests, answered in
        // OnReitsExpansionParams and OnFundTradeAttributes.
        if (IsCode180(m_command.code))
            RequestReitsExpansionParams();
        else if (IsCode508(m_command.code))
            RequestFundTradeAttributes();
        RequestPriceLimitStatus(m_command.code.c_str(), m_command.market.c_str(), stktype.c_str());

        const QString unit = QString::fromUtf8(flash_order::CountsInPieces(stktype) ? "张" : "股");
        m_quantityUnit->setText(unit);
        m_maximumUnit->setText(unit);
        m_buyUnit = std::atoi(Field("buyunit").c_str());

        if (order_rules::IsFinancingType(stktype)) {
            m_priceCaption->setText(QString::fromUtf8(buying ? "融资价格：" : "融券价格："));
            m_maximumCaption->setText(QString::fromUtf8("最大可融："));
            m_quantityCaption->setText(QString::fromUtf8(buying ? "融资数量：" : "融券数量："));
            m_priceUnit->setText(QString::fromUtf8("%"));
        } else {
            const bool protection = SecurityTakesProtection() && flash_order::IsMarketSide(m_command.side);
            m_priceCaption->setText(
                QString::fromUtf8(protection ? "保护限价：" : (buying ? "买入价格：" : "卖出价格：")));
            m_maximumCaption->setText(QString::fromUtf8(buying ? "最大可买：" : "最大可卖："));
            m_quantityCaption->setText(QString::fromUtf8(buying ? "买入数量：" : "卖出数量："));
            m_priceUnit->setText(QString::fromUtf8("元"));
        }

        // An empty format would leave the price without a pattern, so two decimals stand in: 12.5
        // is then shown as 12.50.
        m_priceFormat = m_manager->GetPriceFormat(std::atoi(Field("priceunit").c_str()));
        if (m_priceFormat.empty())
            m_priceFormat = "%.2f";
        // A market order with a protection price does not start from the command's price;
        // ApplyTypeCaptions writes the price from the day's limit.
        if (flash_order::IsMarketSide(m_command.side) && SecurityTakesProtection())
            m_price->clear();
        else if (!m_initialPrice.empty())
            m_price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), m_command.price)));
        FillOrderTypes();
        {
            const QSignalBlocker blocker(m_shareholder);
            FillShareholders(m_shareholder, m_command.market);
        }
    }
    RequestMaximum();
}

void CFlashOrderDlg::FillOrderTypes()
{
    const std::vector<int> offered = flash_order::OfferedTypes(m_command.side, m_command.market, Field("stktype"));
    const auto table = flash_order::OrderTypeTable();
    {
        // Clearing and refilling the box would fire currentIndexChanged and run OnOrderTypeChange
        // on a half-filled list. The blocker ends with the inner scope, and a market side then
        // makes that call once, explicitly.
        const QSignalBlocker blocker(m_orderType);
        m_orderType->clear();
        for (const int index : offered)
            m_orderType->addItem(QString::fromUtf8(table[static_cast<std::size_t>(index)].name), index);
        m_orderType->setCurrentIndex(offered.empty() ? -1 : flash_order::InitialTypePosition(m_command.side, offered));
    }
    if (flash_order::IsMarketSide(m_command.side))
        OnOrderTypeChange();
}

// Puts price, maximum and captions in step with the selected type. A limit type brings back the
// command's price, even over one typed since, and shows the last answered maximum until the new
// answer comes. A market type shows 0 meanwhile, so that no maximum of another type stays on view.
void CFlashOrderDlg::OnOrderTypeChange()
{
    const SFlashOrderType* type = SelectedType();
    if (type == nullptr)
        return;
    if (!flash_order::IsMarketPriceType(*type)) {
        m_price->setEnabled(true);
        m_price->setText(QString::fromStdString(m_initialPrice));
        m_maximumValue = m_savedMaximum;
        m_maximum->setText(QString::number(m_maximumValue));
        RequestMaximum();
    } else {
        if (SecurityTakesProtection()) {
            m_price->setEnabled(true);
            m_price->clear();
        } else {
            // The edit is switched off as well as filled, because RequestMaximum tells by the
            // disabled state that the text is a word.
            m_price->setEnabled(false);
            m_price->setText(QString::fromUtf8(kMarketOrderWord));
        }
        m_maximumValue = 0;
        m_maximum->setText("0");
        RequestMaximum();
    }
    // Runs last because it may write the protection price into the edit that was cleared above.
    ApplyTypeCaptions(*type);
}

void CFlashOrderDlg::ApplyTypeCaptions(const SFlashOrderType& type)
{
    const bool buying = flash_order::IsBuySide(m_command.side);
    m_priceUnit->setText(QString::fromUtf8("元"));
    // The previous type may have left its protection price tip here.
    m_priceUnit->setToolTip({});
    if (order_rules::IsFinancingType(Field("stktype"))) {
        m_priceCaption->setText(QString::fromUtf8(buying ? "融资价格：" : "融券价格："));
    } else if (SecurityTakesProtection() && flash_order::IsMarketPriceType(type)) {
        m_priceCaption->setText(QString::fromUtf8("保护限价："));
        m_priceUnit->setText(QString::fromUtf8("元!"));
        // A purchase is bounded by the upper limit and a sale by the lower one, as the tips below
        // explain to the investor.
        const double limit = std::atof(Field(buying ? "maxrisevalue" : "maxdownvalue").c_str());
        m_price->setText(QString::fromStdString(flash_order::ProtectionPrice(limit, m_priceFormat)));
        m_priceUnit->setToolTip(QString::fromUtf8(buying ? "市价买入申报的成交价格和转限价的价格将不高于保护限价"
                                                         : "市价卖出申报的成交价格和转限价的价格将不低于保护限价"));
    } else {
        m_priceCaption->setText(QString::fromUtf8(buying ? "买入价格：" : "卖出价格："));
    }
}

// Does nothing while no type is selected or the price is empty. When a market order with a
// protection price is loaded, the call from OnOrderTypeChange therefore falls through, and the one
// closing OnSecurityInfoAnswer sends the price written in between.
void CFlashOrderDlg::RequestMaximum()
{
    const SFlashOrderType* type = SelectedType();
    if (type == nullptr || m_price->text().isEmpty())
        return;
    // A market order whose price edit is off shows a word there, not a price.
    const std::string price = m_price->isEnabled() ? m_price->text().toStdString() : std::string("0");
    RequestMaxQuantity(kShareholder, 0, type->bsflag, price);
}

// A table without a data row leaves the shown maximum as it was.
void CFlashOrderDlg::OnMaxQuantityAnswer(CTextTable* table)
{
    if (table == nullptr || table->GetRowCount() < 2)
        return;
    const char* value = table->GetValue(1, "maxstkqty");
    m_maximumValue = static_cast<std::int32_t>(order_rules::MaximumFromAnswer(value != nullptr ? value : ""));
    // Kept apart from m_maximumValue, which a switch to a market type sets to 0.
    m_savedMaximum = m_maximumValue;
    m_maximum->setText(QString::number(m_maximumValue));
    // Only an empty quantity is filled in, so a number the investor typed survives later answers.
    // The stored settings come first; if they give no quantity, a fraction chosen earlier is
    // worked out again from the new maximum.
    if (m_quantityValue == 0) {
        if (const std::optional<std::int32_t> quantity =
                flash_order::SettingsQuantity(m_settings, m_maximumValue, m_buyUnit))
            ShowQuantity(*quantity);
        else if (m_fraction >= 0)
            OnFraction(m_fraction);
    }
    // Only the first answer moves the focus. Later ones follow price edits and type changes and
    // would pull the investor out of the field in use.
    if (m_firstMaximum) {
        m_firstMaximum = false;
        QLineEdit* focus = ProtectionExpected() ? static_cast<QLineEdit*>(m_price) : m_quantity;
        focus->setFocus();
        focus->selectAll();
    }
}

void CFlashOrderDlg::ShowQuantity(std::int32_t quantity)
{
    m_quantityValue = quantity;
    m_quantity->setText(QString::number(quantity));
}

// Remembers the choice so that OnMaxQuantityAnswer can repeat it. The third argument is the index
// plus 2: the first button passes 2, the second 3.
void CFlashOrderDlg::OnFraction(int index)
{
    m_fraction = index;
    m_fractions[static_cast<std::size_t>(index)]->setChecked(true);
    ShowQuantity(flash_order::FractionQuantity(m_maximumValue, m_buyUnit, index + 2, Field("stktype")));
}

// Keeps m_quantityValue in step with the edit, for typed text as well as for text set by
// ShowQuantity or the spin.
void CFlashOrderDlg::OnQuantityTyped()
{
    if (entry_routines::StripNonDigitChar(m_quantity))
        return;  // the text written back arrives here again
    m_quantityValue = NumberOf(m_quantity->text());
}

// Edits a copy-like state in a modal dialog and takes it over only on OK and after a successful
// save. The quantity on view is not recalculated; new settings count at the next maximum answer
// that finds the quantity at 0.
void CFlashOrderDlg::OnSettingsButton()
{
    // Busy while the settings are open: a new command must not tear this dialog down under them.
    m_submitting = true;
    CFlashOrderSetDlg dialog(m_settings, this);
    const std::optional<int> result = AskWhileAlive([&dialog] { return dialog.DoModal(); });
    // Without a result this dialog may no longer exist, so the return comes before any member is
    // touched.
    if (!result)
        return;
    m_submitting = false;
    if (*result != IDOK)
        return;
    // Settings that did not reach the account's file are not taken: the dialog goes on with
    // the old ones. (Without an account there is no file, and they last as long as the dialog.)
    plat::SWriteFailure failure;
    if (!m_settingsPath.empty() && !SaveFlashOrderSettings(m_settingsPath, dialog.Settings(), &failure)) {
        ShowSaveFailure(GetSafeHwnd(), "闪电下单设置", failure);
        return;
    }
    m_settings = dialog.Settings();
}

// Answers the request made for the codes IsCode180 accepts. The notice only informs and changes
// nothing in the order form.
void CFlashOrderDlg::OnReitsExpansionParams()
{
    if (IsInDateRange(&m_reitsExpansionTable))
        ShowBoxText(
            "当前基金处于扩募期，如有扩募申报需求，您可至“基金-场内基金-REITs非定向扩募”菜单进行扩募申报委托。");
}

// The counterpart for the codes IsCode508 accepts, which tests an open business status where the
// other tests a date range.
void CFlashOrderDlg::OnFundTradeAttributes()
{
    if (HasOpenBusiStatus(&m_fundTradeAttributesTable))
        ShowBoxText(
            "当前基金处于扩募期，如有扩募申报需求，您可至“基金-场内基金-REITs非定向扩募”菜单进行扩募申报委托。");
}

void CFlashOrderDlg::OnCancel()
{
    Finish(IDCANCEL);
}

// Lowering the flag first makes repeated calls harmless, so both Finish and the destructor can
// call it.
void CFlashOrderDlg::ReleaseMainWindow()
{
    if (!m_mainWindowDisabled)
        return;
    m_mainWindowDisabled = false;
    (void)EnableMainWindow(true);
}

void CFlashOrderDlg::Finish(int result)
{
    // The main window is enabled before the dialog ends, because a disabled window could not take
    // the focus the closing dialog gives up.
    ReleaseMainWindow();
    EndDialog(result);
}
