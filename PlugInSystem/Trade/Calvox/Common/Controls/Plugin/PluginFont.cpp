/*
 * Builds the font from a style, scaling the height first: 12 at 144 dpi gives 18 pixels.
 */
#include "Common/Controls/Plugin/PluginFont.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/Fonts.h"

QFont MakePluginFont(const SPluginFontStyle& style, int dpi)
{
    QFont font = plat::SongFontPixels(ScaleByDpi(style.height, dpi));
    // The number passes through unconverted, so it must already be on Qt's scale.
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    font.setUnderline(style.underline);
    if (style.quality)
        font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    return font;
}

QFont MakePluginFont(int dpi)
{
    return MakePluginFont(SPluginFontStyle{}, dpi);
}
