#pragma once

// How wide a dialog may ask to be. A 1024×768 screen at 120 dpi, on which Qt scales the windows
// by 1.25, is 819 pixels wide to layouts at 96 dpi, less a window manager's frame; laid out at
// 120 dpi instead, the dialog is 1000 wide on the screen's 1024. What is wider inside it scrolls
// sideways or wraps.
#include "Common/Controls/DpiScale.h"

#include <algorithm>

inline constexpr int kWidestDialogAt96 = 800;

// A width given at 96 dpi, at dpi, no wider than a dialog may be.
[[nodiscard]] constexpr int DialogWidthByDpi(int pixelsAt96, int dpi)
{
    return ScaleByDpi(std::min(pixelsAt96, kWidestDialogAt96), dpi);
}
