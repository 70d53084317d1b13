/*
 * Checks the settings record as bytes, as a file and through its setters. A file is a head of 19
 * bytes, with the version text at byte 4 and the record length at byte 15, followed by a record of
 * 102 bytes. Layout, reading and clamping are tested through static functions on plain buffers;
 * the last test goes through LoadForAccount and real files, where setters write the account's file
 * without a separate save call.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/RecordFixture.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "Platform/FileIo.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

namespace {

// The length is passed along because the file contains zero bytes, at which a plain C string would
// end.
std::string AsText(const std::vector<BYTE>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A settings file of the given version and record length, the record's bytes from 1 up.
std::vector<BYTE> SettingsFile(const char* version, DWORD length)
{
    std::vector<BYTE> file(19 + length, 0);
    PutHexAt(file, 0, "0f000000");
    PutTextAt(file, 4, version);
    SetField(std::span(file), RecordField<DWORD>{15}, length);
    // Record byte i holds i + 1, so byte 20 reads 21 and can't be mistaken for the default of 5.
    for (DWORD i = 0; i < length; ++i)
        file[19 + i] = static_cast<BYTE>(i + 1);
    return file;
}

TEST(RichesManagerSettingFile, IsTheHeadAndTheRecordByteForByte)
{
    CRichesManagerSetting settings;
    settings.Set(settings_field::kTransferDate, 20261215u);
    settings.Set(settings_field::kRestrictionPercent, 2.5f);
    // 19 bytes of head and 102 of record make 121; the length field below holds the same 102 as
    // hex 66, low byte first.
    std::vector<BYTE> expected(121, 0);
    PutHexAt(expected, 0, "0f000000");
    PutTextAt(expected, 4, "2.0");
    PutHexAt(expected, 15, "66000000");
    PutHexAt(expected, 19 + 8, "5f293501");   // 20261215
    // Not set in this test, so the 5 is the default.
    PutHexAt(expected, 19 + 20, "05");        // resubmit count
    PutHexAt(expected, 19 + 30, "00002040");  // 2.5f
    SettingsRecord record;
    std::copy(settings.Bytes().begin(), settings.Bytes().end(), record.begin());
    EXPECT_TRUE(SameBytes(CRichesManagerSetting::SettingsFileBytes(record), expected));
}

struct ReadCase {
    const char* name;
    const char* version;
    DWORD length;
    bool recognised;
    BYTE byte0;   // record byte 0 after reading
    BYTE byte20;  // resubmit count after reading
    BYTE byte35;  // first sell-default byte after reading
};

// The record starts as the defaults with stop-loss defaults of 3 (clamped only by a "2.0" head).
const ReadCase kReadCases[] = {
    {"version2", "2.0", 102, true, 1, 21, 0x11}, {"version2Length100", "2.0", 100, true, 0, 5, 0x01},
    {"version1", "1.0", 20, true, 1, 5, 0x03},   {"version1Length21", "1.0", 21, true, 0, 5, 0x03},
    {"version3", "3.0", 102, false, 0, 5, 0x03},
};

class RichesManagerSettingRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RichesManagerSettingRead, TakesOnlyItsVersionsAndLengths)
{
    const ReadCase& c = GetParam();
    CRichesManagerSetting settings;
    SettingsRecord record;
    std::copy(settings.Bytes().begin(), settings.Bytes().end(), record.begin());
    // 3 is above the limit of this half byte, which makes it visible whether a read has clamped
    // the defaults.
    record[35] = 0x03;
    const std::vector<BYTE> file = SettingsFile(c.version, c.length);
    // The result tells whether the version is known, not whether the record was taken: "2.0" with
    // length 100 gives true and still leaves bytes 0 and 20 alone.
    EXPECT_EQ(CRichesManagerSetting::ReadSettingsFile(file, record), c.recognised);
    EXPECT_EQ(record[0], c.byte0);
    // Version 1.0 brings 20 bytes, numbers 0 to 19, so byte 20 just misses them and keeps its 5.
    EXPECT_EQ(record[20], c.byte20);
    // With a full "2.0" file the byte comes in as 36, hex 24, and is clamped to 0x11. With the
    // wrong length the old 0x03 is still clamped, to 0x01.
    EXPECT_EQ(record[35], c.byte35);
}

INSTANTIATE_TEST_SUITE_P(Versions, RichesManagerSettingRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichesManagerSettingRead, ShortOrEmptyFilesLeaveTheRecord)
{
    SettingsRecord record{};
    record[20] = 5;
    const SettingsRecord before = record;
    // Nothing, the first number alone, a head one byte short, a head without a record, half a
    // record, and a file one byte short of its 121.
    for (std::size_t size : {0u, 4u, 18u, 19u, 60u, 120u}) {
        std::vector<BYTE> file = SettingsFile("2.0", 102);
        file.resize(size);
        (void)CRichesManagerSetting::ReadSettingsFile(file, record);
        // A record taken from the file would show 1 here and 21 at byte 20.
        EXPECT_EQ(record[0], before[0]) << size;
        EXPECT_EQ(record[20], before[20]) << size;
    }
}

TEST(RichesManagerSettingClamp, LimitsEachCountAndFillsAnEmptySet)
{
    struct Case {
        std::array<BYTE, 4> in;
        std::array<BYTE, 4> out;
    };
    // Each half byte is a count with its own limit: 0x32 becomes 0x11 and 0x26 becomes 0x15, as
    // the limits there are 1 and 1, then 1 and 5. The upper half of the last byte is no such
    // count: its F neither is cut nor keeps the set from being filled as empty.
    const Case cases[] = {
        {{0x32, 0x26, 0x71, 0x07}, {0x11, 0x15, 0x51, 0x05}},
        {{0x00, 0x00, 0x00, 0xF0}, {0x11, 0x01, 0x11, 0xF1}},  // none at all: one of each but extended
        {{0x00, 0x00, 0x00, 0x01}, {0x00, 0x00, 0x00, 0x01}},  // fall-back 3 alone is a set
        {{0x11, 0x15, 0x51, 0x05}, {0x11, 0x15, 0x51, 0x05}},
    };
    for (const Case& c : cases) {
        std::array<BYTE, kSellDefaultsSize> defaults{};
        std::copy(c.in.begin(), c.in.end(), defaults.begin());
        CRichesManagerSetting::ClampSellDefaults(defaults);
        EXPECT_TRUE(std::equal(c.out.begin(), c.out.end(), defaults.begin())) << int{c.in[0]};
    }
}

TEST(RichesManagerSetting, ResubmitCountTakesTheLowByteUpToTwentyWithTheServerTime)
{
    FakeClockScope fake;
    CPolicyClock clock;
    ASSERT_TRUE(clock.SetServerTime(20261215, 93000));
    CRichesManagerSetting settings;
    settings.SetResubmitCount(7);
    EXPECT_EQ(settings.GetResubmitCount(), 5) << "no data manager, no change";
    settings.SetServerClock(&clock);
    // The count is cut to its low byte before the limit applies: 256 becomes 0, where the opposite
    // order would give 20.
    for (const auto& [in, stored] : {std::pair{25, 20}, {256, 0}, {20, 20}, {3, 3}}) {
        settings.SetResubmitCount(in);
        EXPECT_EQ(settings.GetResubmitCount(), stored) << in;
    }
    DWORD date = 0, time = 0;
    settings.GetResubmitTime(date, time);
    EXPECT_EQ(date, 20261215u);
    EXPECT_EQ(time, 93000u);
}

TEST(RichesManagerSetting, RestrictionTakesOnlyAPercentInItsRange)
{
    CRichesManagerSetting settings;
    // Each of these is refused as a whole, so the switch stays off as well; zero itself lies
    // outside the range.
    for (const float percent : {0.0f, 100.5f, -1.0f})
        settings.SetSubmitRestriction(1, percent);
    // Both start with values the getter should not return, so an output left unwritten would be
    // noticed.
    BYTE on = 9;
    float percent = -1;
    settings.GetSubmitRestriction(on, percent);
    EXPECT_EQ(on, 0);
    // 100 is the upper end of the range and still allowed.
    settings.SetSubmitRestriction(1, 100.0f);
    settings.GetSubmitRestriction(on, percent);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(percent, 100.0f);
}

TEST(RichesManagerSetting, SavesPerAccountAndResetsOnAnAccountSwitch)
{
    AccountFolderScope folders;
    FakeClockScope fake;
    CPolicyClock clock;
    ASSERT_TRUE(clock.SetServerTime(20261215, 93000));
    CRichesManagerSetting settings;
    settings.SetServerClock(&clock);
    settings.LoadForAccount(AccountFolderScope::kFund);
    settings.SetResubmitCount(9);
    settings.SetImportInfo(11, 12);
    settings.SetTransferInfo(20261201, 80000);

    std::string saved;
    // The file is there without any save call, because the setters above have written it.
    ASSERT_TRUE(plat::ReadWholeFile(folders.Account() + "RichesManagerSettting.dat", saved));
    EXPECT_EQ(saved.size(), 121u);

    // Another account whose file is of version 1.0: only its first 20 bytes come in, and
    // nothing of the previous account stays.
    std::vector<BYTE> version1 = SettingsFile("1.0", 20);
    const std::string other = plat::ProgramFolder() + "UserData/99/";
    ASSERT_TRUE(CreateFolderTree(other));
    ASSERT_TRUE(plat::WriteFileAtomic(other + "RichesManagerSettting.dat", AsText(version1)));
    settings.LoadForAccount(99);
    // The count stands at record byte 20, just behind the 20 bytes read, so it falls back to the
    // default 5 and not to the 9 of the previous account.
    EXPECT_EQ(settings.GetResubmitCount(), 5);
    // The mark is the first four bytes of the record, 1 2 3 4, read with the low byte first.
    EXPECT_EQ(settings.Get(settings_field::kImportMark1), 0x04030201u);

    // A new account without a file starts from the defaults and writes them, not account 88's.
    settings.LoadForAccount(77);
    // Starts at 1, so the 0 below must have come from the getter.
    DWORD date = 1, time = 1;
    settings.GetTransferInfo(date, time);
    EXPECT_EQ(date, 0u);
    settings.SetConciseMode(1);
    std::string fresh;
    ASSERT_TRUE(plat::ReadWholeFile(plat::ProgramFolder() + "UserData/77/RichesManagerSettting.dat", fresh));
    // This is the low byte of the first import mark: 11 would come from the first account, 1 from
    // account 99.
    EXPECT_EQ(fresh[19], 0) << "no import mark of another account";
    EXPECT_EQ(fresh[19 + 20], 5);

    // The values of the first account come back from its file, since two other accounts have been
    // loaded in between.
    settings.LoadForAccount(AccountFolderScope::kFund);
    EXPECT_EQ(settings.GetResubmitCount(), 9);
    EXPECT_EQ(settings.Get(settings_field::kImportMark2), 12u);
}

}  // namespace
