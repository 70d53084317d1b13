/*
 * Runs a paged query from the user's click to the filled list. Refresh empties the table and
 * cursor and sends the first page; the answer returns as a window message, is parsed into the
 * table, its listed rows go to the model, and the cursor of its last row asks for the next page
 * until AskForNextPage says no. The outstanding request id ties answers and timeouts to this
 * query, 0 meaning none. The model holds table row numbers only, so drawing and export get their
 * text from the same function. Create must succeed first, because it makes the controls the other
 * steps use.
 */
#include "Business/Sablet/QueryList/CQueryListView.h"

#include "Business/Sablet/QueryList/QueryButtons.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/StockNameColumn.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Services/Settings/SListColCfg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <functional>

namespace {

constexpr int kTableBlock = 10;
constexpr int kListFontHeight = 12;     // pixels at 96 dpi
constexpr int kPlaceholderWidth = 160;  // the placeholder's column at 96 dpi
constexpr int kDefaultPastDays = 30;
// The order matters: ChosenCurrency hands the item's index to CurrencyOfItem, and Create selects
// an item by index.
constexpr const char* kCurrencyItems[] = {"人民币", "港币", "美元", "所有币种"};
constexpr const char* kTimeoutCaption = "信息";
constexpr const char* kErrorCaption = "提示";

// The window's ground: the shared gradient behind the labels and buttons.
class CGradientSurface final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintGradientBackground(painter, rect());
    }
};

// The context must be exactly the CQueryListView pointer that ExportRows passes. The class has
// several bases, and a cast back from void* cannot correct a pointer to one of them.
std::string ExportCell(void* context, int row, int column)
{
    return static_cast<const CQueryListView*>(context)->CellTextCallback(row, column);
}

// The list's columns from the layout's records, the first one as wide as asked when asked.
ColumnLayout ColumnLayoutOf(const std::vector<SListColItem>& items, std::optional<int> firstWidth)
{
    std::vector<ListColumn> columns;
    for (const SListColItem& item : items)
        columns.push_back({item.key, item.title, item.width, item.format, item.sortType, {}, true});
    // An empty layout has no front column to widen.
    if (firstWidth && !columns.empty())
        columns.front().width = *firstWidth;
    return ColumnLayout(std::move(columns));
}

// Packs the date into decimal digits: 5 March 2024 gives 20240000 + 300 + 5 = 20240305.
int Yyyymmdd(const QDate& date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDate Today()
{
    const SYSTEMTIME now = plat::Clock().LocalTime();
    return QDate(now.wYear, now.wMonth, now.wDay);
}

}  // namespace

// The form is kept by reference, so it must outlive the view. The model calls back into this
// object for its text, which ties its use to the view's lifetime. Trade events arrive as a message
// whose WPARAM is the record's address.
CQueryListView::CQueryListView(const SQueryListForm& form)
    : m_table(std::make_unique<CTextTable>(kTableBlock)), m_form(form),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return DisplayText(row, column); }))
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w));
        return LRESULT{0};
    });
}

CQueryListView::~CQueryListView()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

// The two results can be different addresses: id 0 gives the object as CQueryListView, the
// interface id gives its ITradeBusiWnd part. A caller must cast the void pointer back to the
// matching type.
void* CQueryListView::QueryInterface(int id)
{
    if (id == 0)
        return this;
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return nullptr;
}

ITradeBusiWndManager* CQueryListView::Manager() const
{
    return PluginManager();
}

