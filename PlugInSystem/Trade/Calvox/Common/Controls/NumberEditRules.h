#pragma once

// The rules of the price and number edits as plain functions: which texts they accept, how a
// value becomes their text, and how a price is compared with its limit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A price or quantity: at most maxLength characters (a minus included), digits, at most one
// '.', which does not stand first, with at most decimals digits after it; a '-' only first and
// only when allowMinus. The empty text is valid.
[[nodiscard]] bool IsValidPriceText(std::string_view text, int maxLength, int decimals, bool allowMinus);

// A general decimal: a leading '-' allowed and not counted; at most maxLength characters
// besides; at most one '.', with at most decimals digits after it. The empty text is valid.
[[nodiscard]] bool IsValidFloatText(std::string_view text, int maxLength, int decimals);

// The value with decimals digits; when that is longer than maxLength, trailing zeros after the
// '.' and then a lone '.' are dropped.
[[nodiscard]] std::string FormatEditValue(double value, int decimals, int maxLength);

// value rounded half up at decimals digits, as a whole number of those units: (value ×
// 10^(decimals + 1) + 5) × 0.1, truncated toward zero.
[[nodiscard]] std::int64_t RoundHalfUpUnits(double value, int decimals);

// The floating value of an edit's text, as the C library reads it (0 for what it cannot read).
[[nodiscard]] double EditTextValue(std::string_view text);
