/*
 * Shows the last answer to a trade query as a list whose rows are filtered, coloured, summed and
 * exported. BuildForm makes the controls the form asks for and InitList joins the list to its
 * model; afterwards TakeAnswer or TakePage fills m_table and FillList turns it into listed rows.
 * The model is given table row numbers, not texts, so list, export and sum line all read their
 * cells through CellTextCallback. A paged query starts with BeginPages, ends each request with
 * AddPageFields and hands each answer to TakePage, with m_cursor carrying the position from page
 * to page.
 */
#include "Business/Dravik/Views/CNewStockListView.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/ColumnSumLine.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/StockNameColumn.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kListFontHeight = 12;     // pixels at 96 dpi
constexpr int kPlaceholderWidth = 160;  // the placeholder's column at 96 dpi

// The form at 96 dpi: the row of controls at the top, the funds line below it.
constexpr int kTop = 6;
constexpr int kRowHeight = 22;
constexpr int kButtonWidth = 60;
constexpr int kCountWidth = 90;
constexpr int kDateLabelWidth = 62;
constexpr int kPickerWidth = 104;
constexpr int kFundsTop = 34;
constexpr int kFundsHeight = 18;

// Splits the number by its decimal digits: 20310407 gives 2031, then 203104 % 100 = 4, then 7.
QDate DateOf(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

int YyyymmddOf(const QDate& date)
{
    return newstock_list::Yyyymmdd(date.year(), date.month(), date.day());
}

}  // namespace

// The model gets its texts on demand through DisplayText, so the lambda's "this" must outlive
// every use of the model.
CNewStockListView::CNewStockListView(std::string menuPath, const SNewStockListForm& form)
    : CNewStockView(std::move(menuPath)), m_form(form),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return DisplayText(row, column); }))
{
}

CNewStockListView::~CNewStockListView()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

// Runs once, after the widget window exists and the columns are loaded. Controls the form leaves
// out keep null pointers, and the other methods tell by these what the window has.
void CNewStockListView::BuildForm()
{
    QWidget* view = GetWidget();
    const int dpi = PluginDpi();
    // Scales position and size alike, so a rectangle written for 96 dpi keeps its proportions.
    const auto scaled = [dpi](int x, int y, int w, int h) {
        return QRect(ScaleByDpi(x, dpi), ScaleByDpi(y, dpi), ScaleByDpi(w, dpi), ScaleByDpi(h, dpi));
    };
    m_list = new CMgListCtrlBase(view);
    m_list->setObjectName("newStockList");
    AddControl(m_form.listId, m_list);
    // The list tells the window what the user did (an edit's end) by its messages.
    m_list->SubclassDlgItem(m_form.listId, this);
    if (m_form.toolbar) {
        m_refresh = new QPushButton(QStringLiteral("刷新"), view);
        m_output = new QPushButton(QStringLiteral("输出"), view);
        m_count = new QLineEdit(view);
        m_count->setReadOnly(true);
        m_count->setEnabled(false);
        AddControl(kRefresh, m_refresh);
        AddControl(kOutput, m_output);
        AddControl(kCount, m_count);
        // Only the size and the top count here: OnSize moves the buttons and the count to the
        // right edge, so the left of 0 is provisional.
        for (QWidget* control : {static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_output)})
            control->setGeometry(scaled(0, kTop, kButtonWidth, kRowHeight));
        m_count->setGeometry(scaled(0, kTop, kCountWidth, kRowHeight));
        // The view is the connection's context object, so Qt drops the connection, and with it the
        // captured "this", when the view goes.
        QObject::connect(m_refresh, &QPushButton::clicked, view, [this] { Refresh(); });
        QObject::connect(m_output, &QPushButton::clicked, view, [this] { Export(); });
    }

    if (m_form.datePickers) {
        QLabel* startLabel = MakeLabel("起始日期:");
        QLabel* endLabel = MakeLabel("终止日期:");
        m_dateLabel = startLabel;
        AddControl(kDateLabel, startLabel);
        startLabel->setGeometry(scaled(6, kTop, kDateLabelWidth, kRowHeight));
        // The row at 96 dpi: first label at 6, first picker at 68 to 171, a gap of 10, second
        // label at 182, second picker at 244. The step added to x in the loop below must match
        // this sum.
        endLabel->setGeometry(scaled(6 + kDateLabelWidth + kPickerWidth + 10, kTop, kDateLabelWidth, kRowHeight));
        m_start = new QDateEdit(view);
        m_end = new QDateEdit(view);
        // Both pickers start at the local date, which is a valid range for CheckedDates until
        // SetPickers puts in another.
        const SYSTEMTIME now = plat::Clock().LocalTime();
        const QDate today(now.wYear, now.wMonth, now.wDay);
        int x = 6 + kDateLabelWidth;
        for (auto [id, picker] : {std::pair{int{kStartDate}, m_start}, std::pair{int{kEndDate}, m_end}}) {
            picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            picker->setCalendarPopup(true);
            picker->setAlignment(Qt::AlignRight);
            picker->setDate(today);
            AddControl(id, picker);
            picker->setGeometry(scaled(x, kTop, kPickerWidth, kRowHeight));
            x += kPickerWidth + 10 + kDateLabelWidth;
        }
    }
    if (m_form.fundsLine) {
        QLabel* funds = MakeLabel("", kRed);
        m_funds = funds;
        AddControl(kFundsLine, funds);
        funds->setGeometry(scaled(6, kFundsTop, 560, kFundsHeight));
    }
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives relative to the list's viewport, while the menu opens at a global
    // position.
    QObject::connect(m_list, &QWidget::customContextMenuRequested, view,
                     [this](const QPoint& point) { ShowListMenu(m_list->viewport()->mapToGlobal(point)); });
    m_sumLine = std::make_unique<CColumnSumLine>(view);
    AddControl(kSumLine, m_sumLine->Label());
    m_sumLine->ReadColumns(Manager(), MenuPath().c_str());
    InitList();
}

