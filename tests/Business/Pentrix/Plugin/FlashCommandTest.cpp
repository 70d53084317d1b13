/*
 * Parses comma-separated flash order texts and compares the whole result with a table. A text
 * gives an order, a convertible bond command, an unknown-word result, or nothing when it has fewer
 * than three non-empty fields.
 */
#include "Business/Pentrix/Plugin/FlashCommand.h"

#include <gtest/gtest.h>

namespace {

struct FlashCase {
    const char* name;
    const char* text;
    std::optional<FlashCommand> expected;
};

// The market stays empty because the text has no field for it.
SFlashOrderCommand Order(const char* code, EFlashOrderSide side, float price)
{
    return {"", code, side, price};
}

SConvertibleBondCommand Bond(const char* code, EConvertibleBondMode mode, float price)
{
    return {"", code, mode, price};
}

// Prices are integers in units of 0.0001, so 105000 becomes 10.5. They are read as atoi does: "
// 12abc" gives 12, "abc" gives 0, and a number beyond int is expected as 2147483647. Command words
// match in any case, but blanks count, so "buy " is unknown and is returned unchanged.
const FlashCase kCases[] = {
    {"buyUpperCase", "BUY,600000,105000", Order("600000", EFlashOrderSide::Buy, 10.5f)},
    {"sell", "sell,000001,99", Order("000001", EFlashOrderSide::Sell, static_cast<float>(99 * 0.0001))},
    {"marketBuyMixedCase", "MarketBuy,600519,18000000", Order("600519", EFlashOrderSide::MarketBuy, 1800.0f)},
    {"marketSellExtraFields", "marketsell,600000,105000,x,y", Order("600000", EFlashOrderSide::MarketSell, 10.5f)},
    {"runsOfSeparators", ",,buy,,,600000,,105000,,", Order("600000", EFlashOrderSide::Buy, 10.5f)},
    {"convertToStock", "ConvertToStock,123042,1050000,", Bond("123042", EConvertibleBondMode::ConvertToStock, 105.0f)},
    {"sellBackLowerCase", "sellback,123042,1050000", Bond("123042", EConvertibleBondMode::SellBack, 105.0f)},
    {"priceAsAtoiReadsIt", "buy,600000, 12abc", Order("600000", EFlashOrderSide::Buy, static_cast<float>(12 * 0.0001))},
    {"priceNotANumber", "buy,600000,abc", Order("600000", EFlashOrderSide::Buy, 0.0f)},
    {"priceNegative", "buy,600000,-50000", Order("600000", EFlashOrderSide::Buy, -5.0f)},
    {"priceBeyondInt", "buy,600000,99999999999",
     Order("600000", EFlashOrderSide::Buy, static_cast<float>(2147483647 * 0.0001))},
    {"codeCutToElevenBytes", "buy,1234567890123,1",
     Order("12345678901", EFlashOrderSide::Buy, static_cast<float>(0.0001))},
    {"unknownWord", "hold,600000,105000", SUnknownFlashCommand{"hold"}},
    {"wordWithBlank", "buy ,600000,105000", SUnknownFlashCommand{"buy "}},
    {"twoFields", "buy,600000", std::nullopt},
    {"twoFieldsBetweenSeparators", ",buy,,600000,,", std::nullopt},
    {"empty", "", std::nullopt},
};

class FlashCommandParse : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashCommandParse, FollowsTheTable)
{
    // Floats are compared exactly, so the table multiplies in double and narrows afterwards;
    // another order of rounding could differ in the last bit.
    EXPECT_EQ(ParseFlashCommand(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pentrix, FlashCommandParse, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
