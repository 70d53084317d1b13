/*
 * Holds the state behind the report list: the order of its rows, its columns, colours, checks,
 * links, selection and scrolling. Model signals update the row order, then the scroll bars, which
 * may in turn fetch more rows. Callers speak in model rows; the row order translates them to shown
 * places and back, and Geometry collects the current sizes for hit tests and cell rectangles.
 * Checks, links and selection are stored under row keys, colours and tips under plain row numbers.
 * Column widths follow the header, so both must change together through SyncHeader or the header's
 * resize signal.
 */
#include "Common/Controls/List/CMgListCtrlBase.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CListCtrlEdit.h"
#include "Common/Controls/List/IListCellText.h"
#include "Common/Controls/List/ListGeometry.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/Fonts.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr const char* kColumnOrderText = "调整栏目顺序";

}  // namespace

CMgListCtrlBase::CMgListCtrlBase(QWidget* parent) : QAbstractScrollArea(parent), m_header(new CHeaderCtrlCl(this))
{
    setFrameShape(QFrame::StyledPanel);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // The horizontal bar counts pixels, the vertical one whole rows, so one step moves 20 pixels
    // or a single row.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    // Without this policy the header would not emit customContextMenuRequested, and the column
    // order menu could not open.
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QHeaderView::sectionClicked, this, &CMgListCtrlBase::OnColumnClick);
    // A header drag is copied into the column record, because Geometry takes the cell widths from
    // there and not from the header.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        if (col >= 0 && col < GetColumnCount())
            m_columns[static_cast<std::size_t>(col)].width = width;
        UpdateScrollBars();
        viewport()->update();
    });
    connect(m_header, &QWidget::customContextMenuRequested, this, &CMgListCtrlBase::OnHeaderContextMenu);
    connect(m_header, &CHeaderCtrlCl::FilterChosen, this, [this](int col, const QString& text) {
        PostText(::WM_LISTCTRL_HEADER_FILTER, static_cast<WPARAM>(col), text.toStdString());
    });
    // Run even with no columns yet, so that the header height is reserved above the viewport from
    // the start.
    SyncHeader();
}

CMgListCtrlBase::~CMgListCtrlBase()
{
    // Cut while the members still exist: QObject's own destructor would drop these connections
    // only after the row order and lookups the handlers use are gone.
    for (const QMetaObject::Connection& c : m_modelConnections)
        disconnect(c);
}

void CMgListCtrlBase::SubclassDlgItem(int id, CWidgetWnd* parent)
{
    m_notifier.Attach(id, parent, this);
}

// ---- model and order --------------------------------------------------------------------

void CMgListCtrlBase::SetModel(QAbstractItemModel* model)
{
    // The former model may live on in its window; still connected, its inserts and removals would
    // change the order kept for the new one.
    for (const QMetaObject::Connection& c : m_modelConnections)
        disconnect(c);
    m_modelConnections.clear();
    m_model = model;
    ConnectModel();
    ResetOrder();
}

void CMgListCtrlBase::ConnectModel()
{
    if (m_model == nullptr)
        return;
    QAbstractItemModel* model = m_model;
    m_modelConnections = {
        connect(model, &QAbstractItemModel::modelReset, this, &CMgListCtrlBase::ResetOrder),
        connect(model, &QAbstractItemModel::layoutChanged, this, &CMgListCtrlBase::ResetOrder),
        connect(model, &QAbstractItemModel::rowsMoved, this, &CMgListCtrlBase::ResetOrder),
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    // New rows are shown after the others until the next sort: a page that
                    // arrives keeps the rows above it where they are.
                    if (!parent.isValid()) {
                        // A valid parent means child rows, which the flat list does not count, so
                        // only top-level changes reach the order.
                        m_order.Inserted(first, last);
                        OrderChanged();
                    }
                }),
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid()) {
                        m_order.Removed(first, last);
                        OrderChanged();
                    }
                }),
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this] {
                    // Item data may have changed along with the texts, so the key lookup is
                    // rebuilt at its next use. The shown order stays as it is: changed texts do
                    // not start a sort.
                    m_keyRows.reset();
                    viewport()->update();
                }),
    };
}

void CMgListCtrlBase::ResetOrder()
{
    // The sort column and direction survive a reset, but no sort runs here; SortItems applies them
    // again.
    m_order.Reset(m_model != nullptr ? m_model->rowCount() : 0);
    m_hasKeys.reset();
    OrderChanged();
}

