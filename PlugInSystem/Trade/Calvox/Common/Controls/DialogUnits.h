#pragma once

// Dialog units in pixels. A dialog template is laid out in units of its font: a quarter of the
// font's average Latin width across, an eighth of its height down. Each edge of a rectangle is
// mapped and rounded on its own, so neighbouring controls stay neighbours.
#include <QRect>
#include <QSize>

class QFont;

// A dialog font's base units: x / per pixels of average width, y / per pixels of height. A font
// measured on the screen has whole pixels (per 1); a base scaled from 96 dpi keeps its fraction
// (per 96), so 7.5 pixels at 120 dpi is not rounded before the units are.
struct SDialogBaseUnits {
    int x = 0;
    int y = 0;
    int per = 1;
    bool operator==(const SDialogBaseUnits&) const = default;
};

// "宋体" 9, the shared controls' template font, is 12 pixels high at 96 dpi.
inline constexpr int kDialogFontPixels96 = 12;

[[nodiscard]] QRect MapDialogRect(const QRect& dialogUnits, SDialogBaseUnits base);
[[nodiscard]] QSize MapDialogSize(const QSize& dialogUnits, SDialogBaseUnits base);

// The base units of a font: the 52 Latin letters' width averaged and rounded as the dialog
// manager does ((width / 26 + 1) / 2), and the font's height.
[[nodiscard]] SDialogBaseUnits DialogBaseUnits(const QFont& font);
// The base units of "宋体" 9 at 96 dpi (6 × 12 pixels), scaled to dpi. For windows whose outer
// size is fixed in pixels (the shared controls' dialogs, the price panel): their units keep the
// ratio to that size at every dpi instead of following the face that happens to be installed.
[[nodiscard]] SDialogBaseUnits SongDialogBaseUnits(int dpi);
// The shared controls' template font at a dpi.
[[nodiscard]] QFont DialogUnitsFont(int dpi);
