/*
 * Lets the user compose or change one stored order; nothing is sent as an order, OK just writes
 * m_record, which the caller copies out with SaveToRecord. To change an order, LoadFromRecord must
 * come before the dialog opens. A six-character code sends 410203; OnSecurityInfo puts the answer
 * into m_record, refills accounts and order types and asks for the quote, and OnQuote fills the
 * price grid and a new order's starting price. Each request has an id slot that is 0 when free,
 * and OnEvent matches answers against these slots.
 */
#include "Business/Pentrix/SpecialOrders/CDlgPreEmbed.h"

#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedOrderTypes.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/FocusWalk.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/ReqData/RequestSlots.h"
#include "Common/ReqData/SQuoteRequestBody.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Prices are compared as the single-precision values the form holds.
constexpr float kEpsilon = 1.1920929e-7F;
// A limit price at or above this is the server's "no limit".
constexpr double kNoLimit = 99999;
// Room for a price such as 9999.999 with all three decimals.
constexpr int kPriceChars = 8;

// The quote's captions and values as the form places them, two pairs a row; the values of
// the limits rise in red and fall in blue.
struct SQuoteCell {
    // caption and value are control ids, registered by MakeQuoteLabels so that the texts can later
    // be set by id. Without a colour the value keeps the default one.
    int caption;
    const char* captionText;
    int value;
    std::optional<COLORREF> colour;
};
// The order is the layout, read two cells to a row. The last two form the third row, which
// ShowSecondLimits hides and shows as a whole.
constexpr std::array<SQuoteCell, 6> kQuoteCells = {{
    {CDlgPreEmbed::kLastCaption, "现价:", CDlgPreEmbed::kLast, std::nullopt},
    {CDlgPreEmbed::kCloseCaption, "昨收:", CDlgPreEmbed::kClose, std::nullopt},
    {CDlgPreEmbed::kUpCaption, "涨停:", CDlgPreEmbed::kUp, kRed},
    {CDlgPreEmbed::kDownCaption, "跌停:", CDlgPreEmbed::kDown, kBlue},
    {CDlgPreEmbed::kUpCaption2, "涨停", CDlgPreEmbed::kUp2, kRed},
    {CDlgPreEmbed::kDownCaption2, "跌停", CDlgPreEmbed::kDown2, kBlue},
}};
constexpr std::array<int, 4> kSecondLimits = {CDlgPreEmbed::kUpCaption2, CDlgPreEmbed::kDownCaption2,
                                              CDlgPreEmbed::kUp2, CDlgPreEmbed::kDown2};

}  // namespace

CDlgPreEmbed::CDlgPreEmbed(CWnd* parent) : CDialog(parent)
{
    // The message's WPARAM carries a pointer to the event record; a null one is answered with 0.
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(w);
        return record != nullptr ? OnEvent(*record) : LRESULT{0};
    });
}

CDlgPreEmbed::~CDlgPreEmbed()
{
    // Requests name this window as their receiver, so none may stay pending once it is gone.
    CancelPending();
}

void CDlgPreEmbed::CancelPending()
{
    // Takes in the date request too, which ClearQuoteFields leaves running because it does not
    // depend on the code.
    CancelRequestSlots(m_manager, {&m_dateId, &m_securityId, &m_quoteId});
}

// Must run before the dialog opens, since OnInitDialog reads both m_modify and m_record. The
// record holds no security level, so m_level stays 0 until the security answer supplies it.
void CDlgPreEmbed::LoadFromRecord(const SPreEmbedRecord& record)
{
    m_modify = true;
    m_record = record;
    m_level = 0;
}

