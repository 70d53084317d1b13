/*
 * Checks the policy group head that is sent with an add-group request, and the shorter form of it
 * that stands in a group list. SellGroupHead supplies one filled head to both tests. The first
 * compares it with hand-made bytes in both directions; the second cuts the written record to find
 * the shortest length the reader takes.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

// The head of a sell group of 600000 as the add-group request sends it.
STavroPolicyGroupItem SellGroupHead()
{
    STavroPolicyGroupItem head;
    head.signalGroupId = 77;
    head.tradeDate = 20261215;
    head.groupId = 93010515;
    head.fundAccount = 1234567890123;
    head.branch = "0101";
    head.signalType = 2;
    head.timeBegin = 93000;
    head.timeEnd = 150000;
    head.funds = 100000000;
    head.market = '1';
    head.stockCode = "600000";
    head.sellQty = 1000;
    head.buyCostPrice = 100000;
    head.buyDate = 20261210;
    head.baseRangeHighPrice = 110000;
    head.maxOrderFailedCount = 3;
    head.recordCount = 7;
    head.withdraw = 1;
    return head;
}

TEST(TavroPolicyGroupItem, IsWrittenAtItsOffsetsAndReadBack)
{
    std::vector<BYTE> expected(kTavroPolicyGroupItemSize, 0);
    PutHexAt(expected, 0, "4d 00 00 00 00 00 00 00  5f 29 35 01  53 3a 8b 05");
    PutHexAt(expected, 16, "cb 04 fb 71 1f 01 00 00");
    PutTextAt(expected, 24, "0101");
    PutHexAt(expected, 29, "02 00  48 6b 01 00  f0 49 02 00");
    // Offset 39 follows from the packing: the signal type and the buy flag take one byte each at
    // 29 and 30, then two 4-byte times run to 38.
    PutHexAt(expected, 39, "00 e1 f5 05 00 00 00 00  31");  // funds at an odd offset, market '1'
    PutTextAt(expected, 48, "600000");
    PutHexAt(expected, 57, "e8 03 00 00 00 00 00 00  a0 86 01 00 00 00 00 00  5a 29 35 01");
    PutHexAt(expected, 77, "b0 ad 01 00 00 00 00 00  00 00 00 00");  // completion 0.0 for a sell group
    PutHexAt(expected, 97, "03 00 00");
    // These two counts lie after the first 125 bytes, the part that a list element carries.
    PutHexAt(expected, 125, "07 00 00 00  01 00 00 00");

    std::vector<BYTE> written(kTavroPolicyGroupItemSize, 0xee);
    WriteTavroPolicyGroupItem(SellGroupHead(), std::span<BYTE, kTavroPolicyGroupItemSize>(written));
    EXPECT_TRUE(SameBytes(written, expected));

    STavroPolicyGroupItem read;
    ASSERT_TRUE(ReadTavroPolicyGroupItem(expected, read));
    EXPECT_EQ(read, SellGroupHead());
}

// With exactly 125 bytes the fields up to there are read, while recordCount and withdraw, which
// lie at 125 and 129, come out as 0 in a fresh item. With 124 bytes the read fails.
TEST(TavroPolicyGroupItem, ReadsTheListedPartAloneAndNothingShorter)
{
    std::vector<BYTE> bytes(kTavroPolicyGroupItemSize, 0);
    WriteTavroPolicyGroupItem(SellGroupHead(), std::span<BYTE, kTavroPolicyGroupItemSize>(bytes));
    STavroPolicyGroupItem read;
    ASSERT_TRUE(ReadTavroPolicyGroupItem(std::span(bytes).first(125), read));
    EXPECT_EQ(read.baseRangeHighPrice, 110000);
    EXPECT_EQ(read.recordCount, 0u);
    EXPECT_EQ(read.withdraw, 0u);
    EXPECT_FALSE(ReadTavroPolicyGroupItem(std::span(bytes).first(124), read));
}

}  // namespace
