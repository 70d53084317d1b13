/*
 * Keeps a grid's sizes, selection, focus row and scroll position, and turns scroll codes and wheel
 * turns into moves by whole rows and columns. Sizes and the first shown row and column live in
 * m_geo, selection in m_selected with one byte per row. A scroll changes m_geo first, then derives
 * the position in m_scroll from it and pushes that to the bar, so the bar follows the geometry.
 * The owner is reached through m_callbacks, and each callback is tested before it is called
 * because it may be unset. Several setters neither repaint nor report, which leaves that to their
 * caller.
 */
#include "Common/Controls/Grid/CGridView.h"

#include "Common/Controls/CControlTimer.h"
#include "Common/Controls/Grid/CGridViewDragInterfaceHelper.h"
#include "Common/Controls/Grid/CGridViewDragLoop.h"
#include "Platform/RegistryStore.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <charconv>

namespace {

// Wheel notches arrive in multiples of this delta.
constexpr int kWheelDelta = 120;
constexpr int kDefaultWheelLines = 3;
constexpr const char* kDesktopKey = "Control Panel\\Desktop";

// The number may be negative: "-1" parses and later selects page scrolling in WheelScrollCodes. A
// missing value, text that does not start with a number, or one too large for an int gives the
// default of 3.
int ReadWheelLines()
{
    const std::optional<std::string> text = plat::RegGetString(kDesktopKey, "WheelScrollLines");
    if (!text)
        return kDefaultWheelLines;
    int lines = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), lines);
    return error == std::errc() ? lines : kDefaultWheelLines;
}

}  // namespace

// The default style bits are OR-ed in, so the style argument can add behaviours but not switch a
// default one off; that takes SetStyle or ModifyStyle afterwards.
CGridView::CGridView(DWORD style, QWidget* parent)
    : QWidget(parent), m_style(style | kDefaultStyle), m_ownDrag(std::make_unique<CGridViewDragInterfaceHelper>(*this)),
      m_font(QApplication::font()), m_wheelLines(ReadWheelLines())
{
    // Tab moves the focus here; a click gives it only through the grid's own activation.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so painting has to cover every pixel of
    // the exposed area or old content shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (SCROLLINFO& info : m_scroll)
        info = SCROLLINFO{28, SIF_ALL, 0, 0, 0, 0, 0};
}

CGridView::~CGridView() = default;

// The owner's hook sees an event first, but only while user data is set. When it returns true,
// handling ends here: neither the drag check nor Qt's dispatch to the specific handlers runs.
bool CGridView::event(QEvent* event)
{
    if (m_userData != nullptr && m_callbacks.windowProcHook && m_callbacks.windowProcHook(*this, *event))
        return true;
    if (LosesMouse(*event))
        CancelDrag();
    return QWidget::event(event);
}

void CGridView::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::EnabledChange) {
        QWidget::changeEvent(event);
        return;
    }
    // The cells look the same enabled or not, so the change repaints nothing (a dialog that
    // disables its grid while it works would repaint every shown row); assistive tools are still
    // told, as any widget tells them.
#if QT_CONFIG(accessibility)
    QAccessible::State changed;
    // In a state change notice a set bit names the state that changed, not its new value, so this
    // is true for enabling as well as disabling.
    changed.disabled = true;
    QAccessibleStateChangeEvent notice(this, changed);
    QAccessible::updateAccessibility(&notice);
#endif
}

bool CGridView::LosesMouse(const QEvent& event) const
{
    // The window losing activation, a pop-up taking the focus, the grid hidden or disabled: the
    // button's release will not come back here.
    switch (event.type()) {
    case QEvent::WindowDeactivate:
    case QEvent::Hide: return true;
    // The event comes for both directions, and isEnabled() already holds the new state; enabling
    // the grid must not end a press.
    case QEvent::EnabledChange: return !isEnabled();
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
        return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    }
    default: return false;
    }
}

