/*
 * Turns sizes, fixed counts, the scroll origin and the client size into visible ranges, page
 * limits, cell rectangles and hits. Size lookups feed the sums, the sums give the area beside the
 * fixed bands, and the paging and hit methods build on these. Results come from the public fields
 * at each call, so a change counts at once, but keeping topRow and leftCol in the scrolling range
 * is left to the caller.
 */
#include "Common/Controls/Grid/GridGeometry.h"

#include <algorithm>

namespace {

// The heights a fitted grid chooses from: the rows stay readable in the grid's font.
constexpr int kFitHeightMin = 20;
constexpr int kFitHeightMax = 27;

// Walking back from the item before `end` to `first`, how many items fit in `area` together.
template <class SizeOf> int FittingBefore(int end, int first, int area, SizeOf sizeOf)
{
    int fit = 0;
    // The size is tested before it is added, so an item that fits only partly is not counted:
    // 25-pixel rows in an area of 60 give 2.
    for (int i = end - 1, sum = 0; i >= first && sum + sizeOf(i) <= area; --i, ++fit)
        sum += sizeOf(i);
    return fit;
}

}  // namespace

int GridGeometry::RowHeight(int row) const
{
    if (row < fixedRows)
        return fixedRowHeight;
    // rowHeights may be shorter than rows: the rows past its end take the common height.
    if (row >= 0 && static_cast<std::size_t>(row) < rowHeights.size())
        return rowHeights[static_cast<std::size_t>(row)];
    return rowHeight;
}

int GridGeometry::ColWidth(int col) const
{
    // A column without a stored width counts as zero wide.
    if (col < 0 || static_cast<std::size_t>(col) >= colWidths.size())
        return 0;
    return colWidths[static_cast<std::size_t>(col)];
}

int GridGeometry::RowsHeight(int from, int to) const
{
    from = std::max(from, 0);
    if (to <= from)
        return 0;
    if (rowHeights.empty()) {
        // Products instead of sums: a grid of a million rows scrolls as fast as one of ten.
        const int fixed = std::max(0, std::min(to, fixedRows) - from);
        // With one fixed row of 25 and others of 20, rows [0, 4) give 1 * 25 + 3 * 20 = 85.
        return fixed * fixedRowHeight + (to - from - fixed) * rowHeight;
    }
    int sum = 0;
    for (int r = from; r < to; ++r)
        sum += RowHeight(r);
    return sum;
}

int GridGeometry::ColsWidth(int from, int to) const
{
    int sum = 0;
    for (int c = std::max(from, 0); c < to; ++c)
        sum += ColWidth(c);
    return sum;
}

int GridGeometry::VisibleColumnCount() const
{
    const int area = AreaWidth();
    if (area <= 0)
        return -1;
    int count = 0;
    // The sum is tested before the column is added, so the one that crosses the area's edge still
    // counts.
    for (int c = leftCol, sum = 0; c < cols && sum < area; ++c, ++count)
        sum += ColWidth(c);
    return std::max(count, 1);
}

int GridGeometry::VisibleRowCount() const
{
    const int area = AreaHeight();
    if (area <= 0)
        return -1;
    if (rowHeights.empty() && rowHeight > 0) {
        // Rounded up for a partly shown last row: an area of 110 with rows of 25 gives 134 / 25 =
        // 5.
        const int shown = (area + rowHeight - 1) / rowHeight;
        return std::max(1, std::min(shown, rows - topRow));
    }
    int count = 0;
    for (int r = topRow, sum = 0; r < rows && sum < area; ++r, ++count)
        sum += RowHeight(r);
    return std::max(count, 1);
}

int GridGeometry::ShownColumnsEnd() const
{
    // An empty area's -1 becomes 0 here, so the end falls on leftCol and no scrolling column is
    // shown.
    return std::min(cols, leftCol + std::max(VisibleColumnCount(), 0));
}

int GridGeometry::ShownRowsEnd() const
{
    return std::min(rows, topRow + std::max(VisibleRowCount(), 0));
}

int GridGeometry::LastPageLeftColumn() const
{
    const int first = cols - FittingBefore(cols, fixedCols, AreaWidth(), [this](int c) { return ColWidth(c); });
    // When not even the last column fits, first equals cols; the inner limit keeps that column
    // reachable. The outer one wins when every column is fixed.
    return std::max(fixedCols, std::min(first, cols - 1));
}

int GridGeometry::LastPageTopRow() const
{
    const int area = AreaHeight();
    // Rounded down, as only whole rows count: 20 rows of 25 in an area of 110 give 20 - 4 = 16.
    const int first = rowHeights.empty() && rowHeight > 0
                          ? rows - std::max(0, area) / rowHeight
                          : rows - FittingBefore(rows, fixedRows, area, [this](int r) { return RowHeight(r); });
    return std::max(fixedRows, std::min(first, rows - 1));
}

int GridGeometry::RowsFittingAboveTop() const
{
    return FittingBefore(topRow, fixedRows, AreaHeight(), [this](int r) { return RowHeight(r); });
}

