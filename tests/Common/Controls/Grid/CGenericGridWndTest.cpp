/*
 * Drives the generic grid window through a small subclass, OrdersWindow, whose constructor makes a
 * grid of three 100-pixel columns and its two scroll bars in a 400×200 widget. The tests then
 * change rows, columns or the sort, send mouse or scroll-bar input, and read the result from the
 * grid's state, from the rows the subclass records or from the pixels of a rendered image. Row 0
 * is the header, so data starts at row 1. Tests that read pixels or follow the pointer show the
 * window first.
 */
#include "Common/Controls/Grid/CGenericGridWnd.h"

#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/ScrollBar/CColorScrollBarEx.h"
#include "Common/Interfaces/InterfaceIds.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A subclass that only builds its columns, plus what a test wants to see.
class OrdersWindow final : public QWidget, public CGenericGridWnd {
public:
    // The set-up runs in this body because virtual calls made here already reach the overrides
    // below, and both flags are set by then; from a base class constructor the calls would miss
    // them.
    explicit OrdersWindow(bool multi = false, bool tips = false) : m_multi(multi), m_tips(tips)
    {
        // Comes before RecalcLayout, which is given this width and height.
        resize(400, 200);
        SetOwnerWindow(this);
        ClearColumns();
        (void)CreateGrid();
        CreateScrollBars(this);
        RecalcLayout(0, 0, width(), height());
    }
    void BuildColumns(std::vector<SGridColItem>& columns) override
    {
        columns.push_back({0, "代码", 100});
        columns.push_back({1, "价格", 100});
        columns.push_back({2, "状态", 100});
    }
    bool IsMultiSelect() override { return m_multi; }
    bool WantsTooltips() override { return m_tips; }
    // Writes the cell's position as the tip, so a test can tell which cell was reported. Tooltip()
    // is null in a window made without tips, so this counts on hover calls coming only with tips
    // on.
    void OnCellHoverTip(int row, int col, int, int) override
    {
        Tooltip()->UpdateTipText(Grid(), QString("%1,%2").arg(row).arg(col));
    }
    bool AllowColumnMove() override { return true; }
    bool GetEmptyText(QString* text, COLORREF* colour, int*) override
    {
        if (emptyText.isEmpty())
            return false;
        *text = emptyText;
        *colour = 0;
        return true;
    }
    void OnSelectionChanged(int row) override { selections.push_back(row); }

    QString emptyText;
    std::vector<int> selections;

private:
    bool m_multi;
    bool m_tips;
};

TEST(GenericGrid, BuildsOneHeaderRowAndOneDataRowFromItsColumns)
{
    OrdersWindow window;
    CGridView& grid = *window.Grid();
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.GetColumnWidth(2), 100);
    EXPECT_EQ(window.SortColumn(), 0);
    EXPECT_TRUE(window.SortAscending());
    EXPECT_TRUE(grid.Has(CGridView::kLinesStopAtFixed | CGridView::kCellReportAfterRowClick));
    EXPECT_FALSE(grid.Has(CGridView::kFocusFrame));
    // The grid and its bars share the window: bars along the right and bottom edges.
    const int extent = window.VertBar()->width();
    EXPECT_EQ(grid.geometry(), QRect(0, 0, 400 - extent, 200 - extent));
    EXPECT_EQ(window.HorzBar()->geometry(), QRect(0, 200 - extent, 400 - extent, extent));
}

TEST(GenericGrid, AnswersTheCommandItemQueryAsAProviderOnly)
{
    OrdersWindow window;
    // QWidget is the first base, so the window's own address need not be that of its provider
    // part; the answers are compared with the converted pointer.
    ICommandItemProvider* provider = &window;
    EXPECT_EQ(window.QueryInterface(InterfaceId::kPluginObject), provider);
    EXPECT_EQ(window.QueryInterface(InterfaceId::kCommandItemProvider), provider);
    EXPECT_EQ(window.QueryInterface(InterfaceId::kCommandItem), nullptr);
    EXPECT_EQ(window.QueryInterface(InterfaceId::kPlugin), nullptr);
}

TEST(GenericGrid, AWindowThatWantsTipsGetsOneToolOverTheGridThatFollowsTheCells)
{
    OrdersWindow plain;
    EXPECT_EQ(plain.Tooltip(), nullptr);
    OrdersWindow window(false, true);
    CGridView& grid = *window.Grid();
    ASSERT_NE(window.Tooltip(), nullptr);
    EXPECT_TRUE(grid.toolTip().isEmpty());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(&grid, grid.GetCellRect(1, 2).center());
    EXPECT_EQ(grid.toolTip(), "1,2");
    // The header row reports hovering too, as row 0.
    QTest::mouseMove(&grid, grid.GetCellRect(0, 0).center());
    EXPECT_EQ(grid.toolTip(), "0,0");
}

TEST(GenericGrid, ARightClickMovesTheHighlightToItsRow)
{
    OrdersWindow window;
    CGridView& grid = *window.Grid();
    // A new grid has one data row; the test needs a row 3 to move to.
    grid.SetGridSize(6, 3);
    window.show();
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.GetCellRect(1, 1).center());
    EXPECT_EQ(grid.GetFocusRow(), 1);
    const QColor selection = ColorFromRef(CGenericGridWnd::kSelectionColour);
    // Samples 3 pixels inside the top right corner of column 2, clear of the cell's edges. The
    // clicks land in column 1, so a match shows that the highlight spans the row and not just the
    // clicked cell.
    auto fillOf = [&](int row) {
        return grid.grab().toImage().pixelColor(grid.GetCellRect(row, 2).topRight() + QPoint(-3, 3));
    };
    EXPECT_EQ(fillOf(1), selection);
    EXPECT_EQ(fillOf(3), QColor(Qt::white));
    // A press without a release: the highlight has to move on the press itself.
    QTest::mousePress(&grid, Qt::RightButton, Qt::NoModifier, grid.GetCellRect(3, 1).center());
    EXPECT_EQ(grid.GetFocusRow(), 3);
    EXPECT_FALSE(grid.IsRowSelected(1));
    EXPECT_EQ(fillOf(3), selection);
    EXPECT_EQ(fillOf(1), QColor(Qt::white));
    ASSERT_FALSE(window.selections.empty());
    EXPECT_EQ(window.selections.back(), 3);
}

