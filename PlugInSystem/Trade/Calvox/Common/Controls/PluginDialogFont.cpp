/*
 * Keeps one optional dialog font for the library and falls back to a scaled default.
 */
#include "Common/Controls/PluginDialogFont.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/Fonts.h"

namespace {

constexpr int kDefaultPixels = 12;  // at 96 dpi

std::optional<QFont>& TheFont()
{
    static std::optional<QFont> font;
    return font;
}

}  // namespace

void SetPluginDialogFont(std::optional<QFont> font)
{
    TheFont() = std::move(font);
}

QFont PluginDialogFont()
{
    // The fallback is made anew per call, so it follows PluginDpi(); setting nullopt brings it
    // back.
    if (TheFont())
        return *TheFont();
    return plat::SongFontPixels(ScaleByDpi(kDefaultPixels, PluginDpi()));
}
