/*
 * Calls the free functions of order_rules directly with one-letter codes, numbers and edit texts,
 * and compares what they return, with no view or dialog involved. Most tests walk a table of rows
 * with EXPECT checks, so a failing row is reported and the rows after it still run. No state
 * passes between tests, and they can run in any order. The last two tests meet in the order
 * letters: one gets them from a list of market order types, the other from a numeric kind.
 */
#include "Business/Pentrix/OrderEntry/OrderRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace order_rules;

TEST(OrderRules, CodeEditCutsToSixThenDropsOneNonDigitPerChange)
{
    struct Case {
        const char* text;
        // nullopt means the edit's text can stay as it is, which is a different answer from an
        // empty replacement.
        std::optional<std::string> rewritten;
    };
    // Each call makes at most one repair. "60000x1" is only cut to "60000x", and the x waits for
    // the next change; "a6b" likewise loses just its a.
    const Case cases[] = {
        {"600000", std::nullopt}, {"6000001", "600000"}, {"6000a0", "60000"},   {"a6b", "6b"},
        {"60", std::nullopt},     {"", std::nullopt},    {"60000x1", "60000x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanedCodeText(c.text), c.rewritten) << c.text;
}

TEST(OrderRules, SecurityTypesChooseUnitPanelModeAndDocuments)
{
    EXPECT_EQ(PanelDisplayMode("1"), 3);
    EXPECT_EQ(PanelDisplayMode("t"), 3);
    EXPECT_EQ(PanelDisplayMode("G"), 4);
    EXPECT_EQ(PanelDisplayMode("0"), 1);
    EXPECT_EQ(PanelDisplayMode("W"), 1);
    // "E" counts for documents but not as a fund security, so the two predicates can't stand in
    // for each other.
    EXPECT_TRUE(IsFundDocumentType("E"));
    EXPECT_FALSE(IsFundSecurityType("E"));
    EXPECT_TRUE(IsFundSecurityType("u"));
    EXPECT_FALSE(IsFundDocumentType("0"));
}

TEST(OrderRules, BoardRuleAndLimitRow)
{
    // jysstktype, market, stktype, stklevel -> board rule
    EXPECT_TRUE(HasBoardPriceRule("36", "0", "0", "0"));
    EXPECT_TRUE(HasBoardPriceRule("", "1", "0", "0"));
    EXPECT_TRUE(HasBoardPriceRule("", "3", "U", ""));
    // Same last three arguments as the "36" row above, so here the first one alone turns the rule
    // on.
    EXPECT_FALSE(HasBoardPriceRule("", "0", "0", "0"));
    EXPECT_FALSE(HasBoardPriceRule("5", "1", "1", "0"));
    EXPECT_TRUE(ShowsLimitRow(false, "J"));
    EXPECT_TRUE(ShowsLimitRow(false, "W"));
    EXPECT_FALSE(ShowsLimitRow(false, "0"));
    // buying, board rule, type -> a phrase of the paragraph; the board rule goes first.
    struct Rule {
        bool buying;
        bool boardRule;
        const char* type;
        const char* phrase;
    };
    // The phrases are matched byte for byte, including the \r\n inside the paragraph, so moving a
    // line break fails the row. With the board rule set, W and J get the board wording; without
    // it, the type picks 102/98 or 105/95.
    for (const Rule& r :
         {Rule{true, true, "W", "买入基准价格的102%和"}, Rule{false, true, "J", "卖出基准价格的98%和"},
          Rule{true, false, "W", "高于基准价格的\r\n102%"}, Rule{false, false, "W", "低于基准价格的\r\n98%"},
          Rule{true, false, "J", "105%"}, Rule{false, false, "J", "95%"}})
        EXPECT_NE(PriceRuleText(r.buying, r.boardRule, r.type).find(r.phrase), std::string::npos) << r.phrase;
    EXPECT_EQ(PriceRuleText(true, false, "0"), "");
    EXPECT_EQ(PriceRuleText(false, false, "0"), "");
}

TEST(OrderRules, MaximumAnswerNeverBecomesAHugeQuantity)
{
    EXPECT_EQ(MaximumFromAnswer("1000"), 1000u);
    // Read as unsigned, -100 would become 4294967196, a maximum that would let nearly any quantity
    // pass.
    EXPECT_EQ(MaximumFromAnswer("-100"), 0u);
    EXPECT_EQ(MaximumFromAnswer(""), 0u);
    EXPECT_EQ(MaximumFromAnswer("abc"), 0u);
    // Too many digits stop at the largest int, so the result still fits when it is later used as a
    // signed quantity.
    EXPECT_EQ(MaximumFromAnswer("99999999999999999999"), static_cast<std::uint32_t>(std::numeric_limits<int>::max()));
    EXPECT_EQ(MaximumFromAnswer("-99999999999999999999"), 0u);
}

TEST(OrderRules, FractionsAndAmountsInWholeUnits)
{
    EXPECT_EQ(EffectiveUnit("0"), 100);
    EXPECT_EQ(EffectiveUnit(""), 100);
    EXPECT_EQ(EffectiveUnit("-10"), 100);
    EXPECT_EQ(EffectiveUnit("10"), 10);
    struct Fraction {
        std::uint32_t maximum;
        int unit;
        int divisor;
        int quantity;
    };
    // The share is rounded down to whole units but never below one: 1000/3 is 333, giving 300,
    // while 250/3 is 83, giving 100. Even a maximum of 0 gives one unit. Half of 4294967295 is
    // 2147483647, the largest int, which rounds down to 2147483600.
    for (const Fraction& f : {Fraction{1000, 100, 3, 300}, Fraction{250, 100, 3, 100}, Fraction{0, 100, 2, 100},
                              Fraction{1000, 10, 4, 250}, Fraction{4294967295u, 100, 2, 2147483600}})
        EXPECT_EQ(FractionQuantity(f.maximum, f.unit, f.divisor), f.quantity) << f.maximum << "/" << f.divisor;

    // A sell: the whole maximum below one unit, else at least one unit.
    struct SellFraction {
        std::uint32_t maximum;
        int divisor;
        int quantity;
    };
    // Unlike the fraction above, a maximum under one unit is returned whole (80 stays 80, 0 stays
    // 0). 150/2 is 75 and is raised to 100. A divisor of 0 yields one unit instead of a division
    // by zero.
    for (const SellFraction& f : {SellFraction{150, 2, 100}, SellFraction{80, 3, 80}, SellFraction{1000, 3, 300},
                                  SellFraction{0, 2, 0}, SellFraction{1000, 0, 100}})
        EXPECT_EQ(SellFractionQuantity(f.maximum, 100, f.divisor), f.quantity) << f.maximum << "/" << f.divisor;

    struct Amount {
        double amount;
        double price;
        const char* type;
        int quantity;
    };
    // 5000/30 is 166: type "0" rounds it to 100, but "W" gives 0. 7000/30 is 233, which "W" keeps
    // without rounding to the unit. A zero price gives 0, and 1e12/0.001 is held to the int range
    // before rounding.
    for (const Amount& a : {Amount{5000, 30, "W", 0}, Amount{7000, 30, "W", 233}, Amount{5000, 30, "0", 100},
                            Amount{5000, 0, "0", 0}, Amount{0, 30, "0", 0}, Amount{1e12, 0.001, "0", 2147483600}})
        EXPECT_EQ(AmountQuantity(a.amount, a.price, a.type, 100), a.quantity) << a.amount << "@" << a.price;
}

TEST(OrderRules, SpinStepsKeepTheTypesMinimumAndNeverGoNegative)
{
    // From 0, one step up lands on the type's minimum, not on one unit: 200 for "W", and 100 for
    // "J" although its unit is 10.
    EXPECT_EQ(SteppedQuantity(0, 100, 1, "W"), 200);
    EXPECT_EQ(SteppedQuantity(300, 100, -1, "W"), 200);
    EXPECT_EQ(SteppedQuantity(0, 10, 1, "J"), 100);
    EXPECT_EQ(SteppedQuantity(100, 100, -1, "0"), 0);
    EXPECT_EQ(SteppedQuantity(0, 100, -1, "0"), 0);
    // A step subtracts the unit without snapping to a multiple of it, so 250 becomes 150 and not
    // 200.
    EXPECT_EQ(SteppedQuantity(250, 100, -1, "0"), 150);
    EXPECT_DOUBLE_EQ(SteppedPrice(10.5, 0.01, 1), 10.51);
    // The step down ends 0.0001 above 10.49. EXPECT_DOUBLE_EQ allows only 4 ULPs, so this check
    // tells the two apart.
    EXPECT_DOUBLE_EQ(SteppedPrice(10.5, 0.01, -1), 10.4901);
    EXPECT_DOUBLE_EQ(SteppedPrice(0.005, 0.01, -1), 0.0);
}

TEST(OrderRules, OrderFunctionByMarket)
{
    for (const char* market : {"0", "1", "2", "3", "5", "A", "J", "S"})
        EXPECT_EQ(OrderFunctionOfMarket(market), "410411") << market;
    for (const char* market : {"6", "7", "B"})
        EXPECT_EQ(OrderFunctionOfMarket(market), "410611") << market;
    // "01" begins with a known market yet has no function: the whole text must match, not its
    // first character.
    for (const char* market : {"4", "", "C", "01"})
        EXPECT_EQ(OrderFunctionOfMarket(market), std::nullopt) << market;
}

TEST(OrderRules, MarketOrderTypesByExchangeAndSecurity)
{
    struct Case {
        bool buying;
        const char* account;
        SMarketSecurity security;
        const char* letters;
        bool protection;
    };
    // A default security, to show which list an account gets with no security details to go by.
    const SMarketSecurity none{};
    const SMarketSecurity shanghaiStock{true, "1", "0", "0"};
    const SMarketSecurity shanghaiBond{true, "1", "1", "0"};
    const SMarketSecurity shanghaiFund{true, "1", "5", "0"};
    const SMarketSecurity shenzhenStock{true, "0", "0", "0"};
    const SMarketSecurity shenzhenJ{true, "0", "J", "0"};
    const SMarketSecurity warrant{true, "0", "W", "0"};
    // The account text picks the exchange's list and the security may shorten it: a Shanghai
    // account gets "badq" for a stock but "dq" for a bond. Protection depends on side and security
    // alone, so the same bond needs none when bought and needs one when sold.
    const Case cases[] = {
        {true, "沪A A123456789", shanghaiStock, "badq", true},
        {true, "上海A股 A1", shanghaiFund, "badq", true},
        {true, "沪A A1", shanghaiBond, "dq", false},
        {true, "沪A A1", none, "dq", false},
        {true, "沪A A1", warrant, "badq", true},
        {true, "北京 B1", shenzhenStock, "badq", false},
        {true, "深A 01", shenzhenStock, "abcde", false},
        {true, "深A 01", shenzhenJ, "abcde", true},
        {false, "沪A A1", shanghaiBond, "gfir", true},
        {false, "沪A A1", shenzhenStock, "ir", false},
        {false, "沪A A1", none, "ir", false},
        {false, "北京 B1", shenzhenStock, "gfir", false},
        {false, "深A 01", shenzhenJ, "fghij", true},
        {false, "深A 01", warrant, "fghij", false},
    };
    for (const Case& c : cases) {
        std::string letters;
        for (const SMarketOrderType& type : MarketOrderTypes(c.buying, c.account, c.security))
            letters += type.letter;
        // Letters are compared in list order, so a reordered list fails too.
        EXPECT_EQ(letters, c.letters) << c.buying << " " << c.account << " " << c.security.stktype;
        EXPECT_EQ(NeedsProtectionPrice(c.buying, c.security), c.protection)
            << c.buying << " " << c.account << " " << c.security.stktype;
    }
    EXPECT_STREQ(MarketOrderTypes(true, "深A", none)[4].name, "全额成交或撤销");
    EXPECT_STREQ(MarketOrderTypes(false, "沪A", none)[1].name, "五档即成转限价");
}

TEST(OrderRules, PairedOrderTypesAndTheirLetters)
{
    // Joins the kinds into one string; this stays unambiguous because each kind is a single digit.
    auto kinds = [](std::string_view account, const SMarketSecurity& security) {
        std::string text;
        for (const SPairedOrderType& type : PairedOrderTypes(account, security))
            text += std::to_string(type.kind);
        return text;
    };
    // Kinds are not positions: in "05132" kind 2 stands last, at index 4. Through the letters
    // below, these kinds read B, d, q, b, a for a purchase.
    EXPECT_EQ(kinds("沪A", {true, "0", "W", ""}), "05132");
    EXPECT_EQ(kinds("沪A", {true, "1", "1", "0"}), "051");
    EXPECT_EQ(kinds("沪A", {true, "1", "0", "0"}), "05132");
    EXPECT_EQ(kinds("沪A", {}), "051");
    EXPECT_EQ(kinds("北京", {}), "02351");
    EXPECT_EQ(kinds("深A", {}), "023456");
    std::string buy;
    std::string sell;
    for (int kind = 0; kind <= 6; ++kind) {
        buy += PairedOrderLetter(kind, true);
        sell += PairedOrderLetter(kind, false);
    }
    EXPECT_EQ(buy, "Bqabcde");
    EXPECT_EQ(sell, "Srfghij");
    // A kind past the last one yields a null character, which a caller must check before putting
    // it into an order.
    EXPECT_EQ(PairedOrderLetter(7, true), '\0');
}

}  // namespace
