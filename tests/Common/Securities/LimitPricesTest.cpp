#include "Common/Securities/LimitPrices.h"

#include "Common/Records/SQuoteRecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Book {
    float bestAsk = 0;
    float bestBid = 0;
    float last = 0;
    float close = 0;
};

SQuoteRecord QuoteOf(const Book& book)
{
    SQuoteRecord quote;
    quote.asks[0].price = book.bestAsk;
    quote.bids[0].price = book.bestBid;
    quote.lastPrice = book.last;
    quote.previousClose = book.close;
    return quote;
}

// A limit as the panel shows it under "%.2f".
std::string Shown(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

struct LimitCase {
    const char* name;
    int securityClass;
    float tick;
    Book book;
    float limitUp;
    float limitDown;
    const char* buy;
    const char* sell;
};

// No limit-up or limit-down price binds unless the row says so.
constexpr float kHigh = 1000.0f;
constexpr float kLow = 0.0f;

const LimitCase kLimitCases[] = {
    {"mainBoardRatioWins", 301, 0.01f, {10.00f, 10.00f}, kHigh, kLow, "10.20", "9.80"},
    {"mainBoardTicksWin", 301, 0.01f, {3.00f, 3.00f}, kHigh, kLow, "3.10", "2.90"},
    {"scienceBoardRatioAlone", 307, 0.01f, {10.00f, 10.00f}, kHigh, kLow, "10.20", "9.80"},
    {"scienceBoardWithoutTickSpan", 307, 0.01f, {3.00f, 3.00f}, kHigh, kLow, "3.06", "2.94"},
    {"beijingBothTermsEqual", 700, 0.01f, {2.00f, 2.00f}, kHigh, kLow, "2.10", "1.90"},
    {"beijingRatioWins", 700, 0.01f, {20.00f, 20.00f}, kHigh, kLow, "21.00", "19.00"},
    {"otherFormatRatiosOnly", 301, 0.0f, {3.00f, 3.00f}, kHigh, kLow, "3.06", "2.94"},
    {"threeDecimalTick", 501, 0.001f, {1.000f, 1.000f}, kHigh, kLow, "1.02", "0.98"},
    // The bases: ask first for buying, bid first for selling, then last price, then close.
    {"buyBaseFallsToBid", 301, 0.01f, {0.0f, 10.00f}, kHigh, kLow, "10.20", "9.80"},
    {"sellBaseFallsToAsk", 301, 0.01f, {10.00f, 0.0f}, kHigh, kLow, "10.20", "9.80"},
    {"basesFallToLastPrice", 301, 0.01f, {0.0f, 0.0f, 20.00f, 5.00f}, kHigh, kLow, "20.40", "19.60"},
    {"basesFallToClose", 301, 0.01f, {0.0f, 0.0f, 0.0f, 5.00f}, kHigh, kLow, "5.10", "4.90"},
    // Without any price the bases are 0, and the tick span alone is left on the buy side.
    {"noPriceAtAll", 301, 0.01f, {}, kHigh, kLow, "0.10", "0.00"},
    // The day's limits clamp.
    {"limitUpClampsBuy", 301, 0.01f, {10.00f, 10.00f}, 10.10f, kLow, "10.10", "9.80"},
    {"limitUpZeroMakesBuyZero", 301, 0.01f, {10.00f, 10.00f}, 0.0f, kLow, "0.00", "9.80"},
    {"limitDownClampsSell", 301, 0.01f, {10.00f, 10.00f}, kHigh, 9.90f, "10.20", "9.90"},
    // A class without a rule: the base under the limit-up price, the limit-down price.
    {"noRule", 322, 0.01f, {10.00f, 10.00f}, 11.00f, 9.00f, "10.00", "9.00"},
    {"noRuleLimitUpBelowBase", 0, 0.01f, {10.00f, 10.00f}, 9.50f, 0.0f, "9.50", "0.00"},
    // Single precision, as the rule is published: 1.02 × 10.25 as floats lies below 10.455,
    // as doubles above it (10.46); likewise 0.98 × 10.25 (10.04 in doubles).
    {"singlePrecisionProduct", 307, 0.01f, {10.25f, 10.25f}, kHigh, kLow, "10.45", "10.05"},
};

class ComputeLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ComputeLimits, FollowTheClassRule)
{
    const LimitCase& c = GetParam();
    const SLimitPrices limits =
        ComputeLimitPrices(QuoteOf(c.book), GetLimitRule(c.securityClass, c.tick), c.limitUp, c.limitDown, false);
    EXPECT_EQ(Shown(limits.buy), c.buy);
    EXPECT_EQ(Shown(limits.sell), c.sell);
}

INSTANTIATE_TEST_SUITE_P(LimitPrices, ComputeLimits, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LimitPrices, AreZeroInACallAuction)
{
    const SLimitPrices limits =
        ComputeLimitPrices(QuoteOf({10.0f, 10.0f}), GetLimitRule(301, 0.01f), kHigh, 9.0f, true);
    EXPECT_EQ(limits, SLimitPrices{});
}

TEST(LimitPrices, RulesAndTicks)
{
    EXPECT_EQ(GetLimitRule(302, 0.01f), (SLimitRule{1.02f, 0.98f, 10 * 0.01f}));
    EXPECT_EQ(GetLimitRule(560, 0.0f), (SLimitRule{1.02f, 0.98f, 0.0f}));
    EXPECT_EQ(GetLimitRule(307, 0.01f), (SLimitRule{1.02f, 0.98f, 0.0f}));
    EXPECT_EQ(GetLimitRule(700, 0.01f), (SLimitRule{1.05f, 0.95f, 10 * 0.01f}));
    EXPECT_EQ(GetLimitRule(309, 0.01f), SLimitRule{});

    EXPECT_EQ(GetPriceTick("%.2f"), 0.01f);
    EXPECT_EQ(GetPriceTick("%.2F"), 0.01f);
    EXPECT_EQ(GetPriceTick("%.3f"), 0.001f);
    EXPECT_EQ(GetPriceTick("%.4f"), 0.0f);
    EXPECT_EQ(GetPriceTick("%.2f "), 0.0f);
    EXPECT_EQ(GetPriceTick(""), 0.0f);
}

TEST(CallAuction, BoundsAreIncluded)
{
    const struct {
        int time;
        bool inAuction;
    } cases[] = {{91459, false},  {91500, true},  {92000, true},  {92500, true},   {92501, false},
                 {145659, false}, {145700, true}, {150000, true}, {150001, false}, {0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsCallAuctionTime(c.time), c.inAuction) << c.time;
}

}  // namespace
