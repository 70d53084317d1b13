#pragma once

// The trading view's own settings in the user's profile file (section "CTradeView": the tree
// width and the idle minutes before the screen locks; section "DealReport": the trade cursor).
// Values outside their accepted ranges are replaced by the defaults when read, never when
// written: a dragged width is kept as it is and corrected at the next start.
#include <string>

struct STradeViewSettings {
    int leftWidth = 0;
    unsigned lockMinutes = 0;
    // The user's tree width: read from the profile or dragged. Without one the view widens the
    // default to show the tree's labels (WidenedTreeWidth).
    bool leftWidthKept = false;
    // Dragged in this session: the tree then stays as wide as the drag left it. A width read from
    // the profile is only where the tree starts, since the view writes its width at every close
    // (a width it chose itself on another screen or before the pages grew): it still widens for a
    // label it would cut.
    bool leftWidthDragged = false;
    bool operator==(const STradeViewSettings&) const = default;
};

// The user's profile file: "win.ini" in the user's configuration folder.
[[nodiscard]] std::string TradeViewProfilePath();

// The tree width of a profile without one: dpi × 170 / 96.
[[nodiscard]] int DefaultTreeWidth(int dpi);

// leftWidth: default DefaultTreeWidth, accepted above dpi × 30 / 96 up to dpi × 10000 / 96.
// lockMinutes: default 30, accepted 1 to 1440.
[[nodiscard]] STradeViewSettings ReadTradeViewSettings(const std::string& profile, int dpi);
void WriteTradeViewSettings(const std::string& profile, const STradeViewSettings& settings);

// "poststr" of "DealReport", at most 260 characters, empty by default.
[[nodiscard]] std::string ReadTradeCursor(const std::string& profile);
