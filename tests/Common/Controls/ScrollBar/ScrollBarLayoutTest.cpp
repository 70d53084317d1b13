#include "Common/Controls/ScrollBar/ScrollBarLayout.h"

#include <gtest/gtest.h>

namespace {

constexpr SCROLLINFO kHalfPage{28, SIF_ALL, 0, 99, 50, 0, 0};

TEST(ScrollBarLayout, AVerticalBarShowsAThumbOnlyOnATrackLongerThan20Pixels)
{
    const SScrollBarParts shown = ScrollBarLayout(QSize(16, 60), true, kHalfPage, false);
    EXPECT_EQ(shown.first, QRect(0, 0, 16, 16));
    EXPECT_EQ(shown.second, QRect(0, 43, 16, 17));
    EXPECT_EQ(shown.thumb, QRect(1, 16, 14, 14));  // track 26: half of it, at least as wide as it is
    EXPECT_TRUE(ScrollBarLayout(QSize(16, 50), true, kHalfPage, false).thumb.isEmpty());
}

TEST(ScrollBarLayout, TheThumbMovesWithThePositionAndVanishesWhenAPageHoldsTheRange)
{
    SCROLLINFO info{28, SIF_ALL, 0, 99, 10, 90, 0};
    const SScrollBarParts end = ScrollBarLayout(QSize(200, 16), false, info, false);
    EXPECT_EQ(end.thumb, QRect(16 + 166 - 16, 1, 16, 14));  // track 166, thumb 16, at the end
    info.nPos = 45;
    EXPECT_EQ(ScrollBarLayout(QSize(200, 16), false, info, true).thumb, QRect(16 + 75, 2, 16, 12));
    info.nPage = 100;
    EXPECT_TRUE(ScrollBarLayout(QSize(200, 16), false, info, false).thumb.isEmpty());
}

TEST(ScrollBarLayout, ABarShorterThanItsArrowsSharesItsLengthBetweenThem)
{
    const SScrollBarParts parts = ScrollBarLayout(QSize(16, 30), true, kHalfPage, false);
    EXPECT_EQ(parts.first, QRect(0, 0, 16, 15));
    EXPECT_EQ(parts.second, QRect(0, 15, 16, 15));
    EXPECT_TRUE(parts.thumb.isEmpty());
}

TEST(ScrollBarLayout, PointerPlacesGivePositionsInsideTheRange)
{
    const SCROLLINFO info{28, SIF_ALL, 0, 100, 10, 0, 0};
    const QSize size(16, 216);  // arrows of 16: 184 pixels between them
    const SScrollBarParts parts = ScrollBarLayout(size, true, info, false);
    EXPECT_EQ(ThumbDragPosition(16 + 92 + 4, 4, parts, size, true, info), 50);
    EXPECT_EQ(ThumbDragPosition(1000, 4, parts, size, true, info), 91);
    EXPECT_EQ(ThumbDragPosition(0, 4, parts, size, true, info), 0);
    EXPECT_EQ(ScrollHerePosition(108, parts, true, info), 50);
}

}  // namespace
