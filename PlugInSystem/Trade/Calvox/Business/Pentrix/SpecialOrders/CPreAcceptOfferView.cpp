/*
 * Drives a form for declaring or releasing a tender-offer acceptance, with one flag choosing
 * between the two. A six-digit code starts a chain in which each step needs the one before: the
 * security lookup picks a row, the row's market picks the shareholder, and that shareholder's
 * maximum fills the quantity. Requests leave through one sender that writes an id into a slot, and
 * events are matched back to their step by comparing ids with the slots, where zero means nothing
 * is awaited. The declaration also gathers an offer table, market by market, which feeds the list,
 * the export and the acquirer code.
 */
#include "Business/Pentrix/SpecialOrders/CPreAcceptOfferView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CMarketChooseDlg.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/ReqData/RequestSlots.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Services/Settings/SListColCfg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <cstdlib>

namespace {

constexpr const char* kExportName = "要约收购信息查询";
constexpr int kListFontHeight = 12;
constexpr int kListGap = 5;
constexpr int kListTop = 7;
constexpr int kEmptyColumnWidth = 160;

// Only the first character of the market is judged. Null and empty values are turned away before
// it is read, so a cell the table lacks counts as not a stock market.
bool IsStockMarket(const char* market)
{
    return market != nullptr && market[0] != '\0' && entry_routines::IsStockAccountMarket(market[0]);
}

}  // namespace

// The model holds no texts: it calls back into CellText with a table row and a column. It
// therefore captures this and must not be used beyond the view's life.
CPreAcceptOfferView::CPreAcceptOfferView(bool release)
    : m_release(release), m_model(std::make_unique<CTableRowsModel>(
                              [this](int tableRow, int column) { return CellText(tableRow, column); }))
{
    // The record arrives as a pointer in WPARAM and is used only while the message is handled;
    // nothing here keeps it.
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(w);
        return record != nullptr ? OnTradeEvent(*record) : LRESULT{0};
    });
    // Clearing the code box runs OnCodeChanged only when the box held text. The explicit
    // ClearFields at the end also cancels the lookups and drops the chosen row when the box was
    // already empty.
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        m_code->clear();
        m_quantity->clear();
        m_acquirer->clear();
        FillShareholders({});
        ClearFields();
        return LRESULT{0};
    });
}

CPreAcceptOfferView::~CPreAcceptOfferView()
{
    // The model is a member and is destroyed right after this body, so the list has to let go of
    // it first.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

void* CPreAcceptOfferView::QueryInterface(int id)
{
    // The result is an untyped pointer, so each cast fixes which base it points at. With several
    // bases these addresses can differ, and the caller must read it back as exactly that type:
    // ITradeBusiWnd for its own id, CWnd for 0.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

BOOL CPreAcceptOfferView::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    return CreateUnder(CWnd::FromHandle(host->GetHwnd()));
}

BOOL CPreAcceptOfferView::CreateUnder(CWnd* parent)
{
    // Fetched before the controls are made, because the column setup, the shareholder combo and
    // the first query all read it. It may be null, and the methods that use it check for that.
    m_manager = PentrixManager();
    if (!CreateWidgetWindow(order_form::MakeBackground(), parent))
        return FALSE;
    MakeControls();
    ConnectControls();
    // The release form gives its hidden list neither columns nor model, so m_columns stays empty
    // there; OnSize and Refresh skip the list for the same reason.
    if (m_release) {
        m_list->hide();
        m_availableCaption->setText("解除上限：");
        m_quantityCaption->setText("解除数量：");
    } else {
        SetupList();
    }
    FillShareholders({});
    Refresh();
    return TRUE;
}

void CPreAcceptOfferView::MakeControls()
{
    using order_form::Caption;
    QWidget* view = GetWidget();
    auto* outer = new QHBoxLayout(view);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = new CCustomizeStatic(view);
    m_availableCaption = Caption(view, "可用股数：");
    m_available = new QLineEdit(view);
    m_available->setEnabled(false);
    m_acquirer = new QLineEdit(view);
    m_quantityCaption = Caption(view, "预售数量：");
    m_quantity = new QLineEdit(view);
    m_spin = new COrderSpin(view);
    m_unit = Caption(view, "股");
    m_all = new QPushButton("全部", view);
    m_submit = new QPushButton("确认", view);
    m_list = new CMgListCtrlBase(view);
    m_list->setObjectName("offers");
    // A child of the viewport, not of the layout, so it lies over the area where the rows are
    // drawn. ShowOffers sizes and places it.
    m_emptyText = new QLabel(QString::fromUtf8(kEmptyListText), m_list->viewport());
    m_emptyText->setStyleSheet(
        QString("color: %1; background: %2;").arg(ColorFromRef(kRed).name(), ColorFromRef(kWhite).name()));
    m_emptyText->hide();

    // The counter moves on with the second widget of each row, so caption and field share a line.
    // After the buttons it names the first free row, which takes the stretch and keeps the fields
    // at the top.
    int line = 0;
    grid->addWidget(Caption(view, "股东代码："), line, 0);
    grid->addWidget(m_shareholder, line++, 1);
    grid->addWidget(Caption(view, "证券代码："), line, 0);
    grid->addWidget(m_code, line++, 1);
    grid->addWidget(Caption(view, "证券名称："), line, 0);
    grid->addWidget(m_name, line++, 1);
    grid->addWidget(m_availableCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_available, m_all}), line++, 1);
    grid->addWidget(Caption(view, "收购人代码："), line, 0);
    grid->addWidget(m_acquirer, line++, 1);
    grid->addWidget(m_quantityCaption, line, 0);
    grid->addLayout(order_form::FieldRow({m_quantity, m_spin, m_unit}), line++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, line++, 0, 1, 2);
    grid->setRowStretch(line, 1);
    grid->setColumnMinimumWidth(1, 170);
    outer->addStretch(1);

    AddControl(kShareholder, m_shareholder);
    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(kAvailableCaption, m_availableCaption);
    AddControl(kAvailable, m_available);
    AddControl(kAcquirer, m_acquirer);
    AddControl(kQuantityCaption, m_quantityCaption);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantitySpin, m_spin);
    AddControl(kUnit, m_unit);
    AddControl(kAll, m_all);
    AddControl(kSubmit, m_submit);
    m_orderHold.SetControls({m_submit});
    AddControl(kList, m_list);
}

