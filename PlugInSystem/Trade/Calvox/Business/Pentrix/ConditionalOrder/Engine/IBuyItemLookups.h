#pragma once

// What the buy-group windows ask of the conditional-order data: the code table, the previous
// close and the trade calendar on the server clock. The data manager answers it
// (CDataManagerLookups); a window without one has no data manager and skips the lookups.
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"

#include <cstdint>
#include <string>
#include <string_view>

class IBuyItemLookups {
public:
    virtual ~IBuyItemLookups() = default;

    // In the code table; strict (a buy) also without risk flag, new listing or reverse repo.
    [[nodiscard]] virtual bool IsCodeAllowed(std::string_view code, bool strict) const = 0;
    // The code table's name and market word ("SHHQ", "SZHQ" as MarketWord gives them).
    [[nodiscard]] virtual bool GetCodeInfo(std::string_view code, std::string& name,
                                           std::uint32_t& marketWord) const = 0;
    // The previous close the data holds for the trade date; 0 when unknown.
    [[nodiscard]] virtual float GetPreClosePrice(std::string_view code, DWORD date) const = 0;
    // The data's current trade date.
    [[nodiscard]] virtual DWORD CurrentDate() const = 0;
    [[nodiscard]] virtual DWORD GetSubmitTradeDate(EGroupKind kind) const = 0;
    [[nodiscard]] virtual bool CanSubmitNow(EGroupKind kind) const = 0;
    // "Now" on the server clock.
    [[nodiscard]] virtual SServerTime ServerNow() const = 0;
    [[nodiscard]] virtual bool IsTradingDay(DWORD date) const = 0;
};