// Starts from a fresh record, so a field not copied here ends at its default instead of keeping
// what the caller had. A new field of the order must be added to this list to reach the caller.
// The text fields are copied as whole arrays, terminators included.
void CDlgPreEmbed::SaveToRecord(SPreEmbedRecord& record) const
{
    record = SPreEmbedRecord{};
    record.orderdate = m_record.orderdate;
    record.market = m_record.market;
    std::memcpy(record.secuid, m_record.secuid, sizeof record.secuid);
    record.fundid = m_record.fundid;
    std::memcpy(record.stkcode, m_record.stkcode, sizeof record.stkcode);
    std::memcpy(record.stkname, m_record.stkname, sizeof record.stkname);
    std::memcpy(record.stktype, m_record.stktype, sizeof record.stktype);
    record.buyflag = m_record.buyflag;
    std::memcpy(record.ordertype, m_record.ordertype, sizeof record.ordertype);
    record.price = m_record.price;
    record.qty = m_record.qty;
    record.priceunit = m_record.priceunit;
}

bool CDlgPreEmbed::OnInitDialog()
{
    // Comes first, as the account list, price format and date request below all go through the
    // manager.
    m_manager = PentrixManager();
    MakeControls();
    FillShareholderAccounts();
    // Three decimals until the security's own unit is known, so that no price loses its last
    // digit.
    SetPriceLimits(1);
    ShowSecondLimits(pre_embed::IsBondType(pre_embed::Text(m_record.stktype)));
    // Asks for the server's date, which OnOK stores as the order's date; it is requested early so
    // that it has time to arrive.
    if (m_manager != nullptr && m_manager->GetCurrentAccount() != nullptr)
        (void)SendTextTableRequest(*m_manager, CRequestTable("410232"), &m_dateId, GetSafeHwnd());
    // Direction comes before order type, and type before price, because a changed type runs
    // OnOrderTypeChange, which reads the direction and rewrites the price field. The code is set
    // last: its signal sends the security request, whose answer goes over the form again.
    // setChecked raises no clicked signal, so OnDirectionClick does not run here.
    if (m_modify) {
        GetWidget()->setWindowTitle(QString::fromUtf8("修改埋单"));
        (m_record.buyflag != 0 ? m_buy : m_sell)->setChecked(true);
        SelectOrderType(pre_embed::Text(m_record.ordertype));
        if (m_manager != nullptr)
            m_priceFormat = m_manager->GetPriceFormat(m_record.priceunit);
        SetPriceLimits(m_record.priceunit);
        m_price->setText(QString::fromStdString(Price(m_record.price)));
        m_quantity->setText(QString::number(m_record.qty));
        m_code->setText(QString::fromStdString(pre_embed::Text(m_record.stkcode)));
    }
    return CDialog::OnInitDialog();
}