// Fails without a host or parent, and when the window already exists. The controls are built
// before the manager is asked for the columns, since BuildColumns and the date defaults work on
// them. A menu path without a layout leaves the list with no columns.
BOOL CQueryListView::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    CWnd* parent = CWnd::FromHandle(host->GetHwnd());
    if (parent == nullptr || GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(new CGradientSurface, parent))
        return FALSE;
    BuildForm();
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr)
        return FALSE;
    m_columns.clear();
    if (const SListColCfg* config = manager->GetListColumnConfig(m_form.menuPath))
        m_columns = config->items;
    BuildColumns();
    // With today at 31 March the range starts as 1 March to 31 March, 30 days back.
    if (m_form.datePickers) {
        const QDate today = Today();
        m_end->setDate(today);
        m_start->setDate(today.addDays(-kDefaultPastDays));
    }
    // Setting the index in code does not emit activated, so this choice sends no query; only the
    // user's choice does.
    if (m_form.currencyBox)
        m_currency->setCurrentIndex(kAllCurrenciesItem);
    return TRUE;
}

// Makes the controls once per window. The pickers and the currency box exist only when the form
// asks for them, so their pointers stay null otherwise and the other methods test them.
void CQueryListView::BuildForm()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    m_list = new CMgListCtrlBase(widget);
    m_list->setObjectName("queryList");
    AddControl(m_form.listId, m_list);
    m_list->SubclassDlgItem(m_form.listId, this);
    m_list->SetModel(m_model.get());
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, widget,
                     [this](const QPoint& point) { ShowContextMenu(point); });

    m_query = MakeQueryButton(m_form.ownerDrawnButtons, m_form.queryText);
    m_output = MakeQueryButton(m_form.ownerDrawnButtons, "输出");
    m_count = new QLineEdit;
    m_count->setReadOnly(true);
    // These controls get only a size here. OnSize places them, and reads the query button's size
    // to do so.
    for (auto [id, control] : {std::pair<int, QWidget*>{m_form.queryButtonId, m_query},
                               {m_form.outputButtonId, m_output},
                               {m_form.countId, m_count}}) {
        AddControl(id, control);
        control->resize(QueryButtonSize(dpi));
    }
    QObject::connect(m_query, &QAbstractButton::clicked, widget, [this] { Refresh(); });
    QObject::connect(m_output, &QAbstractButton::clicked, widget, [this] { ExportRows(); });

    const SQueryListFormPlaces places = QueryListFormPlaces(dpi);
    if (m_form.datePickers) {
        auto* dateLabel = new QLabel(QStringLiteral("查询日期"), widget);
        dateLabel->setGeometry(places.dateLabel);
        auto* toLabel = new QLabel(QStringLiteral("至"), widget);
        toLabel->setGeometry(places.toLabel);
        m_start = new QDateEdit;
        m_end = new QDateEdit;
        for (auto [id, picker, place] :
             {std::tuple{kStartDateId, m_start, places.startPicker}, std::tuple{kEndDateId, m_end, places.endPicker}}) {
            picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            picker->setCalendarPopup(true);
            picker->setMinimumDate(QDate(1997, 1, 1));
            AddControl(id, picker);
            picker->setGeometry(place);
        }
    }
    if (m_form.currencyBox) {
        auto* label = new QLabel(QStringLiteral("币种："), widget);
        label->setGeometry(places.currencyLabel);
        m_currency = new QComboBox;
        for (const char* item : kCurrencyItems)
            m_currency->addItem(QString::fromUtf8(item));
        AddControl(kCurrencyBoxId, m_currency);
        m_currency->setGeometry(places.currencyBox);
        // A chosen currency takes effect at once, through the same path as the query button.
        QObject::connect(m_currency, &QComboBox::activated, widget, [this](int) { Refresh(); });
    }
}

void CQueryListView::BuildColumns()
{
    m_list->SetListFont(ScaleByDpi(kListFontHeight, PluginDpi()), "宋体", true);
    m_list->SetSortable(true);
    // Names are written only into a "stkfullname" column: without one every cell shows what the
    // answer gave it.
    m_nameColumn = -1;
    // The index found here is a position in m_columns, the same numbering CellTextCallback
    // receives. If the key occurs twice, the later column is used.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key == "stkfullname")
            m_nameColumn = static_cast<int>(i);
    m_list->SetColumns(ColumnLayoutOf(m_columns, std::nullopt));
    m_model->Reset({}, static_cast<int>(m_columns.size()));
}

