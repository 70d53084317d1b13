#pragma once

// The policy types of the records (head offset 86) and the category byte at offset 35 that goes
// with each. Of a sell pair, the first is used when the take-profit order is a limit order.
#include "Platform/Win32Types.h"

namespace policy_class {
inline constexpr WORD kBuy = 10;
inline constexpr WORD kStopLoss = 20;
inline constexpr WORD kTakeProfit = 30;
inline constexpr WORD kTakeProfitMarket = 70;
inline constexpr WORD kFallBack1 = 40;
inline constexpr WORD kFallBack1Market = 80;
inline constexpr WORD kExtendedFallBack = 50;
inline constexpr WORD kExtendedFallBackMarket = 90;
inline constexpr WORD kOvertime = 60;
inline constexpr WORD kOvertimeMarket = 100;
inline constexpr WORD kFallBack2 = 110;
inline constexpr WORD kFallBack2Market = 120;
inline constexpr WORD kFallBack3 = 130;
inline constexpr WORD kFallBack3Market = 140;
inline constexpr WORD kRepoSell = 150;  // treasury reverse repo: lending
}  // namespace policy_class

// 20 for a stop-loss, 30 for every other type.
[[nodiscard]] constexpr BYTE PolicyCategory(WORD policyClass)
{
    return policyClass == policy_class::kStopLoss ? 20 : 30;
}