// Lets the user choose the summed columns and then sums the rows already listed; no new query is
// sent.
void CNewStockListView::RunColumnSums()
{
    ITradeBusiWndManager* manager = Manager();
    if (m_sumLine == nullptr || manager == nullptr)
        return;
    (void)manager->ShowColumnSumDialog(MenuPath().c_str());
    // The dialog's result is not looked at: the columns are read again however it was closed.
    m_sumLine->ReadColumns(manager, MenuPath().c_str());
    UpdateSumLine();
}

// Recomputes the sums over the listed rows only. The callbacks get an index into m_exportRows,
// which is turned into a table row before a cell is read.
void CNewStockListView::UpdateSumLine()
{
    if (m_sumLine == nullptr || m_sumLine->Label() == nullptr)
        return;
    // Remembered because Update may show or hide the label, and only such a change calls for a new
    // layout.
    const bool shown = !m_sumLine->Label()->isHidden();
    m_sumLine->Update(
        Columns(), static_cast<int>(m_exportRows.size()),
        [this](int row, int column) { return CellTextCallback(m_exportRows[static_cast<std::size_t>(row)], column); },
        [this](int row) {
            // Rows of several currencies (a list with a "moneytype") are summed each apart.
            const char* moneytype = m_table.GetValue(m_exportRows[static_cast<std::size_t>(row)], "moneytype");
            SSumRow kind;
            if (moneytype != nullptr && *moneytype != '\0' && Manager() != nullptr)
                kind.currency = Manager()->GetCurrencyName(*moneytype);
            // A code without a name stands for itself, so its rows still form a group of their
            // own.
            if (kind.currency.empty() && moneytype != nullptr)
                kind.currency = moneytype;
            return kind;
        });
    // The list has to give up the bottom strip when the line appears and take it back when the
    // line goes, so the layout is run again with the present size.
    if (shown != !m_sumLine->Label()->isHidden() && GetWidget() != nullptr)
        OnSize(0, GetWidget()->width(), GetWidget()->height());
}

