/*
 * Runs ClassifySecurity over a table of market words and codes and compares the class number it
 * gives. The class depends on both: the same code can belong to different classes in two markets,
 * and the first matching rule decides. Most cases therefore sit at the edge of a rule, such as a
 * neighbouring prefix, a code one character short, or one that falls through to a wider range. A
 * closing test covers the byte order of the market word, a null code and bytes beyond ASCII.
 */
#include "Common/Securities/SecurityClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ClassCase {
    const char* name;
    std::uint32_t market;
    // May be empty or of odd length on purpose: BARD and BR01 give 600 even for "x" and "", while
    // QORB compares the whole code, so "0A01" is 101 but "0A011" is 0.
    const char* code;
    // Zero stands for no class: a code of the wrong length, a prefix that no rule names or an
    // unknown market.
    int securityClass;
};

constexpr std::uint32_t kSH = MarketWord("SHHQ");
// Kept apart from kSH because codes below 001000 are indexes in that market alone: "000300" is 200
// there and 0 here, while "001000" is 322 in both.
constexpr std::uint32_t kSHG = MarketWord("SHHG");
constexpr std::uint32_t kSZ = MarketWord("SZHQ");
// The five-character "30075" gives 0 here, so this market too checks the length before it assigns
// a class.
constexpr std::uint32_t kSZG = MarketWord("SZHG");