// Also ends a press that has not become a drag yet: the button state is cleared whether or not a
// loop exists, while the repaint is needed only after a real drag.
void CGridView::CancelDrag()
{
    // Without a drop: the timer stops and the floating windows go with the loop.
    if (m_dragLoop) {
        m_dragLoop.reset();
        update();
    }
    m_press.down = false;
}

void CGridView::SetTimer(UINT_PTR id, UINT ms)
{
    // One timer object is kept per id and reused, so a second call with the same id just starts it
    // again with the new interval. The owner and callback are tested at each tick, so clearing
    // them silences a running timer.
    std::unique_ptr<CControlTimer>& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<CControlTimer>([this, id] {
            if (m_userData != nullptr && m_callbacks.timer)
                m_callbacks.timer(*this, id);
        });
    }
    timer->Start(id, ms);
}

void CGridView::KillTimer(UINT_PTR id)
{
    // The entry stays in the map, stopped. A timer callback can therefore kill its own id without
    // destroying the function that is still running. An unknown id is ignored.
    if (const auto it = m_timers.find(id); it != m_timers.end())
        it->second->Stop();
}

// ---- size -------------------------------------------------------------------------------

void CGridView::SetGridSize(int rows, int cols, bool updateScrollBars)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    // An unchanged size returns before anything is reset, so selection and individual row heights
    // survive such a call.
    if (rows == m_geo.rows && cols == m_geo.cols)
        return;
    // Existing columns keep their widths; only added ones get the default width.
    m_geo.colWidths.resize(static_cast<std::size_t>(cols), m_defaultColWidth);
    // With variable heights every row restarts at the default row height, fixed rows included, so
    // a different fixed row height has to be set after the size.
    if (Has(kVariableRowHeights))
        m_geo.rowHeights.assign(static_cast<std::size_t>(rows), m_geo.rowHeight);
    else
        m_geo.rowHeights.clear();
    m_geo.rows = rows;
    m_geo.cols = cols;
    m_geo.leftCol = std::min(m_geo.leftCol, cols);
    m_geo.topRow = std::min(m_geo.topRow, rows);
    // A new size drops the whole selection, since row numbers may now mean other rows. Only the
    // focus row is marked again, provided it is still a data row.
    m_selected.assign(static_cast<std::size_t>(rows), 0);
    if (m_focusRow >= m_geo.fixedRows && m_focusRow < rows)
        m_selected[static_cast<std::size_t>(m_focusRow)] = 1;
    if (updateScrollBars)
        RecalcScroll();
}

void CGridView::SetColumnWidth(int col, int width, bool redraw, bool updateScrollBars, bool recalc)
{
    if (col < 0 || col >= static_cast<int>(m_geo.colWidths.size()))
        return;
    m_geo.colWidths[static_cast<std::size_t>(col)] = width;
    // Either flag alone triggers the recalculation. To change many widths cheaply, pass false for
    // both and call RecalcScroll once at the end.
    if (recalc || updateScrollBars)
        RecalcScroll();
    if (redraw)
        update();
}

// Neither recalculates the scroll sizes nor repaints; on a grid already in use the caller does
// both.
void CGridView::SetDefaultColumnWidth(int col, int width)
{
    m_defaultColWidth = width;
    if (col == -1)
        std::fill(m_geo.colWidths.begin(), m_geo.colWidths.end(), width);
    else if (col >= 0 && col < static_cast<int>(m_geo.colWidths.size()))
        m_geo.colWidths[static_cast<std::size_t>(col)] = width;
}

void CGridView::SetFixedRowHeight(int height)
{
    m_geo.fixedRowHeight = height;
    if (Has(kVariableRowHeights))
        for (int r = 0; r < m_geo.fixedRows && r < static_cast<int>(m_geo.rowHeights.size()); ++r)
            m_geo.rowHeights[static_cast<std::size_t>(r)] = height;
}

void CGridView::SetDefaultRowHeight(int height)
{
    m_geo.rowHeight = height;
    // Starts after the fixed rows, whose height SetFixedRowHeight controls.
    if (Has(kVariableRowHeights))
        for (std::size_t r = static_cast<std::size_t>(std::max(m_geo.fixedRows, 0)); r < m_geo.rowHeights.size(); ++r)
            m_geo.rowHeights[r] = height;
}

