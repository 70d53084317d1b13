#pragma once

// Where the rows and columns of a virtual grid lie: fixed rows at the top and fixed columns at
// the left stay put, the others start at the top row and the left column. Sizes are summed on
// demand (with one row height the sums are products), so nothing is kept per cell. Plain value,
// testable without a screen.
#include <QPoint>
#include <QRect>

#include <vector>

struct SGridHit {
    int row = -1;
    int col = -1;
    int rowEdge = 0;  // +1 within 5 pixels of the cell's bottom, -1 of its top
    int colEdge = 0;  // +1 within 5 pixels of the cell's right edge, -1 of its left edge
};

class GridGeometry {
public:
    static constexpr int kEdgeSlop = 5;  // pixels either side of a border that grab it

    int rows = 20;
    int cols = 14;
    int fixedRows = 1;
    int fixedCols = 1;
    int fixedRowHeight = 25;
    int rowHeight = 25;
    std::vector<int> colWidths = std::vector<int>(14, 70);
    std::vector<int> rowHeights;  // variable heights only
    int topRow = 1;
    int leftCol = 1;
    int clientWidth = 0;
    int clientHeight = 0;

    [[nodiscard]] int RowHeight(int row) const;
    [[nodiscard]] int ColWidth(int col) const;
    // Summed sizes of rows [from, to) and columns [from, to).
    [[nodiscard]] int RowsHeight(int from, int to) const;
    [[nodiscard]] int ColsWidth(int from, int to) const;
    [[nodiscard]] int FixedHeight() const { return RowsHeight(0, fixedRows); }
    [[nodiscard]] int FixedWidth() const { return ColsWidth(0, fixedCols); }
    // The client less the fixed bands.
    [[nodiscard]] int AreaWidth() const { return clientWidth - FixedWidth(); }
    [[nodiscard]] int AreaHeight() const { return clientHeight - FixedHeight(); }
    // Everything that scrolls.
    [[nodiscard]] int ScrollWidth() const { return ColsWidth(fixedCols, cols); }
    [[nodiscard]] int ScrollHeight() const { return RowsHeight(fixedRows, rows); }
    // Scroll positions: what lies between the fixed band and the left column / top row.
    [[nodiscard]] int HorzPosition() const { return ColsWidth(fixedCols, leftCol); }
    [[nodiscard]] int VertPosition() const { return RowsHeight(fixedRows, topRow); }

    // Columns (rows) from the left column (top row) needed to cover the area, a partly shown
    // last one included; at least 1, -1 when the area is empty.
    [[nodiscard]] int VisibleColumnCount() const;
    [[nodiscard]] int VisibleRowCount() const;
    // One past the last shown scrolling column (row): the left column (top row) plus the
    // visible count, within the grid.
    [[nodiscard]] int ShownColumnsEnd() const;
    [[nodiscard]] int ShownRowsEnd() const;
    // The smallest index from which the columns (rows) to the end still fit in the area.
    [[nodiscard]] int LastPageLeftColumn() const;
    [[nodiscard]] int LastPageTopRow() const;
    // Rows above the top row that fit in the area (what a page up scrolls); columns before the
    // left column likewise (what a page left scrolls).
    [[nodiscard]] int RowsFittingAboveTop() const;
    [[nodiscard]] int ColumnsFittingLeftOfLeft() const;
    // The top row that shows row: itself when above the view, the highest row from which the
    // rows down to it fit when at or below the last shown row, else the top row as it is.
    [[nodiscard]] int TopRowShowing(int row) const;
    // The row height that fits the area best: of the heights 20..27 the one that leaves the
    // smallest part of a row over, (area height - 1) mod height as a share of the height (the
    // smallest height on ties); 0 for an area below 1.
    [[nodiscard]] static int FittedRowHeight(int areaHeight);

    // A cell's rectangle; null for a scrolling cell outside the shown band.
    [[nodiscard]] QRect CellRect(int row, int col) const;
    // The cell under a point: the fixed band first, then the shown band.
    [[nodiscard]] SGridHit HitTest(QPoint point) const;
    // The row (or column) whose summed size from the first scrolling one reaches a position.
    [[nodiscard]] int RowAtPosition(int position) const;
    [[nodiscard]] int ColumnAtPosition(int position) const;

private:
    [[nodiscard]] bool RowShown(int row) const;
    [[nodiscard]] bool ColShown(int col) const;
};
