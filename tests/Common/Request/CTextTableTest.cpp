/*
 * Feeds texts of comma-separated fields and semicolon-ended rows to CTextTable and compares the
 * resulting grid, error text or single cells with what is expected. Row 0 of a table is its title
 * row, and columns are looked up through it. Parse replaces what a table holds, while ParseAppend
 * matches a further page to the existing columns by title and adds its rows below. Texts go in as
 * GBK bytes and cells come out as UTF-8, so inputs are spelled as hex escapes and expected cells
 * as plain Chinese literals. The last tests cut and garble texts, where a refusal must still carry
 * a known error.
 */
#include "Common/Request/CTextTable.h"

#include "Common/Request/CRequestTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Grid = std::vector<std::vector<std::string>>;

// The whole grid as texts; a null cell (which a parsed table never has) shows as "<null>".
Grid ReadGrid(const CTextTable& table)
{
    // An empty table has no rows and so gives an empty grid, while titles without data rows give a
    // grid of one row; the two stay distinguishable in comparisons.
    Grid grid;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            const char* cell = table.GetValueAt(r, c);
            // Building a std::string from a null pointer is undefined, so null gets a marker of
            // its own, which also keeps it apart from an empty cell.
            row.emplace_back(cell != nullptr ? cell : "<null>");
        }
        grid.push_back(row);
    }
    return grid;
}

// The count constructor of std::string repeats a single char only, but the replacement character
// U+FFFD takes three bytes in UTF-8.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Parse: one table of texts with their grid or their exact error text.

struct ParseCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    // A std::string rather than a char pointer, because two cases carry a NUL inside the text and
    // need its full length handed to Parse.
    std::string text;   // GBK bytes
    const char* error;  // null when the parse succeeds
    // Expected cells in UTF-8, titles first. Left empty in error cases, where the test does not
    // compare it.
    Grid grid;
};

