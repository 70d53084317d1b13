/*
 * Checks the sell quote modes as plain values, without opening a window: which modes each market
 * offers, which mode a stored stop loss reads back as, and which controls a mode shows. Market '1'
 * is Shanghai, '0' is Shenzhen and '\0' stands for no market. The last two tests run tables of
 * named cases, and the name is printed on failure.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps the order of the entries, so the comparisons below fix the order in which modes are
// offered as well as the set.
std::vector<int> Modes(const std::vector<SQuoteModeEntry>& entries)
{
    std::vector<int> modes;
    for (const SQuoteModeEntry& e : entries)
        modes.push_back(e.mode);
    return modes;
}

TEST(SellQuoteModes, ModesOfferedPerMarket)
{
    EXPECT_EQ(Modes(StopLossModes('1')), (std::vector<int>{10, 40, 50}));
    EXPECT_EQ(Modes(StopLossModes('0')), (std::vector<int>{10, 30, 50}));
    EXPECT_EQ(Modes(StopLossModes('\0')), (std::vector<int>{255, 50}));
    EXPECT_EQ(Modes(TakeProfitModes('1')), (std::vector<int>{10, 40}));
    EXPECT_EQ(Modes(TakeProfitModes('0')), (std::vector<int>{10, 30}));
    EXPECT_EQ(Modes(TakeProfitModes('\0')), (std::vector<int>{10}));
    EXPECT_STREQ(StopLossModes('1')[0].text, "限价止损委托");
    EXPECT_STREQ(TakeProfitModes('0')[1].text, "五档即成剩撤");
}

TEST(SellQuoteModes, StoredStopLossMode)
{
    struct Case {
        const char* name;
        BYTE limit, limitDown;
        char market;
        bool risk;
        int mode;
    };
    // The rows fix the precedence: the limit flag beats limit-down, which beats the market's
    // default. The risk flag turns Shanghai's 40 into 50 but leaves Shenzhen's 30 alone. Without a
    // market, a stored limit order gives 255, because 10 is not among the modes offered there.
    const Case cases[] = {
        {"limitFlagWins", 1, 1, '1', true, 10},
        {"limitDownFlag", 0, 1, '0', false, 50},
        {"shanghaiBestFive", 0, 0, '1', false, 40},
        {"shanghaiRiskFlagged", 0, 0, '1', true, 50},
        {"shenzhenBestFive", 0, 0, '0', true, 30},
        {"noMarketMarketOrder", 0, 0, '\0', false, 255},
        {"noMarketLimitIsNotOffered", 1, 0, '\0', false, 255},
        {"noMarketLimitDownOnly", 0, 1, '\0', false, 50},
    };
    for (const Case& c : cases) {
        // A new item for each case, so no flag carries over from the row before.
        STradeSignalItem item;
        item.Set(stop_loss_method_field::kLimitOrder, c.limit);
        item.Set(stop_loss_method_field::kLimitDownOrder, c.limitDown);
        EXPECT_EQ(StoredStopLossMode(item, c.market, c.risk), c.mode) << c.name;
    }
}

// The shown controls of a view, sorted, for comparing with a row.
std::vector<int> Shown(const SQuoteModeView& view)
{
    std::vector<int> shown = view.shown;
    std::ranges::sort(shown);
    return shown;
}

TEST(SellQuoteModes, VisibilityByMarketAndMode)
{
    struct Case {
        const char* name;
        bool stopLoss;
        char market;
        int mode;
        std::vector<int> shown;
        int forced;
    };
    // List the expected ids in ascending order: only the view's side is sorted before the
    // comparison. A nonzero forced id is also among the shown ones, as 1522 is for Shenzhen's mode
    // 30.
    const Case cases[] = {
        {"stopLimitHidesAll", true, '1', 10, {}, 0},
        {"stopLimitDownHidesAll", true, '0', 50, {}, 0},
        {"stopShanghaiBestFive", true, '1', 40, {1515, 1519, 1536}, 0},
        {"stopShenzhenBestFiveForcesImmediate", true, '0', 30, {1522}, 1522},
        {"stopNoMarket", true, '\0', 255, {}, 0},
        {"takeLimit", false, '1', 10, {1229, 1428, 1469, 1474, 1476, 1537, 1686}, 0},
        {"takeShanghaiBestFive", false, '1', 40, {1517, 1530, 1532}, 0},
        {"takeShenzhenBestFiveForcesImmediate", false, '0', 30, {1534}, 1534},
    };
    for (const Case& c : cases) {
        const SQuoteModeView view =
            c.stopLoss ? StopLossModeView(c.market, c.mode) : TakeProfitModeView(c.market, c.mode);
        EXPECT_EQ(Shown(view), c.shown) << c.name;
        EXPECT_EQ(view.forced, c.forced) << c.name;
        // The stop loss's adjustment is never offered.
        for (int never : {1611, 1612, 1613})
            EXPECT_EQ(std::ranges::count(view.shown, never), 0) << c.name;
    }
}

}  // namespace