// Works on the list's geometry as OnSize has just set it, so it must come after the list is
// placed. While the line is hidden the list keeps its full height.
void CNewStockListView::PlaceSumLine(int cy)
{
    if (m_sumLine == nullptr || m_sumLine->Label() == nullptr || m_sumLine->Label()->isHidden())
        return;
    QLabel* line = m_sumLine->Label();
    QRect list = m_list->geometry();
    const int height = line->sizeHint().height();
    list.setBottom(std::max(list.top(), cy - 1 - height - 2));
    m_list->setGeometry(list);
    line->setGeometry(QRect(QPoint(list.left(), list.bottom() + 1 + 2), QPoint(list.right(), cy - 1)));
}

// Sets up the empty list with the layout's own widths, which is the state m_placeholderColumns =
// false stands for at the first filling.
void CNewStockListView::InitList()
{
    const std::vector<SListColItem>& columns = Columns();
    // Stays -1 when the layout has no such column; FillList then looks up no names and
    // CellTextCallback never takes the name branch.
    m_nameColumn = -1;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].key == "stkfullname")
            m_nameColumn = static_cast<int>(i);
    m_list->SetListFont(ScaleByDpi(kListFontHeight, PluginDpi()), "宋体", true);
    m_list->SetSortable(true);
    SetColumnsWithFirstWidth(std::nullopt);
    m_list->SetModel(m_model.get());
    // A cell typed into (a quantity, a payment number) shows its text until the next filling.
    m_model->SetKeepsTypedTexts(true);
    m_model->Reset({}, static_cast<int>(columns.size()));
}

// Applies the path's layout afresh, with the first column's width replaced when one is given;
// nullopt brings back the layout's own width. Widths the user has dragged are lost, so FillList
// calls it only on a change of state.
void CNewStockListView::SetColumnsWithFirstWidth(std::optional<int> widthAt96)
{
    std::vector<ListColumn> layout = ColumnLayout::FromListColItems(Columns()).All();
    if (widthAt96) {
        // The placeholder needs a column to stand in even where the layout has none.
        if (layout.empty())
            layout.push_back({});
        layout.front().width = *widthAt96;
    }
    m_list->SetColumns(ColumnLayout(std::move(layout)));
}

// Call it after m_table has changed: the list, the export rows, the names and the sums all refer
// to table rows by number and are stale until it has run.
void CNewStockListView::FillList()
{
    std::vector<int> rows;
    // Row 0 of the table holds the titles, so a table of one row lists nothing and brings up the
    // placeholder.
    for (int row = 1; row < m_table.GetRowCount(); ++row)
        if (IsListed(row))
            rows.push_back(row);
    // The export and the sum line read this copy, in table order. It stays empty under the
    // placeholder, so -1 never reaches them.
    m_exportRows = rows;
    const std::size_t listed = rows.size();
    const int columns = static_cast<int>(Columns().size());
    // The columns change only between rows and the placeholder, so widths the investor set stay.
    if (listed == 0) {
        if (!m_placeholderColumns)
            SetColumnsWithFirstWidth(kPlaceholderWidth);
        m_placeholderColumns = true;
        // The row number -1 makes DisplayText give the placeholder text. At least one column is
        // needed to show it, even for a path without a layout.
        m_model->Reset({-1}, std::max(1, columns));
        m_list->SetItemColor(0, kWhite, kRed);
    } else {
        if (m_placeholderColumns)
            SetColumnsWithFirstWidth(std::nullopt);
        m_placeholderColumns = false;
        m_model->Reset(rows, columns);
        const auto [background, text] = RowColours();
        // The field colours are asked for once per column instead of once per cell. They are set
        // after the row's colours below so that they win over them.
        std::vector<std::pair<int, std::pair<COLORREF, COLORREF>>> cells;
        for (int column = 0; column < columns; ++column)
            if (const auto colours = FieldColours(Columns()[static_cast<std::size_t>(column)].key))
                cells.emplace_back(column, *colours);
        for (std::size_t i = 0; i < listed; ++i) {
            m_list->SetItemColor(static_cast<int>(i), background, text);
            for (const auto& [column, colours] : cells)
                m_list->SetCellColor(static_cast<int>(i), column, colours.first, colours.second);
        }
    }
    // Reset has put the rows in table order, so a form that wants it gets the chosen sort back
    // here; a negative column means no sort is chosen.
    if (m_form.resortOnFill && m_list->GetSortColumn() >= 0)
        m_list->SortItems();
    OnFilled(listed);
    // The names are keyed by table row, so those of the previous answer would stand beside the
    // wrong stocks.
    m_names.clear();
    if (m_form.fillsNames && m_nameColumn >= 0) {
        FillStockNameColumn(m_table, rows, m_names);
        // The row set is unchanged and only the texts of the name column are new, so the model is
        // told to read its cells again without another Reset.
        m_model->CellsChanged();
    }
    UpdateSumLine();
}

