#include "Business/Pentrix/ConditionalOrder/Engine/PriceArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A line truncates toward zero and stands while its truncation fits 64 bits, to the last unit
// at either end.
TEST(PriceLine, TruncatesTowardZeroWithinTheSixtyFourBitRange)
{
    struct SCase {
        const char* name;
        std::int64_t price;
        long double factor;
        std::optional<std::int64_t> line;
    };
    const long double justAbove = std::ldexp(1.0L, -63);  // -2^63 x (1 + 2^-63) is -2^63 - 1, exactly
    const SCase cases[] = {
        {"fraction dropped", 100001, 0.5L, 50000},
        {"negative toward zero", -100001, 0.5L, -50000},
        {"stop-loss 5 %", 104949, 1.0L - 500.0L / 10000.0L, 99701},
        {"largest price", kMax, 1.0L, kMax},
        {"smallest price", kMin, 1.0L, kMin},
        {"one unit below the smallest", kMin, 1.0L + justAbove, std::nullopt},
        {"past the largest", kMax, 2.0L, std::nullopt},
        {"past the smallest", kMin, 2.0L, std::nullopt},
        {"factor not a number", 100, std::numeric_limits<long double>::quiet_NaN(), std::nullopt},
        {"infinite factor", 100, std::numeric_limits<long double>::infinity(), std::nullopt},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(PriceLine(c.price, c.factor), c.line) << c.name;
}

}  // namespace