void CPreAcceptOfferView::ConnectControls()
{
    // The view's widget is the context of each connection below, so Qt drops them when the widget
    // goes and no lambda runs on its captured this afterwards.
    QWidget* context = GetWidget();
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { OnCodeChanged(); });
    QObject::connect(m_acquirer, &QLineEdit::textChanged, context, [this] { StripAtFirstNonDigit(m_acquirer); });
    QObject::connect(m_quantity, &QLineEdit::textChanged, context, [this] { StripAtFirstNonDigit(m_quantity); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { m_quantity->setText(m_available->text()); });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnSubmit(); });
    m_spin->SetStepHandler([this](int direction) { Step(direction); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, context, [this](const QPoint& point) {
        QMenu menu(m_list);
        QAction* exportAction = menu.addAction("输出");
        exportAction->setEnabled(ExportEnabled());
        // The menu returns null when it is dismissed, which never equals the action, so only a
        // real choice exports.
        if (menu.exec(m_list->viewport()->mapToGlobal(point)) == exportAction)
            Export();
    });
    QObject::connect(m_list, &CMgListCtrlBase::RowDoubleClicked, context, [this](int row, int) {
        // Row 0 of the table holds the titles, so fewer than two rows means that there is no offer
        // to take a code from.
        if (m_release || m_offers.GetRowCount() < 2)
            return;
        // List rows and table rows differ because ShowOffers leaves out rows of other markets.
        // With table rows 1, 2 and 3 and row 2 left out, the list's second line is table row 3;
        // TableRow gives that number.
        const char* code = m_offers.GetValue(m_model->TableRow(row), "stkcode");
        if (code != nullptr)
            m_code->setText(QString::fromStdString(code));
    });
}

void CPreAcceptOfferView::SetupList()
{
    if (m_manager != nullptr) {
        // The user's own column layout goes before the general one. With neither, m_columns stays
        // empty and the list has no columns.
        SListColCfg* config = m_manager->GetUserListColumnConfig(kDeclarationPath);
        if (config == nullptr)
            config = m_manager->GetListColumnConfig(kDeclarationPath);
        if (config != nullptr)
            m_columns = config->items;
    }
    m_list->SetListFont(ScaleByDpi(kListFontHeight, PluginDpi()), "宋体", false);
    m_list->SetColumns(ColumnLayout::FromListColItems(m_columns));
    m_list->SetModel(m_model.get());
    // Starts the model with no rows but the right column count; it has to follow the loading of
    // m_columns.
    m_model->Reset({}, static_cast<int>(m_columns.size()));
}

