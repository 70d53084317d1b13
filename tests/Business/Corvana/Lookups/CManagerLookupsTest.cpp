/*
 * Checks the static classifiers and name tables behind CManagerLookups: buy and sell flags, price
 * formats, market, currency, flag and dictionary names. The static lookups are fed from case
 * tables or short lists; the others need an object whose maps the test fills first through
 * FlagNames(), CodeNames() or DictionaryTables(). A miss is part of the contract throughout: text
 * lookups answer with empty text, and GetMarketName returns FALSE without touching its output.
 * Dictionary tables go in as GBK text, while the expected names are UTF-8.
 */
#include "Business/Corvana/Lookups/CManagerLookups.h"

#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One flag with the answers of three independent predicates. They can differ: "82" and "1" are
// buys for IsBuyBsFlag but are neither buy nor sell orders.
struct FlagCase {
    const char* name;
    const char* flag;
    bool buyBs;      // IsBuyBsFlag
    bool buyOrder;   // IsBuyOrderFlag
    bool sellOrder;  // IsSellOrderFlag
};

// Case counts and is not symmetrical: "b" is a buy, yet "s" is no sell, and "3M" is nothing
// although "3m" is a buy. A trailing blank also spoils a match.
const FlagCase kFlagCases[] = {
    {"B", "B", true, true, false},
    {"zeroB", "0B", true, true, false},
    {"S", "S", false, false, true},
    {"zeroS", "0S", false, false, true},
    {"lowerB", "b", true, true, false},
    {"threeM", "3m", true, true, false},
    {"threeN", "3n", false, false, true},
    {"eightTwo", "82", true, false, false},
    {"eightAlone", "8", false, false, false},  // "08" is no buy flag
    {"one", "1", true, false, false},          // "01" is one
    {"upperThreeM", "3M", false, false, false},
    {"lowerS", "s", false, false, false},
    {"trailingBlank", "0B ", false, false, false},
    {"empty", "", false, false, false},
    {"null", nullptr, false, false, false},
};

class FlagTables : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagTables, SortTheFlag)
{
    const FlagCase& c = GetParam();
    // Compares with exactly TRUE or FALSE, so a predicate returning some other nonzero value would
    // fail here.
    EXPECT_EQ(CManagerLookups::IsBuyBsFlag(c.flag), c.buyBs ? TRUE : FALSE);
    EXPECT_EQ(CManagerLookups::IsBuyOrderFlag(c.flag), c.buyOrder ? TRUE : FALSE);
    EXPECT_EQ(CManagerLookups::IsSellOrderFlag(c.flag), c.sellOrder ? TRUE : FALSE);
}

// The generator turns the name field into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lookups, FlagTables, ::testing::ValuesIn(kFlagCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PriceCase {
    const char* name;
    int priceUnit;
    const char* format;
};

// The format switches between 9 and 10: a unit of 9 gives three decimals, 10 gives two. Zero and
// negative units fall on the three-decimal side.
const PriceCase kPriceCases[] = {
    {"negative", -5, "%.3f"}, {"zero", 0, "%.3f"},    {"one", 1, "%.3f"},       {"nine", 9, "%.3f"},
    {"ten", 10, "%.2f"},      {"eleven", 11, "%.2f"}, {"hundred", 100, "%.2f"}, {"thousand", 1000, "%.2f"},
};