// Withdraws the outstanding request before the window goes, then deletes the object. It must
// therefore live on the heap, and the caller may not touch it afterwards.
void CQueryListView::Close()
{
    if (m_requestId != 0) {
        if (ITradeBusiWndManager* manager = Manager())
            manager->CancelRequest(&m_requestId);
    }
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    delete this;
}

// Starts the query from its first page. The dates are checked before anything is cleared, so a
// rejected range leaves the rows and the cursor as they were.
void CQueryListView::Refresh()
{
    if (m_form.datePickers && !ReadDateRange())
        return;
    m_table->RemoveAll();
    m_cursor.clear();
    SendQueryPage();
}

// Used for the first page and for the following ones; only the cursor tells them apart. The dates
// come from the pickers at the moment of sending. The row is ended once here, after the member has
// added its fields, and the address of m_requestId goes along so that the answer can be matched
// later.
void CQueryListView::SendQueryPage()
{
    ITradeBusiWndManager* manager = Manager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    SQueryDates dates;
    if (m_form.datePickers) {
        const std::optional<SQueryDates> range = ReadDateRange();
        if (!range)
            return;
        dates = *range;
    }
    CRequestTable request(m_form.function);
    AddRequestFields(request, dates, account->FundAccount(0));
    request.EndRow();
    (void)SendTextTableRequest(*manager, request, &m_requestId, GetSafeHwnd());
}