void CDlgPreEmbed::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8("添加埋单"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    // The form lies on the order forms' gradient; its texts and radio buttons paint no
    // background of their own, so the gradient shows through them.
    QWidget* surface = order_form::MakeBackground();
    auto* outer = new QVBoxLayout(widget);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);
    auto* form = new QFormLayout;
    m_code = new QLineEdit(surface);
    m_name = new CCustomizeStatic(surface);
    m_types = new QComboBox(surface);
    m_buy = new QRadioButton(QString::fromUtf8("买入"), surface);
    m_sell = new QRadioButton(QString::fromUtf8("卖出"), surface);
    // A new order starts as a purchase.
    m_buy->setChecked(true);
    m_priceCaption = new QLabel(QString::fromUtf8("交易价格:"), surface);
    m_price = new CPriceEdit(surface);
    m_price->SetAllowMinus(false);
    m_priceUnit = new QLabel(QString::fromUtf8("元"), surface);
    m_quantity = new QLineEdit(surface);
    m_quantityUnit = new QLabel(QString::fromUtf8("股"), surface);
    m_shareholder = new QComboBox(surface);
    m_shareholder->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_status = order_form::Caption(surface, "就绪..", kBlue);
    auto* directions = new QHBoxLayout;
    directions->addWidget(m_buy);
    directions->addWidget(m_sell);
    form->addRow(QString::fromUtf8("证券代码:"), m_code);
    form->addRow(QString(), m_name);
    form->addRow(QString::fromUtf8("报价方式:"), m_types);
    form->addRow(QString::fromUtf8("交易类型:"), directions);
    form->addRow(m_priceCaption, order_form::FieldRow({m_price, m_priceUnit}));
    form->addRow(QString::fromUtf8("交易数量:"), order_form::FieldRow({m_quantity, m_quantityUnit}));
    form->addRow(QString::fromUtf8("股东代码:"), m_shareholder);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), surface);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), surface);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(surface);
    layout->addLayout(form);
    // The grid below places these labels, so they have to exist by now.
    MakeQuoteLabels(surface);
    auto* quote = new QGridLayout;
    for (std::size_t i = 0; i < kQuoteCells.size(); ++i) {
        // Cell i lands in row i / 2 and starts at column 0 or 2. Cell 3, for example, goes to row
        // 1 with its caption, m_quote[6], in column 2 and its value, m_quote[7], in column 3.
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        quote->addWidget(m_quote[2 * i], row, column);
        quote->addWidget(m_quote[2 * i + 1], row, column + 1);
    }
    // The value columns take the spare width; the captions keep their own.
    quote->setColumnStretch(1, 1);
    quote->setColumnStretch(3, 1);
    layout->addLayout(quote);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    const std::pair<int, QWidget*> controls[] = {{kCode, m_code},
                                                 {kName, m_name},
                                                 {kOrderType, m_types},
                                                 {kBuy, m_buy},
                                                 {kSell, m_sell},
                                                 {kPrice, m_price},
                                                 {kPriceCaption, m_priceCaption},
                                                 {kPriceUnit, m_priceUnit},
                                                 {kQuantity, m_quantity},
                                                 {kQuantityUnit, m_quantityUnit},
                                                 {kShareholder, m_shareholder},
                                                 {kStatus, m_status},
                                                 {IDOK, ok},
                                                 {IDCANCEL, cancel}};
    for (const auto& [id, control] : controls)
        AddControl(id, control);
    // Has to exist before the order type signal is connected, as OnOrderTypeChange writes the
    // tip's text.
    m_tip = std::make_unique<CToolTipCtrl>();
    AddToolTip(widget, m_tip.get(), m_priceUnit, {});
    // Each change drops the old quote when the code is let go and looks up a complete one. Below
    // six characters the name is emptied as well, which is what makes OnOK refuse a code without
    // an accepted security.
    QObject::connect(m_code, &QLineEdit::textChanged, widget, [this] {
        entry_routines::HandleCodeEditChange(
            m_code, [this] { ClearQuoteFields(); }, [this](const std::string& code) { SetCode(code); });
        if (m_code->text().size() != 6) {
            m_name->clear();
            m_name->ResetTag();
        }
    });
    // Cleans pasted text as well as typed keys, so OnOK has digits to convert.
    QObject::connect(m_quantity, &QLineEdit::textChanged, widget,
                     [this] { entry_routines::StripNonDigitChar(m_quantity); });
    // This signal also fires when code changes the selection, so FillOrderTypes blocks it while it
    // rebuilds the list.
    QObject::connect(m_types, &QComboBox::currentIndexChanged, widget, [this] { OnOrderTypeChange(); });
    // clicked comes from the user alone, not from setChecked, so filling the form does not set off
    // a direction change.
    QObject::connect(m_buy, &QRadioButton::clicked, widget, [this] { OnDirectionClick(); });
    QObject::connect(m_sell, &QRadioButton::clicked, widget, [this] { OnDirectionClick(); });
    // Size first, then position: centring needs the final size.
    FitDialogToContents(widget);
    CentreDialog(widget, WidgetOf(GetOwner()));
}

// Builds the captions at even indexes of m_quote and the values at odd ones; the grid in
// MakeControls relies on this pairing. m_quote must hold twice as many labels as there are cells,
// which is 12.
void CDlgPreEmbed::MakeQuoteLabels(QWidget* surface)
{
    for (std::size_t i = 0; i < kQuoteCells.size(); ++i) {
        const SQuoteCell& cell = kQuoteCells[i];
        m_quote[2 * i] = order_form::Caption(surface, cell.captionText);
        m_quote[2 * i + 1] = order_form::Caption(surface, "", cell.colour);
        AddControl(cell.caption, m_quote[2 * i]);
        AddControl(cell.value, m_quote[2 * i + 1]);
    }
}

