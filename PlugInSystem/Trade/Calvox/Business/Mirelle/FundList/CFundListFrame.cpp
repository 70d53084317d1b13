/*
 * Runs the common life of a fund list window. Create loads the columns, builds the form and then
 * lets the derived window start its query. The derived window later passes row numbers to
 * ShowRows; the model keeps only those numbers, and each cell's text is fetched through CellText
 * when it is needed. Channel events arrive as window messages and go through OnChannelEvent to the
 * request base. The object deletes itself in Close, or at the end of the outermost RunKeptAlive
 * when a run is still on the stack.
 */
#include "Business/Mirelle/FundList/CFundListFrame.h"

#include "Business/Mirelle/FundList/FundListCellText.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/Plugin/FormLabels.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/StockNameColumn.h"
#include "Common/Utility/PluginGlobals.h"
#include "Services/Settings/SListColCfg.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr int kListFontHeight = 12;     // pixels at 96 dpi
constexpr int kPlaceholderWidth = 160;  // the red line's column at 96 dpi
constexpr int kButtonWidth = 60;        // at 96 dpi
constexpr int kButtonHeight = 22;

}  // namespace

// The model's callback holds this, which is sound because the object owns the model. The message
// carries a pointer to the event record in its first parameter, and a null one is ignored.
CFundListFrame::CFundListFrame(std::string menuPath, const SFundListControls& controls)
    : m_menuPath(std::move(menuPath)), m_ids(controls),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return CellText(row, column); }))
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        if (const auto* record = reinterpret_cast<const TradeEventRecord*>(w))
            OnChannelEvent(*record);
        return LRESULT{0};
    });
}

CFundListFrame::~CFundListFrame()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

// Each base class has its own address inside the object, so the cast picks the one the caller
// expects behind the void pointer. An id that is neither 0 nor the business window's gives null.
void* CFundListFrame::QueryInterface(int id)
{
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

ITradeBusiWndManager* CFundListFrame::Manager() const
{
    return PluginManager();
}

// Makes the window once: a second call, a missing host window or a missing manager returns FALSE
// before the form is built.
BOOL CFundListFrame::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    CWnd* parent = CWnd::FromHandle(host->GetHwnd());
    ITradeBusiWndManager* manager = Manager();
    if (parent == nullptr || manager == nullptr || GetSafeHwnd() != kNullHwnd ||
        !CreateWidgetWindow(MakeGround(), parent))
        return FALSE;
    // Loaded before BuildForm, which heads the list with these columns and searches them for the
    // name column. Without a layout m_columns stays empty.
    if (const SListColCfg* config = manager->GetListColumnConfig(ColumnPath()))
        m_columns = config->items;
    // Owner and manager are set before OnCreated, because a derived window may send its first
    // request there.
    SetOwner(this);
    SetManager(manager);
    BuildForm();
    BuildOwnControls();
    OnCreated();
    return TRUE;
}

QWidget* CFundListFrame::MakeGround()
{
    return new QWidget;
}

void CFundListFrame::BuildForm()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    m_list = new CMgListCtrlBase(widget);
    m_list->setObjectName("fundList");
    AddControl(m_ids.list, m_list);
    m_list->SubclassDlgItem(m_ids.list, this);
    m_list->SetListFont(ScaleByDpi(kListFontHeight, dpi), "宋体", false);
    m_list->SetSortable(true);
    m_list->SetColumns(ColumnLayout::FromListColItems(HeaderColumns()));
    m_list->SetModel(m_model.get());
    // Remembers the position of the stock name column, whose texts ShowRows looks up separately.
    // It stays -1 when the layout has no such column.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key == "stkfullname")
            m_nameColumn = static_cast<int>(i);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, widget,
                     [this](const QPoint& point) { ShowContextMenu(point); });

    m_count = MakeFormLabel(widget, "共0条", std::nullopt, dpi);
    m_refresh = new QPushButton(QStringLiteral("刷新"), widget);
    m_output = new QPushButton(QStringLiteral("输出"), widget);
    AddControl(m_ids.count, m_count);
    AddControl(m_ids.refresh, m_refresh);
    AddControl(m_ids.output, m_output);
    // The three controls share one size, and a derived Layout can read it back from the export
    // button.
    for (QWidget* control :
         {static_cast<QWidget*>(m_count), static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_output)})
        control->resize(ScaleByDpi(kButtonWidth, dpi), ScaleByDpi(kButtonHeight, dpi));
    QObject::connect(m_refresh, &QPushButton::clicked, widget, [this] { Refresh(); });
    QObject::connect(m_output, &QPushButton::clicked, widget, [this] { Export(); });
}