// Rule order matters wherever a prefix lies inside the Shanghai range 001000 to 299999. "019547"
// is in that range but gets 304 from its prefix, while "100001" matches no prefix and falls to
// 322. The range compares characters, not numbers, which is why "1A0001" belongs to it. In
// Shenzhen there is no such fallback: "103001" gives 0. Some rules there read further into the
// code, as with "131810", which is 520, and "131820", which is 0. When a rule changes, add cases
// on both sides of its edge.
const ClassCase kCases[] = {
    // Shanghai: length, the index codes below 001000 (quote market only)
    {"shFiveCharacters60", kSH, "60000", 0},
    {"shSevenCharacters", kSH, "6000001", 0},
    {"shIndex000001", kSH, "000001", 200},
    {"shIndex000300", kSH, "000300", 200},
    {"shIndex000002", kSH, "000002", 201},
    {"shIndex000012", kSH, "000012", 204},
    {"shIndex000116", kSH, "000116", 208},
    {"shgBelow001000PassesOver", kSHG, "000300", 0},
    {"shgIndexCodeIsNotNamed", kSHG, "000002", 0},
    // Shanghai: 01 and 02
    {"sh018", kSH, "018001", 318},
    {"sh01Other", kSH, "019547", 304},
    {"sh02", kSH, "020001", 304},
    // Shanghai: "1" and a digit, by the second and third characters
    {"sh101", kSH, "101001", 310},
    {"sh100FallsToTheRange", kSH, "100001", 322},
    {"sh11AnyThird", kSH, "11X001", 314},
    {"sh110", kSH, "110001", 314},
    {"sh120", kSH, "120001", 313},
    {"sh126", kSH, "126001", 315},
    {"sh128", kSH, "128001", 320},
    {"sh131", kSH, "131001", 312},
    {"sh132", kSH, "132001", 316},
    {"sh135", kSH, "135001", 317},
    {"sh136", kSH, "136001", 311},
    {"sh139", kSH, "139001", 313},
    {"sh143", kSH, "143001", 311},
    {"sh147", kSH, "147001", 310},
    {"sh155", kSH, "155001", 311},
    {"sh157", kSH, "157001", 310},
    {"sh163", kSH, "163001", 311},
    {"sh167", kSH, "167001", 317},
    {"sh171", kSH, "171001", 310},
    {"sh179", kSH, "179001", 312},
    {"sh184", kSH, "184001", 313},
    {"sh186", kSH, "186001", 310},
    {"sh193", kSH, "193001", 312},
    {"sh197", kSH, "197001", 317},
    {"sh190FallsToTheRange", kSH, "190001", 322},
    {"sh1LetterFallsToTheRange", kSH, "1A0001", 322},
    // Shanghai: three-character prefixes, then the range 001000 to 299999
    {"sh204", kSH, "204001", 321},
    {"sh231", kSH, "231001", 310},
    {"sh250", kSH, "250001", 317},
    {"sh261", kSH, "261001", 312},
    {"sh270", kSH, "270001", 313},
    {"shRangeLow", kSH, "001000", 322},
    {"shRangeHigh", kSH, "299999", 322},
    {"shgRange", kSHG, "001000", 322},
    // Shanghai: main board, science board
    {"sh60", kSH, "600000", 301},
    {"sh688", kSH, "688001", 307},
    {"sh689", kSH, "689009", 309},
    // Shanghai: "7", by the second and third characters
    {"sh704", kSH, "704001", 325},
    {"sh764", kSH, "764001", 325},
    {"sh713", kSH, "713001", 323},
    {"sh719", kSH, "719001", 324},
    {"sh715", kSH, "715001", 325},
    {"sh726", kSH, "726001", 325},
    {"sh783", kSH, "783001", 323},
    {"sh794", kSH, "794001", 324},
    {"sh750", kSH, "750001", 322},
    {"sh753", kSH, "753001", 325},
    {"sh754", kSH, "754001", 323},
    {"sh756", kSH, "756001", 324},
    {"sh758", kSH, "758001", 327},
    {"sh759", kSH, "759001", 326},
    {"sh700Unnamed", kSH, "700001", 0},
    // Shanghai: B shares, funds
    {"sh900", kSH, "900901", 302},
    {"sh510", kSH, "510050", 303},
    {"sh519", kSH, "519001", 306},
    {"sh588", kSH, "588000", 303},
    {"sh580", kSH, "580001", 305},
    {"sh582", kSH, "582001", 305},
    {"sh58Other", kSH, "585001", 0},
    {"shOther", kSH, "800001", 0},
    // Shenzhen
    {"szFiveCharacters", kSZ, "00000", 0},
    {"sz000", kSZ, "000001", 501},
    {"sz002", kSZ, "002001", 501},
    {"sz004", kSZ, "004001", 501},
    {"sz005", kSZ, "005001", 0},
    {"sz03", kSZ, "030001", 506},
    {"sz20", kSZ, "200001", 502},
    {"szgMarket", kSZG, "300001", 560},
    {"sz30", kSZ, "300750", 560},
    {"sz100", kSZ, "100001", 504},
    {"sz105", kSZ, "105001", 507},
    {"sz1084", kSZ, "108401", 504},
    {"sz1086", kSZ, "108601", 517},
    {"sz1085Unnamed", kSZ, "108501", 0},
    {"sz103Unnamed", kSZ, "103001", 0},
    {"sz110", kSZ, "110001", 504},
    {"sz1119", kSZ, "111901", 510},
    {"sz1111", kSZ, "111101", 511},
    {"sz1112Unnamed", kSZ, "111201", 0},
    {"sz112", kSZ, "112001", 509},
    {"sz114", kSZ, "114001", 516},
    {"sz115", kSZ, "115001", 518},
    {"sz116", kSZ, "116001", 508},
    {"sz117", kSZ, "117001", 515},
    {"sz1184", kSZ, "118401", 516},
    {"sz1189", kSZ, "118901", 518},
    {"sz1183Unnamed", kSZ, "118301", 0},
    {"sz119", kSZ, "119001", 519},
    {"sz113Unnamed", kSZ, "113001", 0},
    {"sz120", kSZ, "120001", 514},
    {"sz121", kSZ, "121001", 519},
    {"sz127", kSZ, "127001", 512},
    {"sz122Unnamed", kSZ, "122001", 0},
    {"sz130", kSZ, "130001", 510},
    {"sz13180", kSZ, "131800", 520},
    {"sz13181", kSZ, "131810", 520},
    {"sz13182", kSZ, "131820", 0},
    {"sz133", kSZ, "133001", 516},
    {"sz136", kSZ, "136001", 508},
    {"sz143", kSZ, "143001", 508},
    {"sz149", kSZ, "149001", 509},
    {"sz140Unnamed", kSZ, "140001", 0},
    {"sz15", kSZ, "159001", 505},
    {"sz16", kSZ, "161001", 505},
    {"sz17", kSZ, "170001", 505},
    {"sz18", kSZ, "184801", 503},
    {"sz190", kSZ, "190001", 507},
    {"sz198", kSZ, "198001", 507},
    {"sz193Unnamed", kSZ, "193001", 0},
    {"sz399006", kSZ, "399006", 404},
    {"sz399107", kSZ, "399107", 401},
    {"sz399290", kSZ, "399290", 411},
    {"sz399Unnamed", kSZ, "399001", 400},
    {"sz395", kSZ, "395001", 400},
    {"szOther", kSZ, "600000", 0},
    {"sz01Unnamed", kSZ, "010001", 0},
    {"szgFiveCharacters", kSZG, "30075", 0},
    // Beijing and the other markets
    {"bj4", MarketWord("BJHQ"), "430001", 700},
    {"bj81", MarketWord("BJHQ"), "810001", 701},
    {"bj899", MarketWord("BJHQ"), "899050", 703},
    {"bj83", MarketWord("BJHQ"), "830001", 700},
    {"bjFiveCharacters", MarketWord("BJHQ"), "43000", 0},
    {"bjzq", MarketWord("BJZQ"), "123456", 702},
    {"bjzqFiveCharacters", MarketWord("BJZQ"), "12345", 0},
    {"szsb420", MarketWord("SZSB"), "420001", 571},
    {"szsbOther", MarketWord("SZSB"), "400001", 570},
    {"szsbFiveCharacters", MarketWord("SZSB"), "40000", 0},
    {"bard", MarketWord("BARD"), "x", 600},
    {"br01", MarketWord("BR01"), "", 600},
    {"qorb0", MarketWord("QORB"), "0", 100},
    {"qorb0A01", MarketWord("QORB"), "0A01", 101},
    {"qorbC0", MarketWord("QORB"), "C0", 102},
    {"qorbC0A01", MarketWord("QORB"), "C0A01", 103},
    {"qorbPrefixIsNotEnough", MarketWord("QORB"), "0A011", 0},
    {"tuvo000001", MarketWord("TUVO"), "000001", 50},
    {"tuvo399001", MarketWord("TUVO"), "399001", 51},
    {"tuvoOther", MarketWord("TUVO"), "600000", 0},
    {"tuvoFiveCharacters", MarketWord("TUVO"), "00001", 0},
    {"br01FiveCharacters", MarketWord("BR01"), "60000", 600},
    {"unknownMarket", MarketWord("HKHQ"), "600000", 0},
};

