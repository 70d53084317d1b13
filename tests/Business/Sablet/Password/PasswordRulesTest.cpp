/*
 * Pins the rules for typed passwords and the texts of the two password change requests. A table of
 * inputs runs through CheckPasswordInput, which must keep a prefix of the typed text and give a
 * reason; an empty message means nothing was cut. The other tests check which passwords count as
 * too simple and compare the request texts whole, so field order and the closing semicolon matter.
 */
#include "Business/Sablet/Password/PasswordRules.h"

#include <gtest/gtest.h>

namespace {

struct InputCase {
    const char* name;
    const char16_t* typed;
    std::size_t limit;
    // Length of the prefix that stays. For "ab c" it is 2: everything from the space on goes,
    // including the valid c after it.
    std::size_t kept;
    const char* message;
};

const InputCase kInputCases[] = {
    {"withinLimit", u"abc123XY", 8, 8, ""},
    {"ninthOfEight", u"abc123XYZ", 8, 8, "只允许输入最大长度为：8 的字符。"},
    {"thirteenthOfTwelve", u"abcdefghijklm", 12, 12, "只允许输入最大长度为：12 的字符。"},
    {"twelveAllowed", u"abcdefghijkl", 12, 12, ""},
    {"empty", u"", 8, 0, ""},
    {"punctuationAfterTwo", u"ab!", 8, 2, "输入的字符不合法！"},
    {"spaceInside", u"ab c", 8, 2, "输入的字符不合法！"},
    {"chineseFirst", u"中a", 12, 0, "输入的字符不合法！"},
    // The length is cut first; the cut text is checked again on the change the cut makes.
    {"tooLongAndBad", u"!!!!!!!!!", 8, 8, "只允许输入最大长度为：8 的字符。"},
};

class PasswordInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(PasswordInput, KeepsTheAllowedPrefixAndSaysWhy)
{
    const InputCase& c = GetParam();
    const SPasswordInputFix fix = CheckPasswordInput(c.typed, c.limit);
    EXPECT_EQ(fix.kept, c.kept);
    EXPECT_EQ(fix.message, c.message);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(PasswordRules, PasswordInput, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordRules, TooSimpleTextsAreRunsOrOneClass)
{
    const struct {
        const char* text;
        bool simple;
    } cases[] = {
        {"", true},
        {"7", true},
        {"123456", true},
        {"654321", true},
        {"abcdef", true},
        {"111111", true},
        {"351624", true},
        {"ABC9XY", true},
        {"ABCDEF", true},
        {"qwerty", true},
        {"a1b2c3", false},
        {"pass12", false},
        {"Ab3dEf", false},
        {"1a1a1a", false},
        // The run rule looks only at the ends: six apart over six characters counts as a run.
        {"1x9zk6", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPasswordTooSimple(c.text), c.simple) << c.text;
}

TEST(PasswordRules, RequestTextsCarryTheirFieldsInOrder)
{
    EXPECT_EQ(TradePasswordRequestText("a1b2c3"), "FUN=410302&TBL_IN=newpwd;a1b2c3;");
    EXPECT_EQ(FundPasswordRequestText(880001, "old111", "n3w222"),
              "FUN=410303&TBL_IN=fundid,oldfundpwd,newfundpwd;880001,old111,n3w222;");
}

}  // namespace