// ---- selection ------------------------------------------------------------------------------

bool CGridView::IsRowSelected(int row) const
{
    // The focus row counts as selected even when its own flag is clear; GetSelectedRowCount
    // follows the same rule.
    if (row == m_focusRow && row >= 0)
        return true;
    return row >= 0 && row < static_cast<int>(m_selected.size()) && m_selected[static_cast<std::size_t>(row)] != 0;
}

void CGridView::SetRowSelected(int row, bool selected)
{
    if (row >= 0 && row < static_cast<int>(m_selected.size()))
        m_selected[static_cast<std::size_t>(row)] = selected ? 1 : 0;
}

void CGridView::ClearSelection(bool invalidate)
{
    // Rows are invalidated before the flags are cleared, because the flags tell which rows need
    // repainting. The focus row still reads as selected afterwards.
    if (invalidate) {
        const int last = m_geo.ShownRowsEnd();
        for (int r = m_geo.topRow; r < last && r < static_cast<int>(m_selected.size()); ++r)
            if (m_selected[static_cast<std::size_t>(r)] != 0)
                InvalidateRow(r);
    }
    std::fill(m_selected.begin(), m_selected.end(), 0);
}

int CGridView::GetSelectedRowCount() const
{
    if (m_selected.empty())
        return m_focusRow >= m_geo.fixedRows ? 1 : 0;
    int count = static_cast<int>(std::count(m_selected.begin(), m_selected.end(), 1));
    // Adds the focus row when its flag is clear: flags on rows 2 and 4 with the focus on row 6
    // give 3.
    if (m_focusRow >= 0 && m_focusRow < static_cast<int>(m_selected.size()) &&
        m_selected[static_cast<std::size_t>(m_focusRow)] == 0)
        ++count;
    return count;
}

// A row past the end or a veto from the owner returns false with nothing changed. A negative row
// is accepted and leaves no focus row. The method does not repaint, and the owner is told only
// when the row really differs.
bool CGridView::SetFocusRow(int row, bool notify)
{
    if (row >= m_geo.rows)
        return false;
    if (m_callbacks.canChangeFocusRow && !m_callbacks.canChangeFocusRow(*this, m_focusRow, row))
        return false;
    const int old = m_focusRow;
    m_focusRow = row;
    if (!Has(kMultiSelect))
        std::fill(m_selected.begin(), m_selected.end(), 0);
    SetRowSelected(row, true);
    if (row != old && notify && m_callbacks.focusRowChanged)
        m_callbacks.focusRowChanged(*this, row);
    return true;
}

// Header rows never show focus or selection. A focus row cell gives 16 + 2 = 18, and its title
// column adds the fixed bit for 19.
int CGridView::CellState(int row, int col) const
{
    if (row < m_geo.fixedRows)
        return kStateFixed;
    const bool focus = row == m_focusRow;
    const bool selected = IsRowSelected(row);
    const int rowBits = focus ? kStateSelected | kStateFocus : (selected ? kStateSelected : 0);
    if (col < m_geo.fixedCols)
        return kStateFixed | rowBits;
    return rowBits;
}

// ---- scrolling ----------------------------------------------------------------------------

void CGridView::SetTopRow(int row)
{
    // The lower bound is applied last, so the first scrolling row wins when the last page would
    // start above it. With 1 fixed row and a last page top of 40, row 100 becomes 40 and row 0
    // becomes 1.
    m_geo.topRow = std::max(m_geo.fixedRows, std::min(row, m_geo.LastPageTopRow()));
    m_scroll[kVert].nPos = m_geo.VertPosition();
    PushScrollBar(kVert);
}

