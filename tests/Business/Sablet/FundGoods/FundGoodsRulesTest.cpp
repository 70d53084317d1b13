// The funds view's rules without a window: the band's sums and rows, its column clamps, the
// jump paths, the listed markets, the row colours and the typed cost prices that may be sent.
#include "Business/Sablet/FundGoods/FundGoodsRules.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Request/CTextTable.h"

#include <gtest/gtest.h>

#include <array>

#include <memory>

namespace {

// Builds a table from text where semicolons end rows, commas split fields and the first row names
// the columns. The parse check is an EXPECT because gtest's ASSERT macros need a function
// returning void, so a failed parse is reported with its text and the test still goes on.
std::unique_ptr<CTextTable> Table(const std::string& text)
{
    auto table = std::make_unique<CTextTable>();
    EXPECT_TRUE(table->Parse(text)) << text;
    return table;
}

// --- band sums ---

struct SumsCase {
    // Becomes part of the gtest test name, so it must be unique within the array and hold only
    // letters, digits or underscores.
    const char* name;
    const char* holdings;  // rows of moneytype,mtkcalflag,mktval,proincome
    const char* moneytype;
    const char* reference;
    const char* profit;
};

// The flag limits only the reference value, not the profit. In the first case 1000 + 250.5 gives
// 1250.50 without the unflagged 500, while the profit is 10 - 4 + 1 = 7.00 over all three rows.
const SumsCase kSums[] = {
    {"onlyFlaggedRowsCountForTheReferenceValue", "0,1,1000,10;0,0,500,-4;0,1,250.5,1;", "0", "1250.50", "7.00"},
    {"otherCurrenciesAreLeftOut", "0,1,1000,10;2,1,99,3;", "0", "1000.00", "10.00"},
    {"dollarsHaveThreeDecimals", "2,1,12.3456,0.0015;0,1,1,1;", "2", "12.346", "0.002"},
    {"currencyIsComparedWithoutCase", "b,1,5,1;", "B", "5.00", "1.00"},
    {"noHoldingsSumToZero", "", "0", "0.00", "0.00"},
    {"noHoldingsInDollars", "", "2", "0.000", "0.000"},
};

class FundBandSums : public ::testing::TestWithParam<SumsCase> {};

TEST_P(FundBandSums, SumTheHoldingsOfTheCurrency)
{
    const SumsCase& c = GetParam();
    // The header is always put in front, so a case with empty holdings still yields a table with
    // its columns and no rows.
    const auto holdings = Table(std::string("moneytype,mtkcalflag,mktval,proincome;") + c.holdings);
    const SCurrencySums sums = CurrencySums(*holdings, c.moneytype);
    // Comparing formatted text checks the rounding and the decimals of the currency along with the
    // sum: three for "2", two for "0" and "B".
    EXPECT_EQ(FormatCurrencyAmount(sums.referenceValue, c.moneytype), c.reference);
    EXPECT_EQ(FormatCurrencyAmount(sums.profit, c.moneytype), c.profit);
}

INSTANTIATE_TEST_SUITE_P(Sablet, FundBandSums, ::testing::ValuesIn(kSums),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FundBandTexts, ReadTheFundsRowItsDrawableAndTheSums)
{
    const auto funds = Table("fundid,moneytype,fundbal,fundavl,marketvalue;7,0,100.00,90.00,300.00;"
                             "7,2,5.00,4.00,6.00;");
    // Currency 0 has two rows here, and the expected 80.00 shows that the first one counts.
    const auto maxDraw = Table("moneytype,maxdraw;2,3.50;0,80.00;0,1.00;");
    // The flagged 200 differs from the 300.00 in the funds row's marketvalue, which proves that
    // the reference value is summed from the holdings.
    const auto holdings = Table("moneytype,mtkcalflag,mktval,proincome;0,1,200,-2.5;2,1,1,0.25;");
    const FundBandTexts rmb = MakeFundBandTexts(*funds, 1, *maxDraw, *holdings, "人民币");
    EXPECT_EQ(rmb, (FundBandTexts{"人民币：", "余额：100.00", "可用：90.00", "可取：80.00", "参考市值：200.00",
                                  "资产：300.00", "盈亏：-2.50"}));
    // Funds rows are counted from 1, so 2 is the dollar row. This drawable table has no row for
    // currency 2, which leaves the label without an amount.
    const FundBandTexts usd = MakeFundBandTexts(*funds, 2, *Table("moneytype,maxdraw;0,1;"), *holdings, "美元");
    EXPECT_EQ(usd[3], "可取：");
    EXPECT_EQ(usd[4], "参考市值：1.000");
    EXPECT_EQ(usd[6], "盈亏：0.250");
}

// --- rows shown ---

struct RowsCase {
    const char* name;
    const char* funds;  // fundid of each row
    std::optional<std::int64_t> fundNumber;
    // Row numbers counted from 1, in table order.
    std::vector<int> shown;
};

// A single row is shown whatever its fund. With several rows, the matching ones are shown, or all
// of them if none matches; without a fund number, none is.
const RowsCase kRows[] = {
    {"matchingFundNumber", "7;8;7;", 7, {1, 3}},
    {"noneMatchingShowsAll", "8;9;", 7, {1, 2}},
    {"oneRowWhateverItsFund", "9;", 7, {1}},
    {"oneRowWithoutAccount", "9;", std::nullopt, {1}},
    {"severalWithoutAccountShowNone", "7;7;", std::nullopt, {}},
    {"noRows", "", 7, {}},
};

class FundRowsShown : public ::testing::TestWithParam<RowsCase> {};

TEST_P(FundRowsShown, FollowTheAccountsFundNumber)
{
    const RowsCase& c = GetParam();
    EXPECT_EQ(ShownFundRows(*Table(std::string("fundid;") + c.funds), c.fundNumber), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Sablet, FundRowsShown, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --- band column widths ---

struct WidthCase {
    const char* name;
    int dpi;
    std::optional<int> widestSp;  // none: no text measured
    // True if the measured width is used as it is, false if 50 scaled to the dpi replaces it. It
    // must be false where widestSp is empty.
    bool kept;
};

// Both limits are inclusive: 5 and 200 are kept, 4 and 201 are not. The repeat at 120 dpi checks
// that the limits scale with the dpi.
const WidthCase kWidths[] = {
    {"below5at96", 96, 4, false},
    {"at5at96", 96, 5, true},
    {"at200at96", 96, 200, true},
    {"above200at96", 96, 201, false},
    {"missingAt96", 96, std::nullopt, false},
    {"below5at120", 120, 4, false},
    {"at5at120", 120, 5, true},
    {"at200at120", 120, 200, true},
    {"above200at120", 120, 201, false},
    {"missingAt120", 120, std::nullopt, false},
};

class FundBandWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(FundBandWidth, IsClampedToFiftySpOutsideFiveTo200Sp)
{
    const WidthCase& c = GetParam();
    std::optional<int> widest;
    if (c.widestSp)
        widest = ScaleByDpi(*c.widestSp, c.dpi);
    // The conditional reads widest only when kept is true, so the cases without a measured text
    // never dereference an empty optional.
    EXPECT_EQ(BandColumnWidth(widest, c.dpi), c.kept ? *widest : ScaleByDpi(50, c.dpi));
}

INSTANTIATE_TEST_SUITE_P(Sablet, FundBandWidth, ::testing::ValuesIn(kWidths),
                         [](const auto& info) { return std::string(info.param.name); });

struct BandPlaceCase {
    const char* name;
    int room;
    // The row of each column, counted from 0, whereas rows below is the total.
    std::array<int, kBandTextCount> row;
    std::array<int, kBandTextCount> left;
    int rows;
};

// Seven columns of 100 pixels after gaps of 10: 770 pixels on one row.
const BandPlaceCase kBandPlaces[] = {
    {"oneRowWhereAllFit", 770, {0, 0, 0, 0, 0, 0, 0}, {10, 120, 230, 340, 450, 560, 670}, 1},
    {"theLastColumnWrapsOnePixelShort", 769, {0, 0, 0, 0, 0, 0, 1}, {10, 120, 230, 340, 450, 560, 10}, 2},
    {"threeRowsOnANarrowBand", 340, {0, 0, 0, 1, 1, 1, 2}, {10, 120, 230, 10, 120, 230, 10}, 3},
    {"aColumnWiderThanTheBandTakesARowEach", 50, {0, 1, 2, 3, 4, 5, 6}, {10, 10, 10, 10, 10, 10, 10}, 7},
};

class FundBandPlaces : public ::testing::TestWithParam<BandPlaceCase> {};

TEST_P(FundBandPlaces, WrapWholeColumnsOntoFurtherRows)
{
    const BandPlaceCase& c = GetParam();
    std::array<int, kBandTextCount> widths{};
    widths.fill(100);
    // Each column takes 10 + 100 pixels, so the seventh starts at 670 and ends at 770; a room of
    // 769 pushes it to the next row. In a room of 50 no column fits, yet each row still takes one.
    const SBandPlaces places = PlaceBandTexts(widths, 10, c.room);
    EXPECT_EQ(places.row, c.row);
    EXPECT_EQ(places.left, c.left);
    EXPECT_EQ(places.rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Sablet, FundBandPlaces, ::testing::ValuesIn(kBandPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FundJumpPath, GoesToTheOrderWindowsOfTheViewsPath)
{
    EXPECT_STREQ(FundJumpPath(EFundJump::Buy, kFundGoodsStockPath), "\\股票\\买入");
    EXPECT_STREQ(FundJumpPath(EFundJump::Sell, kFundGoodsStockPath), "\\股票\\卖出");
    EXPECT_STREQ(FundJumpPath(EFundJump::ConditionalSell, kFundGoodsStockPath), "\\股票\\条件下单");
    EXPECT_STREQ(FundJumpPath(EFundJump::Buy, kFundGoodsBondPath), "\\债券\\债券买入");
    EXPECT_STREQ(FundJumpPath(EFundJump::Sell, kFundGoodsBondPath), "\\债券\\债券卖出");
    // Bonds have no conditional order window, so the result is a null pointer that a caller has to
    // check before using it as text.
    EXPECT_EQ(FundJumpPath(EFundJump::ConditionalSell, kFundGoodsBondPath), nullptr);
}

TEST(FundHoldingRules, ListMarketsColourRowsAndAcceptDecimalCosts)
{
    // "1x" is accepted, so a market need not equal a listed code exactly, but an empty one is
    // refused.
    for (const char* market : {"0", "1", "2", "3", "5", "B", "S", "1x"})
        EXPECT_TRUE(IsListedHoldingMarket(market)) << market;
    for (const char* market : {"", "4", "6", "7", "A"})
        EXPECT_FALSE(IsListedHoldingMarket(market)) << market;

    // The colour changes only beyond 0.0000001 on either side of zero; a value exactly at that
    // limit stays black, as does an empty text.
    EXPECT_EQ(HoldingRowColour("0.0000002"), kRed);
    EXPECT_EQ(HoldingRowColour("-0.0000002"), kBlue);
    EXPECT_EQ(HoldingRowColour("0.0000001"), kBlack);
    EXPECT_EQ(HoldingRowColour("-0.0000001"), kBlack);
    EXPECT_EQ(HoldingRowColour(""), kBlack);

    // The gain is relative to the first argument: (11 - 10) / 10 gives 10.00 percent. A zero or
    // negative first argument gives dashes instead of a division.
    EXPECT_EQ(IncomePercentText("10", "11"), "10.00");
    EXPECT_EQ(IncomePercentText("0", "11"), "-- --");
    EXPECT_EQ(IncomePercentText("-1", "11"), "-- --");

    // A cost needs at least one digit and may have one point, even at either end. Signs,
    // exponents, commas and spaces are refused.
    for (const char* text : {"12.5", "12", ".5", "5.", "0"})
        EXPECT_TRUE(IsDecimalText(text)) << text;
    for (const char* text : {"", ".", "1.2.3", "-1", "1e3", "12,5", " 12"})
        EXPECT_FALSE(IsDecimalText(text)) << text;
}

}  // namespace
