/*
 * Checks the order types a pre-embedded order can choose from: which entries a market and security
 * type offer, and how an entry's number maps to its one-letter code and back. A number identifies
 * a type, while SelectedEntry returns a position in the offered list, and the two differ as soon
 * as a list skips or reorders numbers.
 */
#include "Business/Pentrix/SpecialOrders/PreEmbedOrderTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace pre_embed;

// Keeps the order of the entries, so the comparisons below check the sequence as well as the
// content.
std::vector<int> Numbers(const char* market, const char* stktype, const char* level = "")
{
    std::vector<int> numbers;
    for (const SOrderTypeEntry& e : OrderTypeEntries({true, market, stktype, level}))
        numbers.push_back(e.number);
    return numbers;
}

TEST(PreEmbedOrderTypes, EntriesPerMarketAndTheProtectionRule)
{
    struct Case {
        const char* market;
        const char* stktype;
        std::vector<int> numbers;
        bool protection;
    };
    const Case cases[] = {
        {"0", "0", {0, 2, 3, 4, 5, 6}, false}, {"2", "0", {0, 2, 3, 4, 5, 6}, false},
        {"1", "7", {0, 1, 5}, false},          {"1", "0", {0, 2, 3, 1, 5}, true},
        {"1", "4", {0, 2, 3, 1, 5}, true},     {"B", "W", {0, 2, 3, 1, 5}, true},
        {"3", "J", {0, 2, 3, 1, 5}, true},     {"6", "0", {0}, false},
        {"0", "4", {0, 2, 3, 4, 5, 6}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Numbers(c.market, c.stktype), c.numbers) << c.market << c.stktype;
        EXPECT_EQ(NeedsProtection({true, c.market, c.stktype, ""}), c.protection) << c.market << c.stktype;
    }
    // The index is a position; in this list, 0, 1, 5, it happens to equal the number.
    EXPECT_STREQ(OrderTypeEntries({true, "1", "7", ""})[1].name, "五档即成转限");
}

TEST(PreEmbedOrderTypes, CodesByDirectionAndTheSelectedEntry)
{
    const char* buy = "Bqabcde";
    const char* sell = "Srfghij";
    // The index into each string is the type's number: 3 is "b" for a buy and "g" for a sell.
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(OrderTypeCode(n, true), std::string(1, buy[n]));
        EXPECT_EQ(OrderTypeCode(n, false), std::string(1, sell[n]));
        EXPECT_EQ(OrderTypeNumber(std::string(1, buy[n])), n);
        EXPECT_EQ(OrderTypeNumber(std::string(1, sell[n])), n);
    }
    // Unknown and empty codes give 0, the same number as "B" and "S".
    EXPECT_EQ(OrderTypeNumber("x"), 0);
    EXPECT_EQ(OrderTypeNumber(""), 0);

    const auto shenzhen = OrderTypeEntries({true, "0", "0", ""});
    EXPECT_EQ(SelectedEntry(shenzhen, "0", "B", true), 0);
    EXPECT_EQ(SelectedEntry(shenzhen, "0", "b", true), 2);  // case decides: best own price, not the limit
    EXPECT_EQ(SelectedEntry(shenzhen, "0", "g", false), 2);
    // A sell code asked for as a buy matches no entry and falls back to the first.
    EXPECT_EQ(SelectedEntry(shenzhen, "0", "g", true), 0);
    // Market 6 gives -1 although its list has one entry.
    EXPECT_EQ(SelectedEntry(OrderTypeEntries({true, "6", "0", ""}), "6", "B", true), -1);
}

}  // namespace
