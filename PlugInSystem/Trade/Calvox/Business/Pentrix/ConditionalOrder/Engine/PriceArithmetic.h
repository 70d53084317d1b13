#pragma once

// Prices of the policy records, signed x10000, computed as the server expects them.
#include <cstdint>
#include <optional>

// (price + 50) / 100 x 100 with the quotient truncated: 449 is sent as 400, 450 as 500. Nothing
// for a price whose rounding leaves the 64-bit range.
[[nodiscard]] std::optional<std::int64_t> RoundPriceToHundred(std::int64_t price);

// price x factor in extended precision, truncated toward zero; nothing when the factor is not a
// number or the line leaves the 64-bit range (a damaged rate must not become a price).
[[nodiscard]] std::optional<std::int64_t> PriceLine(std::int64_t price, long double factor);

// The lines a rate in hundredths of a percent draws: PriceLine(price, 1 + rate / 10000) and
// PriceLine(price, 1 - rate / 10000), the factor in extended precision, to the same unit.
[[nodiscard]] std::optional<std::int64_t> PriceLineAbove(std::int64_t price, std::int32_t rate);
[[nodiscard]] std::optional<std::int64_t> PriceLineBelow(std::int64_t price, std::int32_t rate);
