#pragma once

// The trading view's own settings in the user's profile file (section "CTradeView": the tree
// width and the idle minutes before the screen locks; section "DealReport": the trade cursor).
// Values outside their accepted ranges are replaced by the defaults when read, never when
// written: a dragged width is kept as it is and corrected at the next start.
#include <string>

struct STradeViewSettings {
    int leftWidth = 0;
    unsigned lockMinutes = 0;
    bool operator==(const STradeViewSettings&) const = default;
};

// The user's profile file: "win.ini" in the user's configuration folder.
[[nodiscard]] std::string TradeViewProfilePath();

// leftWidth: default dpi × 170 / 96, accepted above dpi × 30 / 96 up to dpi × 10000 / 96.
// lockMinutes: default 30, accepted 1 to 1440.
[[nodiscard]] STradeViewSettings ReadTradeViewSettings(const std::string& profile, int dpi);
void WriteTradeViewSettings(const std::string& profile, const STradeViewSettings& settings);

// "poststr" of "DealReport", at most 260 characters, empty by default.
[[nodiscard]] std::string ReadTradeCursor(const std::string& profile);
