#pragma once

// A policy maker over a calendar of every day a trading day but one chosen day, one known security name and the
// chosen market-code style: what the assembly and the parsing need of the order manager.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include <string>
#include <string_view>
#include <utility>

class CStubPolicyGroupMaker final : public CTradePolicyGroupMaker {
public:
    explicit CStubPolicyGroupMaker(BYTE style = market_code_style::kDigits, std::string knownCode = {},
                                   std::string knownName = {}, DWORD closedDay = 0)
        : m_style(style), m_knownCode(std::move(knownCode)), m_knownName(std::move(knownName)), m_closedDay(closedDay)
    {
    }
    bool IsTradingDay(DWORD date) const override { return date != m_closedDay; }
    DWORD GetNextTradingDay(DWORD date) const override { return date + 1; }
    DWORD GetSubmitTradeDate() const override { return 20261215; }
    bool GetStockName(std::string_view code, std::string_view, std::string& name) const override
    {
        if (m_knownCode.empty() || code != m_knownCode)
            return false;
        name = m_knownName;
        return true;
    }
    BYTE GetDefaultValue() const override { return m_style; }

private:
    BYTE m_style;
    std::string m_knownCode;
    std::string m_knownName;
    DWORD m_closedDay;  // 0: every day trades
};