// The window goes at once, but the object may have to outlive it. Unless a run is on the stack the
// object is deleted here, so a caller must not use it afterwards.
void CFundListFrame::Close()
{
    // A late answer must find no window to go to.
    CancelOutstanding();
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    if (m_runs > 0) {
        m_closePending = true;
        return;
    }
    delete this;
}

// Runs may nest. With two on the stack, a Close during the inner one leaves the object alive when
// the count falls to 1, and the outer one deletes it at 0. Code after the outermost call must
// therefore not touch members.
void CFundListFrame::RunKeptAlive(const std::function<void()>& steps)
{
    ++m_runs;
    steps();
    if (--m_runs == 0 && m_closePending)
        delete this;
}

bool CFundListFrame::Closed() const
{
    return m_closePending || GetSafeHwnd() == kNullHwnd;
}

// Searches the company table held by the request base, so a name can be found only after that list
// was fetched.
std::string CFundListFrame::GetFundCompanyName(const char* code) const
{
    return LookUpInTable(Table(EFundKind::FundCompanies), "fund_company", code, "exchange_name");
}

// Row 0 holds the titles, so data begins with a count of 2.
bool CFundListFrame::HasDataRows() const
{
    const CTextTable* table = GetDataTable();
    return table != nullptr && table->GetRowCount() > 1;
}

// Leaves the list blank and not on the red line, since an answer may still come. The column count
// is kept for the headers.
void CFundListFrame::ClearRows()
{
    m_names.clear();
    m_exportRows.clear();
    m_model->Reset({}, static_cast<int>(HeaderColumns().size()));
}

// Takes numbers of rows in the current table, not positions in the list. The same numbers are kept
// for the export, so both show the same rows.
void CFundListFrame::ShowRows(const std::vector<int>& rows)
{
    // A new answer: the columns' rules are worked out again on its first cell.
    ForgetCellIndex();
    m_names.clear();
    m_exportRows = rows;
    const int columns = static_cast<int>(HeaderColumns().size());
    const CTextTable* table = GetDataTable();
    if (rows.empty()) {
        // Row -1 stands for the red line; CellText turns it into the message in the first column,
        // which is widened to hold it.
        m_model->Reset({-1}, columns);
        SetColumnsWithFirstWidth(kPlaceholderWidth);
        m_list->SetItemColor(0, kWhite, kRed);
    } else {
        // Gives the first column its own width again, in case the red line had widened it.
        if (!HeaderColumns().empty())
            SetColumnsWithFirstWidth(HeaderColumns().front().width);
        m_model->Reset(rows, columns);
        // The list colours by position, while RowColour is asked by table row. For rows 1 and 3,
        // position 1 gets the colour of table row 3.
        for (std::size_t i = 0; i < rows.size(); ++i)
            m_list->SetItemColor(static_cast<int>(i), kWhite, RowColour(rows[i]));
        if (table != nullptr && m_nameColumn >= 0)
            FillStockNameColumn(*table, rows, m_names);
    }
    // The count changes only when the table holds at least its title row. An answer with titles
    // alone thus shows 0, and without an answer the old text stays.
    if (table != nullptr && table->GetRowCount() > 0)
        m_count->setText(QStringLiteral("共%1条").arg(rows.size()));
    m_output->setEnabled(!rows.empty());
    // Puts the new rows in the order of the column already chosen for sorting; a negative column
    // means none was chosen.
    if (m_list->GetSortColumn() >= 0)
        m_list->SortItems();
}

