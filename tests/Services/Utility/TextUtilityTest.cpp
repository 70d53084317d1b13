/*
 * Checks two text helpers. SplitToStringArray cuts at a separator, trims the pieces and appends
 * those that are not empty; SafeFormat writes the whole result or leaves an empty string.
 */
#include "Services/Utility/TextUtility.h"

#include "Common/Utility/SafeString.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* name;
    std::string text;
    char separator;
    std::vector<std::string> pieces;
};

class SplitToStringArrayTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitToStringArrayTable, FollowsTheTable)
{
    const SplitCase& c = GetParam();
    std::vector<std::string> out{"kept"};
    SplitToStringArray(c.text, &out, c.separator);
    std::vector<std::string> expected{"kept"};  // appended to, never cleared
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected);
}

// In the second row the cuts give " a ", " b ", "" and "c "; trimming and dropping the empty piece
// leaves a, b and c.
const SplitCase kSplitCases[] = {
    {"plain", "a,b,c", ',', {"a", "b", "c"}},
    {"trimmedAndEmptiesDropped", " a , b ,,c ", ',', {"a", "b", "c"}},
    {"tabsAndLineEndsAreBlanks", "\ta\r\n;\n b \t", ';', {"a", "b"}},
    {"innerBlanksStay", "x y, z", ',', {"x y", "z"}},
    {"separatorsOnly", ",,,", ',', {}},
    {"blanksOnly", "   ", ',', {}},
    {"empty", "", ',', {}},
    {"noSeparator", " 600000 ", ',', {"600000"}},
    {"chineseText", "撤单,600000", ',', {"撤单", "600000"}},
};

INSTANTIATE_TEST_SUITE_P(TextUtility, SplitToStringArrayTable, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A separator that is itself a blank cuts first; the trim then sees only the pieces. A caller
// without a list gets nothing done, also for a text that has pieces.
TEST(TextUtility, BlankSeparatorCutsBeforeTheTrim)
{
    std::vector<std::string> out;
    SplitToStringArray(" 撤单  600000\t", &out, ' ');
    EXPECT_EQ(out, (std::vector<std::string>{"撤单", "600000"}));
    out.clear();
    // The cuts give "a", " " and "b c": the middle piece trims to nothing and is dropped, while
    // the blank inside the last one stays.
    SplitToStringArray("a\t \tb c", &out, '\t');
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b c"}));
    SplitToStringArray("a,b", nullptr, ',');
}

TEST(TextUtility, CountlessSafeFormatNeverCuts)
{
    char buffer[8];
    // Seven digits and the terminator fill the 8 bytes exactly. The eighth digit below no longer
    // fits, which gives -1, an empty buffer and ERANGE.
    EXPECT_EQ(SafeFormat(buffer, sizeof buffer, "%I64d", 1234567LL), 7);
    EXPECT_STREQ(buffer, "1234567");
    // Cleared first, so the ERANGE checked below must come from the next call.
    errno = 0;
    EXPECT_EQ(SafeFormat(buffer, sizeof buffer, "%I64d", 12345678LL), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(errno, ERANGE);
}

}  // namespace
