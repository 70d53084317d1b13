#include "Common/Controls/ScrollBar/CColorScrollBarEx.h"

#include "Platform/Widgets/CWidgetWnd.h"
#include "support/FakeClockScope.h"

#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class ColorScrollBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.resize(16, 216);
        bar.SetScrollInfo({28, SIF_ALL, 0, 100, 10, 0, 0}, FALSE);
        bar.show();
    }
    void Record()
    {
        bar.SetScrollReport([this](UINT code, int position) { reports.emplace_back(code, position); });
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const auto& r : reports)
            codes.push_back(r.first);
        return codes;
    }

    FakeClockScope clock;
    CColorScrollBarEx bar{true};
    std::vector<std::pair<UINT, int>> reports;
};

TEST_F(ColorScrollBar, AHeldArrowReportsAtOnceThenEvery100MillisecondsUntilReleased)
{
    Record();
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(Codes(), std::vector<UINT>{SB_LINEUP});
    EXPECT_EQ(bar.PressedParts(), CColorScrollBarEx::kPressedFirst);
    clock.Advance(99);
    EXPECT_EQ(reports.size(), 1U);
    clock.Advance(1);
    clock.Advance(100);
    EXPECT_EQ(reports.size(), 3U);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    clock.Advance(500);
    EXPECT_EQ(reports.size(), 3U);
    EXPECT_EQ(bar.PressedParts(), 0);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 210));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 210));
    EXPECT_EQ(reports.back().first, SB_LINEDOWN);
}

TEST_F(ColorScrollBar, AHeldTrackPagesEvery50MillisecondsUntilTheThumbReachesThePointer)
{
    // The bar scrolls itself: each page moves the thumb towards the pointer.
    std::vector<std::pair<int, int>> moves;
    bar.SetPositionChanged([&](int before, int after) { moves.emplace_back(before, after); });
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 150));
    EXPECT_TRUE(moves.empty());  // nothing at the press itself
    clock.Advance(50);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 10}}));
    for (int tick = 0; tick < 20; ++tick)  // one tick per advance, as window timers give
        clock.Advance(50);
    const int stopped = bar.GetPos();
    EXPECT_TRUE(bar.Parts().thumb.contains(8, 150));
    EXPECT_EQ(stopped, 70);  // thumb 142..160 over the pointer at 150
    clock.Advance(50);
    EXPECT_EQ(bar.GetPos(), stopped);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 150));
}

TEST_F(ColorScrollBar, DraggingTheThumbReportsTrackPositions)
{
    Record();
    const QRect thumb = bar.Parts().thumb;
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, thumb.center());
    QTest::mouseMove(&bar, thumb.center() + QPoint(0, 92));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, thumb.center() + QPoint(0, 92));
    ASSERT_EQ(reports.size(), 1U);  // the release adds nothing
    EXPECT_EQ(reports[0], std::make_pair(SB_THUMBTRACK, 50));
}

TEST_F(ColorScrollBar, WithANotifyWindowReportsGoThereAndTheBarDoesNotMoveItself)
{
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    std::vector<WPARAM> scrolls;
    window.OnMessage(WM_VSCROLL, [&](WPARAM w, LPARAM) {
        scrolls.push_back(w);
        return 0;
    });
    bar.SetNotifyWindow(window.GetSafeHwnd());
    bar.RunMenuCommand(CColorScrollBarEx::kScrollPageDown, 0);
    bar.OwnScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(scrolls, std::vector<WPARAM>{MAKEWPARAM(SB_PAGEDOWN, 0)});
    EXPECT_EQ(bar.GetPos(), 0);
}

TEST_F(ColorScrollBar, SetPosWithRedrawReportsTheThumbPosition)
{
    Record();
    bar.SetPos(40, FALSE);
    EXPECT_TRUE(reports.empty());
    bar.SetPos(60, TRUE);
    EXPECT_EQ(reports, (std::vector<std::pair<UINT, int>>{{SB_THUMBPOSITION, 60}}));
    bar.RunMenuCommand(CColorScrollBarEx::kScrollHere, 108);
    EXPECT_EQ(reports.back(), std::make_pair(SB_THUMBTRACK, 50));
}

}  // namespace
