#pragma once

// The order types of the pre-placed order dialog: a number per entry (0 the limit order),
// stored as a one-letter code that depends on the direction, and the entries each market
// offers. Codes are compared case-sensitively ("B" limit buy, "b" best own price buy).
#include "Business/Pentrix/OrderEntry/OrderRules.h"

#include <string>
#include <string_view>
#include <vector>

namespace pre_embed {

struct SOrderTypeEntry {
    int number;
    const char* name;
};

// A market order of the security carries a protection price (the rule of the buy side).
[[nodiscard]] bool NeedsProtection(const order_rules::SMarketSecurity& security);
// The entries of the record's market: the limit order always, Shenzhen five market types,
// Shanghai and Beijing two more under the protection rule and then two; others nothing more.
[[nodiscard]] std::vector<SOrderTypeEntry> OrderTypeEntries(const order_rules::SMarketSecurity& security);
[[nodiscard]] std::string OrderTypeCode(int number, bool buying);
// The number of a stored code; 0 for an unknown code.
[[nodiscard]] int OrderTypeNumber(std::string_view code);
// The entry a filled list selects: the last whose code for the direction equals the stored
// one, else the first; none (-1) for a market with only the limit order and no market types.
[[nodiscard]] int SelectedEntry(const std::vector<SOrderTypeEntry>& entries, std::string_view market,
                                std::string_view code, bool buying);

}  // namespace pre_embed
