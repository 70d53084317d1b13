/*
 * Classifies a table row from fixed lists of market, code and type texts, without keeping state.
 * MarketKeyOf folds the market names into one key, which IsShanghaiBondCode checks before it looks
 * at the code. LotUnitFor tests the market texts itself and shares the type list of IsBondType.
 * Apart from the code range, comparisons are exact, so a lower-case market or type matches none of
 * the lists.
 */
#include "Channel/Kyvern/PreCheck/SecurityRules.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>

namespace {

bool OneOf(std::string_view value, std::initializer_list<std::string_view> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

// Byte comparison with letters folded to lower case, as the system's case-blind compare.
int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps bytes from 0x80 up from reaching tolower as negative values, which would
        // be undefined.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr std::string_view kBondPrefixes[] = {"704", "713", "714", "715", "718", "719", "726", "733", "744", "750",
                                              "751", "753", "754", "756", "758", "759", "764", "783", "794"};

}  // namespace

MarketKey MarketKeyOf(std::string_view market)
{
    if (OneOf(market, {"SZ", "SB"}))
        return MarketKey::Shenzhen;
    if (OneOf(market, {"SH", "HB"}))
        return MarketKey::Shanghai;
    if (OneOf(market, {"TA", "TU"}))
        return MarketKey::ThirdBoard;
    if (market == "BJ")
        return MarketKey::Beijing;
    return MarketKey::None;
}

bool IsShanghaiBondCode(std::string_view market, std::string_view code)
{
    if (MarketKeyOf(market) != MarketKey::Shanghai || code.size() != 6)
        return false;
    // With six digits on both sides, text order is number order: "204001" lies inside the range,
    // "600000" outside.
    if (CompareNoCase(code, "001000") >= 0 && CompareNoCase(code, "299999") <= 0)
        return true;
    const std::string_view prefix = code.substr(0, 3);
    return std::find(std::begin(kBondPrefixes), std::end(kBondPrefixes), prefix) != std::end(kBondPrefixes);
}

bool IsBondType(std::string_view type)
{
    return OneOf(type, {"H1", "Z0", "Z1", "Z3", "Z4", "Z5", "Z6", "Z7", "Z8", "Z9", "ZA", "ZB",
                        "ZC", "ZD", "ZE", "ZG", "ZI", "ZJ", "ZS", "ZT", "A9", "H0", "H3"});
}

// The order of the tests decides. "Z5" is in the ten-unit list and in IsBondType, and gets 10
// because the ten-unit test comes first. "A9" gives 1 in Shenzhen but 1000 in Shanghai.
// Third-board markets fall through to 0.
int LotUnitFor(std::string_view market, std::string_view type)
{
    const bool sh = market == "SH";
    const bool shanghai = OneOf(market, {"SH", "HB"});
    const bool shenzhen = OneOf(market, {"SZ", "SB"});
    const bool tenUnitBond = OneOf(type, {"H0", "H3", "Z5", "ZD", "Z8", "Z9", "Z6"});
    // The first line that matches counts.
    if (sh && OneOf(type, {"AK", "NK", "RK"}))
        return 1;
    if ((shanghai || shenzhen) && tenUnitBond)
        return 10;
    if (shenzhen && type == "A9")
        return 1;
    if (shanghai || shenzhen) {
        if (IsBondType(type))
            return 1000;
        if (OneOf(type, {"E0", "J0", "J1", "J3", "J4", "J5", "J6", "L0", "L3", "T0", "T3", "T7", "EZ", "F3"}))
            return 100;
        if (type == "F7")
            return 1;
        // A type found in none of the lists also gets 100.
        return 100;
    }
    if (market == "BJ")
        return 1;
    return 0;
}
