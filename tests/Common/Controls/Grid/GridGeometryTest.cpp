#include "Common/Controls/Grid/GridGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A header row of 25, rows of 20, a title column of 50 and columns of 100, in a client of
// 350 x 125: the area below the header holds 5 rows, the area right of the titles 3 columns.
GridGeometry Grid(int rows, int cols)
{
    GridGeometry g;
    g.rows = rows;
    g.cols = cols;
    g.fixedRowHeight = 25;
    g.rowHeight = 20;
    g.colWidths.assign(static_cast<std::size_t>(cols), 100);
    g.colWidths[0] = 50;
    g.clientWidth = 350;
    g.clientHeight = 125;
    return g;
}

TEST(GridGeometry, VisibleCountsIncludeAPartlyShownLastRowOrColumn)
{
    GridGeometry g = Grid(20, 10);
    EXPECT_EQ(g.VisibleRowCount(), 5);
    EXPECT_EQ(g.VisibleColumnCount(), 3);
    g.clientHeight = 126;  // one pixel of a sixth row
    g.clientWidth = 351;
    EXPECT_EQ(g.VisibleRowCount(), 6);
    EXPECT_EQ(g.VisibleColumnCount(), 4);
    g.clientHeight = 25;
    EXPECT_EQ(g.VisibleRowCount(), -1);
    g.clientHeight = 125;
    g.topRow = 19;
    EXPECT_EQ(g.VisibleRowCount(), 1);  // only the last row is left
}

TEST(GridGeometry, TheLastPageStartsWhereTheRemainingRowsStillFit)
{
    GridGeometry g = Grid(20, 10);
    EXPECT_EQ(g.LastPageTopRow(), 15);     // rows 15..19 fill the 100 pixels
    EXPECT_EQ(g.LastPageLeftColumn(), 7);  // columns 7..9 fill the 300 pixels
    g.rowHeights.assign(20, 20);           // variable heights, one of them taller
    g.rowHeights[18] = 50;
    EXPECT_EQ(g.LastPageTopRow(), 17);
    GridGeometry shortGrid = Grid(3, 2);
    EXPECT_EQ(shortGrid.LastPageTopRow(), 1);
    EXPECT_EQ(shortGrid.LastPageLeftColumn(), 1);
}

TEST(GridGeometry, APageBackTakesWhatFitsBeforeTheTopRowOrLeftColumn)
{
    GridGeometry g = Grid(20, 10);
    g.topRow = 8;
    g.leftCol = 6;
    EXPECT_EQ(g.RowsFittingAboveTop(), 5);       // rows 3..7 fill the 100 pixels
    EXPECT_EQ(g.ColumnsFittingLeftOfLeft(), 3);  // columns 3..5 fill the 300 pixels
    g.topRow = 3;                                // only the scrolling rows count
    g.leftCol = 2;
    EXPECT_EQ(g.RowsFittingAboveTop(), 2);
    EXPECT_EQ(g.ColumnsFittingLeftOfLeft(), 1);
    g.colWidths[1] = 400;  // wider than the area: none fits
    EXPECT_EQ(g.ColumnsFittingLeftOfLeft(), 0);
}

TEST(GridGeometry, EnsuringARowVisibleMovesTheViewOnlyAsFarAsNeeded)
{
    GridGeometry g = Grid(20, 10);
    g.topRow = 6;                       // rows 6..10 shown
    EXPECT_EQ(g.TopRowShowing(3), 3);   // above: it becomes the top row
    EXPECT_EQ(g.TopRowShowing(8), 6);   // inside: nothing moves
    EXPECT_EQ(g.TopRowShowing(10), 6);  // the last shown row is wholly shown: nothing moves
    EXPECT_EQ(g.TopRowShowing(11), 7);  // below: the last row that fits
    EXPECT_EQ(g.TopRowShowing(19), 15);
    EXPECT_EQ(g.TopRowShowing(0), 6);   // a fixed row never moves the view
    EXPECT_EQ(g.TopRowShowing(20), 6);  // nor a row beyond the grid
}

TEST(GridGeometry, CellsLieInTheirBandsAndScrolledOutCellsHaveNoRectangle)
{
    GridGeometry g = Grid(20, 10);
    g.topRow = 4;
    g.leftCol = 2;
    EXPECT_EQ(g.CellRect(0, 0), QRect(0, 0, 50, 25));
    EXPECT_EQ(g.CellRect(0, 3), QRect(150, 0, 100, 25));
    EXPECT_EQ(g.CellRect(5, 0), QRect(0, 45, 50, 20));
    EXPECT_EQ(g.CellRect(5, 2), QRect(50, 45, 100, 20));
    EXPECT_TRUE(g.CellRect(3, 2).isNull());  // above the top row
    EXPECT_TRUE(g.CellRect(5, 1).isNull());  // left of the left column
    EXPECT_TRUE(g.CellRect(9, 2).isNull());  // below the view
}

TEST(GridGeometry, HitTestsFindTheCellAndTheEdgesNearThePointer)
{
    GridGeometry g = Grid(20, 10);
    g.leftCol = 3;
    const SGridHit inside = g.HitTest({120, 60});
    EXPECT_EQ(inside.row, 2);
    EXPECT_EQ(inside.col, 3);
    EXPECT_EQ(inside.colEdge, 0);
    EXPECT_EQ(g.HitTest({147, 10}).colEdge, 1);  // 3 pixels left of column 3's right edge
    EXPECT_EQ(g.HitTest({52, 10}).colEdge, -1);  // 2 pixels into column 3
    EXPECT_EQ(g.HitTest({20, 10}).col, 0);
    EXPECT_EQ(g.HitTest({20, 200}).row, -1);
}

// The row left over is measured as a share of the row, not in pixels.
struct FitCase {
    const char* name;
    int area;
    int height;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

const FitCase kFits[] = {
    {"noArea", 0, 0},
    {"negativeArea", -3, 0},
    {"onePixelTiesEveryHeight", 1, 20},
    {"aTieGoesToTheSmallerHeight", 221, 20},      // 220 = 11 x 20 = 10 x 22
    {"exactFit", 251, 25},                        // 250 = 10 x 25
    {"exactFitOfAnOddHeight", 190, 21},           // 189 = 9 x 21
    {"onePixelOverASmallOrATallRow", 542, 27},    // 541 = 27 x 20 + 1 = 20 x 27 + 1
    {"aBiggerRestThatIsASmallerShare", 657, 26},  // 656: 5 of 21, 6 of 26
    {"areaBelowEveryHeight", 10, 27},             // 9 of 27 is the smallest share
};

class FittedRowHeight : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedRowHeight, LeavesTheSmallestShareOfARow)
{
    EXPECT_EQ(GridGeometry::FittedRowHeight(GetParam().area), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(GridGeometry, FittedRowHeight, ::testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
