/*
 * Checks the lookups behind the order checks: the lot unit for a market and type, whether a code
 * is a Shanghai bond, and the key a market text stands for. Several texts share one market, so the
 * cases try the aliases as well as the main names.
 */
#include "Channel/Kyvern/PreCheck/SecurityRules.h"

#include <gtest/gtest.h>

namespace {

struct UnitCase {
    const char* name;
    const char* market;
    const char* type;
    int unit;
};

// The order of the rules matters. AK gives 1 for SH but 100 for HB, although both are Shanghai,
// and A9 gives 1 in Shenzhen but the bond unit 1000 in Shanghai. Beijing gives 1 even for a bond
// type, and 0 means that no unit is known.
const UnitCase kUnitCases[] = {
    {"shanghaiRepoAK", "SH", "AK", 1},
    {"hbRepoIsNoShRepo", "HB", "AK", 100},
    {"shanghaiTenUnitBondH0", "SH", "H0", 10},
    {"hbTenUnitBondZ9", "HB", "Z9", 10},
    {"shenzhenTenUnitBondZ6", "SZ", "Z6", 10},
    {"sbTenUnitBondZD", "SB", "ZD", 10},
    {"shenzhenA9", "SZ", "A9", 1},
    {"shanghaiA9IsAnotherBond", "SH", "A9", 1000},
    {"shanghaiZ0", "SH", "Z0", 1000},
    {"shenzhenH1", "SZ", "H1", 1000},
    {"shanghaiFundJ0", "SH", "J0", 100},
    {"shenzhenEZ", "SZ", "EZ", 100},
    {"shanghaiF7", "SH", "F7", 1},
    {"shanghaiStock", "SH", "A0", 100},
    {"beijingAny", "BJ", "Z0", 1},
    {"thirdBoard", "TA", "A0", 0},
    {"unknownMarket", "", "A0", 0},
};

class LotUnit : public ::testing::TestWithParam<UnitCase> {};

TEST_P(LotUnit, FirstMatchingLineCounts)
{
    EXPECT_EQ(LotUnitFor(GetParam().market, GetParam().type), GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(SecurityRules, LotUnit, ::testing::ValuesIn(kUnitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CodeCase {
    const char* name;
    const char* market;
    const char* code;
    bool bond;
};

// Both ends of 001000 to 299999 belong to the range. 794 counts as a prefix outside it while 705
// does not, and the code must have six characters.
const CodeCase kCodeCases[] = {
    {"rangeStart", "SH", "001000", true},      {"rangeEnd", "SH", "299999", true},
    {"belowRange", "SH", "000999", false},     {"aboveRange", "SH", "300000", false},
    {"prefix794", "SH", "794123", true},       {"prefix705IsNone", "SH", "705123", false},
    {"upperCaseLetter", "SH", "00100A", true}, {"shenzhenNever", "SZ", "110030", false},
    {"fiveCharacters", "SH", "11003", false},  {"hbMarket", "HB", "110030", true},
};

class BondCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(BondCode, FollowsTheTable)
{
    EXPECT_EQ(IsShanghaiBondCode(GetParam().market, GetParam().code), GetParam().bond);
}

INSTANTIATE_TEST_SUITE_P(SecurityRules, BondCode, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MarketKey, MapsTheMarketTexts)
{
    EXPECT_EQ(MarketKeyOf("SB"), MarketKey::Shenzhen);
    EXPECT_EQ(MarketKeyOf("HB"), MarketKey::Shanghai);
    EXPECT_EQ(MarketKeyOf("TU"), MarketKey::ThirdBoard);
    EXPECT_EQ(MarketKeyOf("BJ"), MarketKey::Beijing);
    // Market texts are compared with case, so lower-case sh gives no market.
    EXPECT_EQ(MarketKeyOf("sh"), MarketKey::None);
}

}  // namespace
