#include "Business/Pentrix/ConditionalOrder/Engine/PriceArithmetic.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kRateScale = 10000;

// The line of a factor of scaled / 10000 (scaled = 10000 +- the rate); factor() gives the
// factor in extended precision. A price and a rate of everyday size give the exact quotient in
// whole numbers; the extended line then lies within 1e-4 of it, so it truncates to the same
// unit unless the quotient is whole. A whole quotient is where the rounding of the factor
// decides: the extended line lies a hair below or above it, and only its side counts. So no
// conversion of the extended line (and no switch of the rounding control) is needed there.
template <class Factor> std::optional<std::int64_t> RatedLine(std::int64_t price, std::int64_t scaled, Factor factor)
{
    // |price| <= 2^40 and |rate| <= 2^20 keep price x scaled inside 2^62 and the extended
    // line's error (three roundings of a factor under 2^7) far below 1e-4.
    constexpr std::int64_t kPriceBound = std::int64_t{1} << 40;
    constexpr std::int64_t kRateBound = std::int64_t{1} << 20;
    const std::int64_t rate = scaled - kRateScale;
    if (price > kPriceBound || price < -kPriceBound || rate > kRateBound || rate < -kRateBound)
        return PriceLine(price, factor());
    const std::int64_t product = price * scaled;
    const std::int64_t whole = product / kRateScale;  // toward zero
    if (product % kRateScale != 0)
        return whole;
    const long double extended = static_cast<long double>(price) * factor();
    const long double exact = static_cast<long double>(whole);
    if (whole > 0 && extended < exact)
        return whole - 1;
    if (whole < 0 && extended > exact)
        return whole + 1;
    return whole;
}

}  // namespace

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

std::optional<std::int64_t> PriceLineAbove(std::int64_t price, std::int32_t rate)
{
    return RatedLine(price, kRateScale + rate,
                     [rate] { return 1.0L + static_cast<long double>(rate) / static_cast<long double>(kRateScale); });
}

std::optional<std::int64_t> PriceLineBelow(std::int64_t price, std::int32_t rate)
{
    return RatedLine(price, kRateScale - rate,
                     [rate] { return 1.0L - static_cast<long double>(rate) / static_cast<long double>(kRateScale); });
}