void CDlgPreEmbed::ClearQuoteFields()
{
    // The code is let go: its security and quote, if still out, answer into nothing.
    CancelRequestSlots(m_manager, {&m_securityId, &m_quoteId});
    // A limit of 0 stands for none: OnQuote then shows a dash and OnOrderTypeChange offers no
    // protection price.
    m_limitUp = m_limitDown = 0;
    // Empties the values and leaves the captions, which the next security answer sets to suit its
    // type.
    for (int id : {kUp, kDown, kClose, kLast, kUp2, kDown2})
        SetDlgItemText(id, "");
    ShowSecondLimits(false);
}

void CDlgPreEmbed::ShowSecondLimits(bool show)
{
    for (int id : kSecondLimits)
        ShowDlgItem(id, show);
}

void CDlgPreEmbed::SetPriceLimits(int priceunit)
{
    // A tick of a thousandth of a yuan needs three decimals; every coarser tick two.
    m_price->SetMaxChars(kPriceChars);
    m_price->SetDecimals(priceunit == 1 ? 3 : 2);
}

void CDlgPreEmbed::SetUnitTip(const char* text)
{
    m_tip->UpdateTipText(m_priceUnit, QString::fromUtf8(text));
}

void CDlgPreEmbed::OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags)
{
    // Enter walks to the next field as Tab does; only on OK does it end the dialog.
    if (virtualKey == VK_RETURN && QApplication::focusWidget() != GetDlgItem(IDOK)) {
        (void)FocusNextTabStop(GetWidget());
        // The base class must not see this Enter.
        return;
    }
    CDialog::OnKeyDown(virtualKey, repeatCount, flags);
}

// Lists the account's shareholder records and selects the one of the order's market. It also
// writes the matching account into m_record, from where SaveToRecord takes secuid and fundid. Runs
// at start and again after each security answer, when the market may have changed.
void CDlgPreEmbed::FillShareholderAccounts()
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    const QSignalBlocker blocker(m_shareholder);
    m_shareholder->clear();
    int selected = -1;
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        std::string name;
        // Records without a market, or with one the manager cannot name, are left out. Positions
        // in the combo can then differ from those in the account, so each item carries its record
        // index: if record 0 is skipped, the first item holds 1.
        if (record.marketCode.empty() || m_manager->GetMarketName(record.marketCode[0], &name) == FALSE)
            continue;
        m_shareholder->addItem(QString::fromStdString(name + " " + record.shareholderAccount), i);
        if (record.marketCode[0] == m_record.market) {
            pre_embed::SetText(m_record.secuid, record.shareholderAccount);
            m_record.fundid = record.fundAccount;
            if (selected < 0)
                selected = m_shareholder->count() - 1;
        }
    }
    // Without a match this is -1, which leaves the combo with nothing selected.
    m_shareholder->setCurrentIndex(selected);
    // The accounts arrive after the form was laid out: the combo, and with it the dialog,
    // widens to hold the longest market name and account whole.
    m_shareholder->setMinimumWidth(m_shareholder->sizeHint().width());
    // The order types depend on the market too, so they are rebuilt along with the accounts.
    FillOrderTypes();
}

// Rebuilds the order types that fit market, security type, level and direction. Each item carries
// the type's number, which SelectedNumber returns and OnOK turns back into a code.
void CDlgPreEmbed::FillOrderTypes()
{
    const std::string market(1, m_record.market);
    const std::string stktype = pre_embed::Text(m_record.stktype);
    // An unknown level must be an empty string, not a string holding one zero character: 'N' gives
    // "N" and 0 gives "".
    const std::string level(m_level != 0 ? 1 : 0, m_level);
    const auto entries = pre_embed::OrderTypeEntries({true, market, stktype, level});
    // Without the blocker, clearing and adding items would run OnOrderTypeChange on a half-built
    // list and overwrite the price. The price field is thus not refreshed here; OnSecurityInfo
    // does that itself afterwards.
    const QSignalBlocker blocker(m_types);
    m_types->clear();
    for (const pre_embed::SOrderTypeEntry& entry : entries)
        m_types->addItem(QString::fromUtf8(entry.name), entry.number);
    m_types->setCurrentIndex(pre_embed::SelectedEntry(entries, market, pre_embed::Text(m_record.ordertype), Buying()));
}

