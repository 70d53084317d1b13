/*
 * Checks how the text of an order field becomes a number and is printed again. ParseNumber takes
 * the text with the field's decimals and maximum and returns an optional whose Text and Value are
 * both compared; ParseWholeNumber is the stricter form without a point. IsNumberInput judges text
 * still being typed, so it accepts some input that the parsers refuse, such as an empty one.
 */
#include "Common/TradeHelpers/OrderNumbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace order_numbers;

// A field's text, its rule and what it reads: the text it prints, or nothing.
struct NumberCase {
    const char* name;
    const char* text;
    // The most decimals the text may have, not the number printed: 12.5 in a field with 2 still
    // prints 12.5.
    int decimals;
    // The limit itself is accepted: 99999.999 passes in a field with that maximum.
    double maximum;
    const char* printed;  // null: not a number of the field
};

// Two overflow cases would look valid or negative if cut to 32 bits: 4294967306 would become 10,
// and 3000000000 would become -1294967296. Leading zeros and a bare trailing point are dropped in
// print, while typed trailing zeros stay: 007.5 gives 7.5, 12. gives 12 and 99.50 is unchanged.
const NumberCase kNumbers[] = {
    {"wholeQuantity", "120", 0, 2147483647.0, "120"},
    {"leadingZeros", "000120", 0, 2147483647.0, "120"},
    {"zeroIsANumber", "0", 0, 2147483647.0, "0"},
    {"largestInt", "2147483647", 0, 2147483647.0, "2147483647"},
    {"pastInt", "2147483648", 0, 2147483647.0, nullptr},
    {"wrapsToMinus", "3000000000", 0, 2147483647.0, nullptr},
    {"wrapsToTen", "4294967306", 0, 2147483647.0, nullptr},
    {"twentyDigits", "99999999999999999999", 0, 2147483647.0, nullptr},
    {"manyLeadingZeros", "0000000000000000000000012", 0, 2147483647.0, "12"},
    {"empty", "", 2, 1e10, nullptr},
    {"letters", "12abc", 2, 1e10, nullptr},
    {"exponent", "1e9", 2, 1e10, nullptr},
    {"upperExponent", "1E3", 3, 1e10, nullptr},
    {"thousandsComma", "5,000", 2, 1e10, nullptr},
    {"blank", " 500", 2, 1e10, nullptr},
    {"minus", "-1", 2, 1e10, nullptr},
    {"plus", "+1", 2, 1e10, nullptr},
    {"pointFirst", ".5", 2, 1e10, nullptr},
    {"pointAlone", ".", 2, 1e10, nullptr},
    {"twoPoints", "1.2.3", 2, 1e10, nullptr},
    {"tooManyDecimals", "0.001", 2, 1e10, nullptr},
    {"decimalInWholeField", "12.5", 0, 2147483647.0, nullptr},
    {"amountAsWritten", "5000", 2, 1e10, "5000"},
    {"oneDecimal", "12.5", 2, 1e10, "12.5"},
    {"trailingZerosKept", "99.50", 2, 1e10, "99.50"},
    {"trailingPoint", "12.", 2, 1e10, "12"},
    {"leadingZerosOfADecimal", "007.5", 2, 1e10, "7.5"},
    {"smallest", "0.01", 2, 1e10, "0.01"},
    {"price", "99.9", 3, 99999.999, "99.9"},
    {"atMaximum", "99999.999", 3, 99999.999, "99999.999"},
    {"pastMaximum", "100000", 3, 99999.999, nullptr},
    {"nan", "nan", 2, 1e10, nullptr},
    {"infinity", "inf", 2, 1e10, nullptr},
    {"hex", "0x10", 2, 1e10, nullptr},
    {"fullWidthDigit", "１２", 2, 1e10, nullptr},
};

class OrderNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OrderNumber, ReadsOnlyPlainDecimalsInTheFieldsRangeAndPrintsThem)
{
    const NumberCase& c = GetParam();
    const std::optional<SOrderNumber> number = ParseNumber(c.text, c.decimals, c.maximum);
    if (c.printed == nullptr) {
        // The streamed text is evaluated only when the check fails, that is when there is a
        // number, so an empty optional is not dereferenced.
        EXPECT_FALSE(number.has_value()) << number->Text();
        return;
    }
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->Text(), c.printed);
    // The value is checked against the printed text, which ties the two forms of the number
    // together.
    EXPECT_DOUBLE_EQ(number->Value(), std::stod(c.printed));
}

INSTANTIATE_TEST_SUITE_P(TradeHelpers, OrderNumber, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

// The argument pads with zeros but never cuts: 500 becomes 500.00, and 0.125 keeps its third
// decimal.
TEST(OrderNumber, PrintsWithAtLeastTheDecimalsAskedFor)
{
    EXPECT_EQ(ParseNumber("500", 2, 1e10)->Text(2), "500.00");
    EXPECT_EQ(ParseNumber("500.5", 2, 1e10)->Text(2), "500.50");
    EXPECT_EQ(ParseNumber("0.125", 3, 1e10)->Text(2), "0.125");
}

// The optional second argument replaces the int limit and is itself allowed. A trailing point is
// refused here, although ParseNumber reads 12. as 12.
TEST(OrderNumber, AWholeNumberHasNoPointAndStaysInItsRange)
{
    EXPECT_EQ(ParseWholeNumber("2147483647"), 2147483647);
    EXPECT_EQ(ParseWholeNumber("2147483648"), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("5."), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("1000000000", 1000000000), 1000000000);
    EXPECT_EQ(ParseWholeNumber("1000000001", 1000000000), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("0"), 0);
}

// With the limits 10 and 2, ten digits pass and eleven fail, and 1.234 has a decimal too many. The
// empty text and a trailing point have to pass, or a field could not be cleared or a decimal typed
// one key at a time.
TEST(OrderNumber, TheInputRuleTakesWhatTypingPassesThroughAndNothingElse)
{
    struct InputCase {
        const char* text;
        bool taken;
    };
    for (const InputCase& c :
         {InputCase{"", true}, InputCase{"12.", true}, InputCase{"1234567890", true}, InputCase{"12345678901", false},
          InputCase{"1.234", false}, InputCase{".5", false}, InputCase{"-1", false}, InputCase{"1e3", false},
          InputCase{"5,000", false}, InputCase{"1 000", false}, InputCase{"1..", false}})
        EXPECT_EQ(IsNumberInput(c.text, 10, 2), c.taken) << c.text;
}

}  // namespace