// Reports the sideways scroll even if the column did not change, unlike OnHScroll, and does not
// repaint.
void CGridView::SetLeftColumn(int col)
{
    m_geo.leftCol = std::max(m_geo.fixedCols, std::min({col, m_geo.cols, m_geo.LastPageLeftColumn()}));
    m_scroll[kHorz].nPos = m_geo.HorzPosition();
    PushScrollBar(kHorz);
    if (m_callbacks.scrolledSideways)
        m_callbacks.scrolledSideways(*this);
}

// Stores both positions without clamping, so the caller must pass values in range.
void CGridView::SetScrollPositions(int topRow, int leftCol)
{
    m_geo.topRow = topRow;
    m_geo.leftCol = leftCol;
    m_scroll[kVert].nPos = m_geo.VertPosition();
    m_scroll[kHorz].nPos = m_geo.HorzPosition();
    PushScrollBar(kHorz);
    PushScrollBar(kVert);
    if (m_callbacks.scrolledSideways)
        m_callbacks.scrolledSideways(*this);
    if (m_callbacks.scrolledVertically)
        m_callbacks.scrolledVertically(*this);
}

void CGridView::EnsureRowVisible(int row)
{
    if (row < m_geo.fixedRows || row >= m_geo.rows)
        return;
    const int top = m_geo.TopRowShowing(row);
    if (top != m_geo.topRow) {
        SetTopRow(top);
        update();
    }
}

// Returns the rows actually moved, with sign: from top row 38 with a last page top of 40, a delta
// of 5 returns 2. Zero tells OnVScroll to skip the repaint and the report.
int CGridView::ScrollRows(int delta)
{
    const int target = std::max(m_geo.fixedRows, std::min(m_geo.topRow + delta, m_geo.LastPageTopRow()));
    const int moved = target - m_geo.topRow;
    if (moved == 0)
        return 0;
    m_geo.topRow = target;
    m_scroll[kVert].nPos = m_geo.VertPosition();
    PushScrollBar(kVert);
    return moved;
}

void CGridView::OnVScroll(UINT code, int position)
{
    if (!Has(kVertScroll))
        return;
    const int area = m_geo.AreaHeight();
    switch (code) {
    case SB_LINEUP:
        if (ScrollRows(-1) == 0)
            return;
        break;
    case SB_LINEDOWN:
        if (m_geo.topRow + 1 >= m_geo.rows || ScrollRows(1) == 0)
            return;
        break;
    case SB_PAGEUP:
        if (ScrollRows(-std::max(m_geo.RowsFittingAboveTop(), 1)) == 0)
            return;
        break;
    case SB_PAGEDOWN:
        // Fixed rows are taken off the visible count because they do not scroll: 12 visible with 1
        // fixed moves 11. The minimum of 1 keeps paging alive in a very low window.
        if (ScrollRows(std::max(m_geo.VisibleRowCount() - m_geo.fixedRows, 1)) == 0)
            return;
        break;
    case SB_TOP: SetTopRow(m_geo.fixedRows); break;
    case SB_BOTTOM:
        if (m_geo.ScrollHeight() > area)
            SetTopRow(m_geo.rows - m_geo.VisibleRowCount() + 1);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The bar's position is converted to a row, so a dragged thumb snaps to whole rows.
        SetTopRow(m_geo.RowAtPosition(position));
        m_scroll[kVert].nPos = m_geo.VertPosition();
        break;
    default: return;
    }
    update();
    if (m_callbacks.scrolledVertically)
        m_callbacks.scrolledVertically(*this);
}

void CGridView::OnHScroll(UINT code, int position)
{
    if (!Has(kHorzScroll))
        return;
    const int lastPage = m_geo.LastPageLeftColumn();
    int left = m_geo.leftCol;
    switch (code) {
    case SB_LINELEFT: --left; break;
    case SB_LINERIGHT: ++left; break;
    case SB_PAGELEFT: left -= std::max(m_geo.ColumnsFittingLeftOfLeft(), 1); break;
    // Moves one column less than is visible, 5 for 6, but at least one.
    case SB_PAGERIGHT: left += std::max(m_geo.VisibleColumnCount() - 1, 1); break;
    case SB_LEFT: left = m_geo.fixedCols; break;
    case SB_RIGHT: left = lastPage; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: left = m_geo.ColumnAtPosition(position); break;
    default: return;
    }
    // All codes share this one clamp, so the cases above may overshoot in either direction.
    left = std::max(m_geo.fixedCols, std::min(left, lastPage));
    if (left == m_geo.leftCol)
        return;  // nothing moved: no repaint, no report
    m_geo.leftCol = left;
    m_scroll[kHorz].nPos = m_geo.HorzPosition();
    PushScrollBar(kHorz);
    update();
    if (m_callbacks.scrolledSideways)
        m_callbacks.scrolledSideways(*this);
}