class ByRule : public ::testing::TestWithParam<ClassCase> {};

// Compares one number per case; the case name in the test's name tells which rule broke.
TEST_P(ByRule, FollowsTheFirstMatchingRule)
{
    const ClassCase& c = GetParam();
    EXPECT_EQ(ClassifySecurity(c.market, c.code), c.securityClass);
}

// The names after the slash come from the table, so two rows with the same name would clash when
// the tests are registered.
INSTANTIATE_TEST_SUITE_P(ClassifySecurity, ByRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The last code begins with byte 0xB0. Compared as a signed char it would order before '0' and so
// land below 001000 among the index codes; compared as unsigned it lies above the digits and gets
// 0. Its literal is split in two because a hex escape would otherwise take in the zeros that
// follow.
TEST(ClassifySecurity, ReadsTheMarketInMemoryOrderAndRefusesANullCode)
{
    // The first character sits in the lowest byte: 'S' is 0x53, 'H' is 0x48 twice and 'Q' is 0x51
    // on top, which gives 0x51484853. This equals the four characters read from memory as a
    // little-endian word.
    EXPECT_EQ(MarketWord("SHHQ"), 0x51484853u);
    EXPECT_EQ(ClassifySecurity(MarketWord("SHHQ"), static_cast<const char*>(nullptr)), 0);
    // Bytes above 0x7F order after every digit, as unsigned characters.
    EXPECT_EQ(ClassifySecurity(MarketWord("SHHQ"), "\xB0"
                                                   "00000"),
              0);
}

}  // namespace
