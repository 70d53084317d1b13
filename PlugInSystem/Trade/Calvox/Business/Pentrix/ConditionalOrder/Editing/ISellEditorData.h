#pragma once

// What the sell-condition editor asks of the conditional-order data: the trade calendar, the
// holdings, the code table and the concise-mode setting. The editor works without it (lookups
// then give 0 and the security answer is ignored); CSellEditorData answers it from the data
// manager. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"

#include <string>
#include <string_view>

class ISellEditorData {
public:
    virtual void RequestSharesHold() = 0;

    [[nodiscard]] virtual DWORD TradeDate() const = 0;
    [[nodiscard]] virtual DWORD GetSubmitTradeDate(EGroupKind kind) const = 0;
    [[nodiscard]] virtual DWORD GetPrevTradingDay(DWORD date) const = 0;
    [[nodiscard]] virtual DWORD GetNextTradingDay(DWORD date) const = 0;
    [[nodiscard]] virtual SServerTime Now() const = 0;
    [[nodiscard]] virtual bool IsTradingDay(DWORD date) const = 0;
    // Submitting groups of the kind is open now (not while the server is clearing).
    [[nodiscard]] virtual bool CanSubmitNow(EGroupKind kind) const = 0;
    // The count of re-submissions new groups carry.
    [[nodiscard]] virtual BYTE ResubmitCount() const = 0;

    [[nodiscard]] virtual float GetHoldingLastPrice(std::string_view code) const = 0;
    [[nodiscard]] virtual int GetHoldingAvailable(std::string_view code) const = 0;
    [[nodiscard]] virtual float GetPreClosePrice(std::string_view code, DWORD date) const = 0;

    // In the code table (not the buy side's strict test).
    [[nodiscard]] virtual bool IsCodeAllowed(std::string_view code) const = 0;
    // The code table's name (UTF-8) and market of the code: '1' for "SHHQ", '0' for "SZHQ", 0 for any
    // other market or a code not held.
    [[nodiscard]] virtual char CodeMarket(std::string_view code, std::string& name) const = 0;
    [[nodiscard]] virtual bool HasRiskFlag(std::string_view code) const = 0;

    // The bound style a new fall-back entry starts with, from the sell defaults: 0 or 1.
    [[nodiscard]] virtual BYTE DefaultBoundStyle() const = 0;
    [[nodiscard]] virtual int GetConciseMode() const = 0;
    virtual void SetConciseMode(int mode) = 0;

protected:
    ~ISellEditorData() = default;
};
