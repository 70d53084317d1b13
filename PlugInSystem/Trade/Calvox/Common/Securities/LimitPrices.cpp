#include "Common/Securities/LimitPrices.h"

#include "Common/Records/SQuoteRecord.h"
#include "Platform/AsciiCase.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The rules differ by market: the main boards of Shanghai and Shenzhen and the Shenzhen
// growth board use 2 % or ten ticks, the Shanghai science board 2 % alone, Beijing 5 % or ten
// ticks.
constexpr float kMainBuyRatio = 1.02f;
constexpr float kMainSellRatio = 0.98f;
constexpr float kBeijingBuyRatio = 1.05f;
constexpr float kBeijingSellRatio = 0.95f;
constexpr float kTicksInSpan = 10.0f;

constexpr int kCallAuctionMorningStart = 91500;
constexpr int kCallAuctionMorningEnd = 92500;
constexpr int kCallAuctionCloseStart = 145700;
constexpr int kCallAuctionCloseEnd = 150000;

// The first of the prices that is not 0, else 0.
float FirstPrice(std::initializer_list<float> prices)
{
    for (const float p : prices)
        if (p != 0.0f)
            return p;
    return 0.0f;
}

}  // namespace

float GetPriceTick(std::string_view priceFormat)
{
    if (plat::EqualsNoCase(priceFormat, "%.2f"))
        return 0.01f;
    if (plat::EqualsNoCase(priceFormat, "%.3f"))
        return 0.001f;
    return 0.0f;
}

SLimitRule GetLimitRule(int securityClass, float tick)
{
    // The product is a float, as the span is everywhere below.
    const float span = kTicksInSpan * tick;
    switch (securityClass) {
    case 301:
    case 302:
    case 501:
    case 502:
    case 560: return {kMainBuyRatio, kMainSellRatio, span};
    case 307: return {kMainBuyRatio, kMainSellRatio, 0.0f};
    case 700: return {kBeijingBuyRatio, kBeijingSellRatio, span};
    default: return {};
    }
}

bool IsCallAuctionTime(int hhmmss)
{
    return (hhmmss >= kCallAuctionMorningStart && hhmmss <= kCallAuctionMorningEnd) ||
           (hhmmss >= kCallAuctionCloseStart && hhmmss <= kCallAuctionCloseEnd);
}

SLimitPrices ComputeLimitPrices(const SQuoteRecord& quote, const SLimitRule& rule, float limitUp, float limitDown,
                                bool callAuction)
{
    if (callAuction)
        return {};
    const float bestAsk = quote.asks[0].price;
    const float bestBid = quote.bids[0].price;
    const float buyBase = FirstPrice({bestAsk, bestBid, quote.lastPrice, quote.previousClose});
    const float sellBase = FirstPrice({bestBid, bestAsk, quote.lastPrice, quote.previousClose});
    // Each operation on two floats gives a float: the products and sums are rounded at once.
    const float buyByRatio = rule.buyRatio * buyBase;
    const float buyByTicks = buyBase + rule.tickSpan;
    const float sellByRatio = rule.sellRatio * sellBase;
    const float sellByTicks = sellBase - rule.tickSpan;
    SLimitPrices limits{std::max(buyByRatio, buyByTicks), std::min(sellByRatio, sellByTicks)};
    if (limitUp < limits.buy)
        limits.buy = limitUp;
    if (limitDown > limits.sell)
        limits.sell = limitDown;
    return limits;
}