void CPreAcceptOfferView::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    // A size message can come before MakeControls has made the list.
    if (m_list == nullptr || m_release)
        return;
    const int dpi = PluginDpi();
    // The list is not in the layout, so it is placed by hand beside the unit label. Qt's right()
    // is left plus width minus one: a label at 300 and 20 wide gives 319, the added 1 gives the
    // true edge 320, and the scaled gap follows.
    const int left = m_unit->geometry().right() + 1 + ScaleByDpi(kListGap, dpi);
    const int top = ScaleByDpi(kListTop, dpi);
    m_list->setGeometry(left, top, std::max(0, cx - left), std::max(0, cy - top));
}

void CPreAcceptOfferView::Close()
{
    // Every answer still out goes with the view.
    CancelRequestSlots(m_manager, {&m_orderId, &m_securityId, &m_maximumId, &m_offersId});
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    // The view owns itself from Create on, so it must have been made with new, as NewInstance
    // does, and no caller may touch it after Close.
    delete this;
}

void CPreAcceptOfferView::Refresh()
{
    if (m_release)
        return;
    // The table must be empty before the first page comes, since OnAnswer appends to whatever rows
    // it finds. Showing it at once also takes the old offers off the list while the queries run.
    m_offers.RemoveAll();
    ShowOffers();
    QueryOffers("B");
}

// Refills the combo for the current account, then selects the first entry of the wanted market. An
// empty market leaves the selection as the refill made it.
void CPreAcceptOfferView::FillShareholders(const std::string& selectMarket)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    entry_routines::FillShareholderAccountCombo(m_shareholder, m_manager, account);
    if (selectMarket.empty() || account == nullptr)
        return;
    // Stays -1 when no shareholder belongs to the market, which clears the selection. QueryMaximum
    // then asks nothing and OnSubmit asks the investor to choose, so an account of another market
    // is not taken silently.
    int select = -1;
    // Each entry carries the index of its login record as item data; the position in the combo is
    // not that index.
    for (int i = 0; i < m_shareholder->count() && select < 0; ++i)
        if (account->LoginRecord(m_shareholder->itemData(i).toInt()).marketCode == selectMarket)
            select = i;
    m_shareholder->setCurrentIndex(select);
}

void CPreAcceptOfferView::ClearFields()
{
    // The code is let go: its security and maximum, if still out, answer into nothing.
    CancelRequestSlots(m_manager, {&m_securityId, &m_maximumId});
    m_available->clear();
    m_acquirer->clear();
    m_quantity->clear();
    m_name->setText({});
    // With no chosen row, Row answers empty strings and Step does nothing, though m_security may
    // still hold the old answer.
    m_chosenRow = 0;
}

void CPreAcceptOfferView::StripAtFirstNonDigit(QLineEdit* edit)
{
    const std::string text = edit->text().toStdString();
    // Everything from the first bad character on is dropped, so "12a3" becomes "12". The position
    // counts UTF-8 bytes, but only single-byte digits stand before it, so the cut never splits a
    // character.
    const std::size_t bad = text.find_first_not_of("0123456789");
    if (bad == std::string::npos)
        return;
    // Setting the text calls this handler again; the text is then all digits and that inner call
    // returns at once, so the box is shown only once.
    edit->setText(QString::fromStdString(text.substr(0, bad)));
    edit->setFocus();
    edit->selectAll();
    ShowBox("请输入数字！", "提示", MB_ICONINFORMATION);
}

void CPreAcceptOfferView::OnCodeChanged()
{
    std::string text = m_code->text().toStdString();
    const std::size_t bad = text.find_first_not_of("0123456789");
    if (bad != std::string::npos) {
        // This setText runs the handler again with the cut text, and that inner call clears the
        // fields and looks the code up. A pasted "600000x" is thus queried as "600000" before the
        // box appears, and the outer call must stop here.
        m_code->setText(QString::fromStdString(text.substr(0, bad)));
        m_code->setFocus();
        ShowBox("请输入数字！", "提示", MB_ICONINFORMATION);
        return;
    }
    if (text.size() > 6) {
        // Here too the inner call does the work: "6000001" becomes "600000" and is looked up once.
        m_code->setText(QString::fromStdString(text.substr(0, 6)));
        return;
    }
    // Whatever was shown belongs to the code before: a new whole code (a double-clicked offer, a
    // paste) is looked up with the fields empty until its own answers come.
    ClearFields();
    if (text.size() == 6)
        QuerySecurity();
}