// Forms without the toolbar have no count field, hence the test. The placeholder is counted as 0.
void CNewStockListView::OnFilled(std::size_t listed)
{
    if (m_count != nullptr)
        m_count->setText(QString("共 %1 条").arg(static_cast<qulonglong>(listed)));
}

std::optional<int> CNewStockListView::ColumnOf(const std::string& field) const
{
    const std::vector<SListColItem>& columns = Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].key == field)
            return static_cast<int>(i);
    return std::nullopt;
}

// Reads the row numbers back from the model rather than from m_exportRows, so the placeholder
// shows up as -1.
std::vector<int> CNewStockListView::ListedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows.push_back(m_model->TableRow(i));
    return rows;
}

// Adds the placeholder to CellTextCallback: its text stands in column 0 and the other cells of
// that row stay empty.
std::string CNewStockListView::DisplayText(int row, int column) const
{
    if (row < 0)
        return column == 0 ? kPlaceholderText : std::string();
    return CellTextCallback(row, column);
}

// Positions outside the layout or the table give the empty text instead of an error, so callers
// need not check ranges first. Titles come from the layout, not from row 0 of the answer.
std::string CNewStockListView::CellTextCallback(int row, int column) const
{
    const std::vector<SListColItem>& columns = Columns();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return {};
    const SListColItem& item = columns[static_cast<std::size_t>(column)];
    if (row == 0)
        return item.title;
    if (row < 1 || row >= m_table.GetRowCount())
        return {};
    // A row without a found name falls through to the field's own value. Found names bypass
    // FormatCell.
    if (column == m_nameColumn)
        if (const auto name = m_names.find(row); name != m_names.end())
            return name->second;
    return FormatCell(row, item.key, CellValue(m_table, row, item.key.c_str()));
}

std::string CNewStockListView::FormatCell(int, const std::string&, const std::string& value) const
{
    return value;
}

// Three listed rows make four exported ones, the titles first. Under the placeholder only the
// titles go out.
void CNewStockListView::Export()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr)
        return;
    // The export holds what the list shows: the titles, then the listed rows (never rows the
    // list leaves out, nor the placeholder).
    const int rows = 1 + static_cast<int>(m_exportRows.size());
    (void)manager->ExportData(
        ExportTitle(), rows, static_cast<int>(Columns().size()),
        [](void* context, int row, int column) {
            // The lambda captures nothing; the view reaches it through the context pointer passed
            // as the last argument.
            const auto* view = static_cast<const CNewStockListView*>(context);
            if (row <= 0)
                return view->CellTextCallback(0, column);
            // Export row 1 is the first listed row, so the index is one less.
            const std::size_t index = static_cast<std::size_t>(row - 1);
            return index < view->m_exportRows.size() ? view->CellTextCallback(view->m_exportRows[index], column)
                                                     : std::string();
        },
        this);
}

// Must run before the first request of a new query: TakePage takes a cursor left over from the
// last query as a sign to append.
void CNewStockListView::BeginPages()
{
    m_table.RemoveAll();
    m_cursor.clear();
}

