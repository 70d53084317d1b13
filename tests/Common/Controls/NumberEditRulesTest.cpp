#include "Common/Controls/NumberEditRules.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    const char* text;
    int maxLength;
    int decimals;
    bool price;  // false: the number edit's rules
    bool valid;
};

const TextCase kTexts[] = {
    {"priceEmpty", "", 12, 2, true, true},
    {"priceTwoDecimals", "1.23", 12, 2, true, true},
    {"priceThreeDecimals", "1.234", 12, 2, true, false},
    {"priceLeadingPoint", ".5", 12, 2, true, false},
    {"priceTwoPoints", "1.2.3", 12, 2, true, false},
    {"priceLetter", "12a", 12, 2, true, false},
    {"priceMinusFirst", "-1.5", 12, 2, true, true},
    {"priceMinusInside", "1-5", 12, 2, true, false},
    {"priceMinusCounts", "-12345678901", 12, 2, true, true},
    {"priceMinusCountsTooLong", "-123456789012", 12, 2, true, false},
    {"priceTwelveDigits", "123456789012", 12, 2, true, true},
    {"priceThirteenDigits", "1234567890123", 12, 2, true, false},
    {"priceNoDecimalsPoint", "12.", 12, 0, true, true},
    {"priceNoDecimalsDigit", "12.5", 12, 0, true, false},
    {"floatLeadingPoint", ".5", 12, 2, false, true},
    {"floatMinusNotCounted", "-1234567890.1", 12, 2, false, true},
    {"floatElevenIntegerDigits", "-12345678901.1", 12, 2, false, false},
    {"floatThreeDecimals", "1.234", 12, 2, false, false},
    {"floatNegativeThreeDecimals", "-1.234", 12, 2, false, false},
    {"floatTwoMinus", "--1", 12, 2, false, false},
    {"floatMinusInside", "1-", 12, 2, false, false},
    {"floatTwoPoints", "1..", 12, 2, false, false},
};

class EditText : public ::testing::TestWithParam<TextCase> {};

TEST_P(EditText, FollowsTheRulesOfItsEdit)
{
    const TextCase& c = GetParam();
    const bool valid = c.price ? IsValidPriceText(c.text, c.maxLength, c.decimals, true)
                               : IsValidFloatText(c.text, c.maxLength, c.decimals);
    EXPECT_EQ(valid, c.valid);
}

INSTANTIATE_TEST_SUITE_P(Controls, EditText, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditText, MinusOnlyWhenAllowed)
{
    EXPECT_FALSE(IsValidPriceText("-1", 12, 2, false));
    EXPECT_TRUE(IsValidPriceText("-1", 12, 2, true));
}

TEST(EditValue, FormatsWithTheDecimalsAndShortensOnlyWhenTooLong)
{
    EXPECT_EQ(FormatEditValue(5, 2, 12), "5.00");
    EXPECT_EQ(FormatEditValue(1.005, 0, 12), "1");
    // Ten integer digits and a half: 13 characters with two decimals, 12 without the last zero.
    EXPECT_EQ(FormatEditValue(1234567890.5, 2, 12), "1234567890.5");
    EXPECT_EQ(FormatEditValue(12345678901.0, 2, 12), "12345678901");
    EXPECT_EQ(FormatEditValue(123456789012.25, 2, 12), "123456789012.25");  // still too long
}

TEST(EditValue, RoundsHalfUpToItsUnits)
{
    EXPECT_EQ(RoundHalfUpUnits(6.8999999999, 2), 690);
    EXPECT_EQ(RoundHalfUpUnits(6.90, 2), 690);
    EXPECT_EQ(RoundHalfUpUnits(6.894, 2), 689);
    EXPECT_EQ(RoundHalfUpUnits(6.895, 2), 690);
    EXPECT_EQ(RoundHalfUpUnits(12.0, 0), 12);
}

}  // namespace