void CPreAcceptOfferView::Step(int direction)
{
    // Step and minimum depend on the security's type, which is unknown until a row is chosen.
    if (m_chosenRow == 0)
        return;
    const bool warrant = Row("stktype") == "W";
    const long long step = warrant ? 1 : 100;
    const long long minimum = warrant ? 200 : 100;
    const std::string text = m_quantity->text().toStdString();
    long long value = std::atoll(text.c_str());
    // Up from an empty box gives the minimum, otherwise one step more. Down goes to 0 once the
    // result would fall below the minimum: with 100 and 100, 250 becomes 150 and then 0, as 50 is
    // too small; a warrant at 200 goes straight to 0.
    if (direction > 0)
        value = text.empty() ? minimum : value + step;
    else if ((value -= step) < minimum)
        value = 0;
    m_quantity->setText(QString::number(value));
}

// A negative record sends a plain query. A record of zero or more sends in the name of that login
// record, as the order needs. Either way the slot takes the request id and the view's window is
// where the outcome comes. False without an account.
bool CPreAcceptOfferView::Send(const CRequestTable& table, unsigned* slot, int record)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return false;
    if (record < 0)
        return SendTextTableRequest(*m_manager, table, slot, GetSafeHwnd()) != FALSE;
    // The buffer is built first because the header is then written into it from the chosen login
    // record's bytes.
    std::vector<BYTE> buffer = MakeTextRequestBuffer(table.BuildRequestText());
    m_manager->FillRequestHeader(reinterpret_cast<char*>(buffer.data()), account->LoginRecordBytes(record).data());
    return m_manager->SendRequestDefault(slot, RequestKindTextTable, buffer.data(),
                                         static_cast<unsigned>(buffer.size()), GetSafeHwnd()) != FALSE;
}

void CPreAcceptOfferView::QueryOffers(const char* market)
{
    CRequestTable table("411553");
    table.BeginRow();
    table.AddField("market", market);
    table.AddField("stkcode", "");
    table.EndRow();
    // Tells AfterOffers which page the coming outcome belongs to, and so whether another market is
    // still to be asked.
    m_offerMarket = market;
    (void)Send(table, &m_offersId, -1);
}

void CPreAcceptOfferView::QuerySecurity()
{
    CRequestTable table("410203");
    AddSecurityInfoRow(table, "", m_code->text().toStdString(), "");
    // The old row must not serve the new code while its answer is out.
    m_chosenRow = 0;
    (void)Send(table, &m_securityId, -1);
}

std::string CPreAcceptOfferView::Row(const char* column) const
{
    // Row 0 holds the titles, so 0 can stand for "none chosen". A missing column also reads as
    // empty, which spares the callers a null check.
    const char* value = m_chosenRow > 0 ? m_security.GetValue(m_chosenRow, column) : nullptr;
    return value != nullptr ? value : std::string();
}

void CPreAcceptOfferView::ApplySecurity()
{
    // The title row is not a security. An answer that was not filled gives a number below 1 and
    // ends with nothing chosen.
    const int rows = m_security.GetRowCount() - 1;
    m_chosenRow = 0;
    if (rows == 1) {
        m_chosenRow = 1;
    } else if (rows >= 2) {
        CMarketChooseDlg dialog(this);
        // Any result other than Shenzhen is taken as market "1". If no row has the wanted market,
        // no row is chosen and the fields stay empty.
        const char* wanted = ChosenMarketOf(static_cast<int>(dialog.DoModal())) == EChosenMarket::Shenzhen ? "0" : "1";
        for (int row = 1; row <= rows && m_chosenRow == 0; ++row)
            if (const char* market = m_security.GetValue(row, "market");
                market != nullptr && std::string(market) == wanted)
                m_chosenRow = row;
    }
    if (m_chosenRow == 0)
        return;
    std::string name = Row("stkfullname");
    if (name.empty())
        name = Row("stkname");
    m_name->ResetTag();
    AppendStarBoardTags(&m_security, &name, m_name);
    m_name->setText(QString::fromStdString(name));
    const std::string market = Row("market");
    // Must come before QueryMaximum, which reads the shareholder selected here.
    FillShareholders(market);
    QueryMaximum();
    if (!m_release) {
        // The first listed offer with the same market and code gives the acquirer. Both must
        // match, as one code can stand for different securities in different markets. Without a
        // match the field is emptied.
        std::string acquirer;
        for (int row = 1; row < m_offers.GetRowCount() && acquirer.empty(); ++row) {
            const char* offerMarket = m_offers.GetValue(row, "market");
            const char* offerCode = m_offers.GetValue(row, "stkcode");
            const char* tenderer = m_offers.GetValue(row, "tendererid");
            if (offerMarket != nullptr && offerCode != nullptr && tenderer != nullptr && market == offerMarket &&
                m_code->text().toStdString() == offerCode)
                acquirer = tenderer;
        }
        m_acquirer->setText(QString::fromStdString(acquirer));
    }
    // Market "B" takes no typed acquirer code, in step with OnSubmit, which does not demand one
    // there.
    m_acquirer->setEnabled(market != "B");
}