void CMgListCtrlBase::OrderChanged()
{
    // The lookup holds row numbers, which shift when rows come or go: after row 0 is removed, the
    // key found at row 5 belongs to row 4. It is rebuilt by the next RowOfKey.
    m_keyRows.reset();
    UpdateScrollBars();
    viewport()->update();
}

bool CMgListCtrlBase::HasKeys() const
{
    // Decided once per model content: a model gives item data to every row or to none.
    if (!m_hasKeys.has_value())
        m_hasKeys =
            m_model != nullptr && m_model->rowCount() > 0 && m_model->data(m_model->index(0, 0), kRowKeyRole).isValid();
    return *m_hasKeys;
}

CMgListCtrlBase::RowKey CMgListCtrlBase::KeyOf(int row) const
{
    // A negative row comes back unchanged, and without item data the row is its own key, so the
    // model is not asked.
    if (row < 0 || !HasKeys())
        return row;
    const QVariant data = m_model->data(m_model->index(row, 0), kRowKeyRole);
    const RowKey key = data.isValid() ? data.toLongLong() : -1;
    // Item data -1 stands for "none": such a row is known by its place.
    return key == -1 ? row : key;
}

int CMgListCtrlBase::RowOfKey(RowKey key) const
{
    // Here the key is the row number itself, so a range check is enough and no lookup is built.
    if (!HasKeys())
        return key >= 0 && key < GetItemCount() ? static_cast<int>(key) : -1;
    if (!m_keyRows.has_value()) {
        m_keyRows.emplace();
        // emplace keeps the first entry, so of several rows with the same key the lowest model row
        // is found.
        for (int row = 0; row < GetItemCount(); ++row)
            m_keyRows->emplace(KeyOf(row), row);
    }
    const auto found = m_keyRows->find(key);
    return found != m_keyRows->end() ? found->second : -1;
}

std::string_view CMgListCtrlBase::CellText(int row, int col, std::string& buffer) const
{
    if (m_model == nullptr)
        return {};
    // A model with this interface hands out its text directly. For other models the text is put
    // into the caller's buffer and the returned view points there, so it holds only until that
    // buffer is changed or gone.
    if (const auto* cells = dynamic_cast<const IListCellText*>(m_model.data()))
        return cells->CellText(row, col);
    buffer = m_model->data(m_model->index(row, col), Qt::DisplayRole).toString().toStdString();
    return buffer;
}

std::string CMgListCtrlBase::GetItemText(int row, int col) const
{
    std::string buffer;
    // Copied into a string of its own, because the view may point into the local buffer.
    return std::string(CellText(row, col, buffer));
}

bool CMgListCtrlBase::SetItemText(int row, int col, const std::string& text)
{
    if (m_model == nullptr)
        return false;
    // No repaint is asked for here; it follows from the model's dataChanged.
    return m_model->setData(m_model->index(row, col), QString::fromStdString(text), Qt::EditRole);
}

// ---- columns ------------------------------------------------------------------------------

ListColumn CMgListCtrlBase::OnScreen(ListColumn column)
{
    // Once, as a column enters the list: from here on its width is the header's, in pixels.
    // Rounded, not cut: 90 at 120 dpi is 113 pixels, not 112.
    column.width = MulDivRound(column.width, PluginDpi(), 96);
    return column;
}

void CMgListCtrlBase::SetColumns(const ColumnLayout& layout)
{
    m_columns.clear();
    for (const ListColumn& column : layout.Shown())
        m_columns.push_back(OnScreen(column));
    SyncHeader();
}

int CMgListCtrlBase::InsertColumn(int index, const ListColumn& column)
{
    // With three columns an index of 9 becomes 3 and appends, and -1 becomes 0. The answer is the
    // place really used.
    index = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + index, OnScreen(column));
    SyncHeader();
    return index;
}

void CMgListCtrlBase::SyncHeader()
{
    // resizeSection would otherwise emit sectionResized for each column, and the handler would
    // compute the scroll bars from a half-updated set of widths.
    const QSignalBlocker quiet(m_header);
    m_header->SetColumnCount(GetColumnCount());
    for (int col = 0; col < GetColumnCount(); ++col) {
        const ListColumn& column = m_columns[static_cast<std::size_t>(col)];
        m_header->SetColumnRecord(col, column.title, column.format);
        m_header->resizeSection(col, column.width);
        // Read back from the header, which may settle on another width than the one asked for;
        // cells and titles must share the same edges.
        m_columns[static_cast<std::size_t>(col)].width = m_header->sectionSize(col);
    }
    m_header->SetFrozenCount(m_frozen);
    // The top margin makes the room the header is placed in. It has to be set before
    // UpdateScrollBars, which takes the header's position and width from the viewport.
    setViewportMargins(0, m_header->HeaderHeight(), 0, 0);
    UpdateScrollBars();
    viewport()->update();
}

