/*
 * Checks the rules behind flash orders: which order types a market and side offer, how a quantity
 * is derived from settings or from a fraction, and how prices and names are turned into text.
 * OfferedTypes returns indexes into the table of order types, and InitialTypePosition then picks a
 * position within that returned list, so the two results must not be confused. The quantity and
 * text rules are separate functions that take all their input as arguments.
 */
#include "Business/Pentrix/SpecialOrders/FlashOrderRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace flash_order;

TEST(FlashOrderTypes, TableIsTheFortySixTypesInListOrder)
{
    std::string rows;
    // A row reads market:side:bsflag:name. Side 0 buys and side 1 sells, and the two limit rows
    // have an empty market because they apply to every market. Indexes are handed around as order
    // types, so the order of the rows matters as much as their content.
    for (const SFlashOrderType& type : OrderTypeTable())
        rows += std::string(type.market) + ":" + std::to_string(type.side) + ":" + type.bsflag + ":" + type.name + "\n";
    EXPECT_EQ(OrderTypeTable().size(), 46u);
    EXPECT_EQ(rows, ":0:0B:限价委托\n:1:0S:限价委托\n"
                    "1:0:0d:五档即成剩撤\n3:0:0d:五档即成剩撤\n1:0:0q:五档即成转限价\n3:0:0q:五档即成转限价\n"
                    "1:0:0a:对方最优价格\n1:0:0b:本方最优价格\n1:0:3m:盘后定价买\n"
                    "1:1:0i:五档即成剩撤\n3:1:0i:五档即成剩撤\n1:1:0r:五档即成转限价\n3:1:0r:五档即成转限价\n"
                    "1:1:0f:对方最优价格\n1:1:0g:本方最优价格\n1:1:3n:盘后定价卖\n"
                    "0:0:0a:对方最优价格\n0:0:0b:本方最优价格\n0:0:0c:即时成交剩余撤销\n0:0:0d:五档即成剩撤\n"
                    "0:0:0e:全额成交或撤销\n0:0:3m:盘后定价买\n"
                    "2:0:0a:对方最优价格\n2:0:0b:本方最优价格\n2:0:0c:即时成交剩余撤销\n2:0:0d:五档即成剩撤\n"
                    "2:0:0e:全额成交或撤销\n"
                    "0:1:0f:对方最优价格\n0:1:0g:本方最优价格\n0:1:0h:即时成交剩余撤销\n0:1:0i:五档即成剩撤\n"
                    "0:1:0j:全额成交或撤销\n0:1:3n:盘后定价卖\n"
                    "2:1:0f:对方最优价格\n2:1:0g:本方最优价格\n2:1:0h:即时成交剩余撤销\n2:1:0i:五档即成剩撤\n"
                    "2:1:0j:全额成交或撤销\n"
                    "B:0:0d:五档即成剩撤\nB:0:0q:五档即成转限价\nB:0:0a:对方最优价格\nB:0:0b:本方最优价格\n"
                    "B:1:0i:五档即成剩撤\nB:1:0r:五档即成转限价\nB:1:0f:对方最优价格\nB:1:0g:本方最优价格\n");
    // Entry 8 is the 3m row of market 1. An after-hours type is not a market price type, and
    // neither is the limit type in entry 0.
    EXPECT_TRUE(IsAfterHoursType(OrderTypeTable()[8]));
    EXPECT_FALSE(IsMarketPriceType(OrderTypeTable()[8]));
    EXPECT_FALSE(IsMarketPriceType(OrderTypeTable()[0]));
    EXPECT_TRUE(IsMarketPriceType(OrderTypeTable()[2]));
}

struct OfferCase {
    const char* name;
    EFlashOrderSide side;
    const char* market;
    const char* stktype;
    std::vector<std::string> bsflags;
    // A position in the offered list, not an index into the table.
    int initial;
};

class OfferedFlashTypes : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferedFlashTypes, FollowTheMarketSideAndAfterHoursRule)
{
    const OfferCase& c = GetParam();
    const std::vector<int> offered = OfferedTypes(c.side, c.market, c.stktype);
    std::vector<std::string> bsflags;
    for (const int index : offered)
        bsflags.emplace_back(OrderTypeTable()[static_cast<std::size_t>(index)].bsflag);
    EXPECT_EQ(bsflags, c.bsflags);
    EXPECT_EQ(InitialTypePosition(c.side, offered), c.initial);
}

