#include "Business/Pentrix/ConditionalOrder/Engine/PriceArithmetic.h"

#include <cmath>
#include <limits>

std::optional<std::int64_t> RoundPriceToHundred(std::int64_t price)
{
    constexpr std::int64_t kHalf = 50;
    if (price > std::numeric_limits<std::int64_t>::max() - kHalf)
        return std::nullopt;
    return (price + kHalf) / 100 * 100;
}

std::optional<std::int64_t> PriceLine(std::int64_t price, long double factor)
{
    const long double line = static_cast<long double>(price) * factor;
    // The conversion truncates toward zero, so the line is in range when its truncation is:
    // above -2^63 - 1 and below 2^63, both exact in a 64-bit significand. The check comes
    // before the conversion, which would be undefined outside the range.
    static_assert(std::numeric_limits<long double>::digits >= 64, "2^63 + 1 must be exact");
    constexpr long double kLimit = 9223372036854775808.0L;
    if (!std::isfinite(line) || line >= kLimit || line <= -kLimit - 1.0L)
        return std::nullopt;
    return static_cast<std::int64_t>(line);
}
