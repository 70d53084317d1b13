/*
 * Checks how a terminal record is taken over from a channel and turned into the line of text that
 * describes the machine in a request head. A record is filled from the channel's bytes or field by
 * field, and BuildTerminalText then joins its values in a fixed order. Building also writes to the
 * record: the time passed in is stored in its stamp field, even when the text has no room for it.
 * The tests cover a full record, a nearly empty one, none at all, and one too long for the bound.
 */
#include "Business/Corvana/Requests/CTerminalRecord.h"

#include "support/HexBytes.h"

#include "support/LocalTimes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Hour, minute and second have one digit each, so the expected 090701 also proves the padding with
// zeros.
const SYSTEMTIME kNow = LocalTimeAt(2026, 3, 2, 9, 7, 1);

// The channel's record of a machine that has everything, as it hands it over.
std::array<BYTE, kTerminalInfoSize> ChannelRecord()
{
    // Values sit at fixed offsets and the zeros between them end each one: the port at 43 has five
    // characters and a zero, and the next field starts at 49.
    std::vector<BYTE> r(kTerminalInfoSize, 0);
    PutAt(r, 0, "PC");
    PutAt(r, 3, "203.0.113.9");
    PutAt(r, 43, "40123");
    PutAt(r, 49, "192.168.1.20");
    PutAt(r, 89, "0A1B2C3D4E5F");
    PutAt(r, 108, "WD-WCC4N1234567");
    PutAt(r, 141, "trader-pc");
    PutAt(r, 162, "8392993134218811");
    PutAt(r, 183, "/^ext4^475G");
    PutAt(r, 204, "1A2B-3C4D");
    PutAt(r, 215, "MXTB_QORB");
    PutAt(r, 246, "V1.0");
    PutAt(r, 267, "100200300");
    PutAt(r, 287, "20260302090000");  // the channel's own time stamp
    std::array<BYTE, kTerminalInfoSize> out{};
    std::copy(r.begin(), r.end(), out.begin());
    return out;
}

TEST(TerminalRecord, TakesTheChannelsRecordWithTheLoginVersionAndZerosBehindIt)
{
    CTerminalRecord record;
    // Set beforehand to show that taking a channel's record wipes what an earlier use left behind
    // the channel's part.
    record.SetText(terminal_record_field::kFurther, "left over");
    record.TakeFromChannel(ChannelRecord(), "V6.10.2.1-a-very-long-version");
    const auto bytes = record.Bytes();
    EXPECT_EQ(record.Text(terminal_field::kVersion), "V6.10.2.1-a-very-lon");  // 20 bytes
    // The version starts at 246 and keeps 20 bytes, so 266 is its closing zero and the account at
    // 267 is not run into.
    EXPECT_EQ(bytes[266], 0);
    EXPECT_EQ(record.Text(terminal_record_field::kAccount), "100200300");
    // The channel's part ends at 302: its stamp starts at 287 and takes 14 characters and a zero.
    EXPECT_EQ(std::count(bytes.begin() + 302, bytes.end(), BYTE{0}), 31);
    EXPECT_EQ(ToHex(bytes.data(), 246), ToHex(ChannelRecord().data(), 246));
}

TEST(CentralTerminalText, ListsEveryValueThenTheFundAccountTheAccountAfterOsAndTheTime)
{
    CTerminalRecord record;
    record.TakeFromChannel(ChannelRecord(), "V1.0");
    // More than 32 bits can hold, so the number must stay 64 bits wide all the way into the text.
    record.SetFundAccount(310000012345);
    EXPECT_EQ(BuildTerminalText(&record, kNow),
              "PC;IIP=203.0.113.9;IPORT=40123;LIP=192.168.1.20;MAC=0A1B2C3D4E5F;HD=WD-WCC4N1234567"
              ";PCN=trader-pc;CPU=8392993134218811;PI=/^ext4^475G;VOL=1A2B-3C4D"
              "@MXTB_QORB;V1.0;310000012345;OS=100200300;20260302090701");
    // The stamp goes into the record's own field, not the channel's.
    EXPECT_EQ(record.Text(terminal_record_field::kTimeStamp), "20260302090701");
    EXPECT_EQ(record.Text(terminal_record_field::kFundAccount), "310000012345");
}

// The five address and disk values always keep their label, with NA when empty, while computer
// name, processor, volume and version vanish with theirs. Building twice from one record is fine:
// the stamp stored by the first call does not show up a second time.
TEST(CentralTerminalText, SaysNaForEmptyAddressesLeavesEmptyValuesOutButKeepsOs)
{
    CTerminalRecord record;
    record.SetText(terminal_field::kType, "PC");
    EXPECT_EQ(BuildTerminalText(&record, kNow), "PC;IIP=NA;IPORT=NA;LIP=NA;MAC=NA;HD=NA;OS=;20260302090701");
    record.SetText(terminal_field::kVolumeText, "/^xfs^2G");
    record.SetText(terminal_record_field::kFurther, "X9");
    EXPECT_EQ(BuildTerminalText(&record, kNow),
              "PC;IIP=NA;IPORT=NA;LIP=NA;MAC=NA;HD=NA;PI=/^xfs^2G;OS=;X9;20260302090701");
}

TEST(CentralTerminalText, WithoutARecordIsTheBareMachinePartOsAndTheTime)
{
    EXPECT_EQ(BuildTerminalText(nullptr, kNow), "PC;IIP=NA;IPORT=NA;LIP=NA;MAC=NA;HD=NA;OS=;20260302090701");
}

TEST(CentralTerminalText, PiecesThatWouldPassTheBoundAreLeftOutAndLaterOnesStillTried)
{
    // The lengths are chosen to fill the machine part exactly, labels included: 2 + 44 + 12 + 34 +
    // 23 + 36 + 25 + 25 + 24 + 15 = 240. Changing one value moves every sum below.
    CTerminalRecord record;
    record.SetText(terminal_field::kType, "PC");
    record.SetText(terminal_field::kInternetAddress, std::string(39, 'i'));
    record.SetText(terminal_field::kInternetPort, "40123");
    record.SetText(terminal_field::kLocalAddress, std::string(29, 'l'));
    record.SetText(terminal_field::kCardAddress, std::string(18, 'm'));
    record.SetText(terminal_field::kDiskSerial, std::string(32, 'd'));
    record.SetText(terminal_field::kComputerName, std::string(20, 'n'));
    record.SetText(terminal_field::kProcessorId, std::string(20, 'c'));
    record.SetText(terminal_field::kVolumeText, std::string(20, 'v'));
    record.SetText(terminal_field::kVolumeSerial, std::string(10, 's'));
    record.SetText(terminal_field::kApplicationId, "MXTB_QORB_LONG_");
    record.SetText(terminal_field::kVersion, "V1.0");
    record.SetFundAccount(123456789012);
    const std::string text = BuildTerminalText(&record, kNow);
    // The machine part takes 240 bytes. "@" and the 15-byte id would make 256: left out;
    // ";V1.0" makes 245; ";123456789012" would make 258: left out; ";OS=" makes 249; the time
    // would make 264: left out.
    ASSERT_EQ(text.find(";V1.0"), 240u) << text;
    EXPECT_EQ(text.substr(240), ";V1.0;OS=");
    // Still stamped, though the text had no room for it.
    EXPECT_EQ(record.Text(terminal_record_field::kTimeStamp), "20260302090701");
}

}  // namespace