TEST(GenericGrid, AMovedColumnTakesItsWidthAndTheSortArrowAlong)
{
    OrdersWindow window;
    window.SetSort(0, true);
    // The target is a boundary in the old order: moving column 0 to before column 2 leaves it at
    // index 1, and the sort column follows from 0 to 1.
    window.MoveColumn(0, 2);
    EXPECT_EQ(window.Columns()[1].title, "代码");
    EXPECT_EQ(window.SortColumn(), 1);
    window.MoveColumn(1, 3);  // after the last column: refused
    EXPECT_EQ(window.Columns()[1].title, "代码");
}

TEST(GenericGrid, TheScrollBarsScrollTheGrid)
{
    OrdersWindow window;
    CGridView& grid = *window.Grid();
    grid.SetGridSize(40, 3);
    window.RecalcLayout(0, 0, window.width(), window.height());
    ASSERT_GT(grid.ScrollInfo(CGridView::kVert).nMax, 0);
    // The top row starts at 1, just below the header, so one line down makes it 2.
    window.VertBar()->OwnScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetTopRow(), 2);
    EXPECT_EQ(window.VertBar()->GetPos(), grid.ScrollInfo(CGridView::kVert).nPos);
}

TEST(GenericGrid, AnEmptyTextCoversTheWholeFirstDataRowInGrey)
{
    OrdersWindow window;
    // Set after the constructor has created the grid, so the text cannot have been fetched at
    // creation.
    window.emptyText = QString::fromUtf8("没有相应的查询信息");
    window.show();
    CGridView& grid = *window.Grid();
    const QImage image = grid.grab().toImage();
    // Rows 1 to 1 and columns 0 to 2: three widths of 100 make 300, below a header 25 high.
    const QRect first = CGenericGridWnd::GetGridRangeRect(grid, 1, 1, 0, 2);
    EXPECT_EQ(first, QRect(0, 25, 300, 25));
    // Left of the text's middle, past where it could reach, the grey fill shows.
    EXPECT_EQ(image.pixelColor(first.right() - 3, first.top() + 3), ColorFromRef(CGenericGridWnd::kGreyColour));
    EXPECT_EQ(image.pixelColor(first.left() + 3, first.top() + 3), ColorFromRef(CGenericGridWnd::kGreyColour));
}

TEST(GenericGrid, KeepsEveryLineAndLeavesNoPixelUnpaintedAtAFractionalScale)
{
    // At 125 % a logical pixel is not a whole device pixel: a line and the cell one pixel
    // inside it must still meet without a gap (which would show whatever the screen held
    // before, the grid being opaque) and without the cell covering the line.
    OrdersWindow window;
    CGridView& grid = *window.Grid();
    grid.SetGridSize(8, 3);
    window.show();
    constexpr qreal kRatio = 1.25;
    const QColor stale(255, 0, 255);
    // The scaled size is rounded to whole pixels; one more column and row keep the grid's far
    // edges inside the image.
    QImage image((grid.size() * kRatio).grownBy({0, 0, 1, 1}), QImage::Format_RGB32);
    image.setDevicePixelRatio(kRatio);
    // Filled before rendering, so a pixel that still has this colour afterwards was never painted.
    image.fill(stale);
    grid.render(&image);
    const QRect client(QPoint(0, 0), grid.ClientRect().size() * kRatio);
    int unpainted = 0;
    // QRect's bottom() and right() name the last pixel inside, so this leaves out the last device
    // row and column, which the grid may cover only in part: 387 logical pixels make 483.75,
    // rounded to 484.
    for (int y = client.top(); y < client.bottom(); ++y)
        for (int x = client.left(); x < client.right(); ++x)
            unpainted += image.pixelColor(x, y) == stale ? 1 : 0;
    EXPECT_EQ(unpainted, 0);
    // Down the middle of the second column, one line below each data row and right of each
    // column along the middle of the first data row.
    const QColor line = ColorFromRef(CGenericGridWnd::kLineColour);
    // Looks for the exact line colour up to two device pixels either side of the scaled point, as
    // rounding may shift the line: a boundary at 50 scales to 62.5, becomes 63, and 61 to 65 are
    // searched.
    auto lineNear = [&](QPointF from, QPoint step) {
        const QPoint at = (from * kRatio).toPoint();
        for (int i = -2; i <= 2; ++i)
            if (image.pixelColor(at + i * step) == line)
                return true;
        return false;
    };
    // Stops at row 6: with rows 25 high it ends at 175, while row 7 would end at 200, below the
    // grid's bottom edge, where the horizontal bar lies.
    for (int row = 1; row < 7; ++row) {
        const QRect cell = grid.GetCellRect(row, 1);
        EXPECT_TRUE(lineNear(QPointF(cell.center().x(), cell.top() + cell.height()), {0, 1})) << "below row " << row;
    }
    for (int col = 0; col < 2; ++col) {
        const QRect cell = grid.GetCellRect(1, col);
        EXPECT_TRUE(lineNear(QPointF(cell.left() + cell.width(), cell.center().y()), {1, 0})) << "right of " << col;
    }
}

}  // namespace