void CMgListCtrlBase::SetFrozenColumnCount(int count)
{
    m_frozen = std::max(0, count);
    m_header->SetFrozenCount(m_frozen);
    viewport()->update();
}

// ---- look ---------------------------------------------------------------------------------

bool CMgListCtrlBase::SetListFont(int height, const char* face, bool redraw)
{
    // A refused height or face changes nothing. An accepted height of 12 gives rows of 12 + (48 +
    // 6) / 12 = 16 pixels, the division being cut to 4.
    if (height <= 0 || face == nullptr)
        return false;
    // A third of the font's height between rows, rounded.
    SetRowHeight(height + (height * 4 + 6) / 12);
    plat::InstallFontAliases();
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(height);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    m_listFont = font;
    m_header->SetHeaderFont(&font);
    // The header's height can change with its font, so the room above the viewport is taken anew
    // after the font is set.
    setViewportMargins(0, m_header->HeaderHeight(), 0, 0);
    if (redraw)
        viewport()->update();
    return true;
}

void CMgListCtrlBase::SetRowHeight(int height)
{
    m_rowHeight = std::max(1, height);
    UpdateScrollBars();
    viewport()->update();
}

QFont CMgListCtrlBase::ListFont() const
{
    return m_listFont.value_or(font());
}

int CMgListCtrlBase::TextWidth(const QString& text) const
{
    return QFontMetrics(ListFont()).horizontalAdvance(text);
}

int CMgListCtrlBase::TextRoom(int col) const
{
    if (col < 0 || col >= GetColumnCount())
        return 0;
    // Only the size matters, so the cell is placed at 0, 0. A check box takes its part of the room
    // in the check column alone.
    const QRect cell(0, 0, GetColumn(col).width, m_rowHeight);
    return ListCellTextRoom(cell, ColumnFormat(col), m_checkBoxes && col == m_checkColumn);
}

void CMgListCtrlBase::SetItemColor(int row, COLORREF background, COLORREF text)
{
    // Kept under the model row and not the key: the colours stay with their row through a sort,
    // but do not follow item data to another row after a refresh.
    m_rowColors[row] = {background, text};
    viewport()->update();
}

std::optional<SItemColor> CMgListCtrlBase::GetItemColor(int row) const
{
    const auto found = m_rowColors.find(row);
    if (found == m_rowColors.end())
        return std::nullopt;
    return found->second;
}

void CMgListCtrlBase::SetCellColor(int row, int col, COLORREF background, COLORREF text)
{
    m_cellColors[{row, col}] = {background, text};
    viewport()->update();
}

// ---- check boxes --------------------------------------------------------------------------

void CMgListCtrlBase::SetCheckMode(bool enabled, int column)
{
    m_checkBoxes = enabled;
    m_checkColumn = column;
    viewport()->update();
}

void CMgListCtrlBase::SetRowCheck(int row, bool checked)
{
    if (row < 0 || row >= GetItemCount())
        return;
    // Stored under the key, so the mark follows its item data. An unchecked row is kept as 0,
    // which reads the same as a row never set.
    m_checkStates[KeyOf(row)] = checked ? 1 : 0;
    viewport()->update();
}

int CMgListCtrlBase::GetRowCheck(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return 0;
    const auto found = m_checkStates.find(KeyOf(row));
    return found != m_checkStates.end() ? found->second : 0;
}

void CMgListCtrlBase::SetRowCheckable(int row, bool checkable)
{
    m_checkableRows[row] = checkable ? 1 : 0;
    viewport()->update();
}

// ---- hyperlinks and tips -------------------------------------------------------------------

void CMgListCtrlBase::SetColumnType(int col, int type)
{
    m_columnTypes[col] = type;
}

void CMgListCtrlBase::AddCellHyperlink(int row, int col, const SHyperlinkItem& link)
{
    // Links add up: a second call for the same cell gives it another link and does not replace the
    // first.
    m_hyperlinks[{KeyOf(row), col}].push_back(link);
    viewport()->update();
}

const std::vector<SHyperlinkItem>* CMgListCtrlBase::LinksOf(int row, int col) const
{
    const auto found = m_hyperlinks.find({KeyOf(row), col});
    return found != m_hyperlinks.end() ? &found->second : nullptr;
}

