#include "Platform/SecureRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

TEST(SecureRandom, DrawsBelowTheBoundAndReachesEveryValue)
{
    EXPECT_EQ(plat::SecureRandomBelow(0), 0u);
    EXPECT_EQ(plat::SecureRandomBelow(1), 0u);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t value = plat::SecureRandomBelow(36);
        ASSERT_LT(value, 36u);
        seen.insert(value);
    }
    // Missing one of 36 values in 2000 draws happens with a chance below 1e-22.
    EXPECT_EQ(seen.size(), 36u);
    // A bound just above half the range, where a plain remainder would favour the low half.
    EXPECT_LT(plat::SecureRandomBelow(0x80000001u), 0x80000001u);
}

TEST(SecureRandom, FillsBuffersOfAnyLength)
{
    std::array<unsigned char, 300> first{};
    std::array<unsigned char, 300> second{};
    ASSERT_TRUE(plat::SecureRandomBytes(first.data(), first.size()));
    ASSERT_TRUE(plat::SecureRandomBytes(second.data(), second.size()));
    EXPECT_NE(first, second);
    EXPECT_TRUE(plat::SecureRandomBytes(nullptr, 0));
}

}  // namespace
