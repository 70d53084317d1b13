#include "Common/Controls/Grid/CGridView.h"

#include "Common/Controls/ScrollBar/CColorScrollBarEx.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// One header row of 25 and 20 rows of 20 in a grid 125 high: the rows need a vertical bar.
// Three columns of 100 and no fixed column: 300 pixels, which fit a 350-wide grid beside a
// vertical bar, and a 310-wide one only without it.
class GridOwnBars : public ::testing::Test {
protected:
    void Build(int width)
    {
        grid.SetUserData(this);
        grid.ModifyStyle(CGridView::kFitRowHeight, 0);
        grid.SetFixedColumnCount(0);
        grid.SetGridSize(21, 3);
        grid.SetFixedRowHeight(25);
        grid.SetDefaultRowHeight(20);
        grid.SetDefaultColumnWidth(-1, 100);
        grid.resize(width, 125);
        grid.RecalcScroll();
    }
    QScrollBar* Bar(int bar) { return qobject_cast<QScrollBar*>(grid.GetScrollBarCtrl(bar)); }
    bool Shown(int bar)
    {
        QScrollBar* scrollBar = Bar(bar);
        return scrollBar != nullptr && !scrollBar->isHidden();
    }
    int Extent() { return grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid); }

    CGridView grid;
};

TEST_F(GridOwnBars, AVerticalBarNarrowsTheCellsAreaAndTheGridDecidesWhereItStands)
{
    Build(350);
    const int e = Extent();
    ASSERT_TRUE(Shown(CGridView::kVert));
    EXPECT_FALSE(Shown(CGridView::kHorz));
    QScrollBar* bar = Bar(CGridView::kVert);
    EXPECT_EQ(bar->geometry(), QRect(350 - e, 0, e, 125));
    EXPECT_EQ(grid.ClientRect(), QRect(0, 0, 350 - e, 125));
    EXPECT_EQ(grid.Geometry().clientWidth, 350 - e);
    EXPECT_EQ(grid.GetRowsRect(3, 1).width(), 350 - e);
    // 400 pixels of rows, 100 to a page: the furthest position is 400 - 100 + 1.
    EXPECT_EQ(bar->maximum(), 301);
    EXPECT_EQ(bar->pageStep(), 100);

    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // the 5 shown rows less the header row
    EXPECT_EQ(grid.GetTopRow(), 5);
    EXPECT_EQ(bar->value(), 80);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid.GetTopRow(), 16);
    EXPECT_EQ(bar->value(), 300);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the grid moves no further
    EXPECT_EQ(grid.GetTopRow(), 16);
    EXPECT_EQ(bar->value(), 300);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(grid.GetTopRow(), 15);
    EXPECT_EQ(bar->value(), 280);
    // A wheel notch over the bar scrolls by the grid's setting (here a page), not by the bar's.
    grid.SetWheelLines(-1);
    QWheelEvent up(QPointF(5, 50), bar->mapToGlobal(QPointF(5, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &up);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetTopRow(), 10);
    EXPECT_EQ(bar->value(), 180);
}