bool CMgListCtrlBase::HasInterestLinks(int col) const
{
    // A column left without a type, or set to text, answers false even when its cells hold
    // interest links.
    const auto type = m_columnTypes.find(col);
    if (type == m_columnTypes.end() || type->second == kColumnText)
        return false;
    for (const auto& [key, links] : m_hyperlinks) {
        if (key.second != col)
            continue;
        for (const SHyperlinkItem& link : links) {
            if (link.message == ::WM_LISTCTRL_STK_INTEREST)
                return true;
        }
    }
    return false;
}

std::vector<QRect> CMgListCtrlBase::HyperlinkRects(int row, int col, const QRect& cell) const
{
    const std::vector<SHyperlinkItem>* links = LinksOf(row, col);
    if (links == nullptr)
        return {};
    // The same cell content split as in TextRoom, so links begin beside the check box and not
    // under it.
    const bool checkColumn = m_checkBoxes && col == m_checkColumn;
    const SListCellContent content = ListCellContent(cell, ColumnFormat(col), checkColumn);
    return ListHyperlinkRects(content.text, ColumnFormat(col), static_cast<int>(links->size()));
}

void CMgListCtrlBase::SetTextTipColumn(int col, bool tip)
{
    if (tip)
        m_textTipColumns.insert(col);
    else
        m_textTipColumns.erase(col);
}

void CMgListCtrlBase::SetItemTip(int col, int row, int id, const SItemTipArea& area)
{
    // Setting the same id again for a cell replaces its area; other ids are added beside it.
    m_itemTipAreas[{col, row}][id] = area;
}

std::string CMgListCtrlBase::TipTextAt(QPoint point) const
{
    const auto [row, col] = HitTest(point);
    if (row < 0)
        return {};
    // Tip areas come before the cell's own text, and the lowest id wins where areas overlap, since
    // the map runs in id order.
    if (m_itemTips) {
        const auto areas = m_itemTipAreas.find({col, row});
        if (areas != m_itemTipAreas.end()) {
            const QRect cell = GetCellRect(row, col);
            for (const auto& [id, area] : areas->second) {
                // Left and top count from the cell's top-left corner, right and bottom from its
                // far edges. A cell at x 100, 80 wide, with left 5 and right -10 covers 105 to
                // 169; the -1 is there because QRect's second corner is inclusive.
                const QRect zone(
                    QPoint(cell.left() + area.left, cell.top() + area.top),
                    QPoint(cell.left() + cell.width() + area.right - 1, cell.top() + cell.height() + area.bottom - 1));
                if (zone.contains(point))
                    return area.text;
            }
        }
    }
    if (m_textTips && m_textTipColumns.count(col) != 0)
        return GetItemText(row, col);
    return {};
}

// ---- sorting ------------------------------------------------------------------------------

void CMgListCtrlBase::SetSortKey(std::function<int(int row)> key, bool on)
{
    // Only stored: the shown order changes at the next SortItems.
    m_sortKey = std::move(key);
    m_sortKeyOn = on;
}

void CMgListCtrlBase::SetColumnCompare(int col, ListTextCompare compare)
{
    m_compares[col] = std::move(compare);
}

void CMgListCtrlBase::SortItems()
{
    // Without a sort column a primary key alone still orders the rows (pinned rows first).
    const bool byColumn = m_sortColumn >= 0 && m_sortColumn < GetColumnCount();
    if (m_model == nullptr || (!byColumn && !(m_sortKeyOn && m_sortKey)))
        return;
    SListSortRequest request;
    request.sortType = byColumn ? m_columns[static_cast<std::size_t>(m_sortColumn)].sortType : 0;
    request.ascending = m_sortAscending;
    // Asked again at every sort, because links may have been added or removed since the last one.
    request.invertText = byColumn && HasInterestLinks(m_sortColumn);
    const auto compare = m_compares.find(m_sortColumn);
    if (compare != m_compares.end())
        request.compare = compare->second;
    if (m_sortKeyOn && m_sortKey)
        request.primaryKey = m_sortKey;
    std::string buffer;
    const int col = m_sortColumn;
    // Looked up once a sort, not once a row: a sort reads every row of the column.
    const auto* cells = byColumn ? dynamic_cast<const IListCellText*>(m_model.data()) : nullptr;
    // Starts from the order shown now, not the model's. The key lookup need not be dropped, as it
    // leads to model rows, which a sort does not renumber.
    m_order.Apply(SortListRows(
        m_order.Rows(),
        [&](int row) -> std::string_view {
            if (!byColumn)
                return {};
            return cells != nullptr ? cells->CellText(row, col) : CellText(row, col, buffer);
        },
        request));
    viewport()->update();
}

