#pragma once

// Which business flags of an order buy and which sell: the central plug-in's order bookkeeping
// and the check of Beijing orders before they are sent. Exact, case-sensitive comparison.
// Null flags are neither.

[[nodiscard]] bool IsBuyOrderFlag(const char* bsflag);
[[nodiscard]] bool IsSellOrderFlag(const char* bsflag);