// A setting of -1 gives one page code per full notch. Otherwise the division truncates: a delta of
// 240 with 3 lines gives 6 codes, 40 gives 1, and 30 gives none.
std::vector<UINT> CGridView::WheelScrollCodes(int delta, int lines)
{
    if (lines == -1)
        return std::vector<UINT>(static_cast<std::size_t>(std::abs(delta) / kWheelDelta),
                                 delta > 0 ? SB_PAGEUP : SB_PAGEDOWN);
    const int count = std::abs(delta * lines / kWheelDelta);
    return std::vector<UINT>(static_cast<std::size_t>(count), delta > 0 ? SB_LINEUP : SB_LINEDOWN);
}

void CGridView::wheelEvent(QWheelEvent* event)
{
    // Posted like the system's own wheel scrolling, so a burst of notches never nests.
    QPointer<CGridView> self(this);
    // Only the vertical angle counts, and the event is accepted even when it yields no code, so a
    // parent does not scroll instead.
    for (UINT code : WheelScrollCodes(event->angleDelta().y(), m_wheelLines))
        QTimer::singleShot(0, this, [self, code] {
            if (self)
                self->OnVScroll(code, 0);
        });
    event->accept();
}

// ---- geometry -------------------------------------------------------------------------------

QRect CGridView::GetCellRect(int row, int col)
{
    if (m_callbacks.queryCellRect)
        return m_callbacks.queryCellRect(*this, row, col);
    return m_geo.CellRect(row, col);
}

QRect CGridView::GetRowsRect(int row, int count)
{
    const QRect first = GetCellRect(row, 0);
    // Without a cell rectangle the top is computed from the scroll position: a fixed height of 20,
    // 18-pixel rows, top row 5 and row 8 give 20 + 3 * 18 = 74.
    const int top = first.isNull() ? m_geo.FixedHeight() + m_geo.RowsHeight(m_geo.topRow, row) : first.top();
    const int left = Has(kFixedColumnsSelectRow) ? 0 : m_geo.FixedWidth();
    return QRect(left, top, ClientRect().width() - left, m_geo.RowsHeight(row, row + count));
}

QRect CGridView::GetColumnsRect(int col, int count)
{
    // Fixed columns are measured from the left edge, the others from the first shown column, since
    // only those scroll.
    const int left =
        col < m_geo.fixedCols ? m_geo.ColsWidth(0, col) : m_geo.FixedWidth() + m_geo.ColsWidth(m_geo.leftCol, col);
    return QRect(left, 0, m_geo.ColsWidth(col, col + count), ClientRect().height());
}

QRect CGridView::GetExtent(int fromRow, int fromCol) const
{
    return QRect(0, 0, m_geo.ColsWidth(fromCol, m_geo.cols), m_geo.RowsHeight(fromRow, m_geo.rows));
}

void CGridView::InvalidateRow(int row)
{
    // The left edge moves out by the fixed width so the title columns repaint too; where the
    // rectangle already starts at 0, Qt clips the excess.
    update(GetRowsRect(row, 1).adjusted(-m_geo.FixedWidth(), 0, 0, 0));
}

void CGridView::InvalidateColumn(int col)
{
    update(GetColumnsRect(col, 1));
}

int CGridView::HeaderRowCount()
{
    return m_callbacks.queryHeaderRowCount ? m_callbacks.queryHeaderRowCount(*this) : m_geo.fixedRows;
}