int GridGeometry::ColumnsFittingLeftOfLeft() const
{
    return FittingBefore(leftCol, fixedCols, AreaWidth(), [this](int c) { return ColWidth(c); });
}

int GridGeometry::TopRowShowing(int row) const
{
    if (row < fixedRows || row >= rows)
        return topRow;
    if (row < topRow)
        return row;
    const int shown = VisibleRowCount();
    // The last shown row may be cut off, so it does not count as in view: with topRow 1 and 5
    // shown, rows 1 to 4 change nothing and row 5 goes on.
    if (row < topRow + shown - 1)
        return topRow;
    // The rows above it that fit in what the row itself leaves of the area.
    const int top =
        row - FittingBefore(row, fixedRows, AreaHeight() - RowHeight(row), [this](int r) { return RowHeight(r); });
    return std::min(top, LastPageTopRow());
}

int GridGeometry::FittedRowHeight(int areaHeight)
{
    if (areaHeight < 1)
        return 0;
    // The part of a row left over, as a share of the row: a pixel short of a 27-pixel row wastes
    // less of the area's look than a pixel short of a 20-pixel one. Shares compare crosswise, so
    // no rounding decides a tie.
    const int lines = areaHeight - 1;
    int best = kFitHeightMin;
    for (int h = kFitHeightMin + 1; h <= kFitHeightMax; ++h) {
        // For an area of 82, lines is 81: 20 leaves 1, and only 27, leaving 0, beats it. The
        // strict comparison keeps the smaller height on a tie.
        if ((lines % h) * best < (lines % best) * h)
            best = h;
    }
    return best;
}

bool GridGeometry::RowShown(int row) const
{
    // A negative row passes as fixed, so CellRect checks the range first.
    return row < fixedRows || (row >= topRow && row < ShownRowsEnd());
}

bool GridGeometry::ColShown(int col) const
{
    return col < fixedCols || (col >= leftCol && col < ShownColumnsEnd());
}

QRect GridGeometry::CellRect(int row, int col) const
{
    if (row < 0 || row >= rows || col < 0 || col >= cols || !RowShown(row) || !ColShown(col))
        return {};
    const int top = row < fixedRows ? RowsHeight(0, row) : FixedHeight() + RowsHeight(topRow, row);
    const int left = col < fixedCols ? ColsWidth(0, col) : FixedWidth() + ColsWidth(leftCol, col);
    return {left, top, ColWidth(col), RowHeight(row)};
}

SGridHit GridGeometry::HitTest(QPoint point) const
{
    SGridHit hit;
    auto edgeOf = [](int at, int nearEdge, int farEdge) {
        // The far edge is tested first and wins in a narrow cell, where both zones overlap. In a
        // cell from 100 to 170, 165 gives 1, 104 gives -1 and 105 gives 0.
        if (at >= farEdge - kEdgeSlop)
            return 1;
        if (at < nearEdge + kEdgeSlop)
            return -1;
        return 0;
    };
    // Rows: the fixed band, then the shown rows.
    int top = 0;
    for (int r = 0; r < rows; ++r) {
        if (r == fixedRows) {
            // Skips the rows scrolled out of view without adding their heights. This relies on
            // topRow not being below fixedRows, or the walk would come back here.
            r = topRow;
            if (r >= rows)
                break;
        }
        const int h = RowHeight(r);
        if (point.y() >= top && point.y() < top + h) {
            hit.row = r;
            hit.rowEdge = edgeOf(point.y(), top, top + h);
            break;
        }
        top += h;
        if (top > clientHeight)
            break;
    }
    // Columns are searched on their own, so a point below the last row still gets its column, with
    // row left at -1.
    int left = 0;
    for (int c = 0; c < cols; ++c) {
        if (c == fixedCols) {
            c = leftCol;
            if (c >= cols)
                break;
        }
        const int w = ColWidth(c);
        if (point.x() >= left && point.x() < left + w) {
            hit.col = c;
            hit.colEdge = edgeOf(point.x(), left, left + w);
            break;
        }
        left += w;
        if (left > clientWidth)
            break;
    }
    return hit;
}

int GridGeometry::RowAtPosition(int position) const
{
    if (rowHeights.empty() && rowHeight > 0) {
        // Rounded up to the next row start: with one fixed row and heights of 25, position 30
        // gives 1 + 54 / 25 = 3, which starts at 50.
        const int row = fixedRows + (std::max(position, 0) + rowHeight - 1) / rowHeight;
        return std::max(fixedRows, std::min(row, rows - 1));
    }
    int sum = 0;
    for (int r = fixedRows; r < rows; ++r) {
        if (sum >= position)
            return r;
        sum += RowHeight(r);
    }
    return std::max(fixedRows, rows - 1);
}

int GridGeometry::ColumnAtPosition(int position) const
{
    int sum = 0;
    for (int c = fixedCols; c < cols; ++c) {
        // Tested before adding, so position 0 or less gives the first scrolling column; with
        // widths of 70, position 71 passes two columns and gives the third.
        if (sum >= position)
            return c;
        sum += ColWidth(c);
    }
    // A position beyond the last column's start ends on that last column.
    return std::max(fixedCols, cols - 1);
}
