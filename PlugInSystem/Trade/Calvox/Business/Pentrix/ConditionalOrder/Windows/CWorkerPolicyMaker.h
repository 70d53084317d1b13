#pragma once

// The group maker the conditional-order view's worker reads the server's records with. It knows
// nothing the UI thread changes: no code table (the orders come without stock names, which the
// UI thread fills when it takes the groups), no calendar and no clock, which reading records
// never asks for.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

class CWorkerPolicyMaker final : public CTradePolicyGroupMaker {
public:
    // style: the market_code_style of the maker the records were written for.
    explicit CWorkerPolicyMaker(BYTE style = market_code_style::kDigits) : m_style(style) {}

    [[nodiscard]] bool IsTradingDay(DWORD) const override { return false; }
    [[nodiscard]] DWORD GetNextTradingDay(DWORD) const override { return 0; }
    [[nodiscard]] DWORD GetSubmitTradeDate() const override { return 0; }
    [[nodiscard]] bool GetStockName(std::string_view, std::string_view, std::string& name) const override
    {
        name.clear();
        return false;
    }
    [[nodiscard]] BYTE GetDefaultValue() const override { return m_style; }

private:
    BYTE m_style;
};
