/*
 * Carries one drag from construction to Release. Each Move stores the pointer and calls Track,
 * which scrolls near the edges, shifts the floating copy and, for columns and rows, asks the drag
 * interface about the place under the pointer; a timer repeats Track with the stored point. The
 * answer and target stay in members, and Release uses those instead of searching again at its own
 * point. Copy and marker are children of the grid, so positions are in its coordinates.
 */
#include "Common/Controls/Grid/CGridViewDragLoop.h"

#include "Common/Controls/CControlTimer.h"
#include "Common/Controls/Grid/CGridView.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr COLORREF kDragCopyColour = 0x000080;
constexpr COLORREF kMarkerColour = 0xFF0000;
constexpr int kMarkerThickness = 2;

}  // namespace

CGridViewDragWnd::CGridViewDragWnd(CGridView& grid, int row, int col, int type)
    : QWidget(&grid), m_grid(grid), m_row(row), m_col(col), m_type(type)
{
    // A picture only: the grid keeps every mouse message.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
}

void CGridViewDragWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorFromRef(kDragCopyColour));
    painter.setFont(m_grid.GridFont());
    const auto& draw = m_grid.Callbacks().drawCell;
    if (!draw)
        return;
    auto paint = [&](int row, int col, int state) {
        const QRect cell = m_grid.GetCellRect(row, col);
        if (cell.isNull())
            return;
        // Moves a cell from grid to copy coordinates. A column or cell copy is as wide as its
        // cell, so a cell at left 120, top 60 is drawn at 0, 0; a row copy starts at the grid's
        // left edge, so the same cell is drawn at 120, 0.
        const int dx = m_type == IGridViewDragInterface::kDragRow ? 0 : cell.left();
        const QRect at = cell.translated(-dx, -cell.top());
        painter.save();
        draw(m_grid, painter, row, col, state, at);
        painter.restore();
    };
    if (m_type == IGridViewDragInterface::kDragColumn) {
        paint(m_row, m_col, CGridView::kStateFixed);
    } else if (m_type == IGridViewDragInterface::kDragCell) {
        paint(m_row, m_col, 0);
    } else {
        const GridGeometry& geo = m_grid.Geometry();
        for (int c = 0; c < geo.fixedCols; ++c)
            paint(m_row, c, CGridView::kStateFixed);
        for (int c = geo.leftCol; c < geo.ShownColumnsEnd(); ++c)
            paint(m_row, c, 0);
    }
}

CGridViewDragSplitterWnd::CGridViewDragSplitterWnd(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
    // Stays hidden until a column or row target is accepted; a cell drag looks for no target and
    // shows no marker.
    hide();
}

void CGridViewDragSplitterWnd::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ColorFromRef(kMarkerColour));
}

CGridViewDragLoop::CGridViewDragLoop(CGridView& grid, IGridViewDragInterface& target, int type, int row, int col,
                                     bool copy)
    : m_grid(grid), m_target(target), m_type(type), m_row(row), m_col(col), m_copy(copy)
{
    m_source = grid.GetCellRect(row, col);
    if (type == IGridViewDragInterface::kDragRow)
        m_source = QRect(0, m_source.top(), grid.ClientRect().width(), m_source.height());
    m_copyWnd = std::make_unique<CGridViewDragWnd>(grid, row, col, type);
    m_copyWnd->setGeometry(m_source);
    m_copyWnd->show();
    m_marker = std::make_unique<CGridViewDragSplitterWnd>(&grid);
    grid.setCursor(Qt::PointingHandCursor);
    m_last = m_source.center();
    m_tick = std::make_unique<CControlTimer>([this] { Track(m_last); });
    m_tick->Start(kTickTimerId, kTickMs);
}

CGridViewDragLoop::~CGridViewDragLoop()
{
    // The tick's callback holds this object's address, so it must not fire once destruction has
    // begun.
    m_tick->Stop();
    m_grid.unsetCursor();
}

QRect CGridViewDragLoop::MarkerRect() const
{
    return m_marker->geometry();
}

bool CGridViewDragLoop::MarkerShown() const
{
    return m_marker->isVisible();
}

void CGridViewDragLoop::Move(QPoint point)
{
    m_last = point;
    Track(point);
}

void CGridViewDragLoop::Track(QPoint point)
{
    // Scrolling comes first so that the target search below sees the columns and rows as they now
    // stand.
    AutoScroll(point);
    if (m_type == IGridViewDragInterface::kDragColumn) {
        m_copyWnd->move(point.x() - m_source.width() / 2, m_source.top());
        FindColumnTarget(point);
    } else if (m_type == IGridViewDragInterface::kDragRow) {
        m_copyWnd->move(m_source.left(), point.y() - m_source.height() / 2);
        FindRowTarget(point);
    } else {
        m_copyWnd->move(point - QPoint(m_source.width() / 2, m_source.height() / 2));
    }
}

