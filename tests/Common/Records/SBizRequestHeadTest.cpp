/*
 * Checks two request layouts built on the same 707-byte head. The first pair of tests writes a
 * head, compares it with a byte image and reads it back, including texts too long for their
 * fields. The second pair covers a text request, which puts a zeroed head, a length and a
 * terminated text into one buffer.
 */
#include "Common/Records/SBizRequestHead.h"

#include "Platform/GbkCodec.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(BizRequestHead, IsWrittenByteForByteAndReadBack)
{
    SBizRequestHead head;
    head.customerId = 880001;
    head.branchCode = "0001";
    head.password = "123456";
    head.internetAddress = "203.0.113.9";
    head.customerCert = "CERT";
    head.terminalText = "PC;IIP=NA";
    // The 0xEE fill makes a byte that the writer skips show up against the zeros expected in the
    // gaps.
    std::vector<BYTE> bytes(707, 0xEE);
    WriteBizRequestHead(head, std::span<BYTE, kBizHeadFieldsSize>(bytes.data(), kBizHeadFieldsSize));

    std::vector<BYTE> expected(707, 0);
    const auto custid = FromHex("81 6d 0d 00 00 00 00 00");  // 880001
    std::copy(custid.begin(), custid.end(), expected.begin());
    PutAt(expected, 8, "0001");
    PutAt(expected, 13, "123456");
    PutAt(expected, 46, "203.0.113.9");
    // The branch code is written twice, at 8 and again at 317.
    PutAt(expected, 317, "0001");
    PutAt(expected, 322, "CERT");
    PutAt(expected, 451, "PC;IIP=NA");
    EXPECT_EQ(ToHex(bytes), ToHex(expected));

    SBizRequestHead back;
    ASSERT_TRUE(ReadBizRequestHead(bytes, back));
    EXPECT_EQ(back.customerId, 880001);
    EXPECT_EQ(back.password, "123456");
    EXPECT_EQ(back.terminalText, "PC;IIP=NA");
    EXPECT_FALSE(ReadBizRequestHead(std::span<const BYTE>(bytes.data(), 706), back));
}

TEST(BizRequestHead, CutsEachTextToItsField)
{
    SBizRequestHead head;
    head.branchCode = "123456";
    head.password = std::string(40, 'p');
    head.terminalText = std::string(300, 't');
    std::vector<BYTE> bytes(707, 0);
    WriteBizRequestHead(head, std::span<BYTE, kBizHeadFieldsSize>(bytes.data(), kBizHeadFieldsSize));
    SBizRequestHead back;
    ASSERT_TRUE(ReadBizRequestHead(bytes, back));
    EXPECT_EQ(back.branchCode, "1234");
    EXPECT_EQ(back.password, std::string(32, 'p'));
    EXPECT_EQ(back.terminalText, std::string(255, 't'));
    // The terminal field covers 451 to 706, so 255 characters leave the head's last byte for the
    // zero.
    EXPECT_EQ(bytes[706], 0);
}

TEST(TextRequestBuffer, HoldsAZeroHeadTheLengthAndTheText)
{
    const std::vector<BYTE> buffer = MakeTextRequestBuffer("FUN=410502");
    ASSERT_EQ(buffer.size(), 10u + 728);
    // The length counts the terminator: 10 characters and a zero make 11, or 0x0b. The text starts
    // at 727, so the buffer ends at 727 + 11 = 738.
    EXPECT_EQ(ToHex(buffer.data() + 707, 4), "0b000000");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data() + 727)), "FUN=410502");
    EXPECT_EQ(buffer.back(), 0);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 707, BYTE{0}), 707);
    EXPECT_EQ(RequestTextOf(buffer), "FUN=410502");
}

TEST(TextRequestBuffer, TextIsReadOnlyAsFarAsTheBufferGoes)
{
    std::vector<BYTE> buffer = MakeTextRequestBuffer("FUN=410502");
    buffer.pop_back();  // no terminator left
    EXPECT_EQ(RequestTextOf(buffer), "FUN=410502");
    // 731 - 727 leaves four bytes of text; a buffer that ends at 727 leaves none.
    EXPECT_EQ(RequestTextOf(std::span<const BYTE>(buffer.data(), 731)), "FUN=");
    EXPECT_EQ(RequestTextOf(std::span<const BYTE>(buffer.data(), 727)), "");
}

}  // namespace
