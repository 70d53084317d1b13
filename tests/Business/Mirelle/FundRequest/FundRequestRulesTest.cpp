// The rules of the fund request base that need no window.
#include "Business/Mirelle/FundRequest/FundRequestRules.h"

#include "Common/Request/CTextTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(FundPagingRule, AFullPageCountsOnlyTheRowsItAdded)
{
    CTextTable table;
    std::string page = "ofcode;";
    for (int i = 0; i < 100; ++i)
        page += "F;";
    // The page holds one title row and 100 data rows, so from a count of 0 a page size of 100 is
    // full and 101 is not.
    ASSERT_TRUE(table.ParseAppend(page));
    EXPECT_TRUE(HasMorePages(0, table, 100));  // the title row is no data row
    EXPECT_FALSE(HasMorePages(0, table, 101));
    EXPECT_FALSE(HasMorePages(101, table, 100));  // nothing added
    // The count before may include the title row: 101 rows less 1 still leave 100 added.
    EXPECT_TRUE(HasMorePages(1, table, 100));
    EXPECT_FALSE(HasMorePages(-1, table, 1));
}

TEST(FundRecords, TheFirstRecordOfATypeIsFound)
{
    const std::int32_t a[] = {3, 0};
    const std::int32_t b[] = {7, 1};
    const std::int32_t c[] = {7, 2};
    // The null entry is skipped but keeps its place, so type 7 is found at index 2, ahead of its
    // duplicate at 3.
    const void* records[] = {a, nullptr, b, c};
    EXPECT_EQ(FindRecordByType(records, 4, 7), 2);
    EXPECT_EQ(FindRecordByType(records, 4, 3), 0);
    EXPECT_EQ(FindRecordByType(records, 4, 9), -1);
    EXPECT_EQ(FindRecordByType(records, 0, 3), -1);
    EXPECT_EQ(FindRecordByType(nullptr, 4, 3), -1);
}

}  // namespace
