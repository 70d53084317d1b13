/*
 * Checks the functions that turn numbers into field texts and colours, without any widget. One
 * table runs each value through the price, limit-up and limit texts side by side, since they
 * differ only in which values they show as "-". Separate tests cover the colour comparison, the
 * rounding of volumes and the check on the owner's format string.
 */
#include "Business/Corvana/PricePanel/PriceFieldTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace price_text;

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

struct TextCase {
    const char* name;
    float value;
    const char* price;    // PriceText under "%.2f"
    const char* limitUp;  // LimitUpText
    const char* limit;    // LimitText (limit-down, buy and sell limits)
};

// A plain price shows "-" only for zero, while a limit must be greater than epsilon. 99999 means
// no limit for the limit-up text alone.
const TextCase kTextCases[] = {
    {"zero", 0.0f, "-", "-", "-"},
    {"negative", -1.0f, "-1.00", "-", "-"},
    {"epsilon", kEpsilon, "0.00", "-", "-"},
    {"justAboveEpsilon", 2 * kEpsilon, "0.00", "0.00", "0.00"},
    {"ordinary", 10.05f, "10.05", "10.05", "10.05"},
    {"justBelowNoLimit", 99998.99f, "99998.99", "99998.99", "99998.99"},
    {"noLimitUp", 99999.0f, "99999.00", "-", "99999.00"},
};

class PriceFieldText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PriceFieldText, FollowsTheBounds)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(PriceText(c.value, "%.2f"), c.price);
    EXPECT_EQ(LimitUpText(c.value, "%.2f"), c.limitUp);
    EXPECT_EQ(LimitText(c.value, "%.2f"), c.limit);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(PricePanel, PriceFieldText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PriceFieldColour, ComparesWithThePreviousCloseAsFloats)
{
    EXPECT_EQ(PriceColour(10.05f, 10.0f), kPriceRed);
    EXPECT_EQ(PriceColour(10.0f, 10.0f), kPriceBlack);
    EXPECT_EQ(PriceColour(9.99f, 10.0f), kPriceGreen);
    // A missing price ("-") is below any positive close, and every price is above a close of 0.
    EXPECT_EQ(PriceColour(0.0f, 10.0f), kPriceGreen);
    EXPECT_EQ(PriceColour(0.01f, 0.0f), kPriceRed);
    EXPECT_EQ(PriceColour(0.0f, 0.0f), kPriceBlack);
}

TEST(PriceFieldText, VolumesRoundHalfAwayFromZeroAfterTruncation)
{
    EXPECT_EQ(VolumeText(149.0f, 100), "1");
    EXPECT_EQ(VolumeText(150.0f, 100), "2");
    EXPECT_EQ(VolumeText(12345.9f, 100), "123");
    EXPECT_EQ(VolumeText(155.0f, 10), "16");
    // 149.9 shares are 149 whole shares, so still one lot.
    EXPECT_EQ(VolumeText(149.9f, 100), "1");
    // The quotient -1.5 rounds away from zero to -2.
    EXPECT_EQ(VolumeText(-150.0f, 100), "-2");
    // Less than half a lot gives "0"; the dash is kept for a volume of zero or a unit of zero.
    EXPECT_EQ(VolumeText(40.0f, 100), "0");
    EXPECT_EQ(VolumeText(0.0f, 100), "-");
    EXPECT_EQ(VolumeText(100.0f, 0), "-");
    // A volume beyond the int range is held at the largest int.
    EXPECT_EQ(VolumeText(1e30f, 100), "2147483647");
}

TEST(PriceFieldText, FormatsWithTheOwnersFormatOnlyWhenItPrintsOneFloat)
{
    EXPECT_EQ(FormatPrice(9.5, "%.3f"), "9.500");
    EXPECT_EQ(FormatPrice(9.5, "%8.1lf"), "     9.5");
    EXPECT_EQ(FormatPrice(9.5, "%g元"), "9.5元");
    EXPECT_EQ(FormatPrice(9.5, "%.1f%%"), "9.5%");
    // An empty format is accepted and prints nothing; it doesn't fall back to two decimals.
    EXPECT_EQ(FormatPrice(9.5, ""), "");
    // A format that would read anything but one double falls back to two decimals.
    for (const char* refused : {"%s", "%d", "%.2f %.2f", "%n", "%*.2f", "%Lf", "%", "%.2"})
        EXPECT_EQ(FormatPrice(9.5, refused), "9.50") << refused;
    EXPECT_EQ(InterestText(2.5f), "2.500");
    EXPECT_EQ(InterestText(0.0f), "-");
}

}  // namespace
