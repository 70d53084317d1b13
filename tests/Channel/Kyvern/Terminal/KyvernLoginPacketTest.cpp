/*
 * Checks the login body byte for byte, and the caller's login block from which it is built.
 * FixedLoginBlock goes through SKyvernLoginBlock::FromCaller, and PrepareLoginBody merges that
 * block with a terminal record, a broker name and the virtual machine flags. The record is both
 * input and output, since account and time stamp are written back into it. The time comes from the
 * clock, so the fixture sets a fake local time before each body test.
 */
#include "Channel/Kyvern/Terminal/KyvernLoginPacket.h"

#include "support/HexBytes.h"
#include "Channel/Kyvern/Terminal/TerminalInfoGathering.h"
#include "Channel/Kyvern/Terminal/TerminalTestValues.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

namespace {

// The digest holds 0x10 to 0x1F, sixteen distinct non-zero bytes, so a shifted or shortened copy
// shows up in the body. The default code has ten characters, two more than the body takes.
SKyvernLoginBlock FixedLoginBlock(const char* password = "Pa55word", const char* code = "7788abcd99",
                                  const char* id = "vid-001")
{
    BYTE digest[16];
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<BYTE>(0x10 + i);
    SKyvernLoginBlock block;
    EXPECT_TRUE(SKyvernLoginBlock::FromCaller("Z", "1", "310000012345", password, 0, code, id, digest, block));
    return block;
}

class LoginBody : public ::testing::Test {
protected:
    FakeClockScope clock;
    void SetUp() override
    {
        SYSTEMTIME t;
        t.wYear = 2024, t.wMonth = 3, t.wDay = 5, t.wHour = 9, t.wMinute = 7, t.wSecond = 1;
        clock.Clock().SetLocalTime(t);
    }
};

TEST_F(LoginBody, Is843BytesByteForByte)
{
    FixedProbe probe;
    probe.hypervisor = true;
    probe.bios = "VMware, Inc.";
    KyvernTerminalInfo info = FixedTerminalInfo();
    const KyvernLoginBody body = PrepareLoginBody(FixedLoginBlock(), info, "MXTB", VirtualMachineFlags(probe));

    const std::string text = "PC;IIP=203.0.113.9;IPORT=40123;LIP=192.168.1.20;MAC=0A1B2C3D4E5F;HD=WD-WCC4N1234567"
                             ";PCN=trader-pc;CPU=8392993134218811;PI=/^ext4^475G;VOL=1A2B-3C4D"
                             "@MXTB_QORB;V1.0;310000012345;20240305090701";
    // Everything starts as zero, so the comparison also requires each gap and unused tail between
    // the placed values to be zero.
    std::vector<BYTE> expected(843, 0);
    PutAt(expected, 13, "Pa55word");
    PutAt(expected, 46, "203.0.113.9");
    // The text field runs from 451 up to the next value at 707, which is 256 bytes: at most 255
    // characters and a terminator.
    PutAt(expected, 451, text);
    PutAt(expected, 707, "Z");
    PutAt(expected, 709, "310000012345");
    PutAt(expected, 774, "1");
    for (int i = 0; i < 16; ++i)
        expected[776 + i] = static_cast<BYTE>(0x10 + i);
    PutAt(expected, 792, "vid-001");
    PutAt(expected, 813, "7788abcd");
    // Both probes answer here, so the two flag bits combine: 1 for the hypervisor and 2 for the
    // BIOS name give 3.
    expected[840] = 0x03;
    EXPECT_EQ(ToHex(body), ToHex(expected));

    EXPECT_EQ(info.account, "310000012345");
    EXPECT_EQ(info.timeStamp, "20240305090701");
}

TEST_F(LoginBody, LetsPasswordIdAndCodeFillTheirFieldsWithoutTerminator)
{
    const std::string password(40, 'p');
    const std::string id(25, 'i');
    KyvernTerminalInfo info = FixedTerminalInfo();
    const KyvernLoginBody body =
        PrepareLoginBody(FixedLoginBlock(password.c_str(), "12345678", id.c_str()), info, "MXTB", 0);
    // The password field has 33 bytes, 13 to 45. A password of 40 characters is cut to 33 and no
    // zero separates it from the next field.
    EXPECT_EQ(std::string(body.begin() + 13, body.begin() + 46), std::string(33, 'p'));
    EXPECT_EQ(body[46], '2');  // the address follows at once
    EXPECT_EQ(std::string(body.begin() + 792, body.begin() + 812), std::string(20, 'i'));
    EXPECT_EQ(body[812], 0);
    EXPECT_EQ(std::string(body.begin() + 813, body.begin() + 821), "12345678");
    EXPECT_EQ(body[821], 0);
    EXPECT_EQ(body[840], 0);
}

TEST_F(LoginBody, CarriesTheGnvsTextAndAShortenedAccountInTheRecord)
{
    BYTE digest[16] = {};
    SKyvernLoginBlock block;
    ASSERT_TRUE(
        SKyvernLoginBlock::FromCaller("Z", "1", "12345678901234567890123", "pw", 0, "", nullptr, digest, block));
    KyvernTerminalInfo info = FixedTerminalInfo();
    const KyvernLoginBody body = PrepareLoginBody(block, info, "GNVS", 0);
    // The record's account field is 20 bytes with its terminator, so 23 digits become 19 there.
    // The body's own account field at 709 still carries all 23.
    EXPECT_EQ(info.account, "1234567890123456789");
    const std::string text(reinterpret_cast<const char*>(body.data()) + 451);
    EXPECT_EQ(text.substr(text.size() - 16), std::string("MXTB_QORB;V1.0;7"));
    EXPECT_EQ(text.find("2024"), std::string::npos);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data()) + 709), "12345678901234567890123");
}

TEST(LoginBlock, CopiesWithinItsBoundsAndRefusesMissingTexts)
{
    const std::string longText(300, 'x');
    BYTE digest[16] = {};
    SKyvernLoginBlock block;
    ASSERT_TRUE(SKyvernLoginBlock::FromCaller(longText.c_str(), longText.c_str(), longText.c_str(), longText.c_str(), 7,
                                              longText.c_str(), longText.c_str(), digest, block));
    EXPECT_EQ(block.loginKind.size(), 50u);
    EXPECT_EQ(block.loginMarket.size(), 50u);
    EXPECT_EQ(block.account.size(), 50u);
    EXPECT_EQ(block.password.size(), 255u);
    EXPECT_EQ(block.verificationCode.size(), 50u);
    EXPECT_EQ(block.verificationId.size(), 20u);
    EXPECT_EQ(block.reserved, 7);

    // A refused call must leave the output block as it was, which the kept account proves after
    // three failures. A null password, digest or market is refused, while a null verification id
    // is accepted and becomes empty.
    SKyvernLoginBlock untouched;
    untouched.account = "kept";
    EXPECT_FALSE(SKyvernLoginBlock::FromCaller("Z", "1", "a", nullptr, 0, "", "", digest, untouched));
    EXPECT_FALSE(SKyvernLoginBlock::FromCaller("Z", "1", "a", "p", 0, "", "", nullptr, untouched));
    EXPECT_FALSE(SKyvernLoginBlock::FromCaller("Z", nullptr, "a", "p", 0, "", "", digest, untouched));
    EXPECT_EQ(untouched.account, "kept");
    ASSERT_TRUE(SKyvernLoginBlock::FromCaller("Z", "1", "a", "p", 0, "", nullptr, digest, untouched));
    EXPECT_TRUE(untouched.verificationId.empty());
}

}  // namespace