void CDlgPreEmbed::SelectOrderType(const std::string& code)
{
    // A code that has no entry in the present list leaves the selection as it is.
    const int index = m_types->findData(pre_embed::OrderTypeNumber(code));
    if (index >= 0)
        m_types->setCurrentIndex(index);
}

bool CDlgPreEmbed::Buying() const
{
    // Counts as buying until the radio buttons exist.
    return m_buy == nullptr || m_buy->isChecked();
}

int CDlgPreEmbed::SelectedNumber() const
{
    // Gives -1 when nothing is selected. Number 0 is the type for which the user names the price;
    // the numbers above it are market types, with or without a protection price.
    return m_types->currentIndex() < 0 ? -1 : m_types->currentData().toInt();
}

// Builds the same four inputs as FillOrderTypes; the two must stay in step, or a listed type would
// be judged by other rules than those it was listed under.
bool CDlgPreEmbed::NeedsProtection() const
{
    const std::string market(1, m_record.market);
    const std::string stktype = pre_embed::Text(m_record.stktype);
    const std::string level(m_level != 0 ? 1 : 0, m_level);
    return pre_embed::NeedsProtection({true, market, stktype, level});
}

std::string CDlgPreEmbed::Price(double value) const
{
    // Without a format from the manager three decimals are used, so 12.5 reads "12.500". snprintf
    // cuts an overlong result to the buffer instead of overrunning it.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), m_priceFormat.empty() ? "%.3f" : m_priceFormat.c_str(), value);
    return text.data();
}

// Puts the price field into the state the chosen type needs. It first restores the plain look,
// since the type selected before may have changed caption, unit, tip or enabling. The field is
// always rewritten, so a typed price does not survive a change of type.
void CDlgPreEmbed::OnOrderTypeChange()
{
    const int number = SelectedNumber();
    if (number < 0)
        return;
    m_priceCaption->setText(QString::fromUtf8("交易价格:"));
    m_priceUnit->setText(QString::fromUtf8("元"));
    SetUnitTip("");
    m_price->setEnabled(true);
    // A limit order gets the price in m_record, which is the stored price or the market's start
    // price set by OnQuote.
    if (number == 0) {
        m_price->setText(QString::fromStdString(Price(m_record.price)));
        return;
    }
    std::string text;
    if (NeedsProtection()) {
        m_priceCaption->setText(QString::fromUtf8("保护限价:"));
        m_priceUnit->setText(QString::fromUtf8("元!"));
        // A buyer is protected against paying more and a seller against getting less, hence the
        // upper limit for one and the lower for the other.
        const double value = Buying() ? m_limitUp : m_limitDown;
        SetUnitTip(Buying() ? "市价买入申报的成交价格和转限价的价格将不高于保护限价"
                            : "市价卖出申报的成交价格和转限价的价格将不低于保护限价");
        // Offers the limit only when it is a real one. With a format of two decimals a limit of 11
        // gives "11.00", while 0 or 99999 leaves the field empty for the user to fill.
        if (value > kEpsilon && value < kNoLimit)
            text = Price(value);
    } else {
        // A market type without protection takes no price: the field is emptied and locked, and
        // OnOK stores 0.
        m_price->setEnabled(false);
    }
    m_price->setText(QString::fromStdString(text));
}

void CDlgPreEmbed::OnDirectionClick()
{
    // Only a protection price depends on the direction. Without this test a click would replace a
    // typed limit price.
    if (SelectedNumber() > 0 && NeedsProtection())
        OnOrderTypeChange();
}