bool CNewStockListView::TakeAnswer(const TradeEventRecord& record, std::string_view function, bool append)
{
    // The answer is parsed into a scratch table first, and m_table is touched only when that
    // succeeded. This is what keeps the old rows when an answer is refused.
    CTextTable check(10);
    return ParseAnswer(record, check, {function}) && ParseAnswer(record, m_table, {function}, append);
}

// An empty cursor marks the first page, which replaces the table; a set one marks a following
// page, which is appended.
CNewStockListView::EPage CNewStockListView::TakePage(const TradeEventRecord& record, std::string_view function)
{
    const bool append = !m_cursor.empty();
    // Data rows held before this page, without the title row. It must be read before TakeAnswer
    // changes the table.
    const int before = append ? std::max(0, m_table.GetRowCount() - 1) : 0;
    // A page that does not parse ends the query and leaves the rows received so far.
    if (!TakeAnswer(record, function, append))
        return EPage::Failed;
    const int rows = m_table.GetRowCount();
    // With 100 rows held before and 141 table rows now, titles included, the page brought 140 -
    // 100 = 40.
    const int added = std::max(0, rows - 1) - before;
    // The next position is the "poststr" of the last row received; a page that added nothing has
    // no such row and passes the empty text.
    const newstock_list::SPageStep step =
        newstock_list::NextPage(added, m_cursor, added > 0 ? CellValue(m_table, rows - 1, "poststr") : std::string());
    m_cursor = step.cursor;
    return step.askAgain ? EPage::More : EPage::Complete;
}

// On the first page the cursor is still empty and is sent so.
void CNewStockListView::AddPageFields(CRequestTable& request) const
{
    request.AddField("count", newstock_list::kPageRowsText);
    request.AddField("poststr", m_cursor);
}

// Does not test the flag itself; a caller that wants a single request looks at SystemDateAsked
// first.
void CNewStockListView::QuerySystemDate()
{
    (void)SendQuery(CRequestTable("410232"), &m_systemDateId);
    m_systemDateAsked = true;
}

// True means the record belonged to this request and is used up, even if it held no usable date.
bool CNewStockListView::TakeSystemDateAnswer(const TradeEventRecord& record)
{
    // An id of 0 means no request is out, so a record with id 0 must not match it.
    if (m_systemDateId == 0 || record.requestId != m_systemDateId)
        return false;
    m_systemDateId = 0;
    CTextTable table(10);
    // Two rows are the least that hold a date: the titles and one data row.
    if (ParseAnswer(record, table, {"410232"}) && table.GetRowCount() >= 2) {
        const int date = std::atoi(CellValue(table, 1, "sysdate").c_str());
        // A date the server garbled leaves the window as it is.
        if (newstock_list::WindowBefore(date, 0))
            OnSystemDate(date);
    }
    return true;
}

// Equal dates pass, as a window of one day. An empty result means the caller must not send its
// request; it also comes, without a box, when the form has no pickers.
std::optional<newstock_list::SDateWindow> CNewStockListView::CheckedDates()
{
    if (m_start == nullptr || m_end == nullptr)
        return std::nullopt;
    if (m_start->date() > m_end->date()) {
        ShowBox(kBadDatesText, kRefusalCaption, MB_ICONINFORMATION);
        return std::nullopt;
    }
    return newstock_list::SDateWindow{YyyymmddOf(m_start->date()), YyyymmddOf(m_end->date())};
}

void CNewStockListView::SetPickers(const newstock_list::SDateWindow& window)
{
    if (m_start == nullptr || m_end == nullptr)
        return;
    m_end->setDate(DateOf(window.end));
    m_start->setDate(DateOf(window.begin));
}

// In a form without the funds line m_funds is null, the cast gives null and the call does nothing.
void CNewStockListView::SetFundsLine(const std::string& text)
{
    if (auto* funds = qobject_cast<QLabel*>(m_funds)) {
        funds->setText(QString::fromStdString(text));
        funds->update();
    }
}

