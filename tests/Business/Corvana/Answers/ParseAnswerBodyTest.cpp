/*
 * Checks how ParseAnswerBody splits an answer body into a function text and a text table. A case's
 * UTF-8 text is encoded to GBK and wrapped by Body as the channel would send it; the return value,
 * the function text and, where given, the row count are then compared. The page tests reuse one
 * table over several calls, so there the append flag decides what is kept.
 */
#include "Business/Corvana/Answers/ParseAnswerBody.h"

#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An answer body as the channel delivers it: the length, 16 bytes nobody reads, the text.
std::vector<char> Body(const std::string& utf8Text)
{
    const std::string text = plat::Utf8ToGbk(utf8Text);
    // The one extra byte stays zero and ends the text, since the parser is given a pointer and no
    // length.
    std::vector<char> body(20 + text.size() + 1, '\0');
    // Non-zero filler, so a parser that used the leading 20 bytes as a length or as text would
    // fail these cases.
    std::fill_n(body.begin(), 20, '\x7f');
    std::copy(text.begin(), text.end(), body.begin() + 20);
    return body;
}

struct ParseCase {
    const char* name;
    std::string text;
    BOOL result;
    const char* function;  // what the function text is afterwards ("before" when untouched)
    int rows;              // the table's rows afterwards, -1 when not looked at
};

// Row counts include the heading row, so one data record gives 2. The function is handed over even
// when the table is missing and the result is FALSE. A malformed escape empties the function
// instead of leaving "before", while #S decodes to a semicolon.
const ParseCase kCases[] = {
    {"wholeAnswer", "FUN=410502&TBL_OUT=fundid,fundavl;100200300,185320.50;", TRUE, "410502", 2},
    {"functionOnly", "FUN=410502", FALSE, "410502", -1},
    {"tableOnly", "TBL_OUT=a;1;", FALSE, "before", -1},
    {"noPairAtAll", "410502", FALSE, "before", -1},
    {"malformedEscapeInTheFunction", "FUN=41#X0502&TBL_OUT=a;1;", FALSE, "", -1},
    {"escapedFunction", "FUN=PUB#S1&TBL_OUT=a;1;", TRUE, "PUB;1", 2},
    {"chineseCells", "FUN=410501&TBL_OUT=name;测试客户;", TRUE, "410501", 2},
};

class ParseAnswer : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAnswer, FollowsTheTable)
{
    const ParseCase& c = GetParam();
    std::string function = "before";
    CTextTable table;
    // The temporary body lives until the end of this statement, so its data pointer stays valid
    // during the call.
    EXPECT_EQ(ParseAnswerBody(Body(c.text).data(), &function, &table, FALSE), c.result);
    EXPECT_EQ(function, c.function);
    if (c.rows >= 0) {
        EXPECT_EQ(table.GetRowCount(), c.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ParseAnswer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseAnswerPages, ASecondPageIsAppendedBehindTheFirst)
{
    CTextTable table;
    std::string function;
    ASSERT_TRUE(
        ParseAnswerBody(Body("FUN=410503&TBL_OUT=stkcode,name;600000,浦发银行;").data(), &function, &table, FALSE));
    ASSERT_TRUE(
        ParseAnswerBody(Body("FUN=410503&TBL_OUT=stkcode,name;600036,招商银行;").data(), &function, &table, TRUE));
    // One heading row and one record from each page: the second page's heading is not added again.
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_STREQ(table.GetValue(1, "name"), "浦发银行");
    EXPECT_STREQ(table.GetValue(2, "stkcode"), "600036");
    // Without append the second page replaces the first.
    ASSERT_TRUE(
        ParseAnswerBody(Body("FUN=410503&TBL_OUT=stkcode,name;600036,招商银行;").data(), &function, &table, FALSE));
    EXPECT_EQ(table.GetRowCount(), 2);
}

TEST(ParseAnswerPages, NullBodyOrTableIsRefused)
{
    CTextTable table;
    std::string function;
    EXPECT_FALSE(ParseAnswerBody(nullptr, &function, &table, FALSE));
    EXPECT_FALSE(ParseAnswerBody(Body("FUN=1&TBL_OUT=a;1;").data(), &function, nullptr, FALSE));
}

}  // namespace
