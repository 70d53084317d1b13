/*
 * Checks the import head of a policy group both ways against hand-made bytes: a filled head must
 * write to exactly those bytes, and they must read back equal. Three 4-byte numbers come first, so
 * reserved[79] is byte 12 + 79 = 91, and 91 bytes alone are refused.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroupImport.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(PolicyGroupImportHead, IsWrittenAtItsOffsetsAndReadBack)
{
    SPolicyGroupImportHead head;
    head.groupId = 93010515;
    head.tradeDate = 20261215;
    head.bodyLength = 265;
    head.reserved[79] = 0x42;  // carried

    std::vector<BYTE> expected(kPolicyGroupImportHeadSize, 0);
    PutHexAt(expected, 0, "53 3a 8b 05  5f 29 35 01  09 01 00 00");
    PutHexAt(expected, 91, "42");
    std::vector<BYTE> written(kPolicyGroupImportHeadSize, 0xee);
    WritePolicyGroupImportHead(head, std::span<BYTE, kPolicyGroupImportHeadSize>(written));
    EXPECT_TRUE(SameBytes(written, expected));

    SPolicyGroupImportHead read;
    ASSERT_TRUE(ReadPolicyGroupImportHead(expected, read));
    EXPECT_EQ(read, head);
    EXPECT_FALSE(ReadPolicyGroupImportHead(std::span(expected).first(91), read));
}

}  // namespace
