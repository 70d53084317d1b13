/*
 * Checks the texts, flags and numbers the sell-condition editor derives from its mode, its step, a
 * group and a status record. Tables of cases go through one function at a time and compare its
 * result with the expected value. No dialog, host or manager is needed: groups and status bytes
 * are built in memory, so a failure points at the rule itself.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Utility/LittleEndian.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The item is needed for the title cases: a group without items gets a title with no number part.
SPolicyGroup OneItemGroup(int number)
{
    SPolicyGroup group;
    group.Set(policy_group_field::kGroupNo, number);
    (void)group.AddItem(STradeSignalItem{});
    return group;
}

TEST(SellEditorRules, TitleByModeAndGroupNumber)
{
    struct Case {
        int mode;
        int number;
        const char* title;
    };
    // Numbers 0 and 9999 are shown as they are, while 10000 and -1 become 无. Modes 1 and 6 share
    // one verb, as do 3 and 9.
    const Case cases[] = {
        {0, 12, "添加条件单（组号：12）"},    {1, 0, "修改条件单（组号：0）"},   {6, 9999, "修改条件单（组号：9999）"},
        {3, 10000, "查看条件单（组号：无）"}, {9, -1, "查看条件单（组号：无）"}, {5, 7, "提交条件单（组号：7）"},
    };
    for (const Case& c : cases) {
        const SPolicyGroup group = OneItemGroup(c.number);
        EXPECT_EQ(SellEditorTitle(c.mode, &group), c.title) << c.mode << "/" << c.number;
    }
    // With no item or no group at all, the mode's verb stays and the whole parenthesis is left
    // out.
    const SPolicyGroup empty;
    EXPECT_EQ(SellEditorTitle(0, &empty), "添加条件单");
    EXPECT_EQ(SellEditorTitle(1, nullptr), "修改条件单");
}

TEST(SellEditorRules, ActiveSectionsByModeAndStep)
{
    // Rows: mode, current step; columns: sections 0, 1, 2 active.
    struct Case {
        int mode, step;
        std::array<bool, 3> active;
    };
    // Only modes 0 and 1 activate anything: step 0 opens section 0 alone, a later step opens
    // sections 1 and 2 together. Mode 6 has the title of a modification but keeps its sections
    // inactive.
    const Case cases[] = {
        {0, 0, {true, false, false}},  {0, 1, {false, true, true}},   {0, 2, {false, true, true}},
        {1, 0, {true, false, false}},  {1, 1, {false, true, true}},   {3, 0, {false, false, false}},
        {5, 1, {false, false, false}}, {6, 1, {false, false, false}}, {9, 0, {false, false, false}},
    };
    for (const Case& c : cases)
        for (int section = 0; section < 3; ++section)
            EXPECT_EQ(IsSellSectionActive(c.mode, section, c.step), c.active[static_cast<std::size_t>(section)])
                << "mode " << c.mode << " step " << c.step << " section " << section;
}

TEST(SellEditorRules, ScaledPricesRoundToTheCentInSinglePrecision)
{
    struct Case {
        double value;
        std::int64_t scaled;
    };
    // The result is the price times 10000, rounded to a multiple of 100: 10.125 becomes 10.13, so
    // 101300. A negative price gives 0.
    const Case cases[] = {
        {10.125, 101300},  // half a cent rounds up
        {10.124, 101200},
        {9.995, 100000},
        {0.004, 0},  // below half a cent
        {0.0, 0},
        {-3.0, 0},
        // 1.15 is 1.14999998 as a float; the single-precision product still rounds to the cent.
        {1.15, 11500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaledCentPrice(c.value), c.scaled) << c.value;
}

TEST(SellEditorRules, ExecutionStateText)
{
    struct Case {
        const char* name;
        bool marked;
        DWORD serverState;
        char state;
        std::int64_t traded;
        DWORD isBuy;
        std::optional<DWORD> submitDate;
        const char* text;
    };
    // Group state 10 lets the entry's own character decide; 20, 30 and 0 override it. The fill
    // text compares the traded quantity with the 100 to sell: 0, 40 and 100 give none, part and
    // all, and 150 gives no text.
    const Case cases[] = {
        {"notSubmitted", false, 10, '2', 0, 0, {}, "未提交"},
        {"waitingUnfilled", true, 10, '2', 0, 0, {}, "等待执行-未成交"},
        {"executingPartly", true, 10, '<', 40, 0, {}, "执行中-部分成交"},
        {"cancelledFilled", true, 10, '(', 100, 0, {}, "已取消-全部成交"},
        {"overfilledHasNoFillText", true, 10, '<', 150, 0, {}, "执行中"},
        {"stoppingEntry", true, 10, 'F', 0, 0, {}, "正在停止"},
        {"unknownState", true, 10, 'x', 0, 0, {}, "未知状态"},
        {"groupStopping", true, 20, '2', 0, 0, {}, "正在停止"},
        {"groupStopped", true, 30, '2', 100, 0, {}, "已停止-全部成交"},
        {"groupUnknown", true, 0, '2', 0, 0, {}, "未知状态"},
        {"buyMarkHasNoFillText", true, 30, '2', 0, 1, {}, "已停止"},
        {"earlierTradeDateIsStopped", true, 10, '<', 40, 0, DWORD{20261216}, "已停止-部分成交"},
        {"sameTradeDateKeepsItsState", true, 10, '<', 40, 0, DWORD{20261215}, "执行中-部分成交"},
    };
    for (const Case& c : cases) {
        SPolicyGroup group;
        group.Set(policy_group_field::kServerGroupStatus, c.serverState);
        // A submit date of the 16th is past this trade date, so the executing entry reads as
        // stopped; the 15th changes nothing.
        group.Set(policy_group_field::kTradeDate, DWORD{20261215});
        STradeSignalItem item;
        item.Set(signal_item_field::kItemFlags, WORD{c.marked ? signal_item_field::kServerMark : WORD{0}});
        item.Set(signal_item_field::kIsBuy, c.isBuy);
        item.Set(stock_sell_field::kSellQty, std::int64_t{100});
        (void)group.AddItem(item);
        // The state character sits in byte 1 and the traded quantity in bytes 4 to 11,
        // little-endian, which fills the record to its end.
        std::array<BYTE, 12> status{};
        status[1] = static_cast<BYTE>(c.state);
        le::Put64(status.data() + 4, static_cast<std::uint64_t>(c.traded));
        EXPECT_EQ(SellExecutionStateText(true, status, group, c.submitDate), c.text) << c.name;
        EXPECT_EQ(SellExecutionStateText(false, status, group, c.submitDate), "") << c.name;
    }
}

TEST(SellEditorRules, EffectiveMinutesPerHour)
{
    // Hour 9 starts at minute 30 and hour 15 has only its first minute; hour 11 is offered whole,
    // not cut at 11:30.
    const std::vector<std::string> nine = EffectiveMinutes(9);
    ASSERT_EQ(nine.size(), 30u);
    EXPECT_EQ(nine.front(), "30");
    EXPECT_EQ(nine.back(), "59");
    EXPECT_EQ(EffectiveMinutes(15), std::vector<std::string>{"00"});
    const std::vector<std::string> eleven = EffectiveMinutes(11);
    ASSERT_EQ(eleven.size(), 60u);
    EXPECT_EQ(eleven.front(), "00");
}

}  // namespace