// The order of the checks shows in the cases with two faults: "a;#X,1;" has a bad escape and a
// surplus field, and the field count is reported. A NUL ends the text early, so "a;1", NUL, ";"
// counts as having no closing semicolon. GBK trail bytes start at 0x40, above ',', ';' and '#', so
// a separator byte is never the second half of a character: in "\xD6,x" the lone lead byte turns
// into a replacement character and the comma still separates. The hundred 0xFF bytes come out as
// 300.
const ParseCase kParseCases[] = {
    {"twoColumnsTwoRows", "a,b;1,2;", nullptr, {{"a", "b"}, {"1", "2"}}},
    {"rowWithFewerFields", "a,b;1;", "每行的列数量必须一致", {}},
    {"rowWithMoreFields", "a,b;1,2,3;", "每行的列数量必须一致", {}},
    {"noClosingSemicolon", "a,b;1,2", "字符串最后一个字符必须是行结束符';'", {}},
    {"emptyTitle", "a,,c;1,2,3;", "列标题不能为空", {}},
    {"onlyAnEmptyTitle", ";", "列标题不能为空", {}},
    {"unknownEscape", "a;#X;", "转义字符编码错", {}},
    {"escapeBeforeRowEnd", "a;x#;", "转义字符编码错", {}},
    {"escapeBeforeComma", "a,b;x#,y;", "转义字符编码错", {}},
    {"escapedComma", "a;x#Cy;", nullptr, {{"a"}, {"x,y"}}},
    {"allSevenEscapes", "v;#N#R###A#C#S#E;", nullptr, {{"v"}, {"\n\r#&,;="}}},
    {"escapedTitle", "x#Ey;1;", nullptr, {{"x=y"}, {"1"}}},
    {"emptyLastCell", "a,b;1,;", nullptr, {{"a", "b"}, {"1", ""}}},
    {"emptyRowOfOneColumn", "a;;1;", nullptr, {{"a"}, {""}, {"1"}}},
    {"emptyRowOfTwoColumns", "a,b;;", "每行的列数量必须一致", {}},
    {"titlesOnly", "a,b;", nullptr, {{"a", "b"}}},
    {"emptyText", "", nullptr, {}},
    {"unevenRowWinsOverBadEscape", "a;#X,1;", "每行的列数量必须一致", {}},
    {"missingEndWinsOverBadEscape", "a;#X", "字符串最后一个字符必须是行结束符';'", {}},
    {"textEndsAtNul", std::string("a;1;\0x,y,z", 10), nullptr, {{"a"}, {"1"}}},
    {"nulCutsBeforeRowEnd", std::string("a;1\0;", 5), "字符串最后一个字符必须是行结束符';'", {}},
    {"chineseCell", "name;\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0;", nullptr, {{"name"}, {"浦发银行"}}},
    {"escapeInsideChinese", "name;\xD6\xD0#C\xCE\xC4;", nullptr, {{"name"}, {"中,文"}}},
    {"gbkTrailInAsciiRange", "a;\x81\x40;", nullptr, {{"a"}, {"丂"}}},
    {"chineseTitle", "\xD6\xD0\xCE\xC4,b;1,2;", nullptr, {{"中文", "b"}, {"1", "2"}}},
    {"truncatedGbkCharacter", "a,b;\xD6,x;", nullptr, {{"a", "b"}, {"\xEF\xBF\xBD", "x"}}},
    // Each invalid byte becomes a three-byte replacement character: the block must grow.
    {"invalidBytesGrowTheBlock",
     "a,b;" + std::string(100, '\xFF') + ",x;",
     nullptr,
     {{"a", "b"}, {Repeat("\xEF\xBF\xBD", 100), "x"}}},
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

// The table is filled with other data first, so that leftovers would show: success has to replace
// the old grid and failure has to clear it.
TEST_P(ParseTable, GivesTheGridOrTheError)
{
    const ParseCase& c = GetParam();
    CTextTable table;
    ASSERT_TRUE(table.Parse("old;1;"));  // a failed parse must leave the table empty
    // A marker that no parse writes, used to prove that a successful parse leaves the caller's
    // error string alone.
    std::string error = "untouched";
    const bool ok = table.Parse(c.text, &error);
    if (c.error == nullptr) {
        EXPECT_TRUE(ok) << error;
        EXPECT_EQ(error, "untouched");
        EXPECT_EQ(ReadGrid(table), c.grid);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(table.GetRowCount(), 0);
        EXPECT_EQ(table.GetColumnCount(), 0);
        // The title "old" came from the first parse. Finding it here would mean that the title
        // lookup outlived the rows.
        EXPECT_EQ(table.GetValue(0, "old"), nullptr);
    }
}

// The lambda names each test after its case instead of its index, so a failure or a test filter
// points straight at the row.
INSTANTIATE_TEST_SUITE_P(TextTable, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A null text counts as an empty one: both calls succeed without adding rows, and no error is
// raised.
TEST(TextTable, NullTextGivesAnEmptyTable)
{
    CTextTable table;
    EXPECT_TRUE(table.Parse(static_cast<const char*>(nullptr)));
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_TRUE(table.ParseAppend(static_cast<const char*>(nullptr)));
}

// ---------------------------------------------------------------------------------------------
// Reading cells.

class ReadAnswer : public ::testing::Test {
protected:
    // The text is chosen for the tests below: "code" stands at columns 0 and 3, the memo of row 1
    // is empty, and there are three rows with the titles. A failed assertion in SetUp keeps the
    // test body from running on a table without data.
    void SetUp() override { ASSERT_TRUE(m_table.Parse("code,name,memo,code;600000,x,,600001;000001,y,z,000002;")); }
    // GoogleTest builds a new fixture object for each test, so RemoveAll in one test cannot
    // disturb another.
    CTextTable m_table;
};

// The row count includes the titles: two data rows give 3, and data starts at row 1.
TEST_F(ReadAnswer, GetValueFindsTitlesAndCells)
{
    EXPECT_STREQ(m_table.GetValue(0, "name"), "name");  // row 0 holds the titles
    EXPECT_STREQ(m_table.GetValue(1, "name"), "x");
    EXPECT_STREQ(m_table.GetValue(2, std::string("memo")), "z");
    EXPECT_EQ(m_table.GetRowCount(), 3);
    EXPECT_EQ(m_table.GetColumnCount(), 4);
}

// By title only the last "code" can be reached; the value in column 0 needs GetValueAt. Code that
// looks up a repeated title depends on this choice.
TEST_F(ReadAnswer, DuplicateTitleFindsTheLaterColumn)
{
    EXPECT_EQ(m_table.GetColumnIndex("code"), 3);
    EXPECT_STREQ(m_table.GetValue(1, "code"), "600001");
    EXPECT_STREQ(m_table.GetValueAt(1, 0), "600000");
}

// Null means that there is no such cell, while "" means that the cell exists and is empty. Callers
// can tell a missing column from a blank answer only as long as the two stay apart.
TEST_F(ReadAnswer, NullVersusEmpty)
{
    const char* empty = m_table.GetValue(1, "memo");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(m_table.GetValue(1, "unknown"), nullptr);
    EXPECT_EQ(m_table.GetValue(1, static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(m_table.GetColumnIndex(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(m_table.GetValue(1, "Name"), nullptr);  // titles are compared exactly
}

// Valid rows are 0 to 2 and valid columns 0 to 3, so the indexes tried are those just outside at
// either end.
TEST_F(ReadAnswer, OutOfRangeGivesNull)
{
    EXPECT_EQ(m_table.GetValue(3, "name"), nullptr);
    EXPECT_EQ(m_table.GetValue(-1, "name"), nullptr);
    EXPECT_EQ(m_table.GetValueAt(1, 4), nullptr);
    EXPECT_EQ(m_table.GetValueAt(1, -1), nullptr);
    EXPECT_EQ(m_table.GetValueAt(-1, 0), nullptr);
    EXPECT_EQ(m_table.GetValueAt(3, 0), nullptr);
}

// Titles are dropped along with the rows, so even row 0 and a title that was there before give
// nothing.
TEST_F(ReadAnswer, RemoveAllEmptiesEverything)
{
    m_table.RemoveAll();
    EXPECT_EQ(m_table.GetRowCount(), 0);
    EXPECT_EQ(m_table.GetColumnCount(), 0);
    EXPECT_EQ(m_table.GetValue(0, "name"), nullptr);
    EXPECT_EQ(m_table.GetColumnIndex("name"), -1);
    EXPECT_EQ(m_table.GetValueAt(0, 0), nullptr);
}

// Before the first parse there is not even a title row, so cell (0, 0) is null here, unlike in a
// table parsed from titles alone.
TEST(TextTable, EmptyTableGivesNull)
{
    CTextTable table(10);
    EXPECT_EQ(table.GetValue(1, "a"), nullptr);
    EXPECT_EQ(table.GetValueAt(0, 0), nullptr);
    EXPECT_EQ(table.GetColumnIndex("a"), -1);
}

// ---------------------------------------------------------------------------------------------
// Merging pages.

TEST(TextTableMerge, NewColumnsFollowAndOldRowsComeFirst)
{
    // The page's "b" matches column 1 and its "c" becomes column 2, so the page row 5,6 is stored
    // as "", 5, 6 and the old row gains an empty last cell. The page's own title row is not added
    // as data.
    CTextTable table;
    ASSERT_TRUE(table.Parse("a,b;1,2;"));
    ASSERT_TRUE(table.ParseAppend("b,c;5,6;"));
    EXPECT_EQ(ReadGrid(table), (Grid{{"a", "b", "c"}, {"1", "2", ""}, {"", "5", "6"}}));
    const char* filledByMerge = table.GetValue(1, "c");
    ASSERT_NE(filledByMerge, nullptr);  // a cell the merge left empty reads as "", not null
    EXPECT_STREQ(filledByMerge, "");
    EXPECT_STREQ(table.GetValue(2, "c"), "6");
    EXPECT_EQ(table.GetColumnIndex("c"), 2);
}

// The page row 4,3 stands under b,a and is stored as 3,4: values follow their titles, not their
// positions.
TEST(TextTableMerge, MatchesTitlesInAnyOrder)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("a,b;1,2;"));
    ASSERT_TRUE(table.ParseAppend("b,a;4,3;"));
    EXPECT_EQ(ReadGrid(table), (Grid{{"a", "b"}, {"1", "2"}, {"3", "4"}}));
}

// Each new title takes the first old column of that title not taken by an earlier one.
TEST(TextTableMerge, RepeatedTitlesMatchInOrder)
{
    // The page's first two "a" take old columns 0 and 2, and the third finds none left and becomes
    // column 3. So 4,5,6 lands as 4, "", 5, 6, and a lookup of "a" now gives 3.
    CTextTable table;
    ASSERT_TRUE(table.Parse("a,b,a;1,2,3;"));
    ASSERT_TRUE(table.ParseAppend("a,a,a;4,5,6;"));
    EXPECT_EQ(ReadGrid(table), (Grid{{"a", "b", "a", "a"}, {"1", "2", "3", ""}, {"4", "", "5", "6"}}));
    EXPECT_EQ(table.GetColumnIndex("a"), 3);
}

TEST(TextTableMerge, TitlesOnlyPageWithoutNewColumnChangesNothing)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("a,b;1,2;"));
    // Taken before the two empty pages, since a page that adds neither a row nor a column must not
    // leave its memory held by the table.
    const std::size_t held = table.HeldBytes();
    ASSERT_TRUE(table.ParseAppend("b,a;"));
    ASSERT_TRUE(table.ParseAppend(""));
    EXPECT_EQ(ReadGrid(table), (Grid{{"a", "b"}, {"1", "2"}}));
    EXPECT_EQ(table.HeldBytes(), held);
}

// A page without rows still widens the table: existing rows receive an empty cell under the new
// title.
TEST(TextTableMerge, TitlesOnlyPageWithNewColumnAddsIt)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("a;1;"));
    ASSERT_TRUE(table.ParseAppend("c;"));
    EXPECT_EQ(ReadGrid(table), (Grid{{"a", "c"}, {"1", ""}}));
}

