/*
 * Checks the arithmetic that turns a list's scroll position, column widths and row height into
 * visible rows, cell rectangles and hit cells. The tests change one sample geometry field by
 * field, so later expectations in a test build on the earlier changes. The last two tests cover
 * what lies inside a cell: check box, text and hyperlinks.
 */
#include "Common/Controls/List/ListGeometry.h"

#include "Common/Controls/List/ColumnLayout.h"

#include <gtest/gtest.h>

namespace {

// The columns start at x 0, 60, 140 and 240 and total 360 pixels, wider than the 200 pixel
// viewport, so sideways scrolling matters.
SListGeometry Sample()
{
    SListGeometry g;
    g.widths = {60, 80, 100, 120};
    g.rowHeight = 20;
    g.rowCount = 1000;
    g.viewport = QSize(200, 95);
    return g;
}

TEST(ListGeometry, APaintTouchesOnlyTheRowsInTheViewport)
{
    SListGeometry g = Sample();
    g.topRow = 500;
    const SListRowRange rows = ListVisibleRows(g);
    EXPECT_EQ(rows.first, 500);
    EXPECT_EQ(rows.last, 504);  // 95 pixels show four whole rows and part of a fifth
    EXPECT_EQ(ListPageRows(g), 4);
    g.topRow = 998;
    // The viewport has room for five rows, but the range stops at the last existing row.
    EXPECT_EQ(ListVisibleRows(g).last, 999);
    g.rowCount = 0;
    // An empty range is expressed as first greater than last, so a loop from first to last runs
    // zero times.
    EXPECT_GT(ListVisibleRows(g).first, ListVisibleRows(g).last);
}

TEST(ListGeometry, CellsScrollSidewaysAndDown)
{
    SListGeometry g = Sample();
    g.topRow = 10;
    g.scrollX = 50;
    // x is 60 - 50 scrolled = 10, and y is (12 - 10) rows * 20 = 40. The frozen rectangle below
    // ignores scrollX and keeps x 60.
    EXPECT_EQ(ListCellRect(g, 12, 1), QRect(10, 40, 80, 20));
    EXPECT_EQ(ListFrozenCellRect(g, 12, 1), QRect(60, 40, 80, 20));
    EXPECT_EQ(ListTotalWidth(g), 360);
    EXPECT_EQ(ListRowRect(g, 12), QRect(-50, 40, 360, 20));
    g.widths.clear();
    EXPECT_TRUE(ListRowRect(g, 12).isEmpty());
}

TEST(ListGeometry, HitTestsPreferFrozenCellsAndFindNothingOffTheRows)
{
    SListGeometry g = Sample();
    g.scrollX = 100;
    g.frozen = 1;
    g.rowCount = 3;
    EXPECT_EQ(ListHitTest(g, QPoint(30, 5)), (SListHit{0, 0}));   // column 0 is painted here
    EXPECT_EQ(ListHitTest(g, QPoint(70, 25)), (SListHit{1, 2}));  // 170 scrolled: column 2
    g.frozen = 0;
    // With nothing frozen, the same point counts as 30 + 100 = 130, which lies in column 1 (60 to
    // 139).
    EXPECT_EQ(ListHitTest(g, QPoint(30, 5)), (SListHit{0, 1}));
    EXPECT_EQ(ListHitTest(g, QPoint(30, 65)), SListHit{});  // below the last row
    g.scrollX = 0;
    EXPECT_EQ(ListHitTest(g, QPoint(199, 5)), (SListHit{0, 2}));
    g.widths = {50};
    EXPECT_EQ(ListHitTest(g, QPoint(60, 5)), SListHit{});  // right of the last column
}

TEST(ListGeometry, ACheckBoxSitsByTheColumnsAlignmentAndTheTextStartsPastIt)
{
    const QRect cell(100, 20, 80, 16);
    const SListCellContent right = ListCellContent(cell, kListFormatRight, true);
    EXPECT_EQ(right.checkBox.x() + right.checkBox.width(), cell.x() + cell.width() - 4);
    EXPECT_EQ(right.checkBox.size(), QSize(16, 16));
    EXPECT_EQ(right.text.x(), right.checkBox.x() + right.checkBox.width() + 2);
    EXPECT_EQ(ListCellContent(cell, kListFormatLeft, true).checkBox.x(), 102);
    // Centring uses the 78 pixels left after a 2 pixel margin, which gives x 131.
    EXPECT_EQ(ListCellContent(cell, kListFormatCentre, true).checkBox.x(), 100 + (78 - 16) / 2);
    const SListCellContent plain = ListCellContent(cell, kListFormatLeft, false);
    EXPECT_TRUE(plain.checkBox.isEmpty());
    EXPECT_EQ(plain.text, QRect(100, 20, 78, 16));
}

TEST(ListGeometry, HyperlinksStepInwardsByTheirAlignment)
{
    const QRect text(0, 0, 100, 16);
    // The second link loses 5 pixels at the side its text is aligned to; centred links all keep
    // the full rectangle.
    EXPECT_EQ(ListHyperlinkRects(text, kListFormatLeft, 2)[1], QRect(5, 0, 95, 16));
    EXPECT_EQ(ListHyperlinkRects(text, kListFormatRight, 2)[1], QRect(0, 0, 95, 16));
    EXPECT_EQ(ListHyperlinkRects(text, kListFormatCentre, 2)[1], text);
}

}  // namespace
