#pragma once

// How the sell order of a stop-loss or take-profit condition is priced, by the security's
// market ('1' Shanghai, '0' Shenzhen, 0 before the market is known): the modes each combo
// offers, the mode a group starts with, and which re-placement controls each mode shows.
#include <initializer_list>
#include <vector>

class STradeSignalItem;

namespace quote_mode {
inline constexpr int kLimit = 10;
inline constexpr int kBestFiveCancel = 30;  // Shenzhen
inline constexpr int kBestFiveLimit = 40;   // Shanghai
inline constexpr int kLimitDown = 50;
inline constexpr int kMarket = 255;  // only while no market is known
}  // namespace quote_mode

// Control ids of the quote section.
namespace quote_control {
inline constexpr int kTakeProfitMode = 1468;
inline constexpr int kTakeProfitSign = 1469;
inline constexpr int kTakeProfitOffset = 1229;
inline constexpr int kTakeProfitSpin = 1537;
inline constexpr int kTakeProfitRepost = 1428;
inline constexpr int kTakeProfitDelay = 1474;
inline constexpr int kTakeProfitRatio = 1476;
inline constexpr int kTakeProfitLimitDown = 1686;
inline constexpr int kTakeProfitShRepost = 1530;
inline constexpr int kTakeProfitShDelay = 1517;
inline constexpr int kTakeProfitShRatio = 1532;
inline constexpr int kTakeProfitSzRepost = 1534;
inline constexpr int kStopLossMode = 1473;
inline constexpr int kStopLossSign = 1613;
inline constexpr int kStopLossOffset = 1611;
inline constexpr int kStopLossSpin = 1612;
inline constexpr int kStopLossSzRepost = 1522;
inline constexpr int kStopLossShRepost = 1519;
inline constexpr int kStopLossDelay = 1536;
inline constexpr int kStopLossRatio = 1515;
}  // namespace quote_control

struct SQuoteModeEntry {
    int mode;
    const char* text;
};

[[nodiscard]] std::vector<SQuoteModeEntry> StopLossModes(char market);
[[nodiscard]] std::vector<SQuoteModeEntry> TakeProfitModes(char market);

// The stop-loss mode the item holds: its limit flag, else its limit-down flag, else the market's
// best-five mode. Without a market only the limit-down price and the market order exist. A risk-flagged Shanghai
// security starts a new group at the limit-down price (riskDefault), since its best-five order may not fill.
[[nodiscard]] int StoredStopLossMode(const STradeSignalItem& item, char market, bool riskDefault);

// The re-placement controls a mode shows; force: the control that is ticked and locked (0 for
// none), shown as well.
struct SQuoteModeView {
    std::vector<int> shown;
    std::vector<int> hidden;
    int forced = 0;
};
[[nodiscard]] SQuoteModeView StopLossModeView(char market, int mode);
[[nodiscard]] SQuoteModeView TakeProfitModeView(char market, int mode);
