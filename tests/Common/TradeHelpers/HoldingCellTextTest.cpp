/*
 * Drives GetHoldingCellText with a fake data source and compares the UTF-8 text it returns for one
 * cell. Each table case parses a single data row under fixed titles, points the one column at the
 * field under test and asks for row 1, because row 0 is the title row. The other tests share the
 * same fake to cover indexes out of range, the shareholder lookup and text left over from an
 * earlier call.
 */
#include "Common/TradeHelpers/HoldingCellText.h"

#include "Common/Records/SListColItem.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/IHoldDataHelper.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands out pointers to its own table and columns, so a test can fill them directly, and the
// object has to outlive the calls made on it.
class Holdings final : public IHoldDataHelper {
public:
    CTextTable table;
    std::vector<SListColItem> columns;
    double totalAssets = 0.0;
    std::string shareholderAsked;

    CTextTable* GetHoldTable() override { return &table; }
    double GetTotalAssets() override { return totalAssets; }
    int GetPriceUnit() override { return 0; }
    // Records its arguments as one string so that a test can see what was asked. The fixed code it
    // returns reaches a cell when the row's own secuid is empty; a filled one such as B111 is
    // shown instead.
    const char* GetShareholderCode(const char* market, std::int64_t customer) override
    {
        shareholderAsked = std::string(market) + "/" + std::to_string(customer);
        return "A000000001";
    }
    ITradeBusiWndManager* GetManager() override { return nullptr; }
    const std::vector<SListColItem>* GetColumnItems() override { return &columns; }
    std::array<BYTE, 16> GetExtraRecord() override { return {}; }
    double GetExtraValue() override { return 0.0; }
};

// One row per case, the column named by the case's field.
struct CellCase {
    const char* name;
    const char* field;
    // The order has to match the titles joined in front of it by the test; two commas in a row
    // give an empty field.
    const char* row;  // values of:
                      // stkqty,buycost,costprice,lastprice,moneytype,mktval,secuid,market,custid,stkname,assetspercent
    double totalAssets;
    const char* text;
};

// buycost is shown per share: 3000 / 300 = 10.000, and 0.000 for a zero quantity. incomepercent is
// the gain on the cost price: (10 - 8) / 8 = 25.00, with dashes for a cost of zero or below.
// assetspercent is recomputed as 2500 / 10000 = 25.00 when moneytype is 0 and the total is set;
// otherwise the row's own 9.99 stays.
const CellCase kCells[] = {
    {"costPerShare", "buycost", "300,3000,0,0,0,0,,1,7,x,1", 0, "10.000"},
    {"costWithoutQuantity", "buycost", "0,3000,0,0,0,0,,1,7,x,1", 0, "0.000"},
    {"profit", "incomepercent", "1,1,8,10,0,0,,1,7,x,1", 0, "25.00"},
    {"loss", "incomepercent", "1,1,10,9.5,0,0,,1,7,x,1", 0, "-5.00"},
    {"profitWithoutCost", "incomepercent", "1,1,0,9.5,0,0,,1,7,x,1", 0, "-- --"},
    {"profitWithNegativeCost", "incomepercent", "1,1,-2,9.5,0,0,,1,7,x,1", 0, "-- --"},
    {"assetShare", "assetspercent", "1,1,0,0,0,2500,,1,7,x,9.99", 10000, "25.00"},
    {"assetShareOfOtherCurrency", "assetspercent", "1,1,0,0,1,2500,,1,7,x,9.99", 10000, "9.99"},
    {"assetShareWithoutTotal", "assetspercent", "1,1,0,0,0,2500,,1,7,x,9.99", 0, "9.99"},
    {"shareholderGiven", "secuid", "1,1,0,0,0,0,B111,1,7,x,1", 0, "B111"},
    {"shareholderLookedUp", "secuid", "1,1,0,0,0,0,,1,7,x,1", 0, "A000000001"},
    {"marketShenzhen", "market", "1,1,0,0,0,0,,2,7,x,1", 0, "深圳"},
    {"marketShenzhenS", "market", "1,1,0,0,0,0,,S,7,x,1", 0, "深圳"},
    {"marketShanghai", "market", "1,1,0,0,0,0,,5,7,x,1", 0, "上海"},
    {"marketThirdBoard", "market", "1,1,0,0,0,0,,7,7,x,1", 0, "三板"},
    {"marketBeijing", "market", "1,1,0,0,0,0,,B,7,x,1", 0, "北京"},
    {"marketUnknown", "market", "1,1,0,0,0,0,,X,7,x,1", 0, ""},
    {"plainField", "stkname", "1,1,0,0,0,0,,1,7,招商银行,1", 0, "招商银行"},
    {"missingField", "nosuchfield", "1,1,0,0,0,0,,1,7,x,1", 0, ""},
};

class HoldingCell : public ::testing::TestWithParam<CellCase> {
protected:
    Holdings holdings;
};

TEST_P(HoldingCell, FollowsTheTable)
{
    const std::string text = std::string("stkqty,buycost,costprice,lastprice,moneytype,mktval,secuid,market,custid,"
                                         "stkname,assetspercent;") +
                             GetParam().row + ";";
    // The table is given GBK bytes, while the expected text is UTF-8, so the Chinese cases cover
    // the conversion on the way out too.
    ASSERT_TRUE(holdings.table.Parse(plat::Utf8ToGbk(text)));
    // The last entry is the field name the cell is looked up by. It may have no title in the row:
    // incomepercent is computed, nosuchfield gives an empty text.
    holdings.columns = {{"标题", 80, 0, 0, "", GetParam().field}};
    holdings.totalAssets = GetParam().totalAssets;
    EXPECT_STREQ(GetHoldingCellText(&holdings, 1, 0), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(TradeHelpers, HoldingCell, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HoldingCellEdges, TitlesRowsAndColumnsOutOfRange)
{
    Holdings holdings;
    ASSERT_TRUE(holdings.table.Parse("market,custid,secuid;X,-5,;"));
    holdings.columns = {{"市场", 60, 0, 0, "", "market"}, {"股东代码", 60, 0, 0, "", "secuid"}};
    EXPECT_STREQ(GetHoldingCellText(&holdings, 0, 1), "股东代码");
    EXPECT_STREQ(GetHoldingCellText(&holdings, 1, 2), "");  // column = count
    EXPECT_STREQ(GetHoldingCellText(&holdings, 2, 0), "");  // past the rows
    EXPECT_STREQ(GetHoldingCellText(&holdings, -1, 0), "");
    EXPECT_STREQ(GetHoldingCellText(nullptr, 1, 0), "");
    // The empty secuid makes this call look up the shareholder with the row's raw market code and
    // custid, which the next check reads back.
    EXPECT_STREQ(GetHoldingCellText(&holdings, 1, 1), "A000000001");
    EXPECT_EQ(holdings.shareholderAsked, "X/-5");  // the customer number keeps its sign
}

// Reads a known code first, so that text kept from the first call would show up in the second.
TEST(HoldingCellEdges, AnUnknownMarketAfterAKnownOneIsEmpty)
{
    Holdings holdings;
    ASSERT_TRUE(holdings.table.Parse("market;0;X;"));
    holdings.columns = {{"市场", 60, 0, 0, "", "market"}};
    EXPECT_STREQ(GetHoldingCellText(&holdings, 1, 0), "深圳");
    EXPECT_STREQ(GetHoldingCellText(&holdings, 2, 0), "");
}

}  // namespace
