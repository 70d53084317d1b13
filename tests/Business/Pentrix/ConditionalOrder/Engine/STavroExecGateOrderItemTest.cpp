/*
 * Checks the execution gate's order record against bytes laid out by hand, first writing, then
 * reading the same bytes back. The fields are packed without padding, so the 8-byte ids start at
 * offsets 15 and 23. One byte less than the last marked offset needs is refused.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroExecGateOrderItem.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(TavroExecGateOrderItem, IsWrittenAtItsOffsetsAndReadBack)
{
    STavroExecGateOrderItem order;
    order.tradeDate = 20261215;
    order.serial = 4711;
    order.groupId = 93010515;
    order.policyId = 396;
    order.period = 3;
    order.signalId = 0x1122334455667788;
    order.signalGroupId = 77;
    // carried31 covers offsets 31 to 82; marking both its ends shows that the run is copied in
    // full length.
    order.carried31.front() = 0xa1;
    order.carried31.back() = 0xa2;
    order.orderTime = 93001123;
    order.orderNo = 4711;
    order.orderId = "8812";
    order.firstValue = 1000;
    order.secondValue = 105000000;
    order.carried120.back() = 0xb3;

    std::vector<BYTE> expected(kTavroExecGateOrderItemSize, 0);
    PutHexAt(expected, 0, "5f 29 35 01  67 12 00 00  53 3a 8b 05  8c 01  03");
    PutHexAt(expected, 15, "88 77 66 55 44 33 22 11  4d 00 00 00 00 00 00 00  a1");  // ids at odd offsets
    PutHexAt(expected, 82, "a2  a3 15 8b 05  67 12 00 00");
    PutTextAt(expected, 91, "8812");
    PutHexAt(expected, 104, "e8 03 00 00 00 00 00 00  40 2c 42 06 00 00 00 00");
    PutHexAt(expected, 135, "b3");

    // The 0xee filling shows up wherever the writer skips a byte, such as the unused tail of the
    // order id.
    std::vector<BYTE> written(kTavroExecGateOrderItemSize, 0xee);
    WriteTavroExecGateOrderItem(order, std::span<BYTE, kTavroExecGateOrderItemSize>(written));
    EXPECT_TRUE(SameBytes(written, expected));

    STavroExecGateOrderItem read;
    ASSERT_TRUE(ReadTavroExecGateOrderItem(expected, read));
    EXPECT_EQ(read, order);
    EXPECT_FALSE(ReadTavroExecGateOrderItem(std::span(expected).first(135), read));
}

}  // namespace