// Compares both dates as local midnights in seconds, but returns them as yyyymmdd numbers. A form
// without pickers gets zero dates and no box, so an empty result means only a rejected range.
std::optional<SQueryDates> CQueryListView::ReadDateRange()
{
    if (m_start == nullptr || m_end == nullptr)
        return SQueryDates{};
    const QDate start = m_start->date();
    const QDate end = m_end->date();
    const std::int64_t startSeconds = QDateTime(start, QTime(0, 0)).toSecsSinceEpoch();
    const std::int64_t endSeconds = QDateTime(end, QTime(0, 0)).toSecsSinceEpoch();
    switch (CheckDateRange(startSeconds, endSeconds)) {
    case EDateRange::TooLong:
        (void)plat::MessageBox(GetSafeHwnd(), kDateRangeTooLongText, kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    case EDateRange::Reversed:
        (void)plat::MessageBox(GetSafeHwnd(), kDateRangeInvalidText, kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    case EDateRange::Valid: break;
    }
    return SQueryDates{Yyyymmdd(start), Yyyymmdd(end)};
}

// The member's own hook sees the event first and can keep it from the frame. An error text for
// this window is shown whichever request it belongs to, while a table must carry the outstanding
// id, so an answer to any other request is dropped. A timeout is matched by id alone.
void CQueryListView::OnTradeEvent(const TradeEventRecord* record)
{
    if (record == nullptr || OnOwnEvent(*record))
        return;
    if (record->event == KyvernEventAnswer) {
        if (record->window != GetSafeHwnd() || Manager() == nullptr)
            return;
        if (record->functionCode == RequestKindErrorText)
            ShowError(*record);
        else if (record->functionCode == RequestKindTextTable && record->requestId == m_requestId && m_requestId != 0)
            OnQueryAnswer(*record);
    } else if (record->event == KyvernEventTimeout) {
        if (record->requestId == 0 || record->requestId != m_requestId)
            return;
        // Cleared before the box opens, so the request no longer counts as outstanding while the
        // user reads it.
        m_requestId = 0;
        (void)plat::MessageBox(GetSafeHwnd(), m_form.timeoutText, kTimeoutCaption, MB_OK);
    }
}

void CQueryListView::ShowError(const TradeEventRecord& record)
{
    if (record.data == nullptr)
        return;
    std::string text;
    // Only an error for the outstanding query gets the form's prefix, and it ends that query.
    // Other errors show the reason alone and leave the query waiting.
    if (record.requestId != 0 && record.requestId == m_requestId) {
        text = std::string(m_form.errorPrefix) + "\r\n";
        m_requestId = 0;
    }
    text += ErrorReasonText(record);
    (void)plat::MessageBox(GetSafeHwnd(), text, kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

// An empty cursor means a first page, which replaces the table; otherwise the page is appended.
// Table row 0 holds no data, so the data rows are the row count less one. With 100 rows held and
// 40 arriving, the table has 141 rows: added is 141 - 1 - 100 = 40, and listing starts at row 101.
void CQueryListView::OnQueryAnswer(const TradeEventRecord& record)
{
    ITradeBusiWndManager* manager = Manager();
    const BOOL append = m_cursor.empty() ? FALSE : TRUE;
    const int before = std::max(0, m_table->GetRowCount() - 1);
    std::string function;
    if (!manager->ParseAnswer(record.data, &function, m_table.get(), append) ||
        !plat::EqualsNoCase(function, m_form.function))
        return;
    // Must come before SendQueryPage below, which is given this same variable for the next page's
    // id.
    m_requestId = 0;
    const int added = std::max(0, m_table->GetRowCount() - 1) - (append ? before : 0);
    TakeRows(append ? before + 1 : 1);
    // The next page starts after the last row received. A page without rows leaves the cursor
    // alone.
    if (added >= 1)
        m_cursor = Text(m_table->GetRowCount() - 1, "poststr");
    if (AskForNextPage(added))
        SendQueryPage();
    else
        ShowAnswer();
}

// Filters the table rows from the given one on through IsListed and hands their numbers to the
// model. A new answer, or a list showing the placeholder, is replaced together with the old names;
// later pages are appended.
void CQueryListView::TakeRows(int from)
{
    std::vector<int> rows;
    const int count = m_table != nullptr ? m_table->GetRowCount() : 0;
    for (int row = std::max(1, from); row < count; ++row)
        if (IsListed(row))
            rows.push_back(row);
    // Colours go by list position, not table row. With 60 rows listed out of 100 received, the
    // next page's first listed row is item 60, though its table row is 101 or later.
    int first = m_model->rowCount();
    if (from <= 1 || ShowsPlaceholder()) {
        m_names.clear();
        m_model->Reset(rows, static_cast<int>(m_columns.size()));
        first = 0;
    } else {
        m_model->Append(rows);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_list->SetItemColor(first + static_cast<int>(i), kWhite, RowTextColour(rows[i]));
    WriteStockFullNames(rows);
}

// A negative table row marks the placeholder, so a list with one real row is not mistaken for it.
bool CQueryListView::ShowsPlaceholder() const
{
    return m_model->rowCount() == 1 && m_model->TableRow(0) < 0;
}

// Runs once per query, after the last page. The count is of listed rows, not received ones, so
// rows the member filters out are not in it.
void CQueryListView::ShowAnswer()
{
    const int listed = ShowsPlaceholder() ? 0 : m_model->rowCount();
    if (listed == 0) {
        // Row -1 has no table row behind it; DisplayText turns it into the message. The first
        // column is widened for that text and gets its layout width back once there are rows.
        m_model->Reset({-1}, static_cast<int>(m_columns.size()));
        SetFirstColumnWidth(kPlaceholderWidth);
        m_list->SetItemColor(0, kWhite, kRed);
    } else if (!m_columns.empty()) {
        SetFirstColumnWidth(m_columns.front().width);
    }
    m_count->setText(QStringLiteral("共%1条").arg(static_cast<unsigned>(listed)));
    // The pages were added in order of arrival, so a sort already chosen has to be applied again.
    if (m_list->GetSortColumn() >= 0)
        m_list->SortItems();
    OnListFilled();
}

// Empties the list but keeps the table, so FillList can show the same rows again without a query.
// The names go too, being keyed by table row.
void CQueryListView::ClearList()
{
    m_names.clear();
    m_model->Reset({}, static_cast<int>(m_columns.size()));
}

void CQueryListView::FillList()
{
    TakeRows(1);
    ShowAnswer();
}

// Rebuilds the columns from m_columns, which keeps its own widths. That is how ShowAnswer can
// return to the layout's width later.
void CQueryListView::SetFirstColumnWidth(int widthAt96)
{
    m_list->SetColumns(ColumnLayoutOf(m_columns, widthAt96));
}

// Fills m_names for the given table rows only, so a new page does not redo earlier ones. Without a
// manager the suffix function stays empty; a null suffix becomes an empty string.
void CQueryListView::WriteStockFullNames(const std::vector<int>& rows)
{
    if (m_table == nullptr || m_nameColumn < 0)
        return;
    ITradeBusiWndManager* manager = Manager();
    std::function<std::string(int)> suffix;
    if (manager != nullptr)
        suffix = [this, manager](int row) {
            const char* text = manager->GetStockNameSuffix(Text(row, "stkcode").c_str(), Text(row, "market"));
            return std::string(text != nullptr ? text : "");
        };
    FillStockNameColumn(*m_table, rows, m_names, suffix);
}

// Gives the rows in the list's current order, which may differ from the table's.
std::vector<int> CQueryListView::ListedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows.push_back(m_model->TableRow(i));
    return rows;
}

std::string CQueryListView::Text(int row, std::string_view field) const
{
    return m_table != nullptr ? std::string(TableText(*m_table, row, field)) : std::string();
}

bool CQueryListView::IsListed(int) const
{
    return true;
}

std::string CQueryListView::FormatCell(int, const std::string&, std::string_view value) const
{
    return std::string(value);
}

COLORREF CQueryListView::RowTextColour(int row) const
{
    return BuyColour(row);
}

// Without a manager a flag cannot be recognised as a buy, and the row is blue.
COLORREF CQueryListView::BuyColour(int row) const
{
    ITradeBusiWndManager* manager = Manager();
    return manager != nullptr && manager->IsBuyBsFlag(Text(row, "bsflag").c_str()) ? kRed : kBlue;
}

// A form without the box is treated as if its first item were chosen.
std::optional<char> CQueryListView::ChosenCurrency() const
{
    return CurrencyOfItem(m_currency != nullptr ? m_currency->currentIndex() : 0);
}

std::string CQueryListView::CellTextCallback(int row, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    const SListColItem& item = m_columns[static_cast<std::size_t>(column)];
    if (row == 0)
        return item.title;
    // The model can still name rows that Refresh has just removed from the table, so the row is
    // checked against the table each time. A row the member does not export gives empty text.
    if (m_table == nullptr || row < 1 || row >= m_table->GetRowCount() || !ExportsRow(row))
        return {};
    // The names written beside the table are what the list shows, and so what an export holds.
    if (column == m_nameColumn) {
        if (const auto name = m_names.find(row); name != m_names.end())
            return name->second;
    }
    return FormatCell(row, item.key, TableText(*m_table, row, item.key));
}

// Deals with the placeholder before the shared function, which the export also uses; the message
// therefore never gets into an export.
std::string CQueryListView::DisplayText(int row, int column) const
{
    if (row < 0)
        return column == 0 ? kNoRowsText : std::string();
    return CellTextCallback(row, column);
}

// Offers the table by row number, row 0 giving the titles, so the order is the table's and not the
// list's sort. Rows that are not listed are counted too, with empty cells.
void CQueryListView::ExportRows()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr || m_table == nullptr)
        return;
    (void)manager->ExportData(m_form.exportTitle, m_table->GetRowCount(), static_cast<int>(m_columns.size()),
                              &ExportCell, this);
}

// The menu reports its choice through OnCommand with the form's command number, so both routes act
// alike. Closing it without a choice gives null and does nothing. The point is relative to the
// viewport, hence the mapping from there.
void CQueryListView::ShowContextMenu(const QPoint& point)
{
    QMenu menu(m_list);
    menu.addAction(QStringLiteral("输出"))->setData(m_form.exportCommand);
    menu.addSeparator();
    menu.addAction(QStringLiteral("刷新"))->setData(m_form.refreshCommand);
    if (const QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(point)))
        (void)OnCommand(static_cast<WPARAM>(chosen->data().toInt()), 0);
}

BOOL CQueryListView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The command number is the low word; the high word can carry a notification code.
    const int command = LOWORD(wParam);
    if (command == m_form.exportCommand) {
        ExportRows();
        return TRUE;
    }
    if (command == m_form.refreshCommand) {
        Refresh();
        return TRUE;
    }
    return CWidgetWnd::OnCommand(wParam, lParam);
}

