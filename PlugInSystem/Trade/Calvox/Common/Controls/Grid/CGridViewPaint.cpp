// The grid's painting: the empty area, the lines, then the owner's cells in four passes (the
// fixed corner, the header band, the title band and the scrolling cells), only those shown.
#include "Common/Controls/Grid/CGridView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

QColor CGridView::EmptyAreaColour()
{
    return ColorFromRef(m_callbacks.queryEmptyColour ? m_callbacks.queryEmptyColour(*this) : m_emptyColour);
}

void CGridView::FillEmptyArea(QPainter& painter)
{
    const QColor fill = EmptyAreaColour();
    const QRect client = ClientRect();
    const int right = m_geo.FixedWidth() + m_geo.ColsWidth(m_geo.leftCol, m_geo.ShownColumnsEnd());
    const int bottom = m_geo.FixedHeight() + m_geo.RowsHeight(m_geo.topRow, m_geo.ShownRowsEnd());
    if (right < client.width())
        painter.fillRect(QRect(right, 0, client.width() - right, client.height()), fill);
    if (bottom < client.height())
        painter.fillRect(QRect(0, bottom, client.width(), client.height() - bottom), fill);
}

void CGridView::DrawGridLines(QPainter& painter)
{
    const int fixedW = m_geo.FixedWidth();
    const int fixedH = m_geo.FixedHeight();
    const int lastCol = m_geo.ShownColumnsEnd();
    const int lastRow = m_geo.ShownRowsEnd();
    const QRect client = ClientRect();
    const int right = std::min(client.width(), fixedW + m_geo.ColsWidth(m_geo.leftCol, lastCol));
    const int bottom = std::min(client.height(), fixedH + m_geo.RowsHeight(m_geo.topRow, lastRow));
    painter.save();
    painter.setClipRect(QRect(0, 0, right + 1, bottom + 1), Qt::IntersectClip);
    // Lines are one-pixel fills, not pen strokes: a fill's edges round to device pixels as the
    // cells' own fills do, so at a fractional scale a line still meets the cell beside it
    // without a gap and without the cell covering it.
    QColor colour = ColorFromRef(m_fixedLineColour);
    auto vertical = [&](int x, int top, int last) { painter.fillRect(QRect(x, top, 1, last - top + 1), colour); };
    auto horizontal = [&](int y, int left, int last) { painter.fillRect(QRect(left, y, last - left + 1, 1), colour); };
    if (Has(kOuterFrame)) {
        vertical(client.left(), client.top(), client.bottom());
        vertical(client.right(), client.top(), client.bottom());
        horizontal(client.top(), client.left(), client.right());
        horizontal(client.bottom(), client.left(), client.right());
    }
    if (m_geo.fixedCols > 0)
        vertical(fixedW - 1, 0, bottom);
    if (m_geo.fixedRows > 0)
        horizontal(fixedH - 1, 0, right);
    // Each line runs along the first pixel of the next cell: cells that keep their lines visible
    // start one pixel in from their left and top edges.
    colour = ColorFromRef(m_lineColour);
    const bool stop = Has(kLinesStopAtFixed);
    const int vTop = stop ? fixedH : 0;
    const int hLeft = stop ? fixedW : 0;
    if (m_geo.fixedCols == 0)
        vertical(0, vTop, bottom);  // the first column's left edge
    for (int c = 0, x = 0; c < lastCol; ++c) {
        if (c == m_geo.fixedCols)
            c = std::max(c, m_geo.leftCol);
        if (c >= lastCol)
            break;
        x += m_geo.ColWidth(c);
        vertical(x, vTop, bottom);
    }
    for (int r = 0, y = 0; r < lastRow; ++r) {
        if (r == m_geo.fixedRows)
            r = std::max(r, m_geo.topRow);
        if (r >= lastRow)
            break;
        y += m_geo.RowHeight(r);
        horizontal(y, hLeft, right);
    }
    painter.restore();
}

void CGridView::paintEvent(QPaintEvent* event)
{
    if (!Has(kPaint) || m_userData == nullptr)
        return;
    QPainter painter(this);
    if (m_ownBarShown[kHorz] && m_ownBarShown[kVert]) {
        // The square where the own bars meet belongs to neither; it shows the empty area.
        const QRect client = ClientRect();
        painter.fillRect(QRect(client.width(), client.height(), width() - client.width(), height() - client.height()),
                         EmptyAreaColour());
    }
    // Nothing of the cells' painting reaches under the own bars or into the square between them.
    painter.setClipRect(ClientRect());
    FillEmptyArea(painter);
    if (Has(kGridLines))
        DrawGridLines(painter);
    const auto& drawEx = m_callbacks.drawCellEx;
    const auto& draw = m_callbacks.drawCell;
    if (drawEx || draw) {
        painter.setFont(m_font);
        if (m_callbacks.beforePaint)
            m_callbacks.beforePaint(*this, painter);
        const QRect clip = event->rect();
        if (drawEx || !clip.isEmpty()) {
            const int lastCol = m_geo.ShownColumnsEnd();
            const int lastRow = m_geo.ShownRowsEnd();
            auto paintBand = [&](int row0, int row1, int col0, int col1) {
                for (int r = row0; r < row1; ++r)
                    for (int c = col0; c < col1; ++c) {
                        const QRect cell = GetCellRect(r, c);
                        const bool visible = !cell.isNull() && cell.intersects(clip);
                        painter.save();
                        if (drawEx)
                            drawEx(*this, painter, r, c, CellState(r, c), cell, visible);
                        else if (visible)
                            draw(*this, painter, r, c, CellState(r, c), cell);
                        painter.restore();
                    }
            };
            paintBand(0, m_geo.fixedRows, 0, m_geo.fixedCols);
            paintBand(0, m_geo.fixedRows, m_geo.leftCol, lastCol);
            paintBand(m_geo.topRow, lastRow, 0, m_geo.fixedCols);
            paintBand(m_geo.topRow, lastRow, m_geo.leftCol, lastCol);
        }
    }
    if (Has(kFocusFrame) && m_focusRow >= m_geo.fixedRows) {
        const QRect row = GetRowsRect(m_focusRow, 1);
        painter.setPen(QPen(ColorFromRef(m_focusColour), 1, m_focusPen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(row.adjusted(1, 1, -2, -2));
    }
    if (m_press.resizing && m_press.guideX >= 0) {
        // The guide line of a resize without live widths.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        painter.drawLine(m_press.guideX, 0, m_press.guideX, m_geo.FixedHeight() + m_geo.ScrollHeight());
    }
    if (m_callbacks.afterPaint)
        m_callbacks.afterPaint(*this, painter);
}
