/*
 * Translates pre-placed order types between number, display name and one-letter code, and lists
 * those a market offers. The number is the common key: it indexes the name and both code arrays.
 * OrderTypeEntries builds the list, and SelectedEntry then looks for a stored code in that same
 * list, so both need the same market.
 */
#include "Business/Pentrix/SpecialOrders/PreEmbedOrderTypes.h"

#include <array>

namespace pre_embed {

namespace {

constexpr std::array<const char*, 7> kNames = {"限价委托",         "五档即成转限", "对方最优价格",  "本方最优价格",
                                               "即时成交剩余撤销", "五档即成剩撤", "全额成交或撤销"};
// Parallel to kNames and kSellCodes: position n is the same order type in all three, so an entry
// must be added to or moved in all of them together.
constexpr std::array<char, 7> kBuyCodes = {'B', 'q', 'a', 'b', 'c', 'd', 'e'};
constexpr std::array<char, 7> kSellCodes = {'S', 'r', 'f', 'g', 'h', 'i', 'j'};

SOrderTypeEntry Entry(int number)
{
    return {number, kNames[static_cast<std::size_t>(number)]};
}

bool IsOneOfMarkets(std::string_view market, std::string_view markets)
{
    // The size test keeps an empty market, or a longer text such as "02", from matching as a
    // substring.
    return market.size() == 1 && markets.find(market[0]) != std::string_view::npos;
}

}  // namespace

bool NeedsProtection(const order_rules::SMarketSecurity& security)
{
    return order_rules::NeedsProtectionPrice(true, security);
}

std::vector<SOrderTypeEntry> OrderTypeEntries(const order_rules::SMarketSecurity& security)
{
    std::vector<SOrderTypeEntry> entries{Entry(0)};
    if (IsOneOfMarkets(security.market, "02")) {
        for (int n : {2, 3, 4, 5, 6})
            entries.push_back(Entry(n));
    } else if (IsOneOfMarkets(security.market, "13B")) {
        // These go in before types 1 and 5, giving the numbers 0, 2, 3, 1, 5; a position in the
        // list is therefore not an order type number.
        if (NeedsProtection(security))
            entries.insert(entries.end(), {Entry(2), Entry(3)});
        entries.insert(entries.end(), {Entry(1), Entry(5)});
    }
    return entries;
}

std::string OrderTypeCode(int number, bool buying)
{
    if (number < 0 || number >= static_cast<int>(kNames.size()))
        return {};
    return std::string(1, (buying ? kBuyCodes : kSellCodes)[static_cast<std::size_t>(number)]);
}

int OrderTypeNumber(std::string_view code)
{
    if (code.size() != 1)
        return 0;
    // No letter occurs in both arrays, so the direction is not needed: "b" and "g" both give 3.
    for (std::size_t n = 0; n < kBuyCodes.size(); ++n)
        if (kBuyCodes[n] == code[0] || kSellCodes[n] == code[0])
            return static_cast<int>(n);
    return 0;
}

int SelectedEntry(const std::vector<SOrderTypeEntry>& entries, std::string_view market, std::string_view code,
                  bool buying)
{
    if (!IsOneOfMarkets(market, "0213B"))
        return -1;
    // Stays 0 when no code matches. With the numbers 0, 1, 5 and the stored buy code "d", type 5
    // matches and position 2 is returned.
    int selected = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (OrderTypeCode(entries[i].number, buying) == code)
            selected = static_cast<int>(i);
    return selected;
}

}  // namespace pre_embed