// Asks for the security behind a complete code. Just the code is known here, so market, level and
// type go out blank and come back in the answer, of which one row is requested.
void CDlgPreEmbed::SetCode(const std::string& code)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || code.size() != 6)
        return;
    CRequestTable table("410203");
    table.BeginRow();
    table.AddField("market", "");
    table.AddField("stklevel", "");
    table.AddField("stkcode", code);
    table.AddField("poststr", "");
    table.AddField("rowcount", "1");
    table.AddField("stktype", "");
    table.EndRow();
    // Drops the request for the code before this one, so its late answer cannot fill the form for
    // the wrong security.
    if (m_securityId != 0)
        m_manager->CancelRequest(&m_securityId);
    (void)SendTextTableRequest(*m_manager, table, &m_securityId, GetSafeHwnd());
}

// Takes over the security: unit and captions by type, name, limits and the fields of m_record. The
// steps at the end depend on these being stored already.
void CDlgPreEmbed::OnSecurityInfo()
{
    if (m_security.GetRowCount() < 2)
        return;
    // Gives an empty string for a missing value, which the conversions below read as 0.
    auto value = [this](const char* column) {
        const char* text = m_security.GetValue(1, column);
        return std::string(text != nullptr ? text : "");
    };
    // The first character alone decides the type; an empty field stays empty.
    const std::string stktype = value("stktype").substr(0, 1);
    // Bonds quote a clean and a dirty price with the interest; type G counts in 张 under the
    // stock captions.
    if (pre_embed::IsBondType(stktype)) {
        m_quantityUnit->setText(QString::fromUtf8("张"));
        for (const auto& [id, text] : {std::pair{kUpCaption, "净价"}, std::pair{kDownCaption, "全价"},
                                       std::pair{kCloseCaption, "昨收"}, std::pair{kLastCaption, "利息"}})
            SetDlgItemText(id, text);
    } else if (stktype == "G") {
        m_quantityUnit->setText(QString::fromUtf8("张"));
    } else {
        m_quantityUnit->setText(QString::fromUtf8("股"));
        for (const auto& [id, text] : {std::pair{kUpCaption, "涨停"}, std::pair{kDownCaption, "跌停"},
                                       std::pair{kCloseCaption, "昨收"}, std::pair{kLastCaption, "现价"}})
            SetDlgItemText(id, text);
    }
    // The short name serves when the full one is missing.
    std::string name = value("stkfullname");
    if (name.empty())
        name = value("stkname");
    AppendStarBoardTags(&m_security, &name, m_name);
    m_name->setText(QString::fromStdString(name));
    SetDlgItemText(kUp, value("maxrisevalue"));
    SetDlgItemText(kDown, value("maxdownvalue"));
    // The limits are kept as numbers besides the shown text, for the protection price, the quote
    // grid and the checks in OnOK.
    m_limitUp = std::atof(value("maxrisevalue").c_str());
    m_limitDown = std::atof(value("maxdownvalue").c_str());
    const std::string market = value("market");
    m_record.market = market.empty() ? 0 : market[0];
    pre_embed::SetText(m_record.stkcode, value("stkcode").substr(0, 8));
    pre_embed::SetText(m_record.stkname, name);
    pre_embed::SetText(m_record.stktype, stktype);
    const std::string level = value("stklevel");
    // Kept beside the record, which has no field for it; it steers which order types are offered.
    m_level = level.empty() ? 0 : level[0];
    m_record.priceunit = std::atoi(value("priceunit").c_str());
    if (m_manager != nullptr)
        m_priceFormat = m_manager->GetPriceFormat(m_record.priceunit);
    SetPriceLimits(m_record.priceunit);
    // The accounts and order types need the market, type and level set above. Their rebuilding
    // raises no signal, so OnOrderTypeChange is called by hand, and the quote comes last because
    // its tag follows from the market.
    FillShareholderAccounts();
    OnOrderTypeChange();
    RequestQuote();
}

