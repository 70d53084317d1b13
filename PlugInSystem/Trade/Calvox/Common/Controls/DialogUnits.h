#pragma once

// Dialog templates of the shared controls are laid out in dialog units of "宋体" 9: at 96 dpi
// 12 pixels high and 6 pixels of average width, a unit being a quarter of the width and an
// eighth of the height. These turn units into pixels at a dpi (rounded like the system does).
#include <QFont>
#include <QRect>
#include <QSize>

inline constexpr int kDialogFontPixels96 = 12;

[[nodiscard]] int DialogUnitsX(int units, int dpi);
[[nodiscard]] int DialogUnitsY(int units, int dpi);
[[nodiscard]] QRect DialogUnitsRect(int x, int y, int w, int h, int dpi);
[[nodiscard]] QSize DialogUnitsSize(int w, int h, int dpi);
// The font the units are of, at a dpi: the dialogs' own font.
[[nodiscard]] QFont DialogUnitsFont(int dpi);
