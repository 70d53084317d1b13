#pragma once

// Where a report list's rows and cells lie in its viewport, as plain functions: columns side
// by side from x = -scrollX, rows of one height from the top row down, the leading frozen
// columns kept at their unscrolled place over the scrolled ones. Rows here are view rows (the
// display order); the list maps them to the rows of its data.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

struct SListGeometry {
    std::vector<int> widths;  // column widths in pixels, display order
    int rowHeight = 16;
    int rowCount = 0;
    int topRow = 0;   // view row at the top of the viewport
    int scrollX = 0;  // pixels scrolled sideways
    int frozen = 0;   // leading columns kept in place
    QSize viewport;
};

struct SListRowRange {
    int first = 0;
    int last = -1;  // inclusive; empty when below first
};

struct SListHit {
    int row = -1;  // view row
    int col = -1;
    bool operator==(const SListHit&) const = default;
};

// A cell at its scrolled place (rows above the top row lie above the viewport).
[[nodiscard]] QRect ListCellRect(const SListGeometry& g, int viewRow, int col);
// A whole row across every column, scrolled like its cells; empty without columns.
[[nodiscard]] QRect ListRowRect(const SListGeometry& g, int viewRow);
// A frozen cell where it is painted: packed from the left edge in column order.
[[nodiscard]] QRect ListFrozenCellRect(const SListGeometry& g, int viewRow, int col);
// The rows that show any pixel in the viewport; a paint touches only these.
[[nodiscard]] SListRowRange ListVisibleRows(const SListGeometry& g);
// Rows that fit whole: the vertical page.
[[nodiscard]] int ListPageRows(const SListGeometry& g);
[[nodiscard]] int ListTotalWidth(const SListGeometry& g);
// The cell under a point: a frozen cell wins over the scrolled cell below it; nothing (-1, -1)
// off the rows or right of the last column.
[[nodiscard]] SListHit ListHitTest(const SListGeometry& g, QPoint point);

// Inside one cell: the text rectangle (the cell less 2 pixels at the right) and, in the check
// column, the check box square (side = the text height) and the text moved right of it.
struct SListCellContent {
    QRect checkBox;  // empty outside the check column
    QRect text;
};
[[nodiscard]] SListCellContent ListCellContent(const QRect& cell, int format, bool checkColumn);
// A left-aligned text keeps this much from the text rectangle's left, a right-aligned one from
// its right; centred texts and lines keep none.
inline constexpr int kListTextInset = 5;
// The width a cell's text has: the text rectangle less the inset of its alignment.
[[nodiscard]] int ListCellTextRoom(const QRect& cell, int format, bool checkColumn);

// The rectangles of a cell's hyperlinks, in order: each starts as the text rectangle; a
// left-aligned one moves the next 5 pixels right, a right-aligned one 5 pixels left.
[[nodiscard]] std::vector<QRect> ListHyperlinkRects(const QRect& text, int format, int count);
