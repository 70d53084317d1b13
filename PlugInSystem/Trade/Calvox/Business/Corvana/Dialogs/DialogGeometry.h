#pragma once

// Geometry of the central plug-in's dialogs as plain functions: sizes at 96 dpi scaled to the
// screen, dialog units turned into pixels the way the dialog templates were laid out, and
// centring. Only DialogBaseUnits needs a font (and so a GUI application).
#include <QPoint>
#include <QRect>
#include <QSize>

class QFont;

// A dialog font's base units: the average width of the Latin letters and the line height.
struct SDialogBaseUnits {
    int x = 0;
    int y = 0;
    bool operator==(const SDialogBaseUnits&) const = default;
};

// A size given at 96 dpi, at dpi: value × dpi / 96 in integers.
[[nodiscard]] int ScaleByDpi(int value, int dpi);
// The pixel height of a font of pointSize points at dpi, rounded.
[[nodiscard]] int PointsToPixels(int pointSize, int dpi);
// a × b / c rounded half away from zero, in 64 bits; 0 when c is 0.
[[nodiscard]] int MulDivRound(int a, int b, int c);

// A rectangle in dialog units in pixels: x edges × base.x / 4, y edges × base.y / 8, each edge
// rounded, so neighbouring controls stay neighbours.
[[nodiscard]] QRect MapDialogRect(const QRect& dialogUnits, SDialogBaseUnits base);
[[nodiscard]] QSize MapDialogSize(const QSize& dialogUnits, SDialogBaseUnits base);

// The base units of a font: the 52 Latin letters' width averaged and rounded as the dialog
// manager does ((width / 26 + 1) / 2), and the font's height.
[[nodiscard]] SDialogBaseUnits DialogBaseUnits(const QFont& font);

// Where a window of size goes to be centred over area, kept inside bounds when bounds is
// not empty.
[[nodiscard]] QPoint CentredTopLeft(const QSize& size, const QRect& area, const QRect& bounds);