// Only the first character of the code counts. The test for an empty code must come before code[0]
// is read.
std::string CNewStockListView::MarketName(const std::string& code) const
{
    ITradeBusiWndManager* manager = Manager();
    std::string name;
    if (code.empty() || manager == nullptr || !manager->GetMarketName(code[0], &name))
        return {};
    return name;
}

// Call it once the control stands in its place on the row, because that geometry is what OnSize
// returns it to.
void CNewStockListView::SetWrappingControl(QWidget* control)
{
    m_wrapping = control;
    m_wrappingOnTheRow = control != nullptr ? control->geometry() : QRect();
}

// Lays out in pixels from the client size. The gaps are the same at every dpi; only the controls'
// own sizes were scaled in BuildForm.
void CNewStockListView::OnSize(UINT type, int cx, int cy)
{
    CNewStockView::OnSize(type, cx, cy);
    // The window exists before BuildForm has made the list, so a size message can arrive too
    // early; a width of 0 leaves the layout as it was.
    if (m_list == nullptr || cx == 0)
        return;
    if (!m_form.toolbar) {
        // The window's own controls stand above its anchor; the list takes the rest.
        if (m_anchor != nullptr) {
            QRect above = m_anchor->geometry();
            if (m_wrapping != nullptr) {
                // Tested against the remembered place, not the present one, so the control goes
                // back to the row once the window is wide enough. With cx 500 its right edge may
                // reach 497.
                const bool onTheRow = m_wrappingOnTheRow.right() <= cx - 1 - 2;
                QRect placed = m_wrappingOnTheRow;
                if (!onTheRow) {
                    placed = QRect(above.left(), above.bottom() + 1 + 3,
                                   std::min(m_wrapping->sizeHint().width(), cx - above.left() - 2), placed.height());
                    // The list is placed under "above", which from here on means the wrapped
                    // control.
                    above = placed;
                }
                m_wrapping->setGeometry(placed);
            }
            m_list->setGeometry(QRect(QPoint(above.left(), above.bottom() + 1 + 3), QPoint(cx - 1 - 2, cy - 1)));
        }
        PlaceSumLine(cy);
        return;
    }
    // The buttons and the count stand at the top right, the list takes the rest.
    QRect output = m_output->geometry();
    // Placed from right to left, each by the left edge of the one before. At 96 dpi and cx 800 the
    // output button covers 738 to 797, refresh 675 to 734 and the count 582 to 671.
    output.moveRight(cx - 1 - 2);
    m_output->setGeometry(output);
    QRect refresh = m_refresh->geometry();
    refresh.moveRight(output.left() - 1 - 3);
    m_refresh->setGeometry(refresh);
    QRect count = m_count->geometry();
    count.moveRight(refresh.left() - 1 - 3);
    m_count->setGeometry(count);
    QRect list;
    switch (m_form.place) {
    case EListPlace::BelowCount: list = QRect(QPoint(2, count.bottom() + 1 + 3), QPoint(cx - 1 - 2, cy - 1)); break;
    case EListPlace::BelowDateLabel: {
        // This place needs a form with datePickers, since the label is made only there;
        // BelowFundsLine needs fundsLine in the same way.
        const QRect label = m_dateLabel->geometry();
        list = QRect(QPoint(label.left(), label.bottom() + 1 + 8), QPoint(cx - 1 - 2, cy - 1));
        break;
    }
    case EListPlace::BelowFundsLine: {
        // The funds line takes the width there is, so large amounts are never cut.
        QRect funds = m_funds->geometry();
        funds.setRight(std::max(funds.left(), cx - 1 - 2));
        m_funds->setGeometry(funds);
        list = QRect(QPoint(funds.left(), funds.bottom() + 1 + 5), QPoint(cx - 1 - 2, cy - 1));
        break;
    }
    }
    m_list->setGeometry(list);
    PlaceSumLine(cy);
}
