/*
 * Converts between view rows and columns and viewport pixels, for painting and for finding the
 * cell under a point. The functions keep no state: each works from the geometry passed in, and all
 * column positions come from summing widths. Scrolled places subtract scrollX, and frozen ones add
 * it back.
 */
#include "Common/Controls/List/ListGeometry.h"

#include "Common/Controls/List/ColumnLayout.h"

#include <algorithm>

namespace {

// A col past the end stops at the last width, so passing the column count gives the total width.
int ColumnLeft(const SListGeometry& g, int col)
{
    int x = 0;
    for (int i = 0; i < col && i < static_cast<int>(g.widths.size()); ++i)
        x += g.widths[static_cast<std::size_t>(i)];
    return x;
}

int ColumnCount(const SListGeometry& g)
{
    return static_cast<int>(g.widths.size());
}

int FrozenCount(const SListGeometry& g)
{
    return std::clamp(g.frozen, 0, ColumnCount(g));
}

}  // namespace

QRect ListCellRect(const SListGeometry& g, int viewRow, int col)
{
    if (col < 0 || col >= ColumnCount(g))
        return {};
    // The row is not checked against rowCount. With widths 50 and 80 and scrollX 30, column 1
    // starts at x = 20.
    return QRect(ColumnLeft(g, col) - g.scrollX, (viewRow - g.topRow) * g.rowHeight,
                 g.widths[static_cast<std::size_t>(col)], g.rowHeight);
}

QRect ListRowRect(const SListGeometry& g, int viewRow)
{
    if (ColumnCount(g) == 0)
        return {};
    return QRect(-g.scrollX, (viewRow - g.topRow) * g.rowHeight, ListTotalWidth(g), g.rowHeight);
}

QRect ListFrozenCellRect(const SListGeometry& g, int viewRow, int col)
{
    return ListCellRect(g, viewRow, col).translated(g.scrollX, 0);
}

SListRowRange ListVisibleRows(const SListGeometry& g)
{
    if (g.rowHeight <= 0 || g.rowCount <= 0 || g.viewport.height() <= 0)
        return {};
    const int first = std::clamp(g.topRow, 0, g.rowCount);
    // Rounds up to count a partly shown last row: 100 pixels at 16 per row give 7, where
    // ListPageRows gives 6.
    const int shown = (g.viewport.height() + g.rowHeight - 1) / g.rowHeight;
    return {first, std::min(g.rowCount - 1, first + shown - 1)};
}

int ListPageRows(const SListGeometry& g)
{
    return g.rowHeight > 0 ? std::max(1, g.viewport.height() / g.rowHeight) : 1;
}

int ListTotalWidth(const SListGeometry& g)
{
    return ColumnLeft(g, ColumnCount(g));
}

SListHit ListHitTest(const SListGeometry& g, QPoint point)
{
    // Negative points must go first: integer division rounds toward zero, so y = -5 would
    // otherwise land on the top row.
    if (g.rowHeight <= 0 || point.y() < 0 || point.x() < 0)
        return {};
    const int row = g.topRow + point.y() / g.rowHeight;
    if (row >= g.rowCount)
        return {};
    // Frozen cells are tried before the scrolled ones they cover. With widths 50 and 80, scrollX
    // 30 and one frozen column, x = 25 hits column 0; without freezing it is 55 in the content,
    // column 1.
    for (int col = 0; col < FrozenCount(g); ++col) {
        if (ListFrozenCellRect(g, row, col).contains(point))
            return {row, col};
    }
    const int x = point.x() + g.scrollX;
    int left = 0;
    for (int col = 0; col < ColumnCount(g); ++col) {
        const int width = g.widths[static_cast<std::size_t>(col)];
        if (x >= left && x < left + width)
            return {row, col};
        left += width;
    }
    return {};
}

SListCellContent ListCellContent(const QRect& cell, int format, bool checkColumn)
{
    SListCellContent content;
    content.text = cell.adjusted(0, 0, -2, 0);
    if (!checkColumn)
        return content;
    // A reference, so the box must be placed before setLeft below narrows the text.
    const QRect& text = content.text;
    const int side = text.height();
    int left = 0;
    switch (format & 0xF) {
    case kListFormatRight: left = text.x() + text.width() - side - 2; break;
    case kListFormatCentre: left = text.x() + std::max(0, (text.width() - side) / 2); break;
    default: left = text.x() + 2; break;
    }
    content.checkBox = QRect(left, text.y(), side, side);
    // setLeft keeps the right edge. A left-aligned cell 100 wide and 16 high has its box at 2 and
    // its text from 20, 78 wide.
    content.text.setLeft(left + side + 2);
    return content;
}

int ListCellTextRoom(const QRect& cell, int format, bool checkColumn)
{
    const int width = ListCellContent(cell, format, checkColumn).text.width();
    const bool inset = format != kListFormatCentre && format != kListFormatMultiLine;
    return std::max(0, width - (inset ? kListTextInset : 0));
}

std::vector<QRect> ListHyperlinkRects(const QRect& text, int format, int count)
{
    std::vector<QRect> rects;
    QRect current = text;
    for (int i = 0; i < count; ++i) {
        // Stored before it is narrowed, so the first link has the whole text rectangle and later
        // ones overlap it. Left-aligned, a 98-pixel text gives widths 98, 93 and 88; centred links
        // all share one rectangle.
        rects.push_back(current);
        switch (format & 0xF) {
        case kListFormatLeft: current.setLeft(current.left() + 5); break;
        case kListFormatCentre: break;
        default: current.setRight(current.right() - 5); break;
        }
    }
    return rects;
}
