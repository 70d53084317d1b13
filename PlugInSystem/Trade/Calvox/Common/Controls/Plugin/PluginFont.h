#pragma once

// The fonts the plug-ins make from the host's dpi: "宋体" with a cell height in pixels of
// height × dpi / 96 (integer division), so the windows scale with the host's screen.
#include <QFont>

struct SPluginFontStyle {
    int height = 12;   // pixels at 96 dpi
    int weight = 400;  // 400 normal, 500 medium, 700 bold, as Qt counts too
    bool underline = false;
    bool quality = true;  // proof quality and a Swiss (sans-serif) fallback family
};

// UI thread (needs the GUI application).
[[nodiscard]] QFont MakePluginFont(const SPluginFontStyle& style, int dpi);
// The plug-in font every plug-in object makes: 12 pixels at 96 dpi, normal weight.
[[nodiscard]] QFont MakePluginFont(int dpi);
