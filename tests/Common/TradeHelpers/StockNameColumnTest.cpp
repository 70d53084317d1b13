// The number-in-list test of the suitability check and the names of a list's name column.
#include "Common/TradeHelpers/StockNameColumn.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/NumberInList.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// OrderNumbersTest.cpp has a different type of the same name; the anonymous namespaces keep the
// two apart.
struct NumberCase {
    const char* list;
    const char* value;
    BOOL found;
};

TEST(NumberInList, ComparesEveryPieceAsANumber)
{
    // Text without a number counts as 0, so a piece "a" equals "0", and "3abc" reads as 3. An
    // empty piece between commas is 0 too, but nothing is read behind a trailing comma, so "1,2,"
    // does not hold 0. A piece too large for an int is held at 2147483647. A null on either side
    // gives FALSE.
    const NumberCase cases[] = {
        {"1,2,3", "2", TRUE},  {"10,20", "2", FALSE}, {"5", "05", TRUE},    {"1,,3", "0", TRUE},
        {"1,2,", "0", FALSE},  {"1,2,", "2", TRUE},   {"", "0", FALSE},     {"a,7", "0", TRUE},
        {" 4,x", "4", TRUE},   {"3", "3abc", TRUE},   {"-1,1", "-1", TRUE}, {"99999999999", "2147483647", TRUE},
        {nullptr, "1", FALSE}, {"1", nullptr, FALSE},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.list != nullptr ? c.list : "<null>") + " / " +
                     (c.value != nullptr ? c.value : "<null>"));
        EXPECT_EQ(IsNumberInList(c.list, c.value), c.found);
    }
}

TEST(StockNameColumn, NamesEachListedDataRowAndLeavesTheRest)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse(plat::Utf8ToGbk("stkcode,stkname,stkfullname;600000,浦发,浦发银行股份;688001,科创,;"
                                            "000001,,;")));
    struct Case {
        const char* name;
        // Table rows to be named; the result is keyed by the same row numbers and not by the
        // position in this list.
        std::vector<int> itemRows;
        bool withSuffix;
        std::map<int, std::string> names;
    };
    const Case cases[] = {
        {"fullNameElseShortName", {1, 2}, false, {{0, "kept"}, {1, "浦发银行股份"}, {2, "科创"}}},
        {"suffixFollowsTheName", {2}, true, {{0, "kept"}, {2, "科创-U"}}},
        // The title row, a placeholder and rows past the table are no answer rows; a row
        // without any name keeps what the column shows of its own.
        {"onlyDataRowsWithANameAreWritten", {0, -1, 4, 9, 3}, false, {{0, "kept"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entry 0 is preset, so a write to the title row would replace it and fail the comparison.
        std::map<int, std::string> names{{0, "kept"}};
        // The second branch names std::function so that the lambda can convert to a common type;
        // the empty function means that no suffix is added.
        FillStockNameColumn(table, c.itemRows, names,
                            c.withSuffix ? [](int row) { return std::string(row == 2 ? "-U" : ""); }
                                         : std::function<std::string(int)>());
        EXPECT_EQ(names, c.names);
    }
}

// Row 1 exists but the table has neither stkname nor stkfullname, so no entry is made, not even an
// empty one.
TEST(StockNameColumn, ATableWithoutNameColumnsGivesNoNames)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("moneytype,fundeffect;0,1;"));
    std::map<int, std::string> names;
    FillStockNameColumn(table, std::vector<int>{1}, names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(StockNameOfRow(table, 1), "");
}

}  // namespace