void CGridViewDragLoop::AutoScroll(QPoint point)
{
    const GridGeometry& geo = m_grid.Geometry();
    // Columns scroll sideways only, rows up and down only, cells both ways. With a client width of
    // 800 and fixed columns 100 wide, x from 751 scrolls right and x up to 149 scrolls left; where
    // the zones overlap in a narrow grid, right wins.
    if (m_type != IGridViewDragInterface::kDragRow) {
        if (point.x() > m_grid.ClientRect().width() - kAutoScrollMargin)
            m_grid.OnHScroll(SB_LINERIGHT, 0);
        else if (point.x() < geo.FixedWidth() + kAutoScrollMargin)
            m_grid.OnHScroll(SB_LINELEFT, 0);
    }
    if (m_type != IGridViewDragInterface::kDragColumn) {
        if (point.y() > m_grid.ClientRect().height() - kAutoScrollMargin)
            m_grid.OnVScroll(SB_LINEDOWN, 0);
        else if (point.y() < geo.FixedHeight() + kAutoScrollMargin)
            m_grid.OnVScroll(SB_LINEUP, 0);
    }
}

// The target is an insertion place: c means before column c, so it can be one past the last
// column. The search uses the dragged cell's own y, so a pointer that strays above or below it
// still finds a column. If no column lies at the pointer, the earlier target, effect and marker
// stay.
void CGridViewDragLoop::FindColumnTarget(QPoint point)
{
    const GridGeometry& geo = m_grid.Geometry();
    const int centre = point.x();
    const int y = m_source.center().y();
    const bool fixed = centre < geo.FixedWidth();
    const int first = fixed ? 0 : geo.leftCol;
    const int last = fixed ? geo.fixedCols : geo.ShownColumnsEnd();
    for (int c = first; c < last; ++c) {
        const QRect cell = m_grid.GetCellRect(m_row, c);
        if (cell.isNull() || !cell.contains(centre, y))
            continue;
        // For a cell at left 100 and width 80 the centre is 139: x 139 gives c with the marker at
        // 99, x 140 gives c + 1 with the marker at 179, so the two-pixel bar straddles the border.
        const bool after = centre > cell.center().x();
        const int target = after ? c + 1 : c;
        // The written effect decides, not the return value, so an interface that refuses without
        // writing one counts as no drop.
        int effect = IGridViewDragInterface::kEffectNone;
        m_target.CanDrop(m_grid, m_row, m_col, m_row, target, point.x(), point.y(), m_type, &effect);
        m_effect = effect;
        m_targetRow = m_row;
        m_targetCol = target;
        if (effect != IGridViewDragInterface::kEffectNone) {
            const int x = (after ? cell.left() + cell.width() : cell.left()) - 1;
            m_marker->setGeometry(x, cell.top(), kMarkerThickness, cell.height());
            m_marker->show();
            m_marker->raise();
        }
        return;
    }
}

// Mirrors FindColumnTarget with the axes swapped; the marker spans the grid's whole width.
void CGridViewDragLoop::FindRowTarget(QPoint point)
{
    const GridGeometry& geo = m_grid.Geometry();
    const int centre = point.y();
    const int x = m_grid.GetCellRect(m_row, m_col).center().x();
    const bool fixed = centre < geo.FixedHeight();
    const int first = fixed ? 0 : geo.topRow;
    const int last = fixed ? geo.fixedRows : geo.ShownRowsEnd();
    for (int r = first; r < last; ++r) {
        const QRect cell = m_grid.GetCellRect(r, m_col);
        if (cell.isNull() || !cell.contains(x, centre))
            continue;
        const bool after = centre > cell.center().y();
        const int target = after ? r + 1 : r;
        int effect = IGridViewDragInterface::kEffectNone;
        m_target.CanDrop(m_grid, m_row, m_col, target, m_col, point.x(), point.y(), m_type, &effect);
        m_effect = effect;
        m_targetRow = target;
        m_targetCol = m_col;
        if (effect != IGridViewDragInterface::kEffectNone) {
            const int y = (after ? cell.top() + cell.height() : cell.top()) - 1;
            m_marker->setGeometry(0, y, m_grid.ClientRect().width(), kMarkerThickness);
            m_marker->show();
            m_marker->raise();
        }
        return;
    }
}

void CGridViewDragLoop::Release(QPoint point)
{
    m_tick->Stop();
    // A cell drag computes no target, so its effect stays "no drop".
    if (m_effect == IGridViewDragInterface::kEffectNone)
        return;
    // Drop hands control to the drag interface, whose work may scroll or refill the grid; the
    // position noted here is put back afterwards.
    const int top = m_grid.GetTopRow();
    const int left = m_grid.GetLeftColumn();
    const int effect = m_effect | (m_copy ? IGridViewDragInterface::kEffectCopyFlag : 0);
    switch (m_type) {
    case IGridViewDragInterface::kDragColumn:
        m_target.Drop(m_grid, m_row, m_col, m_row, m_targetCol, point.x(), point.y(), m_type, effect);
        break;
    case IGridViewDragInterface::kDragRow:
        m_target.Drop(m_grid, m_row, m_col, m_targetRow, m_col, point.x(), point.y(), m_type, effect);
        break;
    default: m_target.Drop(m_grid, m_row, m_col, -1, -1, point.x(), point.y(), m_type, effect); break;
    }
    m_grid.SetScrollPositions(top, left);
}
