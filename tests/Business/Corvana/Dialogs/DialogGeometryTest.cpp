#include "Business/Corvana/Dialogs/DialogGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogGeometry, ScalesWithTheScreen)
{
    EXPECT_EQ(ScaleByDpi(200, 96), 200);
    EXPECT_EQ(ScaleByDpi(200, 120), 250);
    EXPECT_EQ(ScaleByDpi(3, 120), 3);  // integer division, not rounding
    EXPECT_EQ(ScaleByDpi(14, 144), 21);
    EXPECT_EQ(PointsToPixels(10, 96), 13);
    EXPECT_EQ(PointsToPixels(10, 120), 17);
    EXPECT_EQ(PointsToPixels(10, 144), 20);
}

TEST(DialogGeometry, MulDivRoundsHalfAwayFromZero)
{
    EXPECT_EQ(MulDivRound(5, 1, 2), 3);
    EXPECT_EQ(MulDivRound(-5, 1, 2), -3);
    EXPECT_EQ(MulDivRound(5, -1, 2), -3);
    EXPECT_EQ(MulDivRound(7, 1, 4), 2);
    EXPECT_EQ(MulDivRound(1, 1, 0), 0);
    EXPECT_EQ(MulDivRound(1'000'000, 1'000'000, 1'000'000), 1'000'000);
}

TEST(DialogGeometry, DialogUnitsMapByEdges)
{
    const SDialogBaseUnits base{7, 14};
    // x edges × 7 / 4, y edges × 14 / 8, each rounded.
    EXPECT_EQ(MapDialogRect(QRect(37, 123, 50, 19), base), QRect(65, 215, 87, 34));
    EXPECT_EQ(MapDialogRect(QRect(94, 123, 50, 19), base), QRect(165, 215, 87, 34));
    EXPECT_EQ(MapDialogSize(QSize(209, 142), base), QSize(366, 249));
    // Neighbours stay neighbours: where one rectangle ends the next begins.
    const QRect left = MapDialogRect(QRect(0, 0, 3, 3), base);
    const QRect right = MapDialogRect(QRect(3, 3, 3, 3), base);
    EXPECT_EQ(left.x() + left.width(), right.x());
    EXPECT_EQ(left.y() + left.height(), right.y());
}

TEST(DialogGeometry, CentresInsideTheBounds)
{
    const QRect screen(0, 0, 1000, 800);
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), screen, screen), QPoint(400, 350));
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(900, 700, 200, 200), screen), QPoint(800, 700));
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(-50, -50, 20, 20), screen), QPoint(0, 0));
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(0, 0, 20, 20), QRect()), QPoint(-90, -40));
}

}  // namespace
