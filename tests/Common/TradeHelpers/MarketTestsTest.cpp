/*
 * Checks the yes-or-no tests on markets, account levels, stock types and codes, and those that
 * look through a CTextTable. The string tests run from one table of cases through a function
 * pointer. The table tests share a fixture that installs a manager as the plug-in's global one,
 * because IsInDateRange takes the current date from there. Setting manager.date before a call
 * therefore decides its result.
 */
#include "Common/TradeHelpers/MarketTests.h"

#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/StubTradeBusiWndManager.h"

#include <gtest/gtest.h>

namespace {

struct FieldCase {
    const char* name;
    // Takes one text only, so a test with more arguments needs a wrapper such as
    // AccountTypeWithLevel.
    BOOL (*test)(std::string_view);
    const char* text;
    bool expected;
};

// Holds the market at 1, so the level alone decides the result.
BOOL AccountTypeWithLevel(std::string_view level)
{
    return CheckMarketAccountType("1", level, "ignored");
}

// Stock types are compared as whole values: 36 passes and 361 does not. For the code tests a
// matching beginning is enough, as in 180101, but 18 is too short.
const FieldCase kFields[] = {
    {"shanghaiOne", IsShanghaiMarket, "1", true},
    {"shanghaiThree", IsShanghaiMarket, "3", true},
    {"shenzhenIsNotShanghai", IsShanghaiMarket, "0", false},
    {"emptyMarket", IsShanghaiMarket, "", false},
    {"levelZero", AccountTypeWithLevel, "0", true},
    {"levelU", AccountTypeWithLevel, "U", true},
    {"levelOne", AccountTypeWithLevel, "1", false},
    {"emptyLevel", AccountTypeWithLevel, "", false},
    {"specialOne", IsSpecialStockType, "1", true},
    {"specialFour", IsSpecialStockType, "4", true},
    {"special36", IsSpecialStockType, "36", true},
    {"special37", IsSpecialStockType, "37", true},
    {"notSpecialFive", IsSpecialStockType, "5", false},
    {"notSpecial361", IsSpecialStockType, "361", false},
    {"code180", IsCode180, "180101", true},
    {"code18", IsCode180, "18", false},
    {"code508", IsCode508, "508000", true},
    {"code509", IsCode508, "509000", false},
};

class FieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTest, FollowsTheTable)
{
    // Comparing with FALSE first turns BOOL into bool, so any non-zero result counts as true.
    EXPECT_EQ(GetParam().test(GetParam().text) != FALSE, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TradeHelpers, FieldTest, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 0 qualifies for market 1 in the table above, so here the market alone causes the refusal.
TEST(MarketAccountType, ShenzhenNeverQualifies)
{
    EXPECT_FALSE(CheckMarketAccountType("0", "0", ""));
    EXPECT_FALSE(CheckMarketAccountType("", "0", ""));
}

class DatedManager final : public StubTradeBusiWndManager {
public:
    int date = 0;
    void GetServerDateTime(int* d, int* t) override
    {
        *d = date;
        *t = 0;
    }
};

// The manager member is built before the constructor body runs and destroyed after the destructor
// body, so the global pointer never outlives it.
class TableTests : public ::testing::Test {
protected:
    TableTests() { SetPluginManager(&manager); }
    ~TableTests() override { SetPluginManager(nullptr); }

    DatedManager manager;
};

// The start date itself belongs to the range: 20240301 matches a row that begins on that day.
TEST_F(TableTests, DateRangeHoldsTheServersDate)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("startdate,enddate;20240301,20240331;"));
    manager.date = 20240315;
    EXPECT_TRUE(IsInDateRange(&table));
    manager.date = 20240301;
    EXPECT_TRUE(IsInDateRange(&table));
    manager.date = 20240401;
    EXPECT_FALSE(IsInDateRange(&table));
    // 20240315 lies in the second row, 20240310 to 20240320, so a first row that fails does not
    // end the search.
    ASSERT_TRUE(table.Parse("startdate,enddate;20240301,0;20240310,20240320;"));
    manager.date = 20240325;  // the open-ended row never matches
    EXPECT_FALSE(IsInDateRange(&table));
    manager.date = 20240315;
    EXPECT_TRUE(IsInDateRange(&table));
    // The same table matched a moment ago; without a manager there is no date to compare, and the
    // result is FALSE.
    SetPluginManager(nullptr);
    EXPECT_FALSE(IsInDateRange(&table));
}

// 07 counts as open even behind a row that does not, while 70 fails, so a 0 somewhere in the text
// is not enough. A table with titles alone and a null table both give FALSE.
TEST_F(TableTests, BusinessStatusOpenOnAnyRow)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("busistatus;1;07;"));
    EXPECT_TRUE(HasOpenBusiStatus(&table));
    ASSERT_TRUE(table.Parse("busistatus;1;70;"));
    EXPECT_FALSE(HasOpenBusiStatus(&table));
    ASSERT_TRUE(table.Parse("busistatus;"));
    EXPECT_FALSE(HasOpenBusiStatus(&table));
    EXPECT_FALSE(HasOpenBusiStatus(nullptr));
}

TEST_F(TableTests, StarGrowthTierReadsTheFirstRow)
{
    CTextTable table;
    for (const char* tier : {"i", "k", "j", "l"}) {
        ASSERT_TRUE(table.Parse(std::string("stkattr;") + tier + ";"));
        EXPECT_TRUE(IsStarGrowthTier(&table)) << tier;
    }
    // The k in the second row would qualify, but the m in the first row decides.
    ASSERT_TRUE(table.Parse("stkattr;m;k;"));
    EXPECT_FALSE(IsStarGrowthTier(&table));
}

}  // namespace
