/*
 * Tests the conversion between signed numbers, held as big-endian bytes plus a sign flag, and
 * their hex text. One table drives the writer and another the reader, and a last test sends a
 * number through both. The writer's form has upper-case digits in whole bytes, while the reader
 * also takes lower case and odd digit counts.
 */
#include "Channel/Kyvern/Crypto/HexNumberText.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

struct WriteCase {
    const char* name;
    const char* magnitude;  // big-endian bytes as hex
    bool negative;
    const char* text;
};

const WriteCase kWriteCases[] = {
    {"zero", "", false, "0"},
    {"zeroBytesOnly", "0000", false, "0"},
    {"negativeZeroHasNoSign", "00", true, "0"},
    {"upperCaseTwoDigitsPerByte", "abcdef", false, "ABCDEF"},
    {"leadingZeroBytesDropped", "0000ab", false, "AB"},
    {"smallTopByteKeepsItsZeroDigit", "0a0b", false, "0A0B"},
    {"negative", "01ff", true, "-01FF"},
};

class WriteHexText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteHexText, FollowsTheTable)
{
    EXPECT_EQ(HexTextFromMagnitude(FromHex(GetParam().magnitude), GetParam().negative), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(HexNumberText, WriteHexText, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    const char* text;
    bool ok;
    // For refused text this is empty, since the reader must clear its outputs.
    const char* magnitude;
    bool negative;
};

const ReadCase kReadCases[] = {
    {"upperCase", "1A2B", true, "1a2b", false},
    {"lowerCase", "1a2b", true, "1a2b", false},
    {"oddDigitCountPutsTheFirstAlone", "ABC", true, "0abc", false},
    {"leadingZerosDropped", "000F", true, "0f", false},
    {"stopsAtTheFirstOtherCharacter", "65 \t\t\t\t\t\t\tFFFF", true, "65", false},
    {"minus", "-FF", true, "ff", true},
    {"minusZeroIsZero", "-00", true, "", false},
    {"zero", "0", true, "", false},
    {"empty", "", false, "", false},
    {"minusAlone", "-", false, "", false},
    {"noLeadingDigit", "xFF", false, "", false},
    {"blankBeforeDigits", " FF", false, "", false},
};

class ReadHexText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadHexText, FollowsTheTable)
{
    // Both outputs start with values that a non-negative or refused row does not expect, so a
    // reader that left them untouched would fail there.
    std::vector<BYTE> magnitude{0x99};
    bool negative = true;
    EXPECT_EQ(ParseHexNumberText(GetParam().text, magnitude, negative), GetParam().ok);
    EXPECT_EQ(ToHex(magnitude), GetParam().magnitude);
    EXPECT_EQ(negative, GetParam().negative);
}

INSTANTIATE_TEST_SUITE_P(HexNumberText, ReadHexText, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HexNumberText, ReadsBackWhatItWrites)
{
    // The leading zero byte is lost in the round trip, because it adds nothing to the value, but
    // the trailing one must survive: dropping it would divide the number by 256.
    const auto bytes = FromHex("00 7f 80 ff 01 00");
    std::vector<BYTE> back;
    bool negative = false;
    ASSERT_TRUE(ParseHexNumberText(HexTextFromMagnitude(bytes, true), back, negative));
    EXPECT_EQ(ToHex(back), "7f80ff0100");
    EXPECT_TRUE(negative);
}

}  // namespace
