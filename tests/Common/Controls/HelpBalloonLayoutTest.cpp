/*
 * Checks the geometry of a help balloon laid out around an anchor point on a 1200 x 800 desktop.
 * The half of the desktop that holds the anchor decides on which side the tail sits, and body,
 * client area and tail are then given relative to the window. The stay and click rectangles are
 * derived from a finished layout.
 */
#include "Common/Controls/HelpBalloonLayout.h"

#include <gtest/gtest.h>

namespace {

const QRect kDesktop(0, 0, 1200, 800);
const QSize kContent(200, 100);

struct QuadrantCase {
    const char* name;
    QPoint anchor;
    bool upper;
    bool right;
    QPolygon tail;  // in the window: base, base, tip (w = 216, h = 136)
};

const QuadrantCase kQuadrants[] = {
    {"upperRight", {900, 100}, true, true, QPolygon({{144, 21}, {164, 21}, {164, 1}})},
    {"upperLeft", {300, 100}, true, false, QPolygon({{72, 21}, {52, 21}, {52, 1}})},
    {"lowerRight", {900, 700}, false, true, QPolygon({{144, 114}, {164, 114}, {164, 134}})},
    {"lowerLeft", {300, 700}, false, false, QPolygon({{72, 114}, {52, 114}, {52, 134}})},
};

class BalloonQuadrant : public ::testing::TestWithParam<QuadrantCase> {};

TEST_P(BalloonQuadrant, PutsTheTailOnTheAnchor)
{
    const SHelpBalloonLayout layout = LayoutHelpBalloon(GetParam().anchor, kContent, kDesktop, 96);
    EXPECT_EQ(layout.upper, GetParam().upper);
    EXPECT_EQ(layout.right, GetParam().right);
    EXPECT_EQ(layout.window.size(), QSize(216, 136));
    EXPECT_EQ(layout.tail, GetParam().tail);
    // The tip is in window coordinates, so adding the window's corner must give the anchor: for
    // upperRight (736, 99) + (164, 1) = (900, 100).
    EXPECT_EQ(layout.window.topLeft() + layout.tail[2], GetParam().anchor);
    EXPECT_EQ(layout.client, GetParam().upper ? QRect(8, 28, 200, 100) : QRect(8, 8, 200, 100));
    EXPECT_EQ(layout.body, GetParam().upper ? QRect(0, 20, 216, 116) : QRect(0, 0, 216, 116));
}

INSTANTIATE_TEST_SUITE_P(Controls, BalloonQuadrant, ::testing::ValuesIn(kQuadrants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BalloonLayout, StaysOnTheDesktopNearItsEdge)
{
    // With the tip at x = 164 the window would start at 1031 and end at 1246. It is pushed back
    // until its last pixel is 1199.
    const SHelpBalloonLayout layout = LayoutHelpBalloon({1195, 100}, kContent, kDesktop, 96);
    EXPECT_TRUE(kDesktop.contains(layout.window));
    EXPECT_EQ(layout.window.right(), kDesktop.right());
    EXPECT_NE(layout.window.topLeft() + layout.tail[2], QPoint(1195, 100));  // the tail no longer points exactly
}

TEST(BalloonLayout, HasAMinimumWidthAndScalesWithTheDpi)
{
    // The frame adds 16 x 36 at 96 dpi: 10 + 36 = 46 high, while 20 + 16 = 36 is raised to the
    // minimum of 96. At 192 dpi frame and minimum double but the content does not: 10 + 72 = 82.
    EXPECT_EQ(LayoutHelpBalloon({100, 100}, {20, 10}, kDesktop, 96).window.size(), QSize(96, 46));
    EXPECT_EQ(LayoutHelpBalloon({100, 100}, {20, 10}, kDesktop, 192).window.size(), QSize(192, 82));
}

TEST(BalloonLayout, StayAndClickRectanglesFollowTheTail)
{
    const SHelpBalloonLayout upper = LayoutHelpBalloon({300, 100}, kContent, kDesktop, 96);
    // Both corners are inclusive. The window covers 0..215 by 0..135 and grows by 7 pixels
    // sideways and 12 up and down.
    EXPECT_EQ(HelpStayRect(upper, 96), QRect(QPoint(-7, -12), QPoint(222, 147)));
    EXPECT_EQ(HelpClickRect(upper, 96), QRect(QPoint(0, 18), QPoint(215, 133)));
    const SHelpBalloonLayout lower = LayoutHelpBalloon({300, 700}, kContent, kDesktop, 96);
    EXPECT_EQ(HelpStayRect(lower, 96), QRect(QPoint(-7, -12), QPoint(222, 147)));
}

}  // namespace
