/*
 * Tests the escaping that lets separators travel inside a field, where '#' and a letter, or a
 * doubled '#', stand for seven characters. Good texts go through EscapeText and back through
 * UnescapeText, broken ones must be refused, and the two single-character lookups are compared
 * over all byte values.
 */
#include "Common/Request/RequestTextEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
    const char* name;
    std::string plain;
    std::string escaped;
};

// A plain "#N" must be written "##N"; left alone it would read back as a line feed.
const EscapeCase kEscapeCases[] = {
    {"lineFeed", "\n", "#N"},
    {"carriageReturn", "\r", "#R"},
    {"hash", "#", "##"},
    {"ampersand", "&", "#A"},
    {"comma", ",", "#C"},
    {"semicolon", ";", "#S"},
    {"equals", "=", "#E"},
    {"allSevenBetweenText", "a\nb\rc#d&e,f;g=h", "a#Nb#Rc##d#Ae#Cf#Sg#Eh"},
    {"hashBeforeLetter", "#N", "##N"},
    {"plainTextUnchanged", "600000 abc", "600000 abc"},
    {"empty", "", ""},
    {"chineseUtf8Untouched", "浦发,银行", "浦发#C银行"},
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, WritesTheEscapeAndReadsItBack)
{
    const EscapeCase& c = GetParam();
    EXPECT_EQ(EscapeText(c.plain), c.escaped);
    // Starts as the opposite of the expected result, so UnescapeText has to set it.
    bool ok = false;
    EXPECT_EQ(UnescapeText(c.escaped, ok), c.plain);
    EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(RequestText, Escape, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadEscapeCase {
    const char* name;
    std::string text;
};

const BadEscapeCase kBadEscapes[] = {
    {"unknownLetter", "a#Xb"}, {"lowerCaseLetter", "#n"},     {"hashAtEnd", "abc#"},          {"hashAlone", "#"},
    {"oddHashesAtEnd", "###"}, {"hashBeforeSeparator", "#,"}, {"badAfterGoodEscape", "#C#Q"},
};

class BadEscape : public ::testing::TestWithParam<BadEscapeCase> {};

TEST_P(BadEscape, EmptiesTheResultAndFails)
{
    // In "#C#Q" the first escape is good, yet its comma must not remain in the result.
    bool ok = true;
    EXPECT_EQ(UnescapeText(GetParam().text, ok), "");
    EXPECT_FALSE(ok);
}

INSTANTIATE_TEST_SUITE_P(RequestText, BadEscape, ::testing::ValuesIn(kBadEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Every byte after '#' is looked up in a table: the seven letters give their characters back,
// every other byte (high bytes among them) is no escape.
TEST(RequestText, OnlyTheSevenLettersUnescape)
{
    int letters = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char letter = static_cast<char>(byte);
        const int c = UnescapedChar(letter);
        if (c < 0) {
            EXPECT_EQ(c, -1) << byte;
            continue;
        }
        ++letters;
        // The hash counts among the letters, being its own escape.
        EXPECT_EQ(EscapeLetter(static_cast<char>(c)), letter) << byte;
    }
    // Catches an entry missing from the table as well as one too many.
    EXPECT_EQ(letters, 7);
}

}  // namespace
