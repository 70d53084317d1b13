// The code texts and the currency box's codes the query lists share, and where the controls
// of a list window go.
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Business/Sablet/QueryList/QueryListLayout.h"

#include <gtest/gtest.h>

namespace {

// Both functions are checked from one table of codes, so a change to either one's texts or to the
// fallback shows up next to the code that caused it.
TEST(QueryListCodes, NameEachMatchTypeAndFallBackToTheOrdinaryTrade)
{
    // The two texts differ for codes 0 and 1, so mixing up the functions is caught. The unlisted
    // "5" and the empty code end up with the texts of "0", while "2x" still counts as 2: what
    // follows the digit does not spoil it.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"0", "普通成交", "成交"},     {"1", "撤单成交", "撤单"},     {"2", "废单", "废单"},
        {"3", "内部撤单", "内部撤单"}, {"4", "撤单废单", "撤单废单"}, {"5", "普通成交", "成交"},
        {"", "普通成交", "成交"},      {"2x", "废单", "废单"},
    };
    for (const auto& [code, deal, summary] : cases) {
        EXPECT_EQ(DealMatchStatus(code), deal) << code;
        EXPECT_EQ(SummaryMatchType(code), summary) << code;
    }
    // A time of five digits has lost its leading zero: 93015 is read as 093015, and a lone 0 is
    // filled up to midnight.
    EXPECT_EQ(FormatMatchTime("93015"), "09:30:15");
    EXPECT_EQ(FormatMatchTime("0"), "00:00:00");
    // Text that is no number must still yield a colour, and that is black.
    EXPECT_EQ(FundEffectColour("abc"), kBlack);
}

TEST(QueryListCodes, TheCurrencyBoxPicksACodeOrEveryRow)
{
    // Items 0 to 2 give the digit of their own index as a character; item 3 gives no code, which
    // means no filter.
    EXPECT_EQ(CurrencyOfItem(0), '0');
    EXPECT_EQ(CurrencyOfItem(1), '1');
    EXPECT_EQ(CurrencyOfItem(2), '2');
    EXPECT_EQ(CurrencyOfItem(3), std::nullopt);
    // No selection counts as the first item.
    EXPECT_EQ(CurrencyOfItem(-1), '0');
    // Without a code even a row with an empty currency passes. With a code the row has to carry
    // it, so the empty currency fails.
    EXPECT_TRUE(PassesCurrency(std::nullopt, ""));
    EXPECT_FALSE(PassesCurrency('0', ""));
    EXPECT_TRUE(PassesCurrency('1', "1"));
    EXPECT_FALSE(PassesCurrency('1', "0"));
}

// Rectangles are left, top, width and height. At 96 dpi the output button starts at 800 - 3 - 60 =
// 737 and its neighbours 63 pixels further left each time, at 674 and 611. At 120 dpi buttons are
// 75 wide but the gap stays 3, giving 722, 644 and 566. The list reaches the window's bottom: 27 +
// 373 = 400.
struct LayoutCase {
    const char* name;
    EQueryLayout layout;
    int dpi;
    QRect output;
    QRect query;
    QRect count;
    QRect list;
};

// A window of 800 × 400 pixels.
const LayoutCase kLayouts[] = {
    {"a96", EQueryLayout::A, 96, {737, 3, 60, 22}, {674, 3, 60, 22}, {611, 3, 60, 22}, {2, 27, 795, 373}},
    {"b96", EQueryLayout::B, 96, {737, 7, 60, 22}, {674, 7, 60, 22}, {611, 7, 60, 22}, {2, 30, 795, 370}},
    {"c96", EQueryLayout::C, 96, {737, 7, 60, 22}, {674, 7, 60, 22}, {611, 7, 60, 22}, {2, 31, 795, 369}},
    {"a120", EQueryLayout::A, 120, {722, 3, 75, 27}, {644, 3, 75, 27}, {566, 3, 75, 27}, {2, 32, 795, 368}},
    {"b120", EQueryLayout::B, 120, {722, 7, 75, 27}, {644, 7, 75, 27}, {566, 7, 75, 27}, {2, 36, 795, 364}},
};

class QueryListGeometry : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(QueryListGeometry, PutsTheButtonsTopRightAndTheListBelowTheLowestRow)
{
    const LayoutCase& c = GetParam();
    // Button size and start picker are both taken for the case's dpi; mixing two scales would move
    // the list's top.
    const SQueryListGeometry g =
        QueryListLayout(QSize(800, 400), QueryButtonSize(c.dpi), c.layout, QueryListFormPlaces(c.dpi).startPicker);
    EXPECT_EQ(g.output, c.output);
    EXPECT_EQ(g.query, c.query);
    EXPECT_EQ(g.count, c.count);
    EXPECT_EQ(g.list, c.list);
}

INSTANTIATE_TEST_SUITE_P(Sablet, QueryListGeometry, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