// The two pages fail at different points, one on its field count and one on an escape in a row of
// the right length. In both cases the new column "c" must not have been added, so a page takes
// effect as a whole or not at all.
TEST(TextTableMerge, FailedPageLeavesTableAsItWas)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("a,b;1,2;"));
    std::string error;
    EXPECT_FALSE(table.ParseAppend("b,c;5;", &error));
    EXPECT_EQ(error, "每行的列数量必须一致");
    EXPECT_FALSE(table.ParseAppend("b,c;5,#Q;", &error));
    EXPECT_EQ(error, "转义字符编码错");
    EXPECT_EQ(ReadGrid(table), (Grid{{"a", "b"}, {"1", "2"}}));
    EXPECT_EQ(table.GetColumnIndex("c"), -1);
}

// With no columns to match, the page's titles become the table's titles, so a caller can use
// ParseAppend from the first page on.
TEST(TextTableMerge, OnEmptyTableParses)
{
    CTextTable table;
    ASSERT_TRUE(table.ParseAppend("a,b;1,2;"));
    EXPECT_EQ(ReadGrid(table), (Grid{{"a", "b"}, {"1", "2"}}));
    EXPECT_STREQ(table.GetValue(1, "b"), "2");
}

// Callers keep texts of earlier pages while later pages arrive.
TEST(TextTableMerge, TextsOfEarlierPagesStayValid)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("id,name;0,\xD6\xD0;"));
    // The three pointers are kept across sixty merges and read again only at the end. They cover a
    // plain cell, a cell decoded from GBK and a title, whose row is laid out again when the table
    // widens.
    const char* firstId = table.GetValue(1, "id");
    const char* firstName = table.GetValue(1, "name");
    const char* title = table.GetValueAt(0, 0);
    std::string expected;
    for (int page = 1; page <= 60; ++page) {
        std::string text = "name,id;";
        for (int r = 0; r < 3; ++r)
            text += "n" + std::to_string(page) + "_" + std::to_string(r) + "," + std::to_string(page * 10 + r) + ";";
        // Page 30 replaces its three rows with a single one and brings a new title, so the table
        // widens while the earlier pointers are still held.
        if (page == 30)
            text = "name,id,extra;n,300,e;";  // one page that widens the table
        ASSERT_TRUE(table.ParseAppend(text)) << page;
    }
    EXPECT_STREQ(firstId, "0");
    EXPECT_STREQ(firstName, "中");
    EXPECT_STREQ(title, "id");
    // Title row, first row, 59 pages of three rows and the single row of page 30 make 180. Page 30
    // follows 29 pages of three, so its row has index 89.
    EXPECT_EQ(table.GetRowCount(), 1 + 1 + 59 * 3 + 1);
    EXPECT_STREQ(table.GetValue(2, "id"), "10");
    EXPECT_STREQ(table.GetValue(table.GetRowCount() - 1, "name"), "n60_2");
    EXPECT_STREQ(table.GetValue(table.GetRowCount() - 1, "extra"), "");
    EXPECT_STREQ(table.GetValue(1 + 29 * 3 + 1, "extra"), "e");
}