void CPreAcceptOfferView::QueryMaximum()
{
    const std::string market = Row("market");
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    const std::string code = m_code->text().toStdString();
    if (account == nullptr || code.size() != 6 || market.empty())
        return;
    const char* function = nullptr;
    // The size test matters because the search looks only for a first character from the set: "0"
    // gets 410410, while "10" would pass the search alone but is refused. "B" goes to the second
    // function.
    if (market.find_first_of("01235AJS") == 0 && market.size() == 1)
        function = "410410";
    else if (market == "6" || market == "7" || market == "B")
        function = "410614";
    if (function == nullptr)
        return ShowBox("该功能不支持当前市场!", "提示", MB_ICONINFORMATION);
    const int index = m_shareholder->currentIndex() >= 0 ? m_shareholder->currentData().toInt() : -1;
    if (index < 0 || index >= account->RecordCount())
        return;
    CRequestTable table(function);
    table.BeginRow();
    table.AddField("market", market);
    table.AddField("secuid", account->LoginRecord(index).shareholderAccount);
    table.AddField("fundid", std::to_string(account->FundAccount(index)));
    table.AddField("stkcode", code);
    // The same letter ends the order's own side code in OnSubmit, "0E" or "0Y", so the maximum is
    // asked for the operation that will be sent.
    table.AddField("bsflag", m_release ? "E" : "Y");
    table.AddField("price", Row("fixprice"));
    table.EndRow();
    (void)Send(table, &m_maximumId, -1);
}

void CPreAcceptOfferView::ShowOffers()
{
    // Holds table row numbers, not copies, so the cells and the double click read straight from
    // m_offers.
    std::vector<int> rows;
    for (int row = 1; row < m_offers.GetRowCount(); ++row)
        if (IsStockMarket(m_offers.GetValue(row, "market")))
            rows.push_back(row);
    m_model->Reset(std::move(rows), static_cast<int>(m_columns.size()));
    // An empty table says so in the list's first row, red on white.
    m_emptyText->setVisible(m_offers.GetRowCount() < 2 && !m_release);
    m_emptyText->setFixedWidth(ScaleByDpi(kEmptyColumnWidth, PluginDpi()));
    m_emptyText->move(0, 0);
}

std::string CPreAcceptOfferView::CellText(int row, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    // The row is a table row, not a list row; the export relies on this and walks the table from
    // its title row.
    const SListColItem& item = m_columns[static_cast<std::size_t>(column)];
    if (row == 0)
        return item.title;
    const char* value = m_offers.GetValue(row, item.key);
    if (value == nullptr)
        return {};
    std::string marketName;
    // The market code is shown as its name, looked up by the first character; when the manager
    // knows no name, the raw code is shown.
    if (item.key == "market" && value[0] != '\0' && m_manager != nullptr &&
        m_manager->GetMarketName(value[0], &marketName))
        return marketName;
    return value;
}

void CPreAcceptOfferView::Export()
{
    if (!ExportEnabled() || m_manager == nullptr)
        return;
    (void)m_manager->ExportData(
        kExportName, m_offers.GetRowCount(), static_cast<int>(m_columns.size()),
        [](void* context, int row, int column) {
            // The callback captures nothing, so the view travels through the context pointer.
            return static_cast<CPreAcceptOfferView*>(context)->CellText(row, column);
        },
        this);
}

