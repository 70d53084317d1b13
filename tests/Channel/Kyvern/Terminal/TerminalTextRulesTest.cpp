/*
 * Checks the three text rules behind the terminal values: squeezing blanks, keeping the right end
 * of a long value, and writing a volume serial in groups of four hexadecimal digits.
 */
#include "Channel/Kyvern/Terminal/TerminalTextRules.h"

#include <gtest/gtest.h>

namespace {

struct SqueezeCase {
    const char* name;
    const char* in;
    const char* out;
};

// Only the space counts as a blank. A run shrinks to one space, and at either end nothing of it
// remains.
const SqueezeCase kSqueezeCases[] = {
    {"runsBecomeOne", "WD  WCC4   N12", "WD WCC4 N12"},
    {"leadingDropped", "   abc", "abc"},
    {"oneTrailingDropped", "abc   ", "abc"},
    {"onlyBlanks", "    ", ""},
    {"empty", "", ""},
    {"tabsAreNoBlanks", "a\t\tb", "a\t\tb"},
};

class Squeeze : public ::testing::TestWithParam<SqueezeCase> {};

TEST_P(Squeeze, FollowsTheTable)
{
    EXPECT_EQ(SqueezeBlanks(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(TerminalTextRules, Squeeze, ::testing::ValuesIn(kSqueezeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeepRight, KeepsTheLastCharactersOfALongValue)
{
    const std::string serial40 = "ABCDEFGH" + std::string("0123456789012345678901234567890Z");
    ASSERT_EQ(serial40.size(), 40u);
    EXPECT_EQ(KeepRight(serial40, 32), "0123456789012345678901234567890Z");
    EXPECT_EQ(KeepRight("short", 32), "short");
    EXPECT_EQ(KeepRight("", 5), "");
}

TEST(KeepRight, CountsCodePageBytesAndNeverSplitsACharacter)
{
    // Each of these characters takes two bytes in the code page.
    EXPECT_EQ(KeepRight("交易终端", 4), "终端");
    EXPECT_EQ(KeepRight("交易终端", 5), "终端");
    // The last character takes 2 of the 3 bytes and the one before it no longer fits. The search
    // ends there, although the single-byte letter further left would fit.
    EXPECT_EQ(KeepRight("a交易", 3), "易");
}

struct SerialCase {
    const char* name;
    unsigned long long serial;
    const char* text;
};

// Up to four digits make one group, padded with zeros; more digits are padded to eight and split
// by a dash. Zero gives an empty text, not 0000.
const SerialCase kSerialCases[] = {
    {"zeroGivesNothing", 0, ""},    {"fiveDigitsPaddedToEight", 0xABCDE, "000A-BCDE"},
    {"fourDigits", 0x1A2B, "1A2B"}, {"eightDigits", 0x1A2B3C4D, "1A2B-3C4D"},
    {"oneDigit", 0x7, "0007"},
};

class VolumeSerial : public ::testing::TestWithParam<SerialCase> {};

TEST_P(VolumeSerial, IsGroupedByFourUpperCaseDigits)
{
    EXPECT_EQ(VolumeSerialText(GetParam().serial), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(TerminalTextRules, VolumeSerial, ::testing::ValuesIn(kSerialCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