class PriceFormat : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceFormat, FollowsTheStep)
{
    EXPECT_EQ(CManagerLookups::GetPriceFormat(GetParam().priceUnit), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Lookups, PriceFormat, ::testing::ValuesIn(kPriceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookupMarketNames, ListedCodesAreNamedOthersLeaveTheNameAlone)
{
    const std::pair<char, const char*> listed[] = {
        {'0', "深圳A股"}, {'1', "上海A股"},      {'2', "深圳B股"}, {'3', "上海B股"},    {'5', "沪港通"}, {'6', "三板A"},
        {'7', "三板B"},   {'A', "非交易所债券"}, {'B', "北京A股"}, {'J', "开放式基金"}, {'S', "深港通"},
    };
    // A fresh string for each code, so a lookup that writes nothing can't pass with the previous
    // name.
    for (const auto& [code, name] : listed) {
        std::string out;
        EXPECT_EQ(CManagerLookups::GetMarketName(code, &out), TRUE) << code;
        EXPECT_EQ(out, name) << code;
    }
    // Takes gaps in the digits, lower-case forms of listed letters and the zero character. The
    // preset text shows that a miss leaves the output as it was.
    for (const char code : {'4', '8', 'a', 'b', '\0'}) {
        std::string out = "unchanged";
        EXPECT_EQ(CManagerLookups::GetMarketName(code, &out), FALSE) << code;
        EXPECT_EQ(out, "unchanged");
    }
}

TEST(LookupCurrencyNames, ThreeCodesAreNamed)
{
    EXPECT_EQ(CManagerLookups::GetCurrencyName('0'), "人民币");
    EXPECT_EQ(CManagerLookups::GetCurrencyName('1'), "港币");
    EXPECT_EQ(CManagerLookups::GetCurrencyName('2'), "美元");
    EXPECT_EQ(CManagerLookups::GetCurrencyName('3'), "");
}

TEST(LookupBsFlagNames, AOneCharacterFlagIsLookedUpZeroPadded)
{
    EXPECT_EQ(CManagerLookups::BsFlagKey("B"), "0B");
    // Padding fills up to two characters, so empty text becomes "00"; text of two or more
    // characters passes unchanged.
    EXPECT_EQ(CManagerLookups::BsFlagKey(""), "00");
    EXPECT_EQ(CManagerLookups::BsFlagKey("3m"), "3m");
    EXPECT_EQ(CManagerLookups::BsFlagKey("1ABC"), "1ABC");

    CManagerLookups lookups;
    lookups.FlagNames()["0B"] = "买入";
    lookups.FlagNames()["3m"] = "融资买入";
    // Asking for "B" searches for "0B", so an entry stored under the bare letter can't be found.
    lookups.FlagNames()["B"] = "never reached";
    EXPECT_STREQ(lookups.GetBsFlagName("B"), "买入");
    EXPECT_STREQ(lookups.GetBsFlagName("0B"), "买入");
    EXPECT_STREQ(lookups.GetBsFlagName("3m"), "融资买入");
    EXPECT_STREQ(lookups.GetBsFlagName("S"), "");
    // EXPECT_STREQ tells a null pointer from empty text, so this also requires a usable string for
    // a null flag.
    EXPECT_STREQ(lookups.GetBsFlagName(nullptr), "");

    lookups.CodeNames()["600000"] = "浦发银行";
    EXPECT_STREQ(lookups.GetMappedText("600000"), "浦发银行");
    EXPECT_STREQ(lookups.GetMappedText("600001"), "");
    EXPECT_STREQ(lookups.GetMappedText(nullptr), "");
}

class LookupDictionaries : public ::testing::Test {
protected:
    // Parses the table from GBK and hands its ownership to the map. A failed ASSERT leaves only
    // this helper, not the calling test. Parse must accept empty text too, because one test adds
    // such a table.
    void Add(const std::string& key, const std::string& utf8Table)
    {
        auto table = std::make_unique<CTextTable>();
        ASSERT_TRUE(table->Parse(plat::Utf8ToGbk(utf8Table)));
        m_lookups.DictionaryTables()[key] = std::move(table);
    }
    CManagerLookups m_lookups;
};

TEST_F(LookupDictionaries, TheFirstRowWithTheItemNamesIt)
{
    // Item 2 stands in two rows and the earlier one wins, so the answer is 已报 and not 重复.
    Add("Ewtzt", "subitem,subitemname;0,未报;2,已报;2,重复;");
    EXPECT_EQ(m_lookups.GetOrderStatusText('0'), "未报");
    EXPECT_EQ(m_lookups.GetOrderStatusText('2'), "已报");
    EXPECT_EQ(m_lookups.GetOrderStatusText('9'), "");
    // The title row is walked first.
    EXPECT_STREQ(m_lookups.GetDictItemName("Ewtzt", "subitem"), "subitemname");
    EXPECT_STREQ(m_lookups.GetDictItemName("Other", "0"), "");
    EXPECT_STREQ(m_lookups.GetDictItemName(nullptr, "0"), "");
    EXPECT_STREQ(m_lookups.GetDictItemName("Ewtzt", nullptr), "");
}

// Three ways to have a key without a usable table: no rows, other column titles, and a null
// pointer. "Foreign" does hold a row starting with 0, but lacks the subitem columns, so the row
// isn't matched.
TEST_F(LookupDictionaries, EmptyOrForeignTablesNameNothing)
{
    Add("Empty", "");
    Add("Foreign", "code,name;0,x;");
    m_lookups.DictionaryTables()["Freed"] = nullptr;
    for (const char* key : {"Empty", "Foreign", "Freed"})
        EXPECT_STREQ(m_lookups.GetDictItemName(key, "0"), "") << key;
    // Must cope with the null entry as well and remove the keys, not just the tables.
    m_lookups.FreeDictionaries();
    EXPECT_TRUE(m_lookups.DictionaryTables().empty());
}

}  // namespace