bool CMgListCtrlBase::SortByColumn(int col, bool ascending)
{
    // A column out of range leaves the sort state untouched. The direction stored here is also
    // what the next header click turns over.
    if (col < 0 || col >= GetColumnCount())
        return false;
    m_sortColumn = col;
    m_sortAscending = ascending;
    SortItems();
    return true;
}

void CMgListCtrlBase::OnColumnClick(int col)
{
    // With sorting off the click goes out as a signal only; neither the order nor the sort mark
    // changes and no clicked message is posted.
    if (!m_sortable) {
        emit ColumnClicked(col);
        return;
    }
    if (m_sortColumn >= 0)
        m_header->SetSortMark(m_sortColumn, CHeaderCtrlCl::kSortNone);
    // The direction turns over on every click, whichever column was sorted before: the first
    // click on any column sorts descending.
    m_sortAscending = !m_sortAscending;
    // From the initial ascending state, a click on column 2 sorts it descending, and a following
    // click on column 5 sorts that one ascending. Column and direction must both be set before
    // SortItems reads them.
    m_sortColumn = col;
    m_header->SetSortMark(col, m_sortAscending ? CHeaderCtrlCl::kSortAscending : CHeaderCtrlCl::kSortDescending);
    SortItems();
    if (m_edit != nullptr && m_edit->isVisible()) {
        // Hidden without a commit: its focus loss finds it hidden.
        m_endingEdit = true;
        m_edit->hide();
        m_endingEdit = false;
    }
    (void)m_notifier.Post(::WM_LISTCTRL_CLICKED, 0, col);
}

void CMgListCtrlBase::OnHeaderContextMenu(const QPoint& point)
{
    if (!m_columnOrderMenu)
        return;
    QMenu menu(this);
    QAction* order = menu.addAction(QString::fromUtf8(kColumnOrderText));
    // exec waits for the choice and answers null when the menu is dismissed, which never equals
    // the action.
    if (menu.exec(m_header->mapToGlobal(point)) == order)
        OnHeaderMenuCommand(kColumnOrderCommand);
}

void CMgListCtrlBase::OnHeaderMenuCommand(int command)
{
    if (command == kColumnOrderCommand)
        (void)m_notifier.Post(::WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE, 0, 0);
}

// ---- selection ----------------------------------------------------------------------------

int CMgListCtrlBase::SelectRow(int row)
{
    // A negative row, such as the -1 of a missing mark, changes nothing and emits nothing.
    if (row < 0)
        return -1;
    m_markKey = KeyOf(row);
    // Added to the selection, not put in its place; the mark moves to this row while the focus row
    // stays.
    m_selected.insert(KeyOf(row));
    viewport()->update();
    emit SelectionChanged();
    return row;
}

bool CMgListCtrlBase::IsRowSelected(int row) const
{
    // The empty test spares reading the row's key from the model when nothing is selected.
    return !m_selected.empty() && m_selected.count(KeyOf(row)) != 0;
}

std::vector<int> CMgListCtrlBase::GetSelectedRows() const
{
    std::vector<int> rows;
    // Walks the shown order, so the answer holds model rows sorted as the investor sees them.
    for (int row : m_order.Rows()) {
        if (IsRowSelected(row))
            rows.push_back(row);
    }
    return rows;
}

int CMgListCtrlBase::GetSelectionMark() const
{
    // With item data, a mark whose key is no longer in the model gives -1.
    return m_markKey.has_value() ? RowOfKey(*m_markKey) : -1;
}

int CMgListCtrlBase::GetFocusRow() const
{
    return m_focusKey.has_value() ? RowOfKey(*m_focusKey) : -1;
}

void CMgListCtrlBase::ReselectMark()
{
    m_selected.clear();
    (void)SelectRow(GetSelectionMark());
    // Needed when there is no mark: SelectRow then returns before its own repaint, and the cleared
    // selection would stay on the screen.
    viewport()->update();
}

