/*
 * Checks the exact request text a table produces from rows added field by field. The first row
 * fixes the columns, EndRow commits or drops each row, and the build call puts the function
 * prefix, the column names and the committed rows together. Most cases sit in one table, each with
 * a function that fills the request and the bytes expected from it.
 */
#include "Common/Request/CRequestTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct BuildCase {
    const char* name;
    std::function<void(CRequestTable&)> fill;
    std::string text;  // GBK bytes
};

// Fills rows of (name, value) pairs, each row between BeginRow and EndRow.
std::function<void(CRequestTable&)> Rows(std::vector<std::vector<std::pair<std::string, std::string>>> rows)
{
    // The rows are captured by copy because the returned function runs long after the parameter is
    // gone.
    return [rows](CRequestTable& table) {
        for (const auto& row : rows) {
            table.BeginRow();
            for (const auto& [name, value] : row)
                table.AddField(name, value);
            table.EndRow();
        }
    };
}

// A repeated name is skipped only while the first row defines the columns; later it counts as one
// value more, so a=2, a=3 under the single column a drops the whole row. An unknown name such as c
// is ignored and its row kept. Values go out in call order, not by name: b=4, a=3 under a,b is
// written 4,3, so callers must add fields in the same order in every row.
const BuildCase kBuildCases[] = {
    {"noColumns", [](CRequestTable&) {}, "FUN=410501"},
    {"columnsWithoutCommittedRow",
     [](CRequestTable& t) {
         // EndRow is left out on purpose: the column names are written, the row's values are not.
         t.BeginRow();
         t.AddField("a", "1");
         t.AddField("b", "2");
     },
     "FUN=410501&TBL_IN=a,b;"},
    {"oneRow", Rows({{{"market", "1"}, {"stkcode", "600000"}}}), "FUN=410501&TBL_IN=market,stkcode;1,600000;"},
    {"repeatedNameInFirstRowDropsSecondValue", Rows({{{"a", "1"}, {"a", "2"}, {"b", "3"}}}),
     "FUN=410501&TBL_IN=a,b;1,3;"},
    {"shortRowDropped", Rows({{{"a", "1"}, {"b", "2"}}, {{"a", "3"}}, {{"a", "5"}, {"b", "6"}}}),
     "FUN=410501&TBL_IN=a,b;1,2;5,6;"},
    {"extraValueRowDropped", Rows({{{"a", "1"}}, {{"a", "2"}, {"a", "3"}}}), "FUN=410501&TBL_IN=a;1;"},
    {"columnsFrozenAfterFirstRow", Rows({{{"a", "1"}}, {{"a", "2"}, {"c", "9"}}}), "FUN=410501&TBL_IN=a;1;2;"},
    {"valuesPlacedInCallOrder", Rows({{{"a", "1"}, {"b", "2"}}, {{"b", "4"}, {"a", "3"}}}),
     "FUN=410501&TBL_IN=a,b;1,2;4,3;"},
    {"emptyValues", Rows({{{"a", ""}, {"b", ""}}}), "FUN=410501&TBL_IN=a,b;,;"},
    {"commaAndSemicolonEscaped", Rows({{{"remark", "x,y;z"}}}), "FUN=410501&TBL_IN=remark;x#Cy#Sz;"},
    {"allSevenEscaped", Rows({{{"v", "\n\r#&,;="}}}), "FUN=410501&TBL_IN=v;#N#R###A#C#S#E;"},
    {"chineseAsGbk", Rows({{{"name", "中文"}, {"memo", "浦发银行"}}}),
     "FUN=410501&TBL_IN=name,memo;\xD6\xD0\xCE\xC4,\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0;"},
    {"characterOutsideGbk", Rows({{{"v", "a\xF0\x9F\x98\x80z"}}}), "FUN=410501&TBL_IN=v;a?z;"},
    {"intFields",
     [](CRequestTable& t) {
         t.BeginRow();
         t.AddIntField("count", 100);
         // The lowest int is written as a subtraction because 2147483648 does not fit an int
         // literal.
         t.AddIntField("low", -2147483647 - 1);
         t.EndRow();
     },
     "FUN=410501&TBL_IN=count,low;100,-2147483648;"},
};

class BuildRequestText : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildRequestText, GivesTheExactBytes)
{
    CRequestTable table("410501");
    GetParam().fill(table);
    EXPECT_EQ(table.BuildRequestText(), GetParam().text);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(RequestTable, BuildRequestText, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RequestTable, PublicRequestTextStartsWithPublicId)
{
    CRequestTable table("PUB0001");
    table.BeginRow();
    table.AddField("filename", "RiskTipInfo.ini");
    table.AddField("md5", "");
    table.AddField("position", "0");
    table.EndRow();
    // Both builders give the same table text and differ only in the prefix. The empty md5 still
    // keeps its place between two commas.
    EXPECT_EQ(table.BuildPublicRequestText(), "PUBLICID=PUB0001&TBL_IN=filename,md5,position;RiskTipInfo.ini,,0;");
    EXPECT_EQ(table.BuildRequestText(), "FUN=PUB0001&TBL_IN=filename,md5,position;RiskTipInfo.ini,,0;");
}

// A long request is sent whole: cutting it would send a row without its end.
TEST(RequestTable, LongTextIsNotCut)
{
    CRequestTable table("204501");
    std::string expected = "FUN=204501&TBL_IN=stkcode,qty;";
    for (int i = 0; i < 300; ++i) {
        table.BeginRow();
        table.AddField("stkcode", "600" + std::to_string(100 + i));
        table.AddIntField("qty", i * 100);
        table.EndRow();
        expected += "600" + std::to_string(100 + i) + "," + std::to_string(i * 100) + ";";
    }
    const std::string text = table.BuildRequestText();
    // Guards the test itself: the 300 rows make 3818 bytes, and with far fewer the text would be
    // too short to show a cut.
    ASSERT_GT(text.size(), 2047u);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(table.GetCommittedRowCount(), 300);
}

}  // namespace