void CPreAcceptOfferView::ShowBox(const std::string& text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, type);
}

void CPreAcceptOfferView::OnSubmit()
{
    // An empty press means that an earlier one still holds the submit. The returns below leave
    // without calling Sent, so no order id is tied to their press.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    const std::string code = m_code->text().toStdString();
    if (code.size() < 6)
        return ShowBox("请输入完整的股票代码！", "错误", MB_ICONINFORMATION);
    // Only ApplySecurity fills the name, so an empty one means that the code is not yet, or could
    // not be, resolved to a security.
    if (m_name->text().isEmpty())
        return ShowBox("请输入正确的股票代码！", "错误", MB_ICONINFORMATION);
    const std::string acquirer = m_acquirer->text().toStdString();
    if (m_release && acquirer.empty() && Row("market") != "B")
        return ShowBox("请输入收购人代码！", "错误", MB_ICONINFORMATION);
    const std::string quantityText = m_quantity->text().toStdString();
    const std::optional<int> quantity = order_rules::PlainQuantity(quantityText);
    // An optional without a value does not equal 0, so text that is no usable quantity passes this
    // test and is caught by the next one, with its own message.
    if (quantity == 0)
        return ShowBox(std::string("请输入") + Word() + "数量！", "错误", MB_ICONINFORMATION);
    if (!quantity) {
        m_quantity->clear();
        return ShowBox(std::string("请输入合理的") + Word() + "数量！", "提示", MB_ICONINFORMATION);
    }
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    if (m_shareholder->currentIndex() < 0)
        return ShowBox("请选择股东账号！", "提示", MB_ICONINFORMATION);
    const int record = m_shareholder->currentData().toInt();
    // The index comes from the combo's item data and is checked against the current account before
    // a login record is read with it.
    if (record < 0 || record >= account->RecordCount())
        return ShowBox("未找到对应的股东项！", "错误", MB_ICONINFORMATION);
    // A copy taken before the question, so the order carries the same shareholder and market that
    // the investor confirmed.
    const SKyvernAccountRecord login = account->LoginRecord(record);
    const std::string quantityShown = std::to_string(*quantity);
    const std::string question =
        m_release ? "你确定要进行要约解除 " + code + " 吗？\r\n\r\n股东代码：" + login.shareholderAccount +
                        "\r\n收购人代码：" + acquirer + "\r\n解除数量：" + quantityShown + "股\r\n\r\n"
                  : "你确定要进行要约申报 " + code + " 吗？\r\n\r\n股东代码：" + login.shareholderAccount +
                        "\r\n预售数量：" + quantityShown + "股\r\n\r\n";
    if (plat::MessageBox(GetSafeHwnd(), question, m_release ? "要约解除" : "要约申报", MB_YESNO) != IDYES)
        return;
    const std::optional<std::string> function = order_rules::OrderFunctionOfMarket(login.marketCode);
    if (!function)
        return ShowBox("该功能不支持当前市场!", "提示", MB_ICONINFORMATION);
    CRequestTable table(*function);
    // The values are matched by position, so their order must follow the fields of the struct; the
    // empty braces leave a field at its default.
    order_rules::AddOrderRow(table, {login.marketCode,
                                     login.shareholderAccount,
                                     account->FundAccount(record),
                                     code,
                                     m_release ? "0E" : "0Y",
                                     {},
                                     *quantity,
                                     {},
                                     acquirer});
    // Only an order that went out ties its id to the press, and Send has to run first because it
    // fills the id. The event with that id later ends the hold in OnTradeEvent.
    if (Send(table, &m_orderId, record))
        press.Sent(m_orderId);
}

LRESULT CPreAcceptOfferView::OnTradeEvent(const TradeEventRecord& record)
{
    // Idle slots are zero, so a record with id 0 would match one of them and be taken for its
    // answer.
    if (record.window != GetSafeHwnd() || record.requestId == 0 || m_manager == nullptr)
        return 0;
    if (record.event == KyvernEventTimeout) {
        OnTimeout(record);
    } else if (record.event == KyvernEventAnswer && record.functionCode == RequestKindErrorText) {
        OnErrorAnswer(record);
    } else if (record.event == KyvernEventAnswer && record.functionCode == RequestKindTextTable) {
        OnAnswer(record);
    }
    // Whatever the event said of the order, its outcome has been shown: the next may go.
    m_orderHold.TakeEvent(record.requestId);
    return 0;
}

