#include "Common/Controls/DialogUnits.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/Fonts.h"

namespace {

constexpr int kBaseDpi = 96;
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = kDialogFontPixels96;

}  // namespace

int DialogUnitsX(int units, int dpi)
{
    return (units * kBaseUnitX * dpi + 2 * kBaseDpi) / (4 * kBaseDpi);
}

int DialogUnitsY(int units, int dpi)
{
    return (units * kBaseUnitY * dpi + 4 * kBaseDpi) / (8 * kBaseDpi);
}

QRect DialogUnitsRect(int x, int y, int w, int h, int dpi)
{
    const int left = DialogUnitsX(x, dpi);
    const int top = DialogUnitsY(y, dpi);
    return QRect(left, top, DialogUnitsX(x + w, dpi) - left, DialogUnitsY(y + h, dpi) - top);
}

QSize DialogUnitsSize(int w, int h, int dpi)
{
    return QSize(DialogUnitsX(w, dpi), DialogUnitsY(h, dpi));
}

QFont DialogUnitsFont(int dpi)
{
    return plat::SongFontPixels(ScaledToDpi(kDialogFontPixels96, dpi));
}
