// The grid's keyboard and mouse: focus moves, paging at the edges, selection by click, column
// resizing and the start of drags.
#include "Common/Controls/Grid/CGridView.h"

#include "Common/Controls/Grid/CGridViewDragLoop.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <optional>

// Shared end of the focus moves: callers change focus, selection and scroll position first, so
// both callbacks see the final state, and a scroll is reported before the selection.
void CGridView::AfterMove(bool scrolled)
{
    update();
    if (scrolled && m_callbacks.scrolledVertically)
        m_callbacks.scrolledVertically(*this);
    if (m_callbacks.selectionChanged)
        m_callbacks.selectionChanged(*this, -1, 0);
}

// Returns true only when the focus moved and is in view. A focus above the scrolling rows goes to
// the first of them whatever the delta: with one fixed row, a focus of -1 becomes 1 for Up as well
// as Down.
bool CGridView::MoveFocusBy(int delta)
{
    const int old = m_focusRow;
    const int next = old < m_geo.fixedRows ? m_geo.fixedRows : old + delta;
    if (next < m_geo.fixedRows || next >= m_geo.rows || next == old)
        return false;
    if (m_callbacks.canChangeFocusRow && !m_callbacks.canChangeFocusRow(*this, old, next))
        return false;
    ClearSelection(true);
    (void)SetFocusRow(next, true);
    const int topBefore = m_geo.topRow;
    EnsureRowVisible(next);
    // At least one row counts as shown, so a view too low for a whole row can still take the
    // focus. With topRow 5 and 10 visible rows, rows 5 to 14 pass.
    const int shown = std::max(m_geo.VisibleRowCount(), 1);
    if (next < m_geo.topRow || next >= m_geo.topRow + shown) {
        // The view could not follow: the focus goes back where it was.
        ClearSelection(true);
        (void)SetFocusRow(old, false);
        if (m_callbacks.selectionChanged)
            m_callbacks.selectionChanged(*this, -1, 0);
        return false;
    }
    AfterMove(m_geo.topRow != topBefore);
    return true;
}

// Cases that return keep the key; those that break hand it to QWidget, which ignores it so that
// the parent gets it. Left and Right do both: they scroll and still pass the key on.
void CGridView::keyPressEvent(QKeyEvent* event)
{
    if (!Has(kKeyboard)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_callbacks.keyFilter && m_callbacks.keyFilter(*this, event->key(), event->modifiers()))
        return;
    const int lastRow = m_geo.rows - 1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_callbacks.activate)
            m_callbacks.activate(*this, m_focusRow, 0);
        return;
    case Qt::Key_PageUp: {
        if (m_focusRow <= m_geo.fixedRows) {
            if (m_callbacks.pageUpAtTop)
                m_callbacks.pageUpAtTop(*this);
            return;
        }
        if (!Has(kVertScroll))
            break;
        const int moved = ScrollRows(-m_geo.RowsFittingAboveTop());
        // A scroll up makes moved negative. With one fixed row, focus 12 and moved -5 give row 7,
        // focus 4 is held at row 1, and a view that could not scroll sends the focus straight to
        // the first scrolling row.
        ClearSelection(true);
        (void)SetFocusRow(moved != 0 ? std::max(m_focusRow + moved, m_geo.fixedRows) : m_geo.fixedRows, true);
        AfterMove(moved != 0);
        return;
    }
    case Qt::Key_PageDown: {
        if (m_focusRow >= lastRow) {
            if (m_callbacks.pageDownAtBottom)
                m_callbacks.pageDownAtBottom(*this);
            return;
        }
        if (!Has(kVertScroll))
            break;
        // A page is one row short of the visible count, so 10 visible rows scroll by 9 and one
        // stays in sight. The lower limit of 1 keeps the key working in a very low view.
        const int moved = ScrollRows(std::max(m_geo.VisibleRowCount() - 1, 1));
        ClearSelection(true);
        const int focus = std::max(m_focusRow, m_geo.fixedRows);
        (void)SetFocusRow(moved != 0 ? std::min(focus + moved, lastRow) : lastRow, true);
        AfterMove(moved != 0);
        return;
    }
    case Qt::Key_End:
        if (m_focusRow < lastRow) {
            const int before = m_geo.topRow;
            ClearSelection(true);
            (void)SetFocusRow(lastRow, true);
            SetTopRow(m_geo.LastPageTopRow());
            AfterMove(before != m_geo.topRow);
            return;
        }
        break;
    case Qt::Key_Home:
        if (m_focusRow > m_geo.fixedRows) {
            const int before = m_geo.topRow;
            ClearSelection(true);
            (void)SetFocusRow(m_geo.fixedRows, true);
            SetTopRow(m_geo.fixedRows);
            AfterMove(before != m_geo.topRow);
            return;
        }
        break;
    case Qt::Key_Left: OnHScroll(SB_LINELEFT, 0); break;
    case Qt::Key_Right: OnHScroll(SB_LINERIGHT, 0); break;
    case Qt::Key_Up: (void)MoveFocusBy(-1); return;
    case Qt::Key_Down: (void)MoveFocusBy(1); return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

