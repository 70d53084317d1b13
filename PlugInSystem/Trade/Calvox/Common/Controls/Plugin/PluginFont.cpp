#include "Common/Controls/Plugin/PluginFont.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/Fonts.h"

QFont MakePluginFont(const SPluginFontSpec& spec, int dpi)
{
    QFont font = plat::SongFontPixels(ScaleByDpi(spec.height, dpi));
    font.setWeight(static_cast<QFont::Weight>(spec.weight));
    font.setUnderline(spec.underline);
    if (spec.quality)
        font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    return font;
}

QFont MakePluginFont(int dpi)
{
    return MakePluginFont(SPluginFontSpec{}, dpi);
}
