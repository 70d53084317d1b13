/*
 * Checks one element of the server's group list, which joins a group head and a group status in a
 * single record. Both parts are filled, written over 0xee, compared with hand-made bytes and read
 * back.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupGetListAItem.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

// A buy group of the server's list: 125 bytes of its head with the creation stamp, then its
// status at 125.
TEST(TavroPolicyGroupGetListAItem, IsWrittenAtItsOffsetsAndReadBack)
{
    STavroPolicyGroupGetListAItem item;
    item.group.tradeDate = 20261215;
    item.group.groupId = 93010515;
    item.group.isBuy = 1;
    item.group.funds = 100000000;
    item.group.completionPercent = 95.0f;
    item.group.createDate = 20261214;
    item.group.createTime = 153012;
    item.status.tradeDate = 20261215;
    item.status.groupId = 93010515;
    item.status.status = 10;
    item.status.stopErrorLevelCode = 999;

    std::vector<BYTE> expected(kTavroPolicyGroupGetListAItemSize, 0);
    // The signal group id at offset 0 is left at 0, so the first bytes set are the trade date at
    // 8.
    PutHexAt(expected, 8, "5f 29 35 01  53 3a 8b 05");
    PutHexAt(expected, 30, "01");
    PutHexAt(expected, 39, "00 e1 f5 05 00 00 00 00");
    PutHexAt(expected, 85, "00 00 be 42  5e 29 35 01  b4 55 02 00");  // 95.0, created 20261214 15:30:12
    PutHexAt(expected, 125, "5f 29 35 01  53 3a 8b 05  0a");
    // The status part starts at 125 and keeps its own layout: its stop level is at 172 there, so
    // 125 + 172 = 297 here.
    PutHexAt(expected, 297, "e7 03");

    std::vector<BYTE> written(kTavroPolicyGroupGetListAItemSize, 0xee);
    WriteTavroPolicyGroupGetListAItem(item, std::span<BYTE, kTavroPolicyGroupGetListAItemSize>(written));
    EXPECT_TRUE(SameBytes(written, expected));

    STavroPolicyGroupGetListAItem read;
    ASSERT_TRUE(ReadTavroPolicyGroupGetListAItem(expected, read));
    EXPECT_EQ(read, item);
    // 299 bytes reach past the stop level at 297 and 298 and are still refused.
    EXPECT_FALSE(ReadTavroPolicyGroupGetListAItem(std::span(expected).first(299), read));
}

}  // namespace
