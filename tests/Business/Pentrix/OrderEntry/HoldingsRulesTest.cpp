/*
 * Checks the rules that choose the holdings rows for a path, add the watch column, compare watched
 * stocks with held ones and produce the exported cell texts. They run on parsed text tables and
 * plain column vectors, with no window. A path is first turned into a family, and the family then
 * decides by stock type which rows belong. Row numbers start at 1, as row 0 is the header.
 */
#include "Common/TradeHelpers/HoldingsRules.h"

#include "Common/Records/SListColItem.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/IHoldDataHelper.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// Holdings of every family and market: shares, bonds of each type, warrants, and markets
// outside the listed ones.
const char* const kHoldingsHead = "market,stkcode,stktype;"
                                  "0,000001,0;"  // share, listed
                                  "1,110030,1;"  // bond types 1-3, 6, 8, 9, A-C
                                  "1,113001,9;"
                                  "0,128001,C;"
                                  "1,580001,N;"  // warrants
                                  "0,031001,Q;"
                                  "B,830001,0;"
                                  "3,900901,4;"
                                  "5,204001,1;"  // market 5 is not listed here
                                  "6,400001,0;"
                                  ",999999,0;";

struct FamilyCase {
    const char* name;
    const char* path;
    std::vector<int> rows;
};

// Rows 9 to 11 appear in no case: markets 5 and 6 and an empty market are left out whatever the
// type. Rows 2 to 4 carry the bond types 1, 9 and C, rows 5 and 6 the warrant types N and Q.
const FamilyCase kFamilyCases[] = {
    {"orderPathListsEveryListedHolding", "\\股票\\买入", {1, 2, 3, 4, 5, 6, 7, 8}},
    {"conversionPathListsBonds", "\\股票\\其他业务\\转股回售", {2, 3, 4}},
    {"warrantPathListsWarrants", "\\股票\\其他业务\\权证行权", {5, 6}},
    {"otherPathListsEveryListedHolding", "\\股票\\预埋单", {1, 2, 3, 4, 5, 6, 7, 8}},
};

class HoldingsFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(HoldingsFamily, ChoosesTheRows)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse(kHoldingsHead));
    EXPECT_EQ(ListedHoldingRows(table, HoldingsFamilyOf(GetParam().path)), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Pentrix, HoldingsFamily, ::testing::ValuesIn(kFamilyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tries the type characters one at a time and collects those accepted, so a type wrongly added or
// dropped shows in the string. A type is a single character: 12 is refused though 1 and 2 are both
// bond types.
TEST(HoldingsRules, BondFamilyTypes)
{
    std::string bonds;
    for (char c : std::string("0123456789ABCDEFNQ"))
        if (BelongsToFamily(EHoldingsFamily::Bonds, std::string(1, c)))
            bonds.push_back(c);
    EXPECT_EQ(bonds, "123689ABC");
    EXPECT_FALSE(BelongsToFamily(EHoldingsFamily::Bonds, "12"));
    EXPECT_FALSE(BelongsToFamily(EHoldingsFamily::Warrants, ""));
}

// The column goes in at the front. The last call is for an order path too, but finds stkInterest
// already there and adds no second one.
TEST(HoldingsRules, WatchColumnOnlyForOrderPathsWithoutOne)
{
    std::vector<SListColItem> columns(1);
    columns[0].key = "stkcode";
    AddWatchColumn(columns, "\\股票\\其他业务\\权证行权");
    ASSERT_EQ(columns.size(), 1u);

    AddWatchColumn(columns, "\\股票\\创业板盘后定价卖出");
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].title, "关注");
    EXPECT_EQ(columns[0].key, "stkInterest");
    EXPECT_EQ(columns[0].width, 50);
    EXPECT_EQ(columns[0].format, 2);

    AddWatchColumn(columns, "\\股票\\买入");
    EXPECT_EQ(columns.size(), 2u);
}

// 600000 is held in market 1 but watched in market 0, so it counts as unheld, like 600519. Mind
// the argument order: a watched item is built from code and market, while IsWatched takes the
// market before the code.
TEST(HoldingsRules, UnheldWatchedStocksMatchMarketAndCode)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("market,stkcode;0,000001;1,600000;"));
    const std::vector<STradeStockInterestItem> watched = {{"000001", "0"}, {"600000", "0"}, {"600519", "1"}};
    EXPECT_EQ(UnheldWatchedStocks(watched, table), (std::vector<STradeStockInterestItem>{watched[1], watched[2]}));
    EXPECT_TRUE(IsWatched(watched, "1", "600519"));
    EXPECT_FALSE(IsWatched(watched, "0", "600519"));
}

class ExportHolder final : public IHoldDataHelper {
public:
    CTextTable table;
    std::vector<SListColItem> columns;
    double total = 0.0;
    CTextTable* GetHoldTable() override { return &table; }
    double GetTotalAssets() override { return total; }
    int GetPriceUnit() override { return 1; }
    // Joins its arguments, so the test sees which were passed, such as 1:77. The returned pointer
    // refers to the member string and holds until the next call.
    const char* GetShareholderCode(const char* market, std::int64_t customerId) override
    {
        code = std::string(market) + ":" + std::to_string(customerId);
        return code.c_str();
    }
    ITradeBusiWndManager* GetManager() override { return nullptr; }
    const std::vector<SListColItem>* GetColumnItems() override { return &columns; }
    std::array<BYTE, 16> GetExtraRecord() override { return {}; }
    double GetExtraValue() override { return 0.0; }
    std::string code;
};

// Row 1 shows the computed fields: buycost is 2100 / 200 = 10.500, incomepercent (110 - 100) / 100
// = 10.00 and assetspercent 5000 / 20000 = 25.00. Row 2 has stkqty 0 and profitprice 0, so neither
// quotient exists; the texts are 0.000 and -- --.
TEST(HoldingsExport, CellTextsFollowTheFamilyAndTheComputedFields)
{
    ExportHolder holder;
    // The table holds GBK text while the expected names are UTF-8, so the conversion is checked as
    // well.
    ASSERT_TRUE(holder.table.Parse(
        plat::Utf8ToGbk("stktype,market,custid,stkqty,buycost,lastprice,profitprice,mktval,moneytype,stkname;"
                        "1,1,77,200,2100,110,100,5000,0,转债A;"
                        "1,0,0,0,10,5,0,100,1,转债B;"
                        "0,0,0,100,1000,10,9,800,0,股票;")));
    for (const char* key : {"stkname", "buycost", "incomepercent", "assetspercent", "secuid"}) {
        SListColItem column;
        column.key = key;
        column.title = std::string("T:") + key;
        holder.columns.push_back(column);
    }
    holder.total = 20000;
    struct Cell {
        int row;
        int column;
        const char* text;
    };
    // Row 3 is a share, so under the bond family its cells are empty. Row 4 lies past the three
    // records and column 5 past the five columns; both give empty text too.
    const Cell cells[] = {
        {0, 0, "T:stkname"}, {0, 4, "T:secuid"}, {1, 0, "转债A"}, {1, 1, "10.500"}, {1, 2, "10.00"},
        {1, 3, "25.00"},     {1, 4, "1:77"},     {2, 1, "0.000"}, {2, 2, "-- --"},  {2, 3, ""},
        {3, 0, ""},          {3, 1, ""},         {4, 0, ""},      {1, 5, ""},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
        EXPECT_EQ(ExportHoldingCellText(holder, EHoldingsFamily::Bonds, cell.row, cell.column), cell.text);
    }
    EXPECT_EQ(ExportHoldingCellText(holder, EHoldingsFamily::Warrants, 1, 0), "");
}

}  // namespace