// The after-hours type appears for W in market 1 and for R in market 0, while R in market 1 adds
// nothing. The market sides start on 五档即成剩撤, which is at position 1 in the lists of markets 1, 3
// and B but at 4 in that of market 0. Market 6 offers only the limit type, so even a market side
// starts at 0 there.
const OfferCase kOfferCases[] = {
    {"shanghaiLimitBuy", EFlashOrderSide::Buy, "1", "0", {"0B", "0d", "0q", "0a", "0b"}, 0},
    {"shanghaiAfterHoursStockBuy", EFlashOrderSide::Buy, "1", "W", {"0B", "0d", "0q", "0a", "0b", "3m"}, 0},
    {"shanghaiMarketSell", EFlashOrderSide::MarketSell, "1", "0", {"0S", "0i", "0r", "0f", "0g"}, 1},
    {"shanghaiBMarketBuy", EFlashOrderSide::MarketBuy, "3", "0", {"0B", "0d", "0q"}, 1},
    {"shenzhenMarketBuy", EFlashOrderSide::MarketBuy, "0", "0", {"0B", "0a", "0b", "0c", "0d", "0e"}, 4},
    {"shenzhenAfterHoursSell", EFlashOrderSide::Sell, "0", "R", {"0S", "0f", "0g", "0h", "0i", "0j", "3n"}, 0},
    {"shenzhenRIsNoShanghaiAfterHours", EFlashOrderSide::Buy, "1", "R", {"0B", "0d", "0q", "0a", "0b"}, 0},
    {"beijingLowerCaseMarket", EFlashOrderSide::MarketSell, "b", "0", {"0S", "0i", "0r", "0f", "0g"}, 1},
    {"otherMarketOnlyLimit", EFlashOrderSide::MarketBuy, "6", "0", {"0B"}, 0},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(FlashOrder, OfferedFlashTypes, ::testing::ValuesIn(kOfferCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlashOrderQuantity, SettingsGiveAFixedQuantityOrARatioInWholeUnits)
{
    // The settings are mode, fixed quantity and ratio. In mode 1, 60% of 1050 is 630, cut to 600
    // by a unit of 100 and left at 630 by a unit of 0. In mode 0 a fixed 5000 is held to the
    // maximum of 3000.
    EXPECT_EQ(SettingsQuantity({1, 0, 60}, 1050, 100), 600);
    EXPECT_EQ(SettingsQuantity({1, 0, 60}, 1050, 0), 630);
    EXPECT_EQ(SettingsQuantity({0, 5000, 60}, 3000, 100), 3000);
    EXPECT_EQ(SettingsQuantity({0, 0, 60}, 3000, 100), 0);
    // 2147483647 × 100 does not fit in 32 bits, so the percentage has to be worked out in a wider
    // type to return the maximum unchanged.
    EXPECT_EQ(SettingsQuantity({1, 0, 100}, 2147483647, 1), 2147483647);
    // A mode other than 0 and 1 gives no quantity at all, which is different from a quantity of 0.
    EXPECT_EQ(SettingsQuantity({2, 500, 60}, 3000, 100), std::nullopt);
}

TEST(FlashOrderQuantity, FractionsRaiseToTheSmallestTradedQuantity)
{
    struct Case {
        std::int32_t maximum;
        int unit;
        int divisor;
        const char* stktype;
        std::int32_t quantity;
    };
    // 1050 / 2 = 525 rounds down to 500. 150 / 3 = 50 holds no whole unit and is raised to 100,
    // and a maximum of 50 gives 100 too. With a unit of 1 the type decides: for W, 150 becomes 200
    // but 75 becomes 100; for type 1, 40 / 5 = 8 becomes 10, while 9 / 2 stays 4. A unit of 0 or
    // below gives 0.
    const Case cases[] = {
        {1050, 100, 2, "0", 500}, {1050, 100, 5, "0", 200}, {150, 100, 3, "0", 100}, {50, 100, 2, "0", 100},
        {300, 1, 2, "W", 200},    {150, 1, 2, "W", 100},    {150, 1, 3, "J", 100},   {40, 1, 5, "1", 10},
        {9, 1, 2, "1", 4},        {1050, 0, 2, "0", 0},     {1050, -5, 2, "0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FractionQuantity(c.maximum, c.unit, c.divisor, c.stktype), c.quantity)
            << c.maximum << "/" << c.divisor << " unit " << c.unit << " " << c.stktype;
}

TEST(FlashOrderTexts, PricesThatCannotBeShownAreLeftEmpty)
{
    EXPECT_EQ(ProtectionPrice(11.55, "%.2f"), "11.55");
    EXPECT_EQ(ProtectionPrice(0.0, "%.2f"), "");
    EXPECT_EQ(ProtectionPrice(99999.0, "%.2f"), "");
    EXPECT_EQ(InitialPriceText(10.5F), "10.50");
    EXPECT_EQ(InitialPriceText(-1.0F), "");
    EXPECT_EQ(InitialPriceText(std::numeric_limits<float>::infinity()), "");
    // NaN compares false with everything, so a check such as "not above 0" written as value <= 0
    // would let it through.
    EXPECT_EQ(InitialPriceText(std::numeric_limits<float>::quiet_NaN()), "");
}

TEST(FlashOrderTexts, NamesAreCutOnWholeCharacters)
{
    // "上海A股" takes 7 code-page bytes, "A深圳创业板" 11: its fifth character would straddle byte 8.
    EXPECT_EQ(ShareholderEntryText("上海A股", "A1"), "上海A股 A1");
    // The name fills a column of eight code-page bytes, padded with spaces. "A深圳创" takes 1 + 3 × 2
    // = 7 bytes and gets one space; an empty name below becomes eight spaces.
    EXPECT_EQ(ShareholderEntryText("A深圳创业板", "01"), "A深圳创 01");
    EXPECT_EQ(ShareholderEntryText("", "B1"), "        B1");
    std::string name = "A";
    for (int i = 0; i < 20; ++i)
        name += "债";
    // The limit counts two code-page bytes for each of these characters, but the string here is
    // UTF-8 with three, hence 19 × 3 in the substr.
    EXPECT_EQ(KeptName(name), "A" + name.substr(1, 19 * 3));  // 1 + 19 × 2 bytes; the 20th would end at 41
    EXPECT_EQ(KeptName("浦发银行"), "浦发银行");
}

}  // namespace