// OnShown runs each time the window is shown, not just the first, and after the base class has
// handled the message.
void CQueryListView::OnShowWindow(BOOL show, UINT status)
{
    CWidgetWnd::OnShowWindow(show, status);
    if (show)
        OnShown();
}

void CQueryListView::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    // Until BuildForm has run there is nothing to place.
    if (m_list == nullptr)
        return;
    // A form without pickers passes an empty rectangle to the layout.
    const QRect picker = m_start != nullptr ? m_start->geometry() : QRect();
    const SQueryListGeometry g = QueryListLayout(QSize(cx, cy), m_query->size(), m_form.layout, picker);
    m_output->setGeometry(g.output);
    m_query->setGeometry(g.query);
    m_count->setGeometry(g.count);
    m_list->setGeometry(g.list);
}

// Adds the fields in the order given and does not end the row; SendQueryPage does that. A member
// can therefore build one row from several calls.
void CQueryListView::AddFields(CRequestTable& request,
                               std::initializer_list<std::pair<const char*, std::string>> fields)
{
    for (const auto& [name, value] : fields)
        request.AddField(name, value);
}

void CQueryListView::AddDateRangeFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId)
{
    AddFields(request, {{"strdate", std::to_string(dates.start)},
                        {"enddate", std::to_string(dates.end)},
                        {"fundid", std::to_string(fundId)}});
}

