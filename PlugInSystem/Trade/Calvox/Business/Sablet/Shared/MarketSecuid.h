#pragma once

#include "Common/TradeHelpers/ShareholderCode.h"

// The current fund account's shareholder account in a market ("1"), from its login records in
// order; an empty text without the central plug-in, an account or a record of that market.
// The voting views ask it. UI thread; the text stays valid until the next call.
[[nodiscard]] const char* GetMarketSecuid(const char* market);
