/*
 * Checks the confirm dialog's layout as plain calculation, without a window. A message is split
 * into lines; their count and the widest line, together with the font, button and dpi, give the
 * client size and the button rectangles. Further checks cover a resized dialog, the text area
 * beside the icon and the characters as drawn.
 */
#include "Common/Controls/ConfirmDlgLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LinesCase {
    const char* name;
    const char* message;
    std::vector<std::string> lines;
};

// There is one line more than there are CR LF pairs, so an empty message still has one line and a
// closing CR LF adds an empty one.
const LinesCase kLinesCases[] = {
    {"oneLine", "买入确认", {"买入确认"}},
    {"empty", "", {""}},
    {"threeLines", "a\r\nb\r\nc", {"a", "b", "c"}},
    {"endingWithCrLf", "a\r\n", {"a", ""}},
    {"emptyLineBetween", "a\r\n\r\nb", {"a", "", "b"}},
    {"bareLineFeedDoesNotBreak", "a\nb", {"a\nb"}},
    {"tabIsEightBlanks", "a\tb", {"a        b"}},
};

class ConfirmLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ConfirmLines, SplitAtCrLf)
{
    EXPECT_EQ(ConfirmDlgLines(GetParam().message), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(ConfirmDlg, ConfirmLines, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixes the font, button and widest line, so that the expected numbers below depend on dpi, line
// count and button choice alone.
SConfirmDlgMetrics Metrics(int dpi, int lines, bool okOnly)
{
    SConfirmDlgMetrics m;
    m.widestLine = 300;
    m.charWidth = 14;
    m.charHeight = 16;
    m.lineCount = lines;
    m.button = QSize(88, 33);
    m.dpi = dpi;
    m.okOnly = okOnly;
    return m;
}

TEST(ConfirmDlgLayout, SizeFollowsTheMessage)
{
    // T = (16 + 4) × 3; width W + 200 + 2 cw; height T + 3 H; buttons at T + H - 10.
    const SConfirmDlgLayout three = LayOutConfirmDlg(Metrics(96, 3, false));
    EXPECT_EQ(three.textHeight, 60);
    // 300 + 200 + 2 × 14 = 528 wide and 60 + 3 × 33 = 159 high, with the middle at 264.
    EXPECT_EQ(three.client, QSize(528, 159));
    EXPECT_EQ(three.buttons.ok, QRect(173, 83, 88, 33));      // right edge 3 left of 264
    EXPECT_EQ(three.buttons.cancel, QRect(267, 83, 88, 33));  // left edge 3 right of it

    // At 120 dpi: 4 s = 5, 200 s = 250, 10 s = 12, 3 s = 3.
    const SConfirmDlgLayout scaled = LayOutConfirmDlg(Metrics(120, 1, false));
    // One line of 16 + 5. Scaled distances lose their fraction: 12.5 becomes 12 and 3.75 becomes
    // 3.
    EXPECT_EQ(scaled.textHeight, 21);
    EXPECT_EQ(scaled.client, QSize(578, 120));
    EXPECT_EQ(scaled.buttons.ok.top(), 21 + 33 - 12);
    // QRect::right() is one less than x plus width, hence the 1; 289 is half of 578.
    EXPECT_EQ(scaled.buttons.ok.right() + 1, 289 - 3);
}

TEST(ConfirmDlgLayout, OkAloneIsCentred)
{
    const SConfirmDlgLayout layout = LayOutConfirmDlg(Metrics(96, 1, true));
    EXPECT_EQ(layout.buttons.ok, QRect(264 - 44, 20 + 33 - 10, 88, 33));
    EXPECT_TRUE(layout.buttons.cancel.isEmpty());
}

TEST(ConfirmDlgLayout, AResizeSetsTheButtonsOnTheBottom)
{
    // Measured from the bottom edge here: 200 - 33 - 10 = 157. The gap of 3 on both sides of the
    // middle, 200, stays.
    const SConfirmButtons buttons = PlaceConfirmButtons(QSize(400, 200), QSize(88, 33), 0, false, 96);
    EXPECT_EQ(buttons.ok, QRect(109, 157, 88, 33));
    EXPECT_EQ(buttons.cancel, QRect(203, 157, 88, 33));
}

TEST(ConfirmDlgLayout, TheMessageStandsRightOfTheIcon)
{
    // 5 in, past half the 32-pixel icon, 5 more and two characters; 20 off the other edges.
    EXPECT_EQ(ConfirmDlgTextRect(QSize(528, 159), 32, 14, 96), QRect(5 + 16 + 5 + 28, 20, 528 - 20 - 54, 159 - 40));
}

TEST(ConfirmDlgLayout, FullWidthParenthesesAreDrawnAsAscii)
{
    EXPECT_EQ(ConfirmDlgDrawnText("风险（高）\r\n（注意）"), "风险(高)\r\n(注意)");
}

}  // namespace
