#pragma once

// What the query lists of several plug-ins read the same way: the currency box's choice as a
// money-type code, whether a row passes it, and a time of day sent as the number hhmmss.
#include <optional>
#include <string>
#include <string_view>

// The currency box: items 人民币, 港币, 美元 pick the codes '0' to '2'; the fourth item, or no
// selection at all counting as the first, as the box reads it.
inline constexpr int kAllCurrenciesItem = 3;
[[nodiscard]] std::optional<char> CurrencyOfItem(int item);
// A row passes when every currency is chosen or its "moneytype" starts with the chosen code.
[[nodiscard]] bool PassesCurrency(std::optional<char> currency, std::string_view moneytype);

// "hhmmss" as "hh:mm:ss" (the value read as a number, as the server may drop leading zeros).
[[nodiscard]] std::string FormatMatchTime(std::string_view value);
