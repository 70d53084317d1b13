// The single subscription views' rules: the largest quantity, the fractions, the submit's
// checks in their order and the Beijing price range.
#include "Business/Dravik/Requests/SubscribeRules.h"
#include "Common/TradeHelpers/OrderNumbers.h"

#include <gtest/gtest.h>

namespace {

using namespace subscribe_rules;

// QuotaOf picks the quota by market and type, and LargestQuantity then takes the smaller of it and
// maxqty. Row "starDrawsTheStarQuota" traces as market 1 with type W giving 800, and 800 against
// 20000 leaves 800.
TEST(SubscribeRules, LargestQuantityIsTheSmallerOfTheMarketsQuotaAndTheIssuesMaximum)
{
    // In the order the rows draw them: market 0, market 1 and type W. The three values differ, so
    // a row that drew the wrong quota would fail.
    const SQuotas quotas{5000, 12000, 800};
    struct Case {
        const char* name;
        const char* market;
        const char* stktype;
        std::int64_t maxqty;
        std::int64_t expected;
    };
    // The last two rows have a market without a quota. That counts as a quota of 0 and not as
    // unlimited, so the smaller of 0 and 20000 is 0.
    const Case cases[] = {
        {"shenzhenQuotaBelowMaximum", "0", "0", 10000, 5000}, {"shenzhenMaximumBelowQuota", "0", "0", 4000, 4000},
        {"shanghaiMainBoard", "1", "0", 20000, 12000},        {"starDrawsTheStarQuota", "1", "W", 20000, 800},
        {"lowerCaseWIsNotStar", "1", "w", 20000, 12000},      {"marketTwoHasNoQuota", "2", "0", 20000, 0},
        {"beijingHasNoQuotaHere", "B", "0", 20000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LargestQuantity(QuotaOf(quotas, c.market, c.stktype), c.maxqty), c.expected) << c.name;
    // A tie is the issue's maximum either way.
    EXPECT_EQ(LargestQuantity(20000, 20000), 20000);
    // Three billion is above the signed 32-bit limit of 2,147,483,647, so a detour through int
    // would lose it. An empty text reads as 0.
    EXPECT_EQ(ToInt64("3000000000"), 3'000'000'000);
    EXPECT_EQ(ToInt64(""), 0);
}

// The divisor is the buy unit times the fraction, and the division drops its remainder. The count
// of units is raised to at least one before it is multiplied back.
TEST(SubscribeRules, FractionsAreWholeBuyUnitsNeverBelowOneAndAZeroUnitIsAHundred)
{
    // 10000 / 1500 is 6 whole units and 6 × 500 is 3000, not the 3333 a plain third would give.
    EXPECT_EQ(FractionQuantity(10000, 500, 3), 3000);  // 500 × (10000 / 1500)
    EXPECT_EQ(FractionQuantity(800, 500, 2), 500);     // 0 units raised to one
    // The zero unit must be replaced before the division: 10000 / (100 × 4) is 25, and 25 × 100 is
    // 2500.
    EXPECT_EQ(FractionQuantity(10000, 0, 4), 2500);    // unit 100
    // Even nothing to divide gives one unit, so the result can be larger than the quantity it was
    // taken from.
    EXPECT_EQ(FractionQuantity(0, 1000, 5), 1000);
    EXPECT_EQ(BuyUnit("500"), 500);
    EXPECT_EQ(BuyUnit("0"), 100);
    EXPECT_EQ(BuyUnit(""), 100);
    // A negative unit falls back like a zero or empty one, so BuyUnit gives a positive number for
    // each of these texts.
    EXPECT_EQ(BuyUnit("-5"), 100);
}

// The quantity and price have defaults so that a refused row can end at its refusal text. They are
// compared only where refusal is null.
struct SubmitCase {
    const char* name;
    SSubmitFields fields;
    const char* refusal;  // null: passes with the numbers below
    int quantity = 0;
    const char* price = "";
};

class SubmitChecks : public ::testing::TestWithParam<SubmitCase> {};

TEST_P(SubmitChecks, FollowTheirOrderAndGiveTheNumbersTheOrderCarries)
{
    const SubmitCase& c = GetParam();
    const SSubmitCheck check = CheckSubmit(c.fields);
    if (c.refusal != nullptr) {
        // The whole text is compared, which also shows which check refused when a row breaks more
        // than one. The numbers of a refused form are not looked at.
        EXPECT_EQ(check.refusal, std::optional<std::string>(c.refusal));
        return;
    }
    // An assertion that ends the test, because the quantity and price mean nothing once a form was
    // refused.
    ASSERT_EQ(check.refusal, std::nullopt);
    EXPECT_EQ(check.quantity, c.quantity);
    EXPECT_EQ(check.price, c.price);
}

SSubmitFields WithLimits(const char* quantity, const char* code, const char* price, const char* lower,
                         const char* upper, bool beijing = false)
{
    // The values follow the member order of SSubmitFields, where the Beijing flag stands before
    // the limits, unlike in the parameters here. Prices get two decimals, and nullopt means that
    // no largest quantity is known, so that check does not apply.
    return {quantity, code, price, beijing, lower, upper, 2, std::nullopt};
}
SSubmitFields Single(const char* quantity, const char* code, const char* price)
{
    return WithLimits(quantity, code, price, "", "");
}
SSubmitFields Beijing(const char* quantity, const char* code, const char* price, const char* lower, const char* upper)
{
    return WithLimits(quantity, code, price, lower, upper, true);
}
SSubmitFields WithLargest(const char* quantity, std::int64_t largest)
{
    SSubmitFields fields = Single(quantity, "732001", "9.88");
    // A largest quantity of 0 is a real limit and differs from nullopt: with 0 even 100 is
    // refused, while without a value the row of one billion passes.
    fields.largest = largest;
    return fields;
}
SSubmitFields ThreeDecimals(const char* price)
{
    SSubmitFields fields = Single("1000", "732001", price);
    // With three decimals 0.001 is an allowed price. Under the default of two, a third decimal is
    // refused, as the row with 9.885 shows.
    fields.priceDecimals = 3;
    return fields;
}

// A complete form is 1000 of 732001 at 9.88; each row breaks what its name says, and the first
// broken check in the order wins.
const SubmitCase kSubmitCases[] = {
    {"complete", Single("1000", "732001", "9.88"), nullptr, 1000, "9.88"},
    {"noQuantityBeforeEverythingElse", Single("", "", ""), "请输入申购数量！"},
    {"zeroQuantity", Single("0", "732001", "9.88"), "请输入合理的申购数量！"},
    {"quantityAboveOneBillion", Single("1000000001", "732001", "9.88"), "请输入合理的申购数量！"},
    {"quantityBeyondAnInt", Single("99999999999", "732001", "9.88"), "请输入合理的申购数量！"},
    {"quantityWithLetters", Single("12abc", "732001", "9.88"), "请输入合理的申购数量！"},
    {"quantityWithExponent", Single("1e9", "732001", "9.88"), "请输入合理的申购数量！"},
    {"quantityWithComma", Single("5,000", "732001", "9.88"), "请输入合理的申购数量！"},
    {"quantityWithSign", Single("+1000", "732001", "9.88"), "请输入合理的申购数量！"},
    {"quantityWithPoint", Single("1000.5", "732001", "9.88"), "请输入合理的申购数量！"},
    {"oneBillionPasses", Single("1000000000", "732001", "9.88"), nullptr, 1000000000, "9.88"},
    {"leadingZerosReadAsTheNumber", Single("01000", "732001", "9.88"), nullptr, 1000, "9.88"},
    {"noCode", Single("1000", "", "9.88"), "请输入证券代码！"},
    {"fiveDigitCode", Single("1000", "73200", "9.88"), "请输入完整的股票代码！"},
    {"noPrice", Single("1000", "732001", ""), "请输入交易价格！"},
    {"priceAtTheSmallestStep", Single("1000", "732001", "0.000001"), "输入的交易价格无效！"},
    {"priceJustAbove", ThreeDecimals("0.001"), nullptr, 1000, "0.001"},
    {"priceWithExponent", Single("1000", "732001", "1e3"), "输入的交易价格无效！"},
    {"priceWithLetters", Single("1000", "732001", "9.88abc"), "输入的交易价格无效！"},
    {"priceNegative", Single("1000", "732001", "-9.88"), "输入的交易价格无效！"},
    {"priceTooManyDecimals", Single("1000", "732001", "9.885"), "输入的交易价格无效！"},
    {"priceAsWritten", Single("1000", "732001", "9.8"), nullptr, 1000, "9.8"},
    {"priceWithATrailingPoint", Single("1000", "732001", "9."), nullptr, 1000, "9"},
    {"beijingBelowTheLowerLimit", Beijing("1000", "920001", "9.99", "10.00", "12.00"), "交易价格小于下限价格！"},
    {"beijingAtTheLowerLimit", Beijing("1000", "920001", "10.00", "10.00", "12.00"), nullptr, 1000, "10.00"},
    {"beijingAtTheUpperLimit", Beijing("1000", "920001", "12.00", "10.00", "12.00"), nullptr, 1000, "12.00"},
    {"beijingAboveTheUpperLimit", Beijing("1000", "920001", "12.01", "10.00", "12.00"), "交易价格大于上限价格！"},
    {"beijingWithoutLimits", Beijing("1000", "920001", "99.00", "", ""), nullptr, 1000, "99.00"},
    {"beijingOnlyAnUpperLimit", Beijing("1000", "920001", "1.00", "", "12.00"), nullptr, 1000, "1.00"},
    {"invalidPriceBeforeTheRange", Beijing("1000", "920001", "0", "10.00", "12.00"), "输入的交易价格无效！"},
    {"singleViewIgnoresLimits", WithLimits("1000", "732001", "99.00", "10.00", "12.00"), nullptr, 1000, "99.00"},
    {"atTheLargestQuantity", WithLargest("10000", 10000), nullptr, 10000, "9.88"},
    {"aboveTheLargestQuantity", WithLargest("11000", 10000), order_numbers::kAboveLargestSubscription},
    {"farAboveTheLargestQuantity", WithLargest("999999999", 10000), order_numbers::kAboveLargestSubscription},
    {"noQuotaNoSubscription", WithLargest("100", 0), order_numbers::kAboveLargestSubscription},
};

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Subscribe, SubmitChecks, ::testing::ValuesIn(kSubmitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
