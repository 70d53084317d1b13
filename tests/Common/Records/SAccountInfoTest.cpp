/*
 * Pins the byte layout of an account block: a 2209-byte head followed by one 782-byte slot per
 * record. The tests fill an account through its setters, then compare its raw bytes with a
 * hand-built image or check what the getters read back. Two helpers turn short texts into the
 * zero-filled fixed arrays that SetLoginFields takes. The later tests push texts up to and past
 * their field widths and copy an account into a wider one.
 */
#include "Common/Records/SAccountInfo.h"

#include "Common/Records/AccountRecordSample.h"
#include "Platform/GbkCodec.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

const std::array<BYTE, 2> kKind = {'Z', 0};

// The text may have at most 65 bytes, since the copy has no bound of its own. Exactly 65 leaves no
// terminator.
std::array<BYTE, 65> AccountField(const std::string& text)
{
    std::array<BYTE, 65> field{};
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

std::array<BYTE, 31> PasswordField(const std::string& text)
{
    std::array<BYTE, 31> field{};
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

TEST(AccountInfo, IsLaidOutByteForByteWhereOtherDeliverablesReadIt)
{
    SAccountInfo account(2);
    account.SetLoginFields(kKind, AccountField("100200300"), PasswordField("123456"));
    account.SetLoginRecord(0, SampleAccountRecord());
    ASSERT_EQ(account.Bytes().size(), 2209u + 2 * 782);

    std::vector<BYTE> expected(2209 + 2 * 782, 0);
    const std::string name = plat::Utf8ToGbk("张三");
    PutAt(expected, 0, "Z");
    PutAt(expected, 2, "100200300");
    PutAt(expected, 67, "123456");
    // The explicit length keeps the three zero bytes, which would otherwise end the literal: the
    // record count 2 as a little-endian 32-bit number.
    PutAt(expected, 2205, std::string("\x02\x00\x00\x00", 4));
    PutAt(expected, 2209, "1");
    PutAt(expected, 2211, "A123456789");
    PutAt(expected, 2222, name);
    const auto fund = FromHex("39 cc 70 2d 48 00 00 00");  // 310000012345
    std::copy(fund.begin(), fund.end(), expected.begin() + 2243);
    const auto custid = FromHex("d6 ff ff ff ff ff ff ff");  // -42
    std::copy(custid.begin(), custid.end(), expected.begin() + 2251);
    PutAt(expected, 2259, name);
    PutAt(expected, 2280, "0101");
    PutAt(expected, 2285, "CERT-XYZ");
    PutAt(expected, 2209 + 205, "t220");
    PutAt(expected, 2209 + 214, "t229");
    PutAt(expected, 2209 + 223, "t238");
    PutAt(expected, 2209 + 288, "t303");
    EXPECT_EQ(ToHex(account.Bytes()), ToHex(expected));

    EXPECT_EQ(account.RecordCount(), 2);
    EXPECT_EQ(account.LoginRecord(0), SampleAccountRecord());
    EXPECT_EQ(account.FundAccount(0), 310000012345);
    // Record 1 was not set, so it reads as zero; index 2 lies past the two records and yields no
    // bytes.
    EXPECT_EQ(account.FundAccount(1), 0);
    EXPECT_TRUE(account.LoginRecordBytes(2).empty());
}

TEST(AccountInfo, AnAccountFillingItsFieldNeverRunsIntoThePassword)
{
    // The account field covers bytes 2 to 66 and the password starts at 67, so 65 characters leave
    // no zero between them: the getters must stop at the field's width.
    const std::string account65(65, '7');
    SAccountInfo account(0);
    account.SetLoginFields(kKind, AccountField(account65), PasswordField("secret"));
    EXPECT_EQ(account.AccountText(), account65);
    EXPECT_EQ(account.AccountTextBytes(), account65);
    EXPECT_EQ(account.Password(), "secret");
}

TEST(AccountInfo, KeepsAtMost30BytesOfAPasswordWithItsTerminator)
{
    SAccountInfo account(0);
    account.SetLoginFields(kKind, AccountField("A"), PasswordField(std::string(31, 'p')));
    EXPECT_EQ(account.Password(), std::string(30, 'p'));
    EXPECT_EQ(account.Bytes()[67 + 30], 0);
    account.SetPassword(std::string(35, 'q'));
    EXPECT_EQ(account.Password(), std::string(30, 'q'));
}

TEST(AccountInfo, NamesAndCertificateAreCutToTheirFields)
{
    SKyvernAccountRecord r = SampleAccountRecord();
    r.shareholderName = std::string(30, 'n');
    r.customerCert = std::string(200, 'c');
    SAccountInfo account(1);
    account.SetLoginRecord(0, r);
    // The name field runs from 2222 up to the integer at 2243: 21 bytes, so 20 characters and a
    // zero.
    EXPECT_EQ(account.LoginRecord(0).shareholderName, std::string(20, 'n'));
    EXPECT_EQ(account.LoginRecord(0).customerCert, std::string(128, 'c'));
    EXPECT_EQ(account.LoginRecord(0).customerId, -42);  // the integer behind the name is intact
    account.SetCustomerCertOfAll("NEW");
    EXPECT_EQ(account.LoginRecord(0).customerCert, "NEW");
}

TEST(AccountInfo, AWiderCopyKeepsTheHeadAndTheRecordsInFront)
{
    SAccountInfo one(1);
    one.SetLoginFields(kKind, AccountField("100200300"), PasswordField("123456"));
    one.SetLoginRecord(0, SampleAccountRecord());
    const SAccountInfo three(one, 3);
    EXPECT_EQ(three.RecordCount(), 3);
    EXPECT_EQ(three.AccountText(), "100200300");
    EXPECT_EQ(three.Password(), "123456");
    EXPECT_EQ(three.LoginRecord(0), SampleAccountRecord());
    // The added slots must equal a default record.
    EXPECT_EQ(three.LoginRecord(1), SKyvernAccountRecord{});
}

}  // namespace