// ---- mouse --------------------------------------------------------------------------------

bool CGridView::MouseActivate()
{
    if (!Has(kMouseActivate))
        return true;
    // False makes mousePressEvent drop the press, as the two ANDEAT results ask. A callback that
    // returns true has settled activation itself, so the grid then leaves the focus alone.
    LRESULT result = MA_ACTIVATE;
    if (m_callbacks.mouseActivate && m_callbacks.mouseActivate(*this, &result))
        return result != MA_ACTIVATEANDEAT && result != MA_NOACTIVATEANDEAT;
    // setFocus does nothing on a widget that already has the focus, so focusInEvent would not run
    // and focusGained has to be called here.
    if (hasFocus()) {
        if (m_callbacks.focusGained)
            m_callbacks.focusGained(*this);
    } else {
        setFocus(Qt::MouseFocusReason);
    }
    return true;
}

// A left press at a header edge starts a resize; elsewhere it only notes the cell, and later moves
// may make it a drag while a plain release makes it a click.
void CGridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!MouseActivate())
        return;
    if (!ClientRect().contains(point))
        return;  // the square between the own bars is no cell's
    if (event->button() == Qt::RightButton) {
        if (Has(kRightDownReports) && m_callbacks.rightButtonDown) {
            const SGridHit hit = m_geo.HitTest(point);
            // The column by widths from column 0, scrolling ignored; -1 beyond the last.
            int col = -1;
            for (int c = 0, right = 0; c < m_geo.cols; ++c) {
                right += m_geo.ColWidth(c);
                if (point.x() < right) {
                    col = c;
                    break;
                }
            }
            if (m_callbacks.rightButtonDown(*this, hit.row, col, point.x(), point.y()))
                return;
        }
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton || !Has(kLeftDown))
        return;
    const SGridHit hit = m_geo.HitTest(point);
    if (hit.row < 0 || hit.col < 0)
        return;
    if (Has(kColumnResize) && hit.row < HeaderRowCount() && hit.colEdge != 0 && NearOwnerCellEdge(hit, point.x())) {
        int col = hit.col;
        // A left edge belongs to the column shown before it. With one fixed column and leftCol 5,
        // the left edge of column 5 resizes column 0, not the hidden column 4. With nothing to the
        // left, col is -1 and the press is handled as an ordinary one.
        if (hit.colEdge < 0)
            col = hit.col == m_geo.leftCol && hit.col >= m_geo.fixedCols ? m_geo.fixedCols - 1 : hit.col - 1;
        if (col >= 0) {
            m_press = Press{};
            m_press.resizing = true;
            m_press.at = point;
            m_press.resizeCol = col;
            m_press.resizeWidth = m_geo.ColWidth(col);
            setCursor(Qt::SplitHCursor);
            return;
        }
    }
    m_press = Press{};
    m_press.down = true;
    m_press.at = point;
    m_press.row = hit.row;
    m_press.col = hit.col;
    if (m_callbacks.cellMouseDown)
        m_callbacks.cellMouseDown(*this, hit.row, hit.col);
}

bool CGridView::NearOwnerCellEdge(const SGridHit& hit, int x)
{
    // An owner that draws its own cell shapes decides where their borders are: the grid's edge
    // alone would let a press inside the owner's cell start a resize.
    if (!m_callbacks.queryCellRect)
        return true;
    const QRect cell = m_callbacks.queryCellRect(*this, hit.row, hit.col);
    const int right = cell.left() + cell.width();
    return std::abs(x - cell.left()) <= GridGeometry::kEdgeSlop || std::abs(x - right) <= GridGeometry::kEdgeSlop;
}

