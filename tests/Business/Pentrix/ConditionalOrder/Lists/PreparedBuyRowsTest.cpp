/*
 * Checks the texts and colours that CellText gives for a prepared buy group and its orders. The
 * day is fixed first, through a clock whose server time is set and a calendar updated from it,
 * because the status colours depend on the trade date. A table of cells is then read from one
 * sample group, and a second copy of that group, dated a day earlier, is read for its colours.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedBuyRows.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace prepared_buy;
namespace head = policy_group_field;

// Group 7: a first position of 600000 with a second position behind it, and a rise-add
// order of 000001; only the first order is submitted.
SPolicyGroup SampleGroup(DWORD date)
{
    // Prices are whole ten-thousandths of a yuan, so 123400 appears as 12.34 in the price cell.
    STradeSignalItem first = BuyItem("600000", 123400, 300);
    first.SetText(signal_item_field::kStockName, "浦发银行股份");
    first.Set(signal_item_field::kItemNo, 1);
    first.Set(signal_item_field::kPositionType, static_cast<BYTE>(EPositionType::First));
    first.Set(signal_item_field::kTimeBegin, 93000);
    first.Set(signal_item_field::kTimeEnd, 143000);
    // One marked order out of three is what makes the group's status text say 部分提交.
    first.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    STradeSignalItem second = BuyItem("600000", 120000, 200);
    second.Set(signal_item_field::kItemNo, 2);
    second.Set(signal_item_field::kPositionType, static_cast<BYTE>(EPositionType::Second));
    second.Set(signal_item_field::kDependPolicyId, 1);
    STradeSignalItem rise = BuyItem("000001", 0, 100);
    // The price of this order is 0, so its price cell shows the range below instead: 105000 and
    // 110000 become [10.50-11.00].
    rise.Set(signal_item_field::kPositionType, static_cast<BYTE>(EPositionType::RiseAdd));
    rise.Set(buy_field::kRangeLowPrice, 105000);
    rise.Set(buy_field::kRangeHighPrice, 110000);
    SPolicyGroup group = Group(0, 70, date, {first, second, rise});
    group.Set(head::kGroupNo, 7);
    group.Set(head::kOccupiedFunds, 123456.789);
    group.Set(head::kServerGroupStatus, DWORD{10});
    return group;
}

TEST(PreparedBuyRows, CellsOfTheGroupAndItsOrders)
{
    FakeClockScope fake;
    CPolicyClock clock;
    ASSERT_TRUE(clock.SetServerTime(kTue, 100000));
    CTradeCalendar calendar{clock};
    calendar.UpdateTradeDate();
    const SPolicyGroup group = SampleGroup(kTue);
    struct SRow {
        std::size_t item;
        int column;
        std::string text;
        COLORREF colour;
    };
    // The group number and group status stand on the first order alone and are blank for order 1,
    // while the security cell is filled for all three orders. An order without a stock name shows
    // just its code and position.
    const SRow rows[] = {
        {0, kGroupNoCol, "   7", 0},
        {1, kGroupNoCol, "", 0},
        {0, kFundsCol, "123456.79", 0},
        {0, kGroupStatusCol, "运行中[部分提交]（09:30-14:30）", kStatusRed},
        {1, kGroupStatusCol, "", 0},
        {0, kSecurityCol, "600000   浦发银行（首仓）", 0},
        {1, kSecurityCol, "600000   （2仓）", 0},
        {2, kSecurityCol, "000001   （上涨加仓）", 0},
        {1, kItemStatusCol, GetItemStatusText(&group, group.Item(1), 10), kStatusRed},
        {0, kPriceCol, "12.34", 0},
        {2, kPriceCol, "[10.50-11.00]", 0},
        {1, kQtyCol, "200", 0},
        {2, kDateCol, "2026/12/15", 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.item << "/" << row.column);
        // Starting from 1 makes an expected 0 prove that CellText wrote the colour rather than
        // left it alone.
        COLORREF colour = 1;
        EXPECT_EQ(CellText(group, row.item, row.column, colour, &calendar), row.text);
        EXPECT_EQ(colour, row.colour);
    }

    // Yesterday's group is grey in both status columns.
    const SPolicyGroup old = SampleGroup(20261214);
    for (const int column : {kGroupStatusCol, kItemStatusCol}) {
        COLORREF colour = 0;
        (void)CellText(old, 0, column, colour, &calendar);
        EXPECT_EQ(colour, kOldDateGrey);
    }
}

}  // namespace
