/*
 * Checks a stock group's orders one by one and returns the text of the first refusal, so later
 * orders are not looked at. Groups of another kind or date pass before any order is read.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/PreCloseCheck.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include <cmath>

std::optional<std::string> PreCloseRefusal(const SPolicyGroup& group, const SPreCloseSource& source)
{
    if (group.Get(policy_group_field::kGroupKind) != static_cast<BYTE>(EGroupKind::Stock))
        return std::nullopt;
    const DWORD tradeDate = group.Get(policy_group_field::kTradeDate);
    if (tradeDate != source.submitDate)
        return std::nullopt;
    // An empty preClose function must never be called, as that would throw; without it only the
    // entered value is checked.
    const bool compareWithMarket =
        source.submitDate == source.currentTradeDate && source.submitOpen && source.preClose != nullptr;
    for (const STradeSignalItem& item : group.Items()) {
        const std::int64_t preClose =
            item.IsBuy() ? item.Get(buy_field::kPreClose) : item.Get(stock_sell_field::kPreClose);
        // A code the market gives no previous close for is checked as on another day.
        const double market =
            compareWithMarket ? source.preClose(item.Text(signal_item_field::kStockCode), tradeDate) : 0.0;
        if (market > 0) {
            // Stored prices are yuan x10000: 123400 is 12.34, so a market close of 12.35 is
            // refused while float noise passes.
            if (std::fabs(market - static_cast<double>(preClose) * 0.0001) >= 0.009)
                return kWrongPreCloseText;
        } else if (preClose <= 0) {
            return kEnterPreCloseText;
        }
    }
    return std::nullopt;
}
