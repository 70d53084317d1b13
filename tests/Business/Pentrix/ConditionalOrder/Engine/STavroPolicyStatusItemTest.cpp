/*
 * Checks the status record of a single condition and its tie to the status block inside an order.
 * FallBackStatus and FallBackStatusBytes hold the same record as fields and as bytes, and must be
 * changed together. The first test writes and reads it in both its sizes; the second puts the same
 * status into an order's entry and compares the two byte by byte.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

STavroPolicyStatusItem FallBackStatus()
{
    STavroPolicyStatusItem item;
    item.tradeDate = 20261215;
    item.groupId = 93010515;
    item.policyId = 316;
    item.status.cancelled = 1;
    item.status.state = 3;
    item.status.execCount = 2;
    item.status.tradedQty = 500;
    item.status.tradedAmount = 52500000;
    item.status.lastError = "内部错误";
    item.status.orderId = "8812";
    item.status.sourceFile = "exec.cpp";
    item.status.sourceLine = 769;
    item.status.lastCalcTime = 93001123;
    item.status.lastExecTime = 143001500;
    item.signalId = 0x1122334455667788;
    item.signalGroupId = 77;
    item.status.orderSno = 4711;
    item.status.lastErrorTime = 93001123;
    item.status.failCount = 2;
    return item;
}

// The status starts at offset 10, after date, group id and a 16-bit policy id (316 is 3c 01). The
// two signal ids at 166 to 181 cut into it, and the order number, error time and fail count follow
// from 182.
std::vector<BYTE> FallBackStatusBytes()
{
    std::vector<BYTE> bytes(kTavroPolicyStatusItemSize, 0);
    PutHexAt(bytes, 0, "5f 29 35 01  53 3a 8b 05  3c 01");
    PutHexAt(bytes, 10, "01 03 02 00  f4 01 00 00 00 00 00 00  20 16 21 03 00 00 00 00");
    PutHexAt(bytes, 30, "c4 da b2 bf b4 ed ce f3");
    PutTextAt(bytes, 118, "8812");
    PutTextAt(bytes, 131, "exec.cpp");
    PutHexAt(bytes, 156, "01 03  a3 15 8b 05  9c 07 86 08");
    PutHexAt(bytes, 166, "88 77 66 55 44 33 22 11  4d 00 00 00 00 00 00 00");
    PutHexAt(bytes, 182, "67 12 00 00  a3 15 8b 05  02");
    return bytes;
}

TEST(TavroPolicyStatusItem, IsWrittenAtItsOffsetsAndReadBack)
{
    const std::vector<BYTE> expected = FallBackStatusBytes();
    std::vector<BYTE> written(kTavroPolicyStatusItemSize, 0xee);
    WriteTavroPolicyStatusItem(FallBackStatus(), written);
    EXPECT_TRUE(SameBytes(written, expected));

    // The same writer fills the list element by the size of the buffer it gets. The element starts
    // with the same record, and what follows must be 0, not the 0xee put there.
    std::vector<BYTE> element(kTavroPolicyStatusListElementSize, 0xee);
    WriteTavroPolicyStatusItem(FallBackStatus(), element);
    std::vector<BYTE> expectedElement = expected;
    expectedElement.resize(kTavroPolicyStatusListElementSize, 0);
    EXPECT_TRUE(SameBytes(element, expectedElement));

    STavroPolicyStatusItem read;
    ASSERT_TRUE(ReadTavroPolicyStatusItem(expected, read));
    EXPECT_EQ(read, FallBackStatus());
    EXPECT_FALSE(ReadTavroPolicyStatusItem(std::span(expected).first(195), read));
}

// The record's bytes 10 to 190, less the signal ids, are the block an order keeps.
TEST(TavroPolicyStatusItem, CarriesTheOrdersStatusBlock)
{
    STradeSignalItem order;
    // The entry can be written though the order's count for this table is still 0.
    auto entry = order.Entry(ESellCondition::FallBack1, 1);
    entry.SetStatus(FallBackStatus().status);
    // The fall-back 1 table starts at 2424, its entries are 226 bytes long and the status lies 22
    // bytes into an entry, so entry 1 has it at 2672.
    const auto block = order.Bytes().subspan(2424 + 226 + 22, kPolicyStatusSize);
    const std::vector<BYTE> record = FallBackStatusBytes();
    for (std::size_t i = 0; i + 10 < kTavroPolicyStatusItemSize; ++i) {
        // Block offsets 156 to 171 are record offsets 166 to 181, where the record holds the
        // signal ids, so they are not compared.
        if (i >= 156 && i < 172)
            continue;
        EXPECT_EQ(block[i], record[i + 10]) << "block offset " << i;
    }
}

}  // namespace
