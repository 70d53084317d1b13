/*
 * Checks how the flash order settings are stored, read back and edited. The settings are three
 * 32-bit fields, mode, fixed quantity and ratio, kept in one file per account. Loading repairs a
 * bad field by falling back to its default, the spin steps hold their results within limits, and
 * the check on OK refuses a bad value with a message instead of changing it.
 */
#include "Business/Pentrix/SpecialOrders/FlashOrderSettings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Lays the fields out low byte first, four bytes each: 2500 is 0x09C4 and becomes C4 09 00 00. The
// cast to unsigned keeps the bit pattern of a negative field, so -100 becomes 9C FF FF FF.
std::vector<BYTE> Bytes(std::initializer_list<std::int32_t> fields)
{
    std::vector<BYTE> bytes;
    for (const std::int32_t field : fields)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(field) >> shift));
    return bytes;
}

TEST(FlashOrderSettingsFile, RoundTripsTheTwelveBytesInPlace)
{
    TempFolder folder;
    const std::string path = FlashOrderSettingsPath(folder.Path(), 100200300);
    EXPECT_EQ(path, folder.Path() + "UserData/100200300/FlashOrderSetting.dat");
    const FlashOrderSettings settings{1, 2500, 75};
    // The test creates no UserData folder itself, so saving has to make the missing folders.
    ASSERT_TRUE(SaveFlashOrderSettings(path, settings));

    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<char> stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<BYTE> expected = Bytes({1, 2500, 75});
    EXPECT_EQ(std::vector<BYTE>(stored.begin(), stored.end()), expected);
    EXPECT_EQ(LoadFlashOrderSettings(path), settings);
}

TEST(FlashOrderSettingsFile, NoAccountOrNoFileGivesTheDefaults)
{
    TempFolder folder;
    // Account 0 has no settings path, and saving without a path reports failure. Account 7 has a
    // path but nothing saved under it, so loading gives the defaults 0, 0 and 60.
    EXPECT_EQ(FlashOrderSettingsPath(folder.Path(), 0), "");
    EXPECT_FALSE(SaveFlashOrderSettings("", FlashOrderSettings{1, 5, 5}));
    EXPECT_EQ(LoadFlashOrderSettings(FlashOrderSettingsPath(folder.Path(), 7)), (FlashOrderSettings{0, 0, 60}));
}

struct ReadCase {
    const char* name;
    std::vector<BYTE> bytes;
    FlashOrderSettings expected;
};

class ReadSettings : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadSettings, KeepsEveryFieldInsideItsRange)
{
    EXPECT_EQ(ReadFlashOrderSettings(GetParam().bytes), GetParam().expected);
}

// Each field is judged alone: a mode of 2 becomes 0 while its quantity 300 and ratio 50 survive. A
// quantity outside 0 to 1,000,000 becomes 0 and a ratio outside 1 to 100 becomes 60; neither is
// moved to the nearest limit. Four bytes supply only the mode.
const ReadCase kReadCases[] = {
    {"whole", Bytes({1, 1'000'000, 100}), {1, 1'000'000, 100}},
    {"lowestValues", Bytes({0, 0, 1}), {0, 0, 1}},
    {"modeTwo", Bytes({2, 300, 50}), {0, 300, 50}},
    {"negativeQuantity", Bytes({1, -100, 50}), {1, 0, 50}},
    {"quantityOverLimit", Bytes({0, 1'000'001, 50}), {0, 0, 50}},
    {"ratioZero", Bytes({1, 300, 0}), {1, 300, 60}},
    {"ratioOverLimit", Bytes({1, 300, 101}), {1, 300, 60}},
    {"shortFileKeepsTheRest", Bytes({1}), {1, 0, 60}},
    {"empty", {}, {0, 0, 60}},
};

INSTANTIATE_TEST_SUITE_P(FlashOrderSettings, ReadSettings, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlashOrderSettingsRules, SpinsHoldTheirRanges)
{
    struct Step {
        std::int32_t from;
        int direction;
        std::int32_t quantity;
        std::int32_t ratio;
    };
    // Every start value is fed to both spins. The quantity moves by 100 and stays within 10 and
    // 1,000,000, so 100 - 100 gives 10 and 999,950 + 100 gives 1,000,000. The ratio moves by 1
    // within 1 and 100, so 250 - 1 comes back as 100.
    const Step steps[] = {
        {50, -1, 10, 49},
        {99, -1, 10, 98},
        {100, -1, 10, 99},
        {250, -1, 150, 100},
        {0, -1, 10, 1},
        {0, +1, 100, 1},
        {999'950, +1, 1'000'000, 100},
        {100, +1, 200, 100},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(StepFlashQuantity(step.from, step.direction), step.quantity) << step.from << " " << step.direction;
        EXPECT_EQ(StepFlashRatio(step.from, step.direction), step.ratio) << step.from << " " << step.direction;
    }
}

TEST(FlashOrderSettingsRules, OkChecksOnlyTheChosenModesField)
{
    // A null result means the settings are accepted. The ratio 0 passes here because mode 0 uses
    // only the quantity; in mode 1 below, 5,000,000 passes for the same reason.
    EXPECT_EQ(FlashSettingsRefusal({0, 0, 0}), nullptr);
    EXPECT_EQ(FlashSettingsRefusal({0, 1'000'000, 500}), nullptr);
    EXPECT_STREQ(FlashSettingsRefusal({0, 1'000'001, 60}), "固定股数为 0 ~ 1000000之间的整数！");
    EXPECT_EQ(FlashSettingsRefusal({1, 5'000'000, 100}), nullptr);
    EXPECT_STREQ(FlashSettingsRefusal({1, 0, 101}), "固定比例为 1 ~ 100之间的整数！");
    EXPECT_STREQ(FlashSettingsRefusal({1, 0, 0}), "固定比例为 1 ~ 100之间的整数！");
}

}  // namespace
