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
    const long double line = std::trunc(static_cast<long double>(price) * factor);
    // 2^63 is exact in long double; the range check comes before the conversion, which would
    // be undefined outside it.
    constexpr long double kLimit = 9223372036854775808.0L;
    if (!std::isfinite(line) || line >= kLimit || line < -kLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(line);
}
