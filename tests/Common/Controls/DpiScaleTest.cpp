/*
 * Pins the DPI arithmetic at 96, 120 and 144 dpi: ScaleByDpi drops the fraction, while
 * PointsToPixels goes to the nearest pixel, so 10 points at 120 dpi, 16.67 pixels, give 17.
 */
#include "Common/Controls/DpiScale.h"

#include <gtest/gtest.h>

namespace {

TEST(DpiScale, ScalesWithTheScreen)
{
    EXPECT_EQ(ScaleByDpi(200, 96), 200);
    EXPECT_EQ(ScaleByDpi(200, 120), 250);
    EXPECT_EQ(ScaleByDpi(3, 120), 3);  // integer division, not rounding
    EXPECT_EQ(ScaleByDpi(14, 144), 21);
    EXPECT_EQ(PointsToPixels(10, 96), 13);
    EXPECT_EQ(PointsToPixels(10, 120), 17);
    EXPECT_EQ(PointsToPixels(10, 144), 20);
}

TEST(DpiScale, MulDivRoundsHalfAwayFromZero)
{
    EXPECT_EQ(MulDivRound(5, 1, 2), 3);
    EXPECT_EQ(MulDivRound(-5, 1, 2), -3);
    EXPECT_EQ(MulDivRound(5, -1, 2), -3);
    EXPECT_EQ(MulDivRound(7, 1, 4), 2);
    EXPECT_EQ(MulDivRound(1, 1, 0), 0);
    // The product, 10^12, does not fit 32 bits, so the multiplication needs a wider type.
    EXPECT_EQ(MulDivRound(1'000'000, 1'000'000, 1'000'000), 1'000'000);
}

}  // namespace
