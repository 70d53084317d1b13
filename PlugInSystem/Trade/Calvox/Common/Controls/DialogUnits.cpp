/*
 * Converts dialog units to pixels through a font's base units, which are either measured from a
 * font or scaled from fixed values at 96 dpi.
 */
#include "Common/Controls/DialogUnits.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/Fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace {

constexpr int kBaseDpi = 96;
constexpr int kSongBaseX96 = 6;

}  // namespace

QRect MapDialogRect(const QRect& dialogUnits, SDialogBaseUnits base)
{
    const auto mapX = [&](int units) { return MulDivRound(units, base.x, 4 * base.per); };
    const auto mapY = [&](int units) { return MulDivRound(units, base.y, 8 * base.per); };
    const int left = mapX(dialogUnits.x());
    const int top = mapY(dialogUnits.y());
    // The far edge is mapped from its own position, not from the width. With a base x of 6, a
    // control at 1 with width 1 runs from 2 to 3, one pixel wide, though a width of 1 mapped alone
    // gives 2.
    const int right = mapX(dialogUnits.x() + dialogUnits.width());
    const int bottom = mapY(dialogUnits.y() + dialogUnits.height());
    return QRect(left, top, right - left, bottom - top);
}

QSize MapDialogSize(const QSize& dialogUnits, SDialogBaseUnits base)
{
    return MapDialogRect(QRect(QPoint(0, 0), dialogUnits), base).size();
}

SDialogBaseUnits DialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Both divisions truncate: 338 pixels of letters give 13, then 14 / 2 = 7.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

SDialogBaseUnits SongDialogBaseUnits(int dpi)
{
    return {kSongBaseX96 * dpi, kDialogFontPixels96 * dpi, kBaseDpi};
}

QFont DialogUnitsFont(int dpi)
{
    return plat::SongFontPixels(ScaleByDpi(kDialogFontPixels96, dpi));
}