void CPreAcceptOfferView::OnAnswer(const TradeEventRecord& record)
{
    std::string function;
    if (record.requestId == m_orderId) {
        // The slot is emptied before any box or follow-up request, so a further event with this id
        // no longer matches.
        m_orderId = 0;
        CTextTable table(10);
        if (!m_manager->ParseAnswer(record.data, &function, &table, FALSE) ||
            (function != "410411" && function != "410611") || table.GetRowCount() < 2)
            return;
        const char* ordersno = table.GetValue(1, "ordersno");
        ShowBox(std::string(m_release ? "要约解除已提交，合同号是：" : "要约申报已提交，合同号是：") +
                    (ordersno != nullptr ? ordersno : "") + " \r\n",
                "消息", MB_ICONINFORMATION);
    } else if (record.requestId == m_securityId) {
        m_securityId = 0;
        // Emptied before parsing, so an answer that fails to parse leaves no rows of the former
        // code.
        m_security.RemoveAll();
        if (m_manager->ParseAnswer(record.data, &function, &m_security, FALSE) && function == "410203")
            ApplySecurity();
    } else if (record.requestId == m_maximumId) {
        m_maximumId = 0;
        CTextTable table(10);
        if (!m_manager->ParseAnswer(record.data, &function, &table, FALSE) ||
            (function != "410410" && function != "410614") || table.GetRowCount() < 2)
            return;
        const char* maximum = table.GetValue(1, "maxstkqty");
        m_available->setText(QString::fromStdString(maximum != nullptr ? maximum : ""));
        // The quantity starts at the whole maximum, and the investor lowers it from there.
        m_quantity->setText(m_available->text());
    } else if (record.requestId == m_offersId) {
        m_offersId = 0;
        // The page is first parsed into a scratch table: only when it proves to be an offer answer
        // is m_offers touched, while a bad page empties what was gathered.
        CTextTable page(10);
        if (m_manager->ParseAnswer(record.data, &function, &page, FALSE) && function == "411553") {
            // Rows of both markets make one table: the second page joins the first.
            (void)m_manager->ParseAnswer(record.data, &function, &m_offers, m_offers.GetRowCount() > 0 ? TRUE : FALSE);
        } else {
            m_offers.RemoveAll();
        }
        AfterOffers();
    }
}

void CPreAcceptOfferView::AfterOffers()
{
    // Refresh asks for "B", so its outcome leads to the query for "0", which sets m_offerMarket to
    // "0"; the next outcome then shows the table. An error answer comes through here too, so a
    // refusal for the first market does not stop the second.
    if (m_offerMarket == "B")
        QueryOffers("0");
    else
        ShowOffers();
}

void CPreAcceptOfferView::OnErrorAnswer(const TradeEventRecord& record)
{
    const std::string text = ErrorReasonText(record);
    // A refused maximum is passed over without a box; the quantity can still be typed.
    if (record.requestId == m_maximumId) {
        m_maximumId = 0;
        return;
    }
    if (record.requestId == m_orderId) {
        m_orderId = 0;
        ShowBox("已提交，证券系统返回的原因：\r\n" + text, "提示", MB_ICONWARNING);
        return;
    }
    if (record.requestId == m_offersId) {
        m_offersId = 0;
        AfterOffers();
    } else if (record.requestId == m_securityId) {
        m_securityId = 0;
    } else {
        // An id that matches no slot is not this view's to report, so its text is not shown.
        return;
    }
    ShowBox(text, "提示", MB_ICONWARNING);
}

void CPreAcceptOfferView::OnTimeout(const TradeEventRecord& record)
{
    // Stays null for the security lookup and for unknown ids, which therefore end without a box.
    const char* text = nullptr;
    if (record.requestId == m_orderId) {
        m_orderId = 0;
        text = "委托请求超时！";
    } else if (record.requestId == m_maximumId) {
        m_maximumId = 0;
        text = "请求最大数量超时！";
    } else if (record.requestId == m_offersId) {
        m_offersId = 0;
        text = "预售要约最大数量请求超时！";
    } else if (record.requestId == m_securityId) {
        m_securityId = 0;
    }
    if (text != nullptr)
        ShowBox(text, "信息", MB_ICONINFORMATION);
}
