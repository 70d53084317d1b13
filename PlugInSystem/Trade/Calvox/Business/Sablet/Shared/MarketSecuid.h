#pragma once

#include <cstdint>
#include <string>

class SAccountInfo;

// The shareholder account of the first login record of the account whose market text is
// `market` (without case) and, when customerId is above 0, whose customer number it is; empty
// without an account, a market or such a record.
[[nodiscard]] std::string ShareholderCodeOf(SAccountInfo* account, const char* market, std::int64_t customerId);

// The current fund account's shareholder account in a market ("1"), from its login records in
// order; an empty text without the central plug-in, an account or a record of that market.
// The voting views ask it. UI thread; the text stays valid until the next call.
[[nodiscard]] const char* GetMarketSecuid(const char* market);
