#pragma once

// The fonts every window of the plug-in shares: "宋体" with a cell height in pixels of
// points × dpi / 96 (integer division), so the windows scale with the host's screen.
#include <QFont>

#include <array>
#include <cstddef>

enum class EPentrixFont : std::size_t {
    Normal,       // 12, weight 400
    Bold,         // 12, weight 700
    Underlined,   // 12, weight 400, underlined
    LargeMedium,  // 14, weight 500, default quality and family
    LargeBold,    // 14, weight 700
};
inline constexpr std::size_t kPentrixFontCount = 5;

// UI thread (needs the GUI application).
[[nodiscard]] std::array<QFont, kPentrixFontCount> MakePentrixFonts(int dpi);