void CDlgPreEmbed::RequestQuote()
{
    // A market without a quote tag sends nothing, and the grid keeps what the security answer
    // gave.
    const std::optional<std::uint32_t> tag = QuoteTagOfMarket(m_record.market);
    const std::string code = m_code->text().toStdString();
    if (m_manager == nullptr || m_manager->GetCurrentAccount() == nullptr || !tag || code.size() != 6)
        return;
    const QuoteRequestBytes body = WriteQuoteRequestBody({*tag, code});
    // One quote at a time: an older request is dropped so that its answer is not taken for this
    // one.
    if (m_quoteId != 0)
        m_manager->CancelRequest(&m_quoteId);
    (void)m_manager->SendRequestDefault(&m_quoteId, RequestKindQuote, body.data(), static_cast<unsigned>(body.size()),
                                        GetSafeHwnd());
}

// Fills the grid and sets a new order's starting price. It needs the security's row, which holds
// the interest and whose type decides the meaning of the cells.
void CDlgPreEmbed::OnQuote(const TradeEventRecord& record)
{
    SQuoteRecord quote;
    if (record.data == nullptr || record.dataLength <= 0 || m_security.GetRowCount() < 2 ||
        !ReadQuoteRecord({record.data, static_cast<std::size_t>(record.dataLength)}, quote))
        return;
    const char* interestText = m_security.GetValue(1, "bondintr");
    const std::string stktype = pre_embed::Text(m_record.stktype);
    const bool bond = pre_embed::IsBondType(stktype);
    ShowSecondLimits(bond);
    if (bond) {
        const double interest = interestText != nullptr ? std::atof(interestText) : 0.0;
        // For a bond these cells carry other things than limits, under the captions OnSecurityInfo
        // gave them. With a last price of 100.50 and interest of 1.25 the clean price is 100.50
        // and the dirty one 101.75.
        SetDlgItemText(kUp, Price(quote.lastPrice));
        SetDlgItemText(kDown, Price(interest + quote.lastPrice));
        SetDlgItemText(kClose, Price(quote.previousClose));
        SetDlgItemText(kLast, Price(interest));
        // Only these bond types have price limits of their own.
        const bool limited = stktype == "8" || stktype == "9";
        SetDlgItemText(kUp2, limited ? Price(m_limitUp) : "-");
        SetDlgItemText(kDown2, limited ? Price(m_limitDown) : "-");
    } else {
        const auto up = static_cast<float>(m_limitUp);
        const auto down = static_cast<float>(m_limitDown);
        // A limit that is missing, or at the "no limit" value, shows a dash instead of a
        // misleading number.
        SetDlgItemText(kUp, up > kEpsilon && up < kNoLimit ? Price(m_limitUp) : "-");
        SetDlgItemText(kDown, down > kEpsilon ? Price(m_limitDown) : "-");
        SetDlgItemText(kClose, Price(quote.previousClose));
        SetDlgItemText(kLast, Price(quote.lastPrice));
        // Type G shows no limits at all, so what was just written is blanked again.
        if (stktype == "G") {
            SetDlgItemText(kUp, "");
            SetDlgItemText(kDown, "");
        }
    }
    // A stored order keeps its price; a new one starts at the market's.
    if (m_modify)
        return;
    // A bond starts at the previous close, anything else at the last price.
    m_record.price = bond ? quote.previousClose : quote.lastPrice;
    // For market types the field holds a protection price or nothing, and must not be overwritten
    // by the quote.
    if (SelectedNumber() == 0)
        m_price->setText(QString::fromStdString(Price(m_record.price)));
}

