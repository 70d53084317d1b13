/*
 * Checks that a window is centred on a rectangle and then moved inside the bounds.
 */
#include "Business/Corvana/Dialogs/DialogGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogGeometry, CentresInsideTheBounds)
{
    const QRect screen(0, 0, 1000, 800);
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), screen, screen), QPoint(400, 350));
    // Centred it would be (900, 750); the bounds allow at most 1000 - 200 = 800 and 800 - 100 =
    // 700.
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(900, 700, 200, 200), screen), QPoint(800, 700));
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(-50, -50, 20, 20), screen), QPoint(0, 0));
    // Empty bounds limit nothing: (20 - 200) / 2 = -90 stays negative.
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(0, 0, 20, 20), QRect()), QPoint(-90, -40));
}

}  // namespace
