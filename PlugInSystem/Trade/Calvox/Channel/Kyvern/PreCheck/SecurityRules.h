#pragma once

// How the order adaptation classifies a table row: by market, by security code and by
// security type. Texts compare as the wire's bytes.
#include <string_view>

enum class MarketKey { None, Shenzhen, Shanghai, ThirdBoard, Beijing };

// "SZ"/"SB" Shenzhen, "SH"/"HB" Shanghai, "TA"/"TU" third board, "BJ" Beijing.
[[nodiscard]] MarketKey MarketKeyOf(std::string_view market);

// A Shanghai code of exactly 6 characters between "001000" and "299999" (letters compared
// without case) or starting with one of the bond prefixes 704, 713, … 794. Shanghai bonds
// travel in units of 10.
[[nodiscard]] bool IsShanghaiBondCode(std::string_view market, std::string_view code);

// Security types that are bonds (H1, Z0 … ZT, A9, H0, H3).
[[nodiscard]] bool IsBondType(std::string_view type);

// The lot unit a security-information row gets, by market and type; 0 leaves the row alone.
[[nodiscard]] int LotUnitFor(std::string_view market, std::string_view type);
