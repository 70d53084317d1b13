/*
 * Checks the fixed 302-byte layout of the terminal record in both directions. WriteTerminalInfo
 * places each text at its own offset and ReadTerminalInfo must give back an equal record, provided
 * the texts fit their fields.
 */
#include "Channel/Kyvern/Terminal/KyvernTerminalInfo.h"

#include "support/HexBytes.h"
#include "Channel/Kyvern/Terminal/TerminalTestValues.h"

#include <gtest/gtest.h>

namespace {

TEST(KyvernTerminalInfo, IsWrittenByteForByteAtItsOffsets)
{
    KyvernTerminalInfo info = FixedTerminalInfo();
    info.account = "310000012345";
    info.timeStamp = "20240315093005";
    std::array<BYTE, kTerminalInfoSize> bytes;
    // The 0xEE filling shows that the writer clears the unused bytes itself; anything it skipped
    // would differ from the zeros expected.
    bytes.fill(0xEE);
    WriteTerminalInfo(info, bytes);

    std::vector<BYTE> expected(302, 0);
    PutAt(expected, 0, "PC");
    PutAt(expected, 3, "203.0.113.9");
    PutAt(expected, 43, "40123");
    PutAt(expected, 49, "192.168.1.20");
    PutAt(expected, 89, "0A1B2C3D4E5F");
    PutAt(expected, 108, "WD-WCC4N1234567");
    PutAt(expected, 141, "trader-pc");
    PutAt(expected, 162, "8392993134218811");
    PutAt(expected, 183, "/^ext4^475G");
    PutAt(expected, 204, "1A2B-3C4D");
    PutAt(expected, 215, "MXTB_QORB");
    PutAt(expected, 246, "V1.0");
    PutAt(expected, 267, "310000012345");
    PutAt(expected, 287, "20240315093005");
    EXPECT_EQ(ToHex(bytes), ToHex(expected));

    KyvernTerminalInfo back;
    ASSERT_TRUE(ReadTerminalInfo(bytes, back));
    EXPECT_EQ(back, info);
}

TEST(KyvernTerminalInfo, CutsEveryTextToLeaveItsTerminator)
{
    KyvernTerminalInfo info;
    info.terminalType = "PCX";
    info.internetPort = "1234567";
    info.volumeSerial = std::string(15, '9');
    std::array<BYTE, kTerminalInfoSize> bytes;
    WriteTerminalInfo(info, bytes);
    KyvernTerminalInfo back;
    ASSERT_TRUE(ReadTerminalInfo(bytes, back));
    // A field's width is the distance to the next offset, and one byte is kept for the terminator.
    // The type has 3 bytes and keeps 2 characters, the port 6 and keeps 5, the volume serial 11
    // and keeps 10.
    EXPECT_EQ(back.terminalType, "PC");
    EXPECT_EQ(back.internetPort, "12345");
    EXPECT_EQ(back.volumeSerial, std::string(10, '9'));
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[48], 0);
    EXPECT_EQ(bytes[214], 0);
}

TEST(KyvernTerminalInfo, ReadsAFieldWithoutTerminatorToItsWidthAndRefusesShortInput)
{
    std::vector<BYTE> bytes(302, 0);
    for (std::size_t i = 141; i < 162; ++i)
        bytes[i] = 'n';
    KyvernTerminalInfo back;
    ASSERT_TRUE(ReadTerminalInfo(bytes, back));
    // The name fills bytes 141 to 161 completely. Reading must stop at the width of 21 and not run
    // on into the processor id at 162.
    EXPECT_EQ(back.computerName, std::string(21, 'n'));
    EXPECT_TRUE(back.processorId.empty());
    // One byte less than 302 is already refused.
    bytes.pop_back();
    EXPECT_FALSE(ReadTerminalInfo(bytes, back));
}

}  // namespace
