/*
 * Checks the one-line terminal text: a fixed part of keyed values, then the tails for application
 * id, version, account and time. BuildTerminalText limits the whole to 255 characters and stamps
 * the time into the record it is given; ApplyBrokerTerminalVariant then alters the finished text
 * for one broker. The length tests widen the computer name to bring the fixed part to an exact
 * size.
 */
#include "Channel/Kyvern/Terminal/KyvernTerminalText.h"

#include "Channel/Kyvern/Terminal/TerminalTestValues.h"

#include "support/LocalTimes.h"

#include <gtest/gtest.h>

namespace {

const SYSTEMTIME kNow = LocalTimeAt(2024, 3, 5, 9, 7, 1);

TEST(TerminalText, ListsEveryValueInItsOrderAndStampsTheRecord)
{
    KyvernTerminalInfo info = FixedTerminalInfo();
    info.account = "310000012345";
    EXPECT_EQ(BuildTerminalText(&info, kNow),
              "PC;IIP=203.0.113.9;IPORT=40123;LIP=192.168.1.20;MAC=0A1B2C3D4E5F;HD=WD-WCC4N1234567"
              ";PCN=trader-pc;CPU=8392993134218811;PI=/^ext4^475G;VOL=1A2B-3C4D"
              "@MXTB_QORB;V1.0;310000012345;20240305090701");
    EXPECT_EQ(info.timeStamp, "20240305090701");
}

// The first five keys are always written, with NA for an empty value. An empty computer name,
// processor id, volume text or serial drops its key as well, and an empty tail leaves no separator
// behind.
TEST(TerminalText, SaysNaForEmptyAddressesAndLeavesOtherEmptyKeysOut)
{
    KyvernTerminalInfo info;
    info.terminalType = "PC";
    EXPECT_EQ(BuildTerminalText(&info, kNow), "PC;IIP=NA;IPORT=NA;LIP=NA;MAC=NA;HD=NA;20240305090701");
    info.internetAddress = "10.1.1.1";
    info.volumeText = "/^xfs^2G";
    info.version = "V7.0";
    EXPECT_EQ(BuildTerminalText(&info, kNow),
              "PC;IIP=10.1.1.1;IPORT=NA;LIP=NA;MAC=NA;HD=NA;PI=/^xfs^2G;V7.0;20240305090701");
}

TEST(TerminalText, WithoutARecordIsTheBareTypeAndTime)
{
    EXPECT_EQ(BuildTerminalText(nullptr, kNow), "PC;IIP=NA;IPORT=NA;LIP=NA;MAC=NA;HD=NA;20240305090701");
}

// Text of fixed parts of the given length (widened through the computer name).
std::string TextWithFixedPart(KyvernTerminalInfo info, std::size_t fixedLength)
{
    // Without a name the whole PCN key is gone, so the position of the @ is the length of the
    // rest. For the fixed record that is 133, and a target of 251 needs a name of 251 - 133 - 5 =
    // 113 characters. The record is passed by value, so the caller's name stays.
    info.computerName.clear();
    const std::size_t bare = BuildTerminalText(&info, kNow).find('@');
    info.computerName = std::string(fixedLength - bare - 5, 'n');  // ";PCN=" takes 5
    return BuildTerminalText(&info, kNow);
}

TEST(TerminalText, FixedPartsOf251CharactersGetNoTails)
{
    KyvernTerminalInfo info = FixedTerminalInfo();
    info.account = "12345";
    const std::string text = TextWithFixedPart(info, 251);
    // Even the shortest tail, the version with its semicolon, would make 251 + 5 = 256.
    EXPECT_EQ(text.size(), 251u);
    EXPECT_EQ(text.find('@'), std::string::npos);
}

TEST(TerminalText, FixedPartsOf250CharactersHaveRoomOnlyForAVersionOfFour)
{
    // 250 + ";V1.0" and the terminator make exactly 256: the version still fits, nothing else.
    KyvernTerminalInfo info = FixedTerminalInfo();
    info.account = "12345";
    // A tail that does not fit is skipped without ending the list: the application id would make
    // 260 and stays out, yet the version after it goes in.
    const std::string text = TextWithFixedPart(info, 250);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(245), "-3C4D;V1.0");
    EXPECT_EQ(text.find('@'), std::string::npos);
}

TEST(TerminalText, EachTailGoesInOnlyWhileTheTextStaysWithin255)
{
    KyvernTerminalInfo info = FixedTerminalInfo();
    info.account = "123";
    info.computerName.clear();
    const std::size_t fixed = BuildTerminalText(&info, kNow).find('@');
    // Room for "@MXTB_QORB" (10) and ";V1.0" (5) exactly, not for ";123" nor the time.
    info.computerName = std::string(255 - 15 - fixed - 5, 'n');
    const std::string text = BuildTerminalText(&info, kNow);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(text.size() - 15), "@MXTB_QORB;V1.0");
}

TEST(TerminalText, GnvsDropsAccountAndTimeAndEndsWithSeven)
{
    KyvernTerminalInfo info = FixedTerminalInfo();
    info.account = "310000012345";
    const std::string text = BuildTerminalText(&info, kNow);
    // The account and the time are replaced by a single 7. The other two brokers get the text back
    // unchanged.
    EXPECT_EQ(ApplyBrokerTerminalVariant(text, "GNVS"),
              "PC;IIP=203.0.113.9;IPORT=40123;LIP=192.168.1.20;MAC=0A1B2C3D4E5F;HD=WD-WCC4N1234567"
              ";PCN=trader-pc;CPU=8392993134218811;PI=/^ext4^475G;VOL=1A2B-3C4D@MXTB_QORB;V1.0;7");
    EXPECT_EQ(ApplyBrokerTerminalVariant(text, "MXTB"), text);
    EXPECT_EQ(ApplyBrokerTerminalVariant(text, "PLRH"), text);
}

}  // namespace
