#pragma once

// The buy limit and the sell limit of a security: the highest price at which a limit buy order
// and the lowest price at which a limit sell order should be entered during continuous
// trading. A class's rule is a ratio of a base price from the order book, or that ratio and
// ten price ticks, whichever lies further from the base; the result is kept inside the day's
// limit-up and limit-down prices, and no limits hold during the call auctions. Everything is
// reckoned in single precision, each product and sum rounded to a float at once, as the
// exchanges' published examples come out.
#include <string_view>

struct SQuoteRecord;

struct SLimitRule {
    float buyRatio = 0;
    float sellRatio = 0;
    float tickSpan = 0;  // a price distance: ten ticks, or 0
    bool operator==(const SLimitRule&) const = default;
};

struct SLimitPrices {
    float buy = 0;
    float sell = 0;
    bool operator==(const SLimitPrices&) const = default;
};

// The price tick a price format shows: 0.01 for "%.2f", 0.001 for "%.3f" (letters in either
// case), 0 for any other format, which leaves the ratios alone to decide.
[[nodiscard]] float GetPriceTick(std::string_view priceFormat);

// The rule of a security class (ClassifySecurity); classes without one give all zeros.
[[nodiscard]] SLimitRule GetLimitRule(int securityClass, float tick);

// Whether a server time hhmmss lies in a call auction: 09:15:00 to 09:25:00 or 14:57:00 to
// 15:00:00, both ends included.
[[nodiscard]] bool IsCallAuctionTime(int hhmmss);

// The limits for a quote. The buy base is the best ask, else the best bid, else the last
// price, else the previous close; the sell base the best bid first, then the same. A limit-up
// price below the buy limit replaces it (so 0 makes it 0), a limit-down price above the sell
// limit replaces that; in a call auction both are 0.
[[nodiscard]] SLimitPrices ComputeLimitPrices(const SQuoteRecord& quote, const SLimitRule& rule, float limitUp,
                                              float limitDown, bool callAuction);
