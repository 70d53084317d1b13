/*
 * Checks the numbers behind the trading view's screen layout without opening a window. Tables of
 * cases feed the functions that split the client area into tree, splitter, title bar and business
 * area, that read the stored width and lock minutes from a profile file, and that widen the
 * default tree to its labels. A last test covers writing the settings back and reading the stored
 * cursor text. The tests that need a profile create it in their own temporary folder, so they do
 * not see each other's values.
 */
#include "Business/Corvana/TradeView/TradeViewLayout.h"
#include "Business/Corvana/TradeView/RectGeometry.h"
#include "Business/Corvana/TradeView/TradeViewSettings.h"
#include "Platform/ProfileFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct LayoutCase {
    const char* name;
    QRect client;
    int dpi;
    // A tree that does not fit is cut to the client width less 6: 300 in a client of 100 becomes
    // 94, leaving 3 pixels beside the splitter. In a client of 6 that would give 0, and the 300
    // stays.
    int leftWidth;
    // Empty when nothing is dragged. Otherwise the tree ends 2 pixels left of this x: 50 gives 48,
    // and 900 gives 898 even in a client only 800 wide.
    std::optional<int> dragX;
    // The four rectangles, then the tree width in effect, which can differ from leftWidth.
    STradeViewAreas expected;
};

// Title bar 30 high at 96 dpi, 37 at 120; the splitter always 3 wide. Rectangles by their edges.
const LayoutCase kLayoutCases[] = {
    {"keptWidth96",
     FromEdges(0, 0, 800, 600),
     96,
     170,
     std::nullopt,
     {FromEdges(0, 0, 170, 600), FromEdges(170, 0, 173, 600), FromEdges(173, 0, 800, 30), FromEdges(173, 30, 800, 600),
      170}},
    {"keptWidth120",
     FromEdges(0, 0, 800, 600),
     120,
     212,
     std::nullopt,
     {FromEdges(0, 0, 212, 600), FromEdges(212, 0, 215, 600), FromEdges(215, 0, 800, 37), FromEdges(215, 37, 800, 600),
      212}},
    {"treeWiderThanClientShrinks",
     FromEdges(0, 0, 100, 400),
     96,
     300,
     std::nullopt,
     {FromEdges(0, 0, 94, 400), FromEdges(94, 0, 97, 400), FromEdges(97, 0, 100, 30), FromEdges(97, 30, 100, 400), 94}},
    {"clientOfSixKeepsWidth",
     FromEdges(0, 0, 6, 400),
     96,
     300,
     std::nullopt,
     {FromEdges(0, 0, 300, 400), FromEdges(300, 0, 303, 400), FromEdges(303, 0, 6, 30), FromEdges(303, 30, 6, 400),
      300}},
    {"dragToFifty",
     FromEdges(0, 0, 800, 600),
     96,
     170,
     50,
     {FromEdges(0, 0, 48, 600), FromEdges(48, 0, 51, 600), FromEdges(51, 0, 800, 30), FromEdges(51, 30, 800, 600), 48}},
    {"dragIsNotLimited",
     FromEdges(0, 0, 800, 600),
     96,
     170,
     900,
     {FromEdges(0, 0, 898, 600), FromEdges(898, 0, 901, 600), FromEdges(901, 0, 800, 30), FromEdges(901, 30, 800, 600),
      898}},
};

class TradeViewLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TradeViewLayout, PlacesTheFourRegions)
{
    const LayoutCase& c = GetParam();
    EXPECT_EQ(ComputeTradeViewLayout(c.client, c.dpi, c.leftWidth, c.dragX), c.expected);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(View, TradeViewLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SettingsCase {
    const char* name;
    const char* leftWidth;  // null: key missing
    const char* lockMinute;
    int dpi;
    STradeViewSettings expected;
};

// A width must lie above 30 scaled by the dpi and may reach 10000; at 120 dpi the bound is 37, so
// a stored 37 gives way to the default 212. Lock minutes run from 1 to 1440, and anything else
// becomes 30. The third expected value is true in just those rows where the stored width is kept.
const SettingsCase kSettingsCases[] = {
    {"missingKeysGiveDefaults", nullptr, nullptr, 96, {170, 30}},
    {"defaultsScaleWithDpi", nullptr, nullptr, 120, {212, 30}},
    {"widthAtLowerBoundIsReplaced", "30", "1", 96, {170, 1}},
    {"widthJustAboveLowerBoundStays", "31", "1440", 96, {31, 1440, true}},
    {"widthAtUpperBoundStays", "10000", "30", 96, {10000, 30, true}},
    {"widthAboveUpperBoundIsReplaced", "10001", "30", 96, {170, 30}},
    {"lowerBoundScalesAt120", "37", "30", 120, {212, 30}},
    {"lockOfZeroBecomesThirty", "200", "0", 96, {200, 30, true}},
    {"lockOf1441BecomesThirty", "200", "1441", 96, {200, 30, true}},
    {"negativeLockBecomesThirty", "200", "-5", 96, {200, 30, true}},
    {"negativeWidthIsReplaced", "-200", "5", 96, {170, 5}},
};

class TradeViewSettingsRead : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(TradeViewSettingsRead, ClampsToTheAcceptedRanges)
{
    const SettingsCase& c = GetParam();
    TempFolder temp;
    const std::string profile = temp.File("win.ini");
    // Null leaves the key out, which is a different case from a stored bad number; with both null
    // nothing is written.
    if (c.leftWidth != nullptr) {
        ASSERT_TRUE(plat::WriteProfileString(profile, "CTradeView", "LeftWndWidth", c.leftWidth));
    }
    if (c.lockMinute != nullptr) {
        ASSERT_TRUE(plat::WriteProfileString(profile, "CTradeView", "LockMinute", c.lockMinute));
    }
    EXPECT_EQ(ReadTradeViewSettings(profile, c.dpi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(View, TradeViewSettingsRead, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WidthCase {
    const char* name;
    int clientWidth;
    int dpi;
    int labelsWidth;
    // The default or the labels' width, whichever is larger, up to a limit. The limit is the
    // larger of what the business area leaves over and the labels' share: 1600 at 96 dpi leaves
    // 1600 - 800 - 3 = 797, more than a quarter (400). At 120 dpi 1024 leaves only 21, so the
    // quarter, 256, decides.
    int expected;
};

// The default width 170 (212 at 120 dpi): the business area keeps 800 × dpi / 96 beside the
// tree and its 3-pixel splitter; a window 1024 wide or wider gives the labels a quarter at least,
// a narrower one a third.
const WidthCase kWidthCases[] = {
    {"labelsNarrowerThanTheDefault", 1024, 96, 150, 170},
    {"widenedToTheLabels", 1024, 96, 204, 204},
    {"aWindowBelowTheLeastScreenGivesTheLabelsAThird", 1000, 96, 350, 333},
    {"aNarrowWindowWidenedToTheLabels", 819, 96, 210, 210},
    {"aThirdOfANarrowWindowAtMost", 819, 96, 300, 273},
    {"at120TheDefaultIsScaled", 1024, 120, 204, 212},
    {"at120OnTheLeastScreenTheLabelsFit", 1024, 120, 240, 240},
    {"aQuarterOfAWideWindowAtMost", 1024, 120, 300, 256},
    {"aWiderWindowKeepsTheBusinessAreaItsLeast", 1600, 96, 900, 797},
};

class TreeWidthByDefault : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TreeWidthByDefault, FollowsTheLabelsAsFarAsTheBusinessAreaAllows)
{
    const WidthCase& c = GetParam();
    EXPECT_EQ(WidenedTreeWidth(DefaultTreeWidth(c.dpi), c.clientWidth, c.dpi, c.labelsWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(View, TreeWidthByDefault, ::testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TradeViewSettings, WritesTheValuesAsTheyAreAndReadsTheCursorBounded)
{
    TempFolder temp;
    const std::string profile = temp.File("win.ini");
    // A dragged width outside the range is kept until the next start corrects it.
    WriteTradeViewSettings(profile, STradeViewSettings{12, 45});
    EXPECT_EQ(plat::GetProfileString(profile, "CTradeView", "LeftWndWidth", ""), "12");
    EXPECT_EQ(plat::GetProfileString(profile, "CTradeView", "LockMinute", ""), "45");

    // A missing key reads as an empty cursor.
    EXPECT_EQ(ReadTradeCursor(profile), "");
    // 130 two-byte characters are 260 code-page bytes: one is cut so the buffer keeps its end.
    std::string long_;
    for (int i = 0; i < 130; ++i)
        long_ += "游";
    ASSERT_TRUE(plat::WriteProfileString(profile, "DealReport", "poststr", long_));
    // The cut keeps whole characters: 129 of them take 258 of the 259 usable bytes, and the odd
    // byte is dropped. In UTF-8 each takes 3 bytes, so 387 remain.
    EXPECT_EQ(ReadTradeCursor(profile), long_.substr(0, 129 * 3));
}

}  // namespace