TEST_F(GridOwnBars, AVerticalBarThatNeedsAHorizontalOneShowsBothUntilTheRowsFit)
{
    Build(310);
    const int e = Extent();
    ASSERT_GE(e, 11);  // beside the bar the 300 pixels of columns no longer fit
    ASSERT_LT(e, 20);
    ASSERT_TRUE(Shown(CGridView::kVert));
    ASSERT_TRUE(Shown(CGridView::kHorz));
    EXPECT_EQ(Bar(CGridView::kVert)->geometry(), QRect(310 - e, 0, e, 125 - e));
    EXPECT_EQ(Bar(CGridView::kHorz)->geometry(), QRect(0, 125 - e, 310 - e, e));
    EXPECT_EQ(grid.ClientRect(), QRect(0, 0, 310 - e, 125 - e));
    // Less than 100 pixels under the header: 4 whole rows and a part, so the last page now
    // starts at row 17, and the end of the columns lies under the vertical bar.
    EXPECT_EQ(grid.GetVisibleRowCount(), 5);
    grid.OnVScroll(SB_BOTTOM, 0);
    EXPECT_EQ(grid.GetTopRow(), 17);
    EXPECT_EQ(grid.Geometry().LastPageLeftColumn(), 1);
    Bar(CGridView::kHorz)->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid.GetLeftColumn(), 1);
    // Column 1's 100 pixels lie beyond the furthest position (300 - area + 1): the thumb ends up
    // at the end.
    EXPECT_EQ(Bar(CGridView::kHorz)->value(), Bar(CGridView::kHorz)->maximum());

    // The square where the bars meet shows the empty area, though the last column and the last
    // row, partly shown from the start of the grid, reach into it.
    grid.OnVScroll(SB_TOP, 0);
    grid.OnHScroll(SB_LEFT, 0);
    grid.SetEmptyAreaColor(0x00FF00);
    grid.Callbacks().drawCell = [](CGridView&, QPainter& painter, int, int, int, const QRect& cell) {
        painter.fillRect(cell, Qt::red);
    };
    const QImage image = grid.grab().toImage();
    EXPECT_EQ(image.pixelColor(310 - e, 125 - e), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(310 - e - 1, 125 - e - 1), QColor(Qt::red));

    grid.SetGridSize(3, 3);  // two rows fit, so the columns fit the whole width again
    EXPECT_FALSE(Shown(CGridView::kVert));
    EXPECT_FALSE(Shown(CGridView::kHorz));
    EXPECT_EQ(grid.ClientRect(), QRect(0, 0, 310, 125));
    EXPECT_EQ(grid.GetTopRow(), 1);
    EXPECT_EQ(grid.GetLeftColumn(), 0);
}

TEST_F(GridOwnBars, DraggingTheThumbPutsTheTopRowAtTheRowThePositionNames)
{
    Build(350);
    QScrollBar* bar = Bar(CGridView::kVert);
    ASSERT_NE(bar, nullptr);
    bar->setSliderDown(true);
    bar->setSliderPosition(130);  // 130 pixels into the rows: the 7th scrolling row is the first reaching it
    EXPECT_EQ(grid.GetTopRow(), 8);
    EXPECT_EQ(bar->sliderPosition(), 140);
    bar->setSliderDown(false);
    EXPECT_EQ(grid.GetTopRow(), 8);
    EXPECT_EQ(bar->value(), 140);
}

TEST_F(GridOwnBars, NoOwnBarsWithoutTheStyle)
{
    grid.ModifyStyle(CGridView::kOwnScrollBars, 0);
    Build(310);
    EXPECT_FALSE(Shown(CGridView::kVert));
    EXPECT_FALSE(Shown(CGridView::kHorz));
    EXPECT_FALSE(grid.IsScrollBarShown(CGridView::kVert));
    EXPECT_EQ(grid.ClientRect(), QRect(0, 0, 310, 125));
    EXPECT_EQ(grid.ScrollInfo(CGridView::kVert).nMax, 400);  // the scroll state is kept all the same
}

TEST_F(GridOwnBars, AnOwnersBarsTakeThePlaceOfTheGridsOwn)
{
    CColorScrollBarEx horz(false);
    CColorScrollBarEx vert(true);
    grid.Callbacks().queryScrollBar = [&](CGridView&, int bar) { return bar == CGridView::kHorz ? &horz : &vert; };
    Build(310);
    EXPECT_EQ(grid.GetScrollBarCtrl(CGridView::kVert), &vert);
    EXPECT_TRUE(grid.findChildren<QScrollBar*>().isEmpty());
    EXPECT_TRUE(grid.IsScrollBarShown(CGridView::kVert));
    EXPECT_EQ(grid.ClientRect(), QRect(0, 0, 310, 125));
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    ASSERT_TRUE(vert.GetScrollInfo(&info));
    EXPECT_EQ(info.nMax, 400);
    EXPECT_EQ(info.nPage, 100U);
}

}  // namespace
