/*
 * Checks how a window placement is kept in the registry store and which placement is applied to a
 * frame of a given size. Save and Load are tried as a round trip, with single values also read by
 * key to fix their names and encoding. PlacementToApply is driven by a table against one stored
 * placement.
 */
#include "Host/CWindowPlacementProfile.h"

#include "HostTestFolder.h"
#include "Platform/RegistryStore.h"

#include <gtest/gtest.h>

namespace {

WindowPlacement Placement(UINT show, RECT rc)
{
    WindowPlacement p;
    p.showCmd = show;
    // Negative points show that signs survive storage as unsigned 32-bit values: -2 is stored as
    // 0xFFFFFFFE and loads as -2.
    p.ptMinPosition = POINT{-1, -2};
    p.ptMaxPosition = POINT{-8, -9};
    p.rcNormalPosition = rc;
    return p;
}

TEST(WindowPlacementProfile, EmptyProfileGivesTheDefaults)
{
    // Redirects the registry store into a fresh temporary folder, so it must exist before the
    // profile is used.
    HostTestFolder folder;
    const WindowPlacement p = CWindowPlacementProfile("Velmora").Load();
    WindowPlacement expected;
    expected.rcNormalPosition = RECT{0, 0, 800, 600};
    EXPECT_EQ(p, expected);
}

TEST(WindowPlacementProfile, SavesNineValuesAndReadsThemBack)
{
    HostTestFolder folder;
    const CWindowPlacementProfile profile("Velmora");
    // A maximised frame: the saved show value is only "visible or not".
    ASSERT_TRUE(profile.Save(Placement(SW_SHOWMAXIMIZED, RECT{-5, 10, 1200, 900}), true));
    EXPECT_EQ(profile.Load(), Placement(1, RECT{-5, 10, 1200, 900}));
    const std::string key = "Software\\Velmora\\交易客户端\\Ostrel";
    EXPECT_EQ(plat::RegGetDword(key, "ptMinPosition.y"), std::optional<std::uint32_t>(0xFFFFFFFEu));
    EXPECT_EQ(plat::RegGetDword(key, "rcNormalPosition.bottom"), std::optional<std::uint32_t>(900u));

    // A normal show state with the flag false stores 0: the flag decides, not showCmd.
    ASSERT_TRUE(profile.Save(Placement(SW_SHOWNORMAL, RECT{1, 2, 3, 4}), false));
    EXPECT_EQ(plat::RegGetDword(key, "showCmd"), std::optional<std::uint32_t>(0u));
}

struct ApplyCase {
    const char* name;
    RECT current;
    bool sizingBorder;
    bool applied;
    RECT applies;
};

class PlacementToApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(PlacementToApply, FollowsTheCurrentSize)
{
    const ApplyCase& c = GetParam();
    const WindowPlacement stored = Placement(1, RECT{100, 50, 700, 450});
    const auto apply = CWindowPlacementProfile::PlacementToApply(Placement(1, c.current), stored, c.sizingBorder);
    ASSERT_EQ(apply.has_value(), c.applied);
    if (apply) {
        EXPECT_EQ(apply->rcNormalPosition, c.applies);
    }
}

// The stored rectangle is 600 by 400 at (100, 50). Without a sizing border only that corner is
// taken: a current 300 by 200 gives right 100 + 300 = 400 and bottom 50 + 200 = 250. A width of 0
// or 100001 or a height of -5 gives no placement, while 100000 still does.
const ApplyCase kApplyCases[] = {
    {"sizingBorderTakesTheStoredRectangle", {0, 0, 300, 200}, true, true, {100, 50, 700, 450}},
    {"noSizingBorderKeepsTheCurrentSize", {0, 0, 300, 200}, false, true, {100, 50, 400, 250}},
    {"noSizingBorderSameSize", {9, 9, 609, 409}, false, true, {100, 50, 700, 450}},
    {"zeroWidthAppliesNothing", {10, 10, 10, 200}, true, false, {}},
    {"negativeHeightAppliesNothing", {10, 10, 300, 5}, true, false, {}},
    {"implausibleWidthAppliesNothing", {0, 0, 100001, 200}, true, false, {}},
    {"largestPlausibleSize", {0, 0, 100000, 100000}, true, true, {100, 50, 700, 450}},
};
INSTANTIATE_TEST_SUITE_P(Host, PlacementToApply, ::testing::ValuesIn(kApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
