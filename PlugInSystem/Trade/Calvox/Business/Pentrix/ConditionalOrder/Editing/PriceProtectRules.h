#pragma once

// The protective limit price of a Shanghai best-five order that turns into a limit order: per
// order situation (stop loss or take profit, first or re-placed order) today's limit-down
// price or the latest price lowered by a ratio, kept in the sell order's own bytes.
#include "Platform/Win32Types.h"

#include <array>
#include <string>

class STradeSignalItem;

namespace protect_kind {
inline constexpr BYTE kLimitDown = 10;   // "跌停价"
inline constexpr BYTE kLatestLess = 30;  // "最新价", lowered by the ratio
}  // namespace protect_kind

inline constexpr int kProtectRowCount = 4;

struct SProtectSetting {
    BYTE kind = 0;
    float ratio = 0.0f;  // a fraction: 1.5 % is 0.015
};

// Rows: stop loss first and re-placed, take profit first and re-placed.
[[nodiscard]] std::array<SProtectSetting, kProtectRowCount> ReadProtectSettings(const STradeSignalItem& item);
void WriteProtectSettings(STradeSignalItem& item, const std::array<SProtectSetting, kProtectRowCount>& rows);
// A new group starts every unset row at the limit-down price.
void DefaultProtectKinds(STradeSignalItem& item);
// A percent typed by the investor as the stored fraction.
[[nodiscard]] float ProtectRatioOfPercent(double percent);

// The protection button's tip: the four rows, each "跌停价" or "最新价下浮1.50%", in the
// code page's 300 bytes at most.
[[nodiscard]] std::string ProtectTooltipText(const STradeSignalItem& item);
