/*
 * Checks the group status record in both directions against hand-made bytes. The numbers are
 * packed without padding, and the error text is stored two bytes to a Chinese character, so its
 * six characters take 12 bytes from offset 25.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(TavroGroupStatusItem, IsWrittenAtItsOffsetsAndReadBack)
{
    STavroGroupStatusItem status;
    status.tradeDate = 20261215;
    status.groupId = 93010515;
    status.status = 30;
    status.tradedQty = 1000;
    status.tradedAmount = 105000000;
    status.lastError = "用户要求停止";
    status.sourceFile = "group.cpp";
    status.sourceLine = 769;
    status.lastCalcTime = 143001500;
    status.nextPolicyId = 396;
    status.runningPolicyId = 99;
    status.restartDenied = 1;
    status.deleted = 1;
    status.lastErrorTime = 93001123;
    status.lastStopTime = 153012;
    status.failCount = 2;
    status.stopErrorLevelCode = -5;

    std::vector<BYTE> expected(kTavroGroupStatusItemSize, 0);
    PutHexAt(expected, 0, "5f 29 35 01  53 3a 8b 05  1e");
    PutHexAt(expected, 9, "e8 03 00 00 00 00 00 00  40 2c 42 06 00 00 00 00");  // unaligned
    PutHexAt(expected, 25, "d3 c3 bb a7 d2 aa c7 f3 cd a3 d6 b9");
    PutTextAt(expected, 126, "group.cpp");
    PutHexAt(expected, 151, "01 03  9c 07 86 08  8c 01  63 00  01 01  a3 15 8b 05  b4 55 02 00  02  fb ff");

    std::vector<BYTE> written(kTavroGroupStatusItemSize, 0xee);
    WriteTavroGroupStatusItem(status, std::span<BYTE, kTavroGroupStatusItemSize>(written));
    EXPECT_TRUE(SameBytes(written, expected));

    STavroGroupStatusItem read;
    ASSERT_TRUE(ReadTavroGroupStatusItem(expected, read));
    EXPECT_EQ(read, status);
    // All fields set above end at 173, yet 174 bytes are still too few for a record.
    EXPECT_FALSE(ReadTavroGroupStatusItem(std::span(expected).first(174), read));
}

}  // namespace