// Readers load a cell's text a vector at a time from its start; under the address sanitizer a
// load past a block's memory fails here. The last cells of a parse, of a decoded Chinese cell
// and of the titles' own block (laid out again when a page widens the table) end their blocks.
TEST(TextTable, EveryCellCanBeLoadedWithItsReadAhead)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("a,b;1,\xD6\xD0;22,;"));
    ASSERT_TRUE(table.ParseAppend("b,c;3,4;"));
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column = 0; column < table.GetColumnCount(); ++column) {
            const char* cell = table.GetValueAt(row, column);
            ASSERT_NE(cell, nullptr);
            // The copy takes this many bytes whatever the cell's length, so even the last cell of
            // a block needs that much readable memory from its start.
            char bytes[CTextTable::kCellReadAhead];
            std::memcpy(bytes, cell, sizeof bytes);
            // Building the string from the copy requires the cell to fit in it; the longest cell
            // here is the three-byte Chinese character.
            EXPECT_EQ(std::string(bytes, std::strlen(cell)), cell) << row << "," << column;
            // A row's cells read the same through the row, with or without its checks.
            EXPECT_EQ(table.Row(row).At(column), cell) << row << "," << column;
            EXPECT_EQ(table.Row(row).InRange(column), cell) << row << "," << column;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Round trip and hostile input.

TEST(TextTable, ChineseSurvivesBuildAndParseThroughGbk)
{
    // Together the values hold all seven characters that need an escape. The "#A" in the third
    // looks like an escape itself and would come back as "&" if its '#' were not doubled on the
    // way out.
    const std::vector<std::string> values = {"浦发银行", "中国平安,保险;集团", "证券#A&=\r\n混合", "ＡＢＣ全角", ""};
    CRequestTable request("410501");
    request.BeginRow();
    for (std::size_t i = 0; i < values.size(); ++i)
        request.AddField("f" + std::to_string(i), values[i]);
    request.EndRow();
    const std::string text = request.BuildRequestText();
    // The marker is eight characters long. Everything behind it is parsed as the table, so the
    // table must be the last part of the request text.
    const std::string tableText = text.substr(text.find("&TBL_IN=") + 8);

    CTextTable table;
    std::string error;
    ASSERT_TRUE(table.Parse(tableText, &error)) << error;
    ASSERT_EQ(table.GetRowCount(), 2);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(table.GetValue(1, "f" + std::to_string(i)), values[i]) << i;
}

// The complete set of messages accepted from the parser. A new message has to be added here, or
// the truncation and hostile cases that meet it will fail.
bool IsParserError(const std::string& error)
{
    return error == "每行的列数量必须一致" || error == "字符串最后一个字符必须是行结束符';'" ||
           error == "转义字符编码错" || error == "列标题不能为空";
}

TEST(TextTable, TruncatedTextsNeverCrash)
{
    const std::string full = "code,\xC3\xFB\xB3\xC6,memo;600000,\xC6\xD6\xB7\xA2,a#Cb#N;000001,\xD6\xD0,##;";
    // Cuts after every byte, from the empty text to the whole one, so some cuts fall inside a GBK
    // character or between '#' and its letter.
    for (std::size_t length = 0; length <= full.size(); ++length) {
        CTextTable table;
        std::string error;
        const bool ok = table.Parse(full.substr(0, length), &error);
        // Success is allowed too: a cut right behind a row's semicolon leaves a shorter but valid
        // text.
        if (!ok) {
            EXPECT_TRUE(IsParserError(error)) << length << ": " << error;
            EXPECT_EQ(table.GetRowCount(), 0);
        }
        CTextTable merged;
        ASSERT_TRUE(merged.Parse("code;1;"));
        // A refused page must leave the title row and the one data row in place, whereas a refused
        // Parse above leaves nothing.
        if (!merged.ParseAppend(full.substr(0, length), &error)) {
            EXPECT_TRUE(IsParserError(error)) << length << ": " << error;
            EXPECT_EQ(merged.GetRowCount(), 2);
            EXPECT_STREQ(merged.GetValue(1, "code"), "1");
        }
    }
}

// Holds no expected outcome, since the test accepts either a refusal or a readable table.
struct HostileCase {
    const char* name;
    std::string text;
};

const HostileCase kHostileCases[] = {
    {"hashAtEnd", "a;#"},
    {"hashesOnly", "####"},
    {"hashThenRowEnd", "a;##;#;"},
    {"rowsOfUnevenLength", "a,b,c;1;2,3,4,5;6,7;"},
    {"separatorsOnly", ",,,;;;"},
    {"leadByteBeforeSeparator", "a,b;\x81,\xFF;"},
    {"allHighBytes", "\xFF\xFE\xFD;"},
    {"longRowWithoutEnd", std::string(5000, 'x') + ",y"},
};

class HostileText : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileText, IsRefusedOrReadWithoutCrashing)
{
    CTextTable table;
    std::string error;
    if (!table.Parse(GetParam().text, &error)) {
        EXPECT_TRUE(IsParserError(error)) << error;
        return;
    }
    // A text that was accepted must give a full grid: every row has a cell in every column,
    // possibly empty but not null.
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColumnCount(); ++c)
            EXPECT_NE(table.GetValueAt(r, c), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(TextTable, HostileText, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
