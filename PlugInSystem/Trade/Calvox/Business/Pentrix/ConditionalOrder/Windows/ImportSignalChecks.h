#pragma once

// The checks an order from the market-data client passes before it is offered for import, and
// the bar window a sell order's K-line period gives. Each check gives the first refusal's text,
// or nothing when the order passes. Any thread; nothing here touches the store.
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the checks ask of the data manager. Empty functions stand for a missing data manager:
// a buy order then fails without a text.
struct SImportCheckLookups {
    std::function<bool(std::string_view code, bool buy)> isCodeAllowed;
    std::function<bool(DWORD date)> isTradingDay;

    [[nodiscard]] bool Present() const { return isCodeAllowed && isTradingDay; }
};

namespace signal_import {

// A refusal; an empty text (buy check without a data manager) still refuses.
using Refusal = std::optional<std::string>;

[[nodiscard]] Refusal CheckBuySignal(const STradeSignalItem& item, const SImportCheckLookups& lookups);
[[nodiscard]] Refusal CheckSellSignalBasics(const STradeSignalItem& item, const SImportCheckLookups& lookups);
[[nodiscard]] Refusal CheckSellQuoteModes(const STradeSignalItem& item);
[[nodiscard]] Refusal CheckSellConditions(const STradeSignalItem& item);

// "周期：<name> " for the order's period.
[[nodiscard]] std::string PeriodPrefix(const STradeSignalItem& item);

// True when the order passes; otherwise text is its one line naming every problem. idsKept: the
// order goes to the server with the policy ids it came with (a group in the server's form), which
// must then name its entries apart; other orders are numbered afresh when they are stored.
bool CheckImportedSignal(const STradeSignalItem& item, const SImportCheckLookups& lookups, std::string& text,
                         bool idsKept = false);

// Moves start to the beginning of its bar and end to the end of its bar (end 0: the bar of
// start) for the period; start and end are hhmmss and are moved independently.
void GetPeriodWindow(int period, DWORD& start, DWORD& end);

}  // namespace signal_import