void CMgListCtrlBase::SelectByClick(int row, Qt::KeyboardModifiers modifiers)
{
    const RowKey key = KeyOf(row);
    if (m_multiSelect && (modifiers & Qt::ShiftModifier) && GetSelectionMark() >= 0) {
        // The range runs over shown places, not model rows. With rows shown as 4, 1, 7, 2 and the
        // mark on 1, a click on 2 selects 1, 7 and 2. The mark stays put, so another Shift click
        // starts from the same row.
        const int from = ViewRowOf(GetSelectionMark());
        const int to = ViewRowOf(row);
        m_selected.clear();
        for (int view = std::min(from, to); view <= std::max(from, to); ++view)
            m_selected.insert(KeyOf(RowAt(view)));
        m_focusKey = key;
    } else if (m_multiSelect && (modifiers & Qt::ControlModifier)) {
        // erase answers 0 when the row was not selected, and only then is it added. The mark moves
        // to the row either way, as the start of a later Shift range.
        if (!m_selected.erase(key))
            m_selected.insert(key);
        m_focusKey = key;
        m_markKey = key;
    } else {
        // Also reached with Shift when there is no mark to start from, and with any modifier when
        // multiple selection is off.
        m_selected = {key};
        m_focusKey = key;
        m_markKey = key;
    }
    viewport()->update();
    emit SelectionChanged();
}

void CMgListCtrlBase::EnsureVisible(int row)
{
    const int view = ViewRowOf(row);
    if (view < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    // Scrolls no further than needed. With 10 rows to a page and the top at 0, shown row 12 sets
    // the bar to 12 - 10 + 1 = 3, which makes it the last row of the page; a row above the top
    // becomes the top.
    const int page = ListPageRows(Geometry());
    if (view < bar->value())
        bar->setValue(view);
    else if (view >= bar->value() + page)
        bar->setValue(view - page + 1);
}

// ---- geometry -----------------------------------------------------------------------------

SListGeometry CMgListCtrlBase::Geometry() const
{
    // Built afresh on each call, so widths, scroll positions and the row count are those of this
    // moment. topRow is a shown place, not a model row.
    SListGeometry g;
    g.widths.reserve(m_columns.size());
    for (const ListColumn& column : m_columns)
        g.widths.push_back(column.width);
    g.rowHeight = m_rowHeight;
    g.rowCount = GetItemCount();
    g.topRow = verticalScrollBar()->value();
    g.scrollX = horizontalScrollBar()->value();
    g.frozen = m_frozen;
    g.viewport = viewport()->size();
    return g;
}

QRect CMgListCtrlBase::GetCellRect(int row, int col) const
{
    return ListCellRect(Geometry(), ViewRowOf(row), col);
}

int CMgListCtrlBase::ViewRowOf(int row) const
{
    return m_order.ViewOf(row);
}

int CMgListCtrlBase::RowAt(int viewRow) const
{
    return m_order.RowAt(viewRow);
}

std::pair<int, int> CMgListCtrlBase::HitTest(QPoint point) const
{
    // The geometry works in shown places; RowAt turns the hit into the model row that callers
    // expect.
    const SListHit hit = ListHitTest(Geometry(), point);
    return {RowAt(hit.row), hit.col};
}

void CMgListCtrlBase::UpdateScrollBars()
{
    const SListGeometry g = Geometry();
    const int page = ListPageRows(g);
    verticalScrollBar()->setPageStep(page);
    // The range ends where the last page is full: 100 rows with 20 to a page stop at 80, and a
    // list shorter than a page does not scroll.
    verticalScrollBar()->setRange(0, std::max(0, g.rowCount - page));
    horizontalScrollBar()->setPageStep(std::max(1, g.viewport.width()));
    horizontalScrollBar()->setRange(0, std::max(0, ListTotalWidth(g) - g.viewport.width()));
    // The header is a child of the list and not of the viewport, so it is laid over the top margin
    // by hand and its offset set to move the titles with the cells.
    m_header->setGeometry(viewport()->x(), frameWidth(), viewport()->width(), m_header->HeaderHeight());
    m_header->setOffset(horizontalScrollBar()->value());
    // Last, once the ranges are set: a taller viewport or fewer rows can bring the end into view
    // without any scrolling.
    FetchMoreIfAtEnd();
}

void CMgListCtrlBase::FetchMoreIfAtEnd()
{
    if (m_model == nullptr)
        return;
    const SListRowRange shown = ListVisibleRows(Geometry());
    // A model that inserts rows during fetchMore leads back here through rowsInserted and
    // OrderChanged, so pages keep loading until the last row lies below the viewport or the model
    // has no more.
    if (shown.last >= GetItemCount() - 1 && m_model->canFetchMore({}))
        m_model->fetchMore({});
}
