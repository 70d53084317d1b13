/*
 * Checks that the deployment settings are found beside the program, that section and key names
 * match in either case, and that hex values become bytes or nothing at all. The first test writes
 * a real file into a temporary folder and points the program folder at it; a table then runs
 * ParseHexBytes alone.
 */
#include "Common/Utility/CDeploymentSettings.h"

#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(CDeploymentSettings, ReadsTheFileBesideTheProgram)
{
    TempFolder temp;
    std::filesystem::create_directories(temp.File("Settings"));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("Settings/Deployment.ini"), "[Channel]\r\nModulus = 0a0B \r\n"));
    plat::SetProgramFolder(temp.Path());
    const CDeploymentSettings d = CDeploymentSettings::ForProgram();
    // Put back before the first check, because this state outlives the test. The settings object
    // must have worked out its path by now.
    plat::SetProgramFolder("");

    EXPECT_EQ(d.Path(), temp.File("Settings/Deployment.ini"));
    EXPECT_TRUE(d.Exists());
    EXPECT_EQ(d.GetString("channel", "modulus"), "0a0B");
    EXPECT_EQ(d.GetString("Channel", "Missing", "fallback"), "fallback");
    EXPECT_EQ(d.GetHexBytes("Channel", "Modulus"), (std::vector<BYTE>{0x0a, 0x0b}));
    // The value holds two bytes, so asking for three gives nothing instead of a short result.
    EXPECT_EQ(d.GetHexBytes("Channel", "Modulus", 3), std::nullopt);
    EXPECT_EQ(d.GetHexBytes("Channel", "Missing"), std::nullopt);
    EXPECT_FALSE(CDeploymentSettings::FromFile(temp.File("none.ini")).Exists());
}

struct HexCase {
    const char* name;
    const char* text;
    // nullopt means the text was refused, which differs from an empty list: empty text is valid
    // and gives no bytes.
    std::optional<std::vector<BYTE>> bytes;
};

const HexCase kHexCases[] = {
    {"empty", "", std::vector<BYTE>{}},
    {"mixedCase", "aBcD", std::vector<BYTE>{0xAB, 0xCD}},
    {"blanksBetweenBytes", "01 02\t03", std::vector<BYTE>{1, 2, 3}},
    {"oddDigitCount", "123", std::nullopt},
    {"notHex", "0g", std::nullopt},
    {"prefixNotAllowed", "0x01", std::nullopt},
};

class HexText : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexText, FollowsTheTable)
{
    EXPECT_EQ(ParseHexBytes(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Deployment, HexText, ::testing::ValuesIn(kHexCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
