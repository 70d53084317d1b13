#include "Business/Pentrix/ConditionalOrder/Engine/PriceArithmetic.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A line truncates toward zero and stands while its truncation fits 64 bits, to the last unit
// at either end, whatever rounding mode the thread runs in.
TEST(PriceLine, TruncatesTowardZeroWithinTheSixtyFourBitRange)
{
    struct SCase {
        const char* name;
        std::int64_t price;
        long double factor;
        std::optional<std::int64_t> line;
    };
    const long double justAbove = std::ldexp(1.0L, -63);            // -2^63 x (1 + 2^-63) is -2^63 - 1, exactly
    const long double hair = std::ldexp(1.0L, -60);                 // 1,000 x 2^-60 stays above the last bit
    constexpr std::int64_t kHalfTop = (std::int64_t{1} << 62) + 1;  // x 1.5 is a half, exact in 64 bits
    const SCase cases[] = {
        {"fraction dropped", 100001, 0.5L, 50000},
        {"negative toward zero", -100001, 0.5L, -50000},
        {"just below a whole number", 1000, 1.0L - hair, 999},
        {"just above a whole number", 1000, 1.0L + hair, 1000},
        {"negative just inside a whole number", -1000, 1.0L - hair, -999},
        {"negative just outside a whole number", -1000, 1.0L + hair, -1000},
        {"half near the top", kHalfTop, 1.5L, kHalfTop + kHalfTop / 2},
        {"negative half near the bottom", -kHalfTop, 1.5L, -(kHalfTop + kHalfTop / 2)},
        {"stop-loss 5 %", 104949, 1.0L - 500.0L / 10000.0L, 99701},
        {"largest price", kMax, 1.0L, kMax},
        {"smallest price", kMin, 1.0L, kMin},
        {"one unit below the smallest", kMin, 1.0L + justAbove, std::nullopt},
        {"past the largest", kMax, 2.0L, std::nullopt},
        {"past the smallest", kMin, 2.0L, std::nullopt},
        {"factor not a number", 100, std::numeric_limits<long double>::quiet_NaN(), std::nullopt},
        {"infinite factor", 100, std::numeric_limits<long double>::infinity(), std::nullopt},
    };
    const int previousMode = std::fegetround();
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const SCase& c : cases)
            EXPECT_EQ(PriceLine(c.price, c.factor), c.line) << c.name << ", rounding mode " << mode;
    }
    std::fesetround(previousMode);
}

// A rate's lines are the lines of its factor in extended precision to the unit, also where the
// factor's rounding puts the line a hair below a whole number, for prices and rates of every
// size (the whole-number shortcut has bounds). The factor is worked out in the rounding the
// program runs in (the compiler takes the default for it).
TEST(PriceLine, RateLinesEqualTheLinesOfTheirFactors)
{
    constexpr std::int64_t kBound = std::int64_t{1} << 40;
    constexpr std::int32_t kRateBound = std::int32_t{1} << 20;
    constexpr std::int32_t kRateMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kRateMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t prices[] = {0,       1,           -1,          99,         100000, 101200,
                                   -100000, 104949,      123456789,   -987654321, kBound, kBound + 1,
                                   -kBound, -kBound - 1, kBound - 99, kMax,       kMin,   kMax / 3};
    const std::int32_t wideRates[] = {kRateBound,     kRateBound + 1, -kRateBound, -kRateBound - 1,
                                      kRateBound - 7, kRateMin,       kRateMax,    10000,
                                      -10000,         20000,          -20000,      999999};
    const auto expectSame = [](std::int64_t price, std::int32_t rate) {
        const long double above = 1.0L + static_cast<long double>(rate) / 10000.0L;
        const long double below = 1.0L - static_cast<long double>(rate) / 10000.0L;
        EXPECT_EQ(PriceLineAbove(price, rate), PriceLine(price, above))
            << "above, price " << price << ", rate " << rate;
        EXPECT_EQ(PriceLineBelow(price, rate), PriceLine(price, below))
            << "below, price " << price << ", rate " << rate;
    };
    for (const std::int64_t price : prices) {
        for (std::int32_t rate = -10500; rate <= 10500 && !HasFailure(); ++rate)
            expectSame(price, rate);
        for (const std::int32_t rate : wideRates)
            expectSame(price, rate);
    }
}

}  // namespace
