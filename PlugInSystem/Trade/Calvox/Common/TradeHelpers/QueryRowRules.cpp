/*
 * Turns a currency box index into a filter code, applies that filter to rows, and formats times.
 * An empty optional means no filter, so even a row without a money type passes.
 */
#include "Common/TradeHelpers/QueryRowRules.h"

#include <cstdio>
#include <cstdlib>

std::optional<char> CurrencyOfItem(int item)
{
    if (item == kAllCurrenciesItem)
        return std::nullopt;
    // An index of -1 gives '0', like the first item.
    if (item < 0 || item > kAllCurrenciesItem)
        return '0';
    return static_cast<char>('0' + item);
}

bool PassesCurrency(std::optional<char> currency, std::string_view moneytype)
{
    return !currency || (!moneytype.empty() && moneytype[0] == *currency);
}

std::string FormatMatchTime(std::string_view value)
{
    // 93005 splits into 9, 30 and 5 and gives "09:30:05"; a text without digits gives "00:00:00".
    const long v = std::strtol(std::string(value).c_str(), nullptr, 10);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", v / 10000, v % 10000 / 100, v % 100);
    return text;
}