bool CGridView::StartDrag(QPoint point, Qt::KeyboardModifiers modifiers)
{
    const QPoint moved = point - m_press.at;
    // Horizontal and vertical distance are added, so 3 across and 2 down count as 5; up to the
    // threshold the press can still become a click.
    if (moved.manhattanLength() <= kDragThreshold)
        return false;
    int type = -1;
    IGridViewDragInterface* target = nullptr;
    // The interface in m_drag goes first and must both agree and write a type. Otherwise a
    // sideways pull on a fixed row falls to the grid's own column drag, offered only when
    // columnMoved is there to receive the drop.
    if (m_drag != nullptr && m_drag->CanDrag(*this, m_press.row, m_press.col, point.x(), point.y(), &type) &&
        type >= 0) {
        target = m_drag;
    } else if (m_press.row < m_geo.fixedRows && m_callbacks.columnMoved && std::abs(moved.x()) > kColumnDragSideways) {
        target = m_ownDrag.get();
        type = IGridViewDragInterface::kDragColumn;
    }
    if (target == nullptr || type < IGridViewDragInterface::kDragRow || type > IGridViewDragInterface::kDragCell)
        return false;
    // The copy flag is for rows alone: it is set when Ctrl or Shift is held or the pressed row is
    // already selected.
    const bool copy = type == IGridViewDragInterface::kDragRow &&
                      ((modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) || IsRowSelected(m_press.row));
    m_dragLoop = std::make_unique<CGridViewDragLoop>(*this, *target, type, m_press.row, m_press.col, copy);
    // With down cleared, this press can neither start a second drag nor end as a click. The
    // immediate Move finds a target even if the pointer then rests.
    m_press.down = false;
    m_dragLoop->Move(point);
    return true;
}

void CGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!m_mouseInside) {
        m_mouseInside = true;
        if (m_callbacks.mouseEnter)
            m_callbacks.mouseEnter(*this);
    }
    if (m_press.resizing) {
        // Measured from the press, not from the last move, so going past the minimum and back
        // leaves no drift: a column 80 wide pressed at x 200 is 110 wide at 230.
        const int width = std::max(kMinColumnWidth, m_press.resizeWidth + point.x() - m_press.at.x());
        if (Has(kLiveResize)) {
            SetColumnWidth(m_press.resizeCol, width);
        } else {
            m_press.guideX = m_geo.CellRect(0, m_press.resizeCol).left() + width;
            update();
        }
        return;
    }
    if (m_dragLoop) {
        m_dragLoop->Move(point);
        return;
    }
    if (m_press.down && (event->buttons() & Qt::LeftButton)) {
        (void)StartDrag(point, event->modifiers());
        return;
    }
    // Over the square between the own bars the pointer is over no cell.
    const SGridHit hit = ClientRect().contains(point) ? m_geo.HitTest(point) : SGridHit{};
    // The sizing cursor over a header column's edge, unless the owner gives its own.
    std::optional<QCursor> cursor;
    if (m_callbacks.queryCursor)
        cursor = m_callbacks.queryCursor(*this, point);
    if (!cursor && Has(kColumnResize) && hit.row >= 0 && hit.row < HeaderRowCount() && hit.colEdge != 0)
        cursor = QCursor(Qt::SplitHCursor);
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
    if (Has(kCellMouseMove) && m_callbacks.cellMouseMove) {
        if (hit.row >= 0 && hit.col >= 0)
            m_callbacks.cellMouseMove(*this, event->modifiers(), point.x(), point.y(), hit.row, hit.col);
    }
}

void CGridView::EndResize(QPoint point)
{
    const int width = std::max(kMinColumnWidth, m_press.resizeWidth + point.x() - m_press.at.x());
    const int col = m_press.resizeCol;
    // The column and width are read first because this wipes them; SetColumnWidth and
    // columnResized then run with the resize already over.
    m_press = Press{};
    unsetCursor();
    SetColumnWidth(col, width);
    if (m_callbacks.columnResized)
        m_callbacks.columnResized(*this, col);
}

void CGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (Has(kRightUp) && m_callbacks.rightButtonUp) {
            const SGridHit hit = m_geo.HitTest(point);
            (void)m_callbacks.rightButtonUp(*this, hit.row, hit.col, point.x(), point.y());
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_press.resizing) {
        EndResize(point);
        return;
    }
    if (m_dragLoop) {
        // Taken out of the member before Release because the drop runs callbacks: a mouse event
        // arriving meanwhile must not find the finished loop. Leaving the block destroys it, and
        // with it the copy and marker.
        std::unique_ptr<CGridViewDragLoop> loop = std::move(m_dragLoop);
        loop->Release(point);
        update();
        return;
    }
    if (!m_press.down)
        return;
    const int row = m_press.row;
    const int col = m_press.col;
    m_press = Press{};
    update(GetCellRect(row, col));
    if (row < HeaderRowCount()) {
        if (m_callbacks.headerCellClick)
            m_callbacks.headerCellClick(*this, row, col);
        else if (m_callbacks.headerColumnClick)
            m_callbacks.headerColumnClick(*this, col);
    }
    if (!Has(kLeftUp))
        return;
    if (row < m_geo.fixedRows) {
        // The corner and the header cells report themselves.
        if (m_callbacks.cellClick)
            m_callbacks.cellClick(*this, row, col);
        return;
    }
    if (col < m_geo.fixedCols && !Has(kFixedColumnsSelectRow))
        return;
    OnRowRelease(row, event->modifiers());
    // Ctrl and Shift clicks count as plain in a grid without kMultiSelect, where they select like
    // any other click.
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) || !Has(kMultiSelect);
    if (plain && Has(kCellReportAfterRowClick) && m_callbacks.cellClick)
        m_callbacks.cellClick(*this, row, col);
}

void CGridView::OnRowRelease(int row, Qt::KeyboardModifiers modifiers)
{
    bool changed = false;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (Has(kMultiSelect) && shift && !ctrl && m_focusRow >= m_geo.fixedRows) {
        // The range between the focus row and the clicked row; the focus stays.
        std::fill(m_selected.begin(), m_selected.end(), 0);
        for (int r = std::min(row, m_focusRow); r <= std::max(row, m_focusRow); ++r)
            SetRowSelected(r, true);
        changed = true;
    } else if (Has(kMultiSelect) && ctrl && !shift) {
        if (row != m_focusRow)
            SetRowSelected(row, !IsRowSelected(row));
        changed = true;
    } else {
        const int before = m_focusRow;
        // The count catches a click on the focus row itself: with rows 5 to 8 selected and focus
        // 5, the focus stays but the count drops from 4 to 1.
        const int selectedBefore = GetSelectedRowCount();
        std::fill(m_selected.begin(), m_selected.end(), 0);
        // A refused focus change keeps the old row selected, which the fill above had just
        // cleared.
        if (!SetFocusRow(row, true))
            SetRowSelected(before, true);
        changed = before != m_focusRow || selectedBefore != GetSelectedRowCount();
    }
    update();
    if (changed && m_callbacks.selectionChanged)
        m_callbacks.selectionChanged(*this, -1, 0);
}

void CGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !Has(kDoubleClick) || !m_callbacks.activate ||
        !ClientRect().contains(event->position().toPoint()))
        return;
    const SGridHit hit = m_geo.HitTest(event->position().toPoint());
    if (hit.row < 0)
        return;
    // A scrolling row is reported as the focus row, which is still the old one if the first click
    // was refused the focus; a fixed row is reported as hit. The column may be -1, as only the row
    // is checked.
    m_callbacks.activate(*this, hit.row < m_geo.fixedRows ? hit.row : m_focusRow, hit.col);
}

void CGridView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_callbacks.contextMenu && m_callbacks.contextMenu(*this, event->globalPos()))
        return;
    QWidget::contextMenuEvent(event);
}

void CGridView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_callbacks.focusGained)
        m_callbacks.focusGained(*this);
}

void CGridView::leaveEvent(QEvent* event)
{
    // Makes the next move report mouseEnter again.
    m_mouseInside = false;
    if (m_callbacks.mouseLeave)
        m_callbacks.mouseLeave(*this);
    QWidget::leaveEvent(event);
}
