/*
 * Checks the 414-byte form of an account record in both directions. A sample with every field set
 * is written, compared with a hand-built image and read back to an equal record, and an input one
 * byte short is refused. A second test uses overlong names to show that the integers stored right
 * behind them survive.
 */
#include "Common/Records/SKyvernAccountRecord.h"

#include "Common/Records/AccountRecordSample.h"
#include "Platform/GbkCodec.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(KyvernAccountRecord, IsWrittenByteForByteAndReadBack)
{
    const SKyvernAccountRecord record = SampleAccountRecord();
    // Left without initial values, so the zeros expected between the fields have to come from the
    // writer.
    std::array<BYTE, kAccountRecordSize> bytes;
    WriteAccountRecord(record, bytes);

    std::vector<BYTE> expected(414, 0);
    const std::string name = plat::Utf8ToGbk("张三");
    PutAt(expected, 2, "1");
    PutAt(expected, 4, "A123456789");
    PutAt(expected, 15, name);
    const auto fund = FromHex("39 cc 70 2d 48 00 00 00");  // 310000012345 = 0x482D70CC39
    std::copy(fund.begin(), fund.end(), expected.begin() + 32);
    const auto custid = FromHex("d6 ff ff ff ff ff ff ff");  // -42
    std::copy(custid.begin(), custid.end(), expected.begin() + 40);
    PutAt(expected, 48, name);
    PutAt(expected, 65, "0101");
    PutAt(expected, 82, "CERT-XYZ");
    PutAt(expected, 220, "t220");
    PutAt(expected, 229, "t229");
    PutAt(expected, 238, "t238");
    PutAt(expected, 303, "t303");
    EXPECT_EQ(ToHex(bytes), ToHex(expected));

    SKyvernAccountRecord back;
    ASSERT_TRUE(ReadAccountRecord(bytes, back));
    EXPECT_EQ(back, record);
    EXPECT_FALSE(ReadAccountRecord(std::span<const BYTE>(bytes.data(), 413), back));
}

TEST(KyvernAccountRecord, NamesNeverRunIntoTheIntegersBehindThem)
{
    SKyvernAccountRecord record = SampleAccountRecord();
    record.shareholderName = std::string(30, 'n');
    record.customerName = std::string(30, 'c');
    std::array<BYTE, kAccountRecordSize> bytes;
    WriteAccountRecord(record, bytes);
    SKyvernAccountRecord back;
    ASSERT_TRUE(ReadAccountRecord(bytes, back));
    // Each name field has 17 bytes, 15 to 31 and 48 to 64, so 16 characters and a zero fit before
    // the next field.
    EXPECT_EQ(back.shareholderName, std::string(16, 'n'));
    EXPECT_EQ(back.customerName, std::string(16, 'c'));
    EXPECT_EQ(back.fundAccount, record.fundAccount);
    EXPECT_EQ(back.branchCode, "0101");
}

}  // namespace