// An empty cursor asks for the first page, which is why Refresh clears it.
void CQueryListView::AddPageFields(CRequestTable& request) const
{
    AddFields(request, {{"qryflag", "1"}, {"count", kQueryPageRowsText}, {"poststr", m_cursor}});
}

// An empty optional means the field is not handled here and the member should format it; an empty
// string is a finished, blank cell. A flag or market without a name gives a blank cell, not its
// code.
std::optional<std::string> CQueryListView::TradeCell(int row, const std::string& field, std::string_view value) const
{
    ITradeBusiWndManager* manager = Manager();
    if (field == "matchtime")
        return FormatMatchTime(value);
    if (field == "bsflag") {
        const char* name = manager != nullptr ? manager->GetBsFlagName(std::string(value).c_str()) : nullptr;
        return std::string(name != nullptr ? name : "");
    }
    if (field == "remark") {
        // The text comes from the row's market field, not from the value passed in, and only its
        // first character is looked up.
        const std::string market = Text(row, "market");
        std::string name;
        if (manager == nullptr || market.empty() || !manager->GetMarketName(market[0], &name))
            name.clear();
        return name;
    }
    return std::nullopt;
}

// As in TradeCell, nothing means another field, while an empty value or a missing manager gives a
// blank cell. The first character is the currency's code.
std::optional<std::string> CQueryListView::CurrencyCell(const std::string& field, std::string_view value) const
{
    if (field != "moneytype")
        return std::nullopt;
    ITradeBusiWndManager* manager = Manager();
    return manager != nullptr && !value.empty() ? manager->GetCurrencyName(value[0]) : std::string();
}

bool CQueryListView::TableHasColumn(const char* name) const
{
    return m_table != nullptr && m_table->GetColumnIndex(name) >= 0;
}