// Replaces the whole column set to change one width. When the layout is empty a blank column is
// added, so the red line still has a place.
void CFundListFrame::SetColumnsWithFirstWidth(int widthAt96)
{
    std::vector<ListColumn> columns = ColumnLayout::FromListColItems(HeaderColumns()).All();
    if (columns.empty())
        columns.push_back({});
    columns.front().width = widthAt96;
    m_list->SetColumns(ColumnLayout(std::move(columns)));
}

// Read from the model and not from m_exportRows, so the red line appears as -1.
std::vector<int> CFundListFrame::ListedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows.push_back(m_model->TableRow(i));
    return rows;
}

// A negative row is the red line, with text in column 0 only. A kept stock name comes next, and a
// row without one falls back to the window's own text.
std::string CFundListFrame::CellText(int tableRow, int column) const
{
    if (tableRow < 0)
        return column == 0 ? kNoRowsText : std::string();
    if (column == m_nameColumn)
        if (const auto name = m_names.find(tableRow); name != m_names.end())
            return name->second;
    return OwnCellText(tableRow, column);
}

std::string CFundListFrame::OwnCellText(int tableRow, int column) const
{
    return GetFundListCellText(this, tableRow, column);
}

// Export row 0 is the titles and row n is entry n - 1 of m_exportRows. With rows 1 and 3 listed,
// export row 2 gives table row 3. A row outside that range gives an empty text.
std::string CFundListFrame::ExportCell(int row, int column) const
{
    if (row == 0)
        return GetFundListCellText(this, 0, column);
    if (row < 1 || row > static_cast<int>(m_exportRows.size()))
        return {};
    return CellText(m_exportRows[static_cast<std::size_t>(row - 1)], column);
}

// The callback captures nothing, so the window travels as the context pointer and is cast back
// inside. The row count includes one for the titles.
void CFundListFrame::Export()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr || GetDataTable() == nullptr)
        return;
    // The title row and the rows the list shows, as it shows them.
    (void)manager->ExportData(
        ExportTitle(), static_cast<int>(m_exportRows.size()) + 1, static_cast<int>(HeaderColumns().size()),
        [](void* context, int row, int column) {
            return static_cast<const CFundListFrame*>(context)->ExportCell(row, column);
        },
        this);
}

void CFundListFrame::ShowContextMenu(const QPoint& point)
{
    QMenu menu(m_list);
    menu.addAction(QStringLiteral("置顶关注股票"))->setData(kPinCommand);
    menu.addSeparator();
    QAction* output = menu.addAction(QStringLiteral("输出"));
    output->setData(kExportCommand);
    output->setEnabled(HasDataRows());
    menu.addAction(QStringLiteral("刷新"))->setData(kRefreshCommand);
    // A dismissed menu gives null and does nothing. A chosen entry goes through OnCommand, so the
    // command ids are handled in one place.
    if (const QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(point)))
        (void)OnCommand(static_cast<WPARAM>(chosen->data().toInt()), 0);
}

// The low word of wParam is the command id. The menu's ids and the buttons' own control ids lead
// to the same actions, and the rest goes to the base window.
BOOL CFundListFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int command = LOWORD(wParam);
    if (command == kExportCommand || command == m_ids.output) {
        Export();
        return TRUE;
    }
    if (command == kRefreshCommand || command == m_ids.refresh) {
        Refresh();
        return TRUE;
    }
    // The pin has no work in a fund list.
    if (command == kPinCommand)
        return TRUE;
    return CWidgetWnd::OnCommand(wParam, lParam);
}

void CFundListFrame::OnChannelEvent(const TradeEventRecord& record)
{
    (void)OnTradeEvent(&record);
}

// A size message may come before BuildForm has made the controls. Layout uses them without a test,
// so it waits until the list exists.
void CFundListFrame::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    if (m_list != nullptr)
        Layout(cx, cy);
}

QWidget* CFundListFrame::RefreshButton() const
{
    return m_refresh;
}

QWidget* CFundListFrame::OutputButton() const
{
    return m_output;
}