// Matches an event to its request by window and id. Answers to cancelled or older requests find no
// slot and fall through with 0.
LRESULT CDlgPreEmbed::OnEvent(const TradeEventRecord& record)
{
    // Id 0 has to be turned away, because a free slot also holds 0 and would seem to match.
    if (record.window != GetSafeHwnd() || m_manager == nullptr || record.requestId == 0)
        return 0;
    if (record.requestId == m_quoteId) {
        // The slot is freed before the event is handled, so a new quote request made meanwhile
        // does not try to cancel this finished one.
        m_quoteId = 0;
        if (record.event == KyvernEventTimeout)
            (void)plat::MessageBox(GetSafeHwnd(), "请求行情信息超时！", "信息", MB_ICONINFORMATION);
        else if (record.event == KyvernEventAnswer && record.functionCode == RequestKindQuote)
            OnQuote(record);
        return 0;
    }
    if (record.event != KyvernEventAnswer || record.functionCode != RequestKindTextTable)
        return 0;
    std::string function;
    if (record.requestId == m_securityId) {
        m_securityId = 0;
        // The old row goes before the new answer is read. If parsing fails, OnQuote finds no data
        // row and does nothing, instead of mixing two securities.
        m_security.RemoveAll();
        if (m_manager->ParseAnswer(record.data, &function, &m_security, FALSE) &&
            QString::fromStdString(function).compare("410203", Qt::CaseInsensitive) == 0)
            OnSecurityInfo();
    } else if (record.requestId == m_dateId) {
        m_dateId = 0;
        CTextTable table(10);
        if (m_manager->ParseAnswer(record.data, &function, &table, FALSE) && function == "410232" &&
            table.GetRowCount() > 1) {
            const char* date = table.GetValue(1, "sysdate");
            // A missing date is stored as 0.
            m_serverDate = date != nullptr ? std::atoi(date) : 0;
        }
    }
    return 0;
}

void CDlgPreEmbed::Status(const char* text)
{
    m_status->setText(QString::fromUtf8(text));
}

// Checks the form from top to bottom and writes to m_record only after every check has passed, so
// a refusal leaves the record as it was. Refusals go to the status line; a price outside the
// limits is a question the user may answer with yes.
void CDlgPreEmbed::OnOK()
{
    const std::string code = m_code->text().toStdString();
    if (code.empty())
        return Status("请输入证券代码！");
    if (code.size() < 6)
        return Status("请输入完整的股票代码！");
    if (m_name->text().isEmpty())
        return Status("请输入正确的股票代码！");
    const int number = SelectedNumber();
    if (number < 0)
        return;
    // Without a price to enter, the field is empty and locked, so its text is not judged and 0 is
    // stored below.
    const bool priced = number == 0 || NeedsProtection();
    const std::string priceText = m_price->text().toStdString();
    const float price = static_cast<float>(std::atof(priceText.c_str()));
    if (priced && (priceText.empty() || price <= 0.000001F))
        return Status(number == 0 ? "请输入交易价格！" : "请输入保护限价！");
    const std::string stktype = pre_embed::Text(m_record.stktype);
    // The limits are compared only for a price the user named, and not for bonds or type G, for
    // which the grid shows other values or none.
    if (number == 0 && !pre_embed::IsBondType(stktype) && stktype != "G") {
        // Both sides are narrowed to float, so a price typed exactly at the limit compares equal:
        // 9.9 against a limit of 9.9 raises no question, 9.91 does.
        if (price > static_cast<float>(m_limitUp)) {
            Status("交易价格高于涨停价！");
            if (plat::MessageBox(GetSafeHwnd(), "交易价格高于涨停价！\r\n您确定要生成这笔预埋单吗？", "提示",
                                 MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return;
        }
        if (price < static_cast<float>(m_limitDown)) {
            Status("交易价格低于跌停价！");
            if (plat::MessageBox(GetSafeHwnd(), "交易价格低于跌停价！\r\n您确定要生成这笔预埋单吗？", "提示",
                                 MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return;
        }
    }
    // toInt gives 0 for empty text and for a number beyond the int range, such as 3000000000, so
    // both are refused here.
    const int quantity = m_quantity->text().toInt();
    if (quantity <= 0)
        return Status("请输入交易数量！");
    m_record.orderdate = m_serverDate;
    // Read again as a double, because the float above is good enough for comparing but would store
    // 9.9 as about 9.8999996.
    m_record.price = priced ? std::atof(priceText.c_str()) : 0.0;
    m_record.qty = quantity;
    m_record.buyflag = Buying() ? 1 : 0;
    // The code depends on the direction as well as the type, so it is worked out from the final
    // state of both.
    pre_embed::SetText(m_record.ordertype, pre_embed::OrderTypeCode(number, Buying()));
    // The form is finished, so answers still on their way must not reach m_record between here and
    // the caller's SaveToRecord.
    CancelPending();
    CDialog::OnOK();
}
