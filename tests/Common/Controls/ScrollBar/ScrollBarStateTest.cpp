#include "Common/Controls/ScrollBar/ScrollBarState.h"

#include <gtest/gtest.h>

namespace {

ScrollBarState Bar(int minimum, int maximum, UINT page, int position)
{
    ScrollBarState state;
    state.SetScrollInfo({28, SIF_ALL, minimum, maximum, page, position, 0});
    return state;
}

TEST(ScrollBarState, SetPosStopsAPageEarlierThanAWholeScrollInfo)
{
    ScrollBarState state = Bar(0, 100, 10, 0);
    EXPECT_TRUE(state.SetPos(200));
    EXPECT_EQ(state.GetPos(), 90);
    EXPECT_FALSE(state.SetPos(95));  // limited to 90 again: unchanged
    state.SetScrollInfo({28, SIF_POS, 0, 0, 0, 200, 0});
    EXPECT_EQ(state.GetPos(), 91);
    EXPECT_TRUE(state.SetPos(-5));
    EXPECT_EQ(state.GetPos(), 0);
}

TEST(ScrollBarState, ANewRangeOrPageBringsThePositionBack)
{
    ScrollBarState state = Bar(0, 100, 10, 91);
    bool changed = false;
    EXPECT_EQ(state.SetRange(20, 60, &changed), 51);
    EXPECT_TRUE(changed);
    state.SetRange(20, 60, &changed);
    EXPECT_FALSE(changed);
    state.SetScrollInfo({28, SIF_PAGE, 0, 0, 30, 0, 0});
    EXPECT_EQ(state.GetPos(), 31);
    state.SetScrollInfo({28, SIF_TRACKPOS, 0, 0, 0, 0, 5});
    EXPECT_EQ(state.Info().nTrackPos, 20);
}

TEST(ScrollBarState, GetScrollInfoCopiesEverythingForACallerOfTheRightSize)
{
    const ScrollBarState state = Bar(1, 50, 5, 7);
    SCROLLINFO small{20, SIF_POS, 0, 0, 0, 0, 0};
    EXPECT_FALSE(state.GetScrollInfo(&small));
    SCROLLINFO info{28, SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(state.GetScrollInfo(&info));
    EXPECT_EQ(info, (SCROLLINFO{28, SIF_ALL, 1, 50, 5, 7, 1}));  // the track position kept in range too
}

TEST(ScrollBarState, OwnScrollingStaysInsideARangeThatStartsAboveZero)
{
    ScrollBarState state = Bar(10, 100, 20, 15);
    EXPECT_TRUE(state.Scroll(SB_TOP));
    EXPECT_EQ(state.GetPos(), 10);
    EXPECT_FALSE(state.Scroll(SB_LINEUP));
    EXPECT_FALSE(state.Scroll(SB_PAGEUP));
    EXPECT_EQ(state.GetPos(), 10);
    EXPECT_TRUE(state.Scroll(SB_PAGEDOWN));
    EXPECT_EQ(state.GetPos(), 30);
    EXPECT_TRUE(state.Scroll(SB_BOTTOM));
    EXPECT_EQ(state.GetPos(), 81);
    state.SetTrackPos(44);
    EXPECT_TRUE(state.Scroll(SB_THUMBTRACK));
    EXPECT_EQ(state.GetPos(), 44);
    EXPECT_FALSE(state.Scroll(SB_ENDSCROLL));
}

}  // namespace
