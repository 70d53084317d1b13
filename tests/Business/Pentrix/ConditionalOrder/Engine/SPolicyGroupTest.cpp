/*
 * Checks that policy group records keep their byte layout and their limits. SellGroup and
 * SellGroupBytes describe one sell group twice, through the field setters and as raw bytes, so
 * writing and reading are each compared with values that do not come from the code under test. A
 * value changed in one helper must be changed in the other. The later tests cover the limit of
 * fifteen orders, damaged counts and cut records, the range of group numbers, the search for a
 * rise-add order and the warning mark on a group's first order.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include "Common/TradeHelpers/PolicyGroupWarning.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

// The field names below are this file's own: another source compiled in the same unit
// may name another record's fields alike.
namespace s_policy_group_test_names {

using namespace policy_group_field;

// A sell group's header as a group file holds it, with its one order's first bytes.
std::vector<BYTE> SellGroupBytes()
{
    // Bytes not placed below stay 0, so the comparison also catches a writer that leaves something
    // in a gap between fields.
    std::vector<BYTE> bytes(kPolicyGroupHeadSize + kTradeSignalItemSize, 0);
    PutHexAt(bytes, 0, "07 00 00 00");  // group number 7
    PutHexAt(bytes, 4, "53 3a 8b 05");  // group id 93010515
    PutHexAt(bytes, 8, "02 00");        // hourly
    PutTextAt(bytes, 10, "09:30-10:30");
    PutHexAt(bytes, 36, "01 00 00 20 40");                         // draw-down check, 2.5 %
    PutHexAt(bytes, 41, "00 00 00 00 40 88 c3 40");                // occupied funds 10000.5, unaligned
    PutHexAt(bytes, 49, "00 00 00 00 00 88 c3 40");                // reference funds 10000.0
    PutHexAt(bytes, 57, "5f 29 35 01  48 6b 01 00  f0 49 02 00");  // 20261215, 93000, 150000
    PutHexAt(bytes, 69, "01 00 03");                               // sell, three resubmissions
    PutHexAt(bytes, 87, "00");
    PutHexAt(bytes, 88, "5a");                                     // a reserved byte, carried
    PutHexAt(bytes, 111, "0a 00 00 00  e8 03 00 00 00 00 00 00");  // running, 1000 traded (unaligned)
    // Chinese text is stored two bytes to a character, not as UTF-8: these six characters fill
    // offsets 131 to 142.
    PutHexAt(bytes, 131, "d3 c3 bb a7 d2 aa c7 f3 cd a3 d6 b9");   // "用户要求停止"
    PutHexAt(bytes, 278, "fe ff");                                 // stop level -2
    // The order count; the reader takes this many order records after the header.
    PutHexAt(bytes, 285, "01 00 00 00");
    PutHexAt(bytes, kPolicyGroupHeadSize + 104, "00 00 00 00");  // the order sells
    PutHexAt(bytes, kPolicyGroupHeadSize + 8204, "01");          // its price-range mark
    return bytes;
}

// Builds the group that SellGroupBytes spells out. The order count is not set here, because
// AddItem raises it to the 1 expected at offset 285. Byte 88 is put in raw, to show that reserved
// bytes survive.
SPolicyGroup SellGroup()
{
    SPolicyGroup group;
    group.Set(kGroupNo, 7);
    group.Set(kGroupId, 93010515);
    group.Set(kSignalType, 2);
    group.SetText(kTimeWindowText, "09:30-10:30");
    group.Set(kCheckDrawDown, 1);
    group.Set(kDrawDownPercent, 2.5f);
    group.Set(kOccupiedFunds, 10000.5);
    group.Set(kReferenceFunds, 10000.0);
    group.Set(kTradeDate, 20261215);
    group.Set(kTimeBegin, 93000);
    group.Set(kTimeEnd, 150000);
    group.Set(kDirection, 1);
    group.Set(kMaxOrderFailedCount, 3);
    group.MutableBytes()[88] = 0x5a;
    group.Set(kServerGroupStatus, 10);
    group.Set(kTradedQty, 1000);
    group.SetText(kLastError, "用户要求停止");
    group.Set(kStopErrorLevelCode, -2);
    STradeSignalItem item;
    item.Set(stock_sell_field::kPriceRangeLimit, 1);
    EXPECT_TRUE(group.AddItem(item));
    return group;
}

// Writing and reading are each held against the hand-made bytes, so an offset that is wrong in the
// same way in both directions cannot cancel itself out.
TEST(PolicyGroupRecord, IsWrittenAtItsOffsetsAndReadBack)
{
    const SPolicyGroup group = SellGroup();
    std::vector<BYTE> written;
    AppendPolicyGroup(group, written);
    const std::vector<BYTE> expected = SellGroupBytes();
    EXPECT_TRUE(SameBytes(written, expected));

    SPolicyGroup read;
    std::size_t consumed = 0;
    ASSERT_TRUE(ReadPolicyGroup(expected, read, consumed));
    // The reader reports the header plus the orders it took, here the whole buffer with its single
    // order.
    EXPECT_EQ(consumed, expected.size());
    EXPECT_EQ(read, group);
    EXPECT_EQ(read.Get(kOccupiedFunds), 10000.5);
    EXPECT_EQ(read.Text(kLastError), "用户要求停止");
    EXPECT_EQ(read.Get(kStopErrorLevelCode), -2);
    EXPECT_TRUE(IsPolicyGroupValid(&read));
}

TEST(PolicyGroupRecord, HoldsAtMostFifteenOrders)
{
    // A fresh group has no orders and is not valid, and neither is a null pointer; validity needs
    // at least one order.
    SPolicyGroup group;
    EXPECT_FALSE(IsPolicyGroupValid(&group));
    EXPECT_FALSE(IsPolicyGroupValid(nullptr));
    for (std::size_t i = 0; i < kMaxGroupItems; ++i)
        ASSERT_TRUE(group.AddItem(STradeSignalItem{}));
    EXPECT_TRUE(IsPolicyGroupValid(&group));
    EXPECT_EQ(group.ItemCount(), 15u);
    // The sixteenth order is refused and the count stays at 15. Indexes end at 14, so Item(15)
    // gives null.
    EXPECT_FALSE(group.AddItem(STradeSignalItem{}));
    EXPECT_EQ(group.ItemCount(), 15u);
    EXPECT_EQ(group.Item(15), nullptr);

    // SetItems keeps the same limit as AddItem: sixteen orders are refused, fifteen are taken.
    const std::vector<STradeSignalItem> sixteen(16);
    EXPECT_FALSE(group.SetItems(sixteen));
    EXPECT_TRUE(group.SetItems(std::span(sixteen).first(15)));

    std::vector<BYTE> fifteen;
    AppendPolicyGroup(group, fifteen);
    EXPECT_EQ(fifteen.size(), kPolicyGroupHeadSize + 15 * kTradeSignalItemSize);
    SPolicyGroup read;
    std::size_t consumed = 0;
    ASSERT_TRUE(ReadPolicyGroup(fifteen, read, consumed));
    EXPECT_EQ(read.Items().size(), 15u);
    EXPECT_TRUE(IsPolicyGroupValid(&read));
}

// A header whose count no group can have is kept with a count of 0 and no order bytes taken;
// a record that ends inside its orders is refused.
TEST(PolicyGroupRecord, ReadsADamagedCountAsNoOrders)
{
    for (const DWORD count : {0u, 16u, 0xFFFFFFFFu}) {
        // The buffer has room for sixteen orders, so a count of 16 is turned down for its value
        // and not for lack of bytes.
        std::vector<BYTE> bytes(kPolicyGroupHeadSize + 16 * kTradeSignalItemSize, 0);
        PutHexAt(bytes, 285, ToHex(reinterpret_cast<const BYTE*>(&count), 4));
        SPolicyGroup read;
        std::size_t consumed = 0;
        ASSERT_TRUE(ReadPolicyGroup(bytes, read, consumed)) << count;
        EXPECT_EQ(consumed, kPolicyGroupHeadSize) << count;
        EXPECT_EQ(read.ItemCount(), 0u) << count;
        EXPECT_FALSE(IsPolicyGroupValid(&read)) << count;
    }
    // A count of 2 is possible for a group, but only one order's bytes follow, so the read fails
    // instead of falling back to no orders.
    std::vector<BYTE> cut = SellGroupBytes();
    PutHexAt(cut, 285, "02 00 00 00");
    SPolicyGroup read;
    std::size_t consumed = 0;
    EXPECT_FALSE(ReadPolicyGroup(cut, read, consumed));
    EXPECT_FALSE(ReadPolicyGroup(std::span(cut).first(kPolicyGroupHeadSize - 1), read, consumed));
}

// Stored numbers from 0 to 9999 are given back as they are, 0 included. Those outside, such as -7
// or 10000, become an empty optional.
TEST(PolicyGroupRecord, GroupNumberMinusOneOrAbove9999IsNone)
{
    const struct {
        int stored;
        std::optional<int> number;
    } cases[] = {{-1, std::nullopt}, {0, 0}, {1, 1}, {9999, 9999}, {10000, std::nullopt}, {-7, std::nullopt}};
    for (const auto& c : cases) {
        SPolicyGroup group;
        group.Set(kGroupNo, c.stored);
        EXPECT_EQ(group.GroupNo(), c.number) << c.stored;
    }
}

TEST(PolicyGroupRecord, FindsTheFirstRiseAddOrderOfAValidBuyGroup)
{
    // A fresh group's direction is 0, which counts as buy. The item number is taken before the
    // order is added, hence the + 1: the orders are numbered 1, 2 and 3, and the two with position
    // type 200 are 2 and 3, so 2 is the answer.
    SPolicyGroup group;
    for (const BYTE position : {1, 200, 200}) {
        STradeSignalItem item;
        item.Set(signal_item_field::kIsBuy, 1);
        item.Set(signal_item_field::kItemNo, group.ItemCount() + 1);
        item.Set(signal_item_field::kPositionType, position);
        ASSERT_TRUE(group.AddItem(item));
    }
    WORD itemNo = 0;
    EXPECT_TRUE(FindRiseAddItem(&group, itemNo));
    EXPECT_EQ(itemNo, 2);

    // The same orders no longer count once the group's own direction says sell.
    group.Set(kDirection, 1);
    EXPECT_FALSE(FindRiseAddItem(&group, itemNo));
    group.Set(kDirection, 0);
    (void)group.SetItems(group.Items().first(1));
    // Only the order with position type 1 is left, so there is nothing to find.
    EXPECT_FALSE(FindRiseAddItem(&group, itemNo));
    EXPECT_FALSE(FindRiseAddItem(nullptr, itemNo));
}

// The grids' warning mark is the first order's price-range mark, shown and cleared for a sell
// order only.
TEST(PolicyGroupWarningOnRecords, FollowsTheFirstSellOrdersRangeMark)
{
    // The helpers take a pointer to the group pointer. SellGroup's order carries the mark, so the
    // warning shows at first and is gone after clearing.
    SPolicyGroup sell = SellGroup();
    SPolicyGroup* group = &sell;
    EXPECT_TRUE(PolicyGroupHasWarning(&group));
    ClearPolicyGroupWarning(&group);
    EXPECT_EQ(sell.Item(0)->Get(stock_sell_field::kPriceRangeLimit), 0);
    EXPECT_FALSE(PolicyGroupHasWarning(&group));

    sell.Item(0)->Set(stock_sell_field::kPriceRangeLimit, 1);
    // With the order turned into a buy, the same byte is no warning, and clearing must leave its 1
    // in place.
    sell.Item(0)->Set(signal_item_field::kIsBuy, 1);
    EXPECT_FALSE(PolicyGroupHasWarning(&group));
    ClearPolicyGroupWarning(&group);
    EXPECT_EQ(sell.Item(0)->Get(stock_sell_field::kPriceRangeLimit), 1);

    // A group without orders and a null group pointer both mean no warning; clearing an empty
    // group must do no harm either.
    SPolicyGroup empty;
    SPolicyGroup* none = &empty;
    EXPECT_FALSE(PolicyGroupHasWarning(&none));
    ClearPolicyGroupWarning(&none);
    none = nullptr;
    EXPECT_FALSE(PolicyGroupHasWarning(&none));
}

}  // namespace s_policy_group_test_names

}  // namespace
