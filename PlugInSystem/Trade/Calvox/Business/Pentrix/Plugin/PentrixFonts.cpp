/*
 * Builds the shared fonts for one screen resolution from a constant table, one font per row.
 */
#include "Business/Pentrix/Plugin/PentrixFonts.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/Fonts.h"

namespace {

struct SFontSpec {
    int height;  // at 96 dpi
    int weight;  // 400 normal, 500 medium, 700 bold, as Qt counts too
    bool underline;
    bool quality;  // proof quality and a Swiss (sans-serif) fallback family
};

// A row's place is its font's index in the returned array, so moving a row changes the font found
// at that index. The fourth row alone has quality off and keeps the style hint SongFontPixels gave
// it.
constexpr SFontSpec kSpecs[kPentrixFontCount] = {
    {12, 400, false, true},  {12, 700, false, true}, {12, 400, true, true},
    {14, 500, false, false}, {14, 700, false, true},
};

}  // namespace

std::array<QFont, kPentrixFontCount> MakePentrixFonts(int dpi)
{
    std::array<QFont, kPentrixFontCount> fonts;
    for (std::size_t i = 0; i < kPentrixFontCount; ++i) {
        const SFontSpec& spec = kSpecs[i];
        QFont font = plat::SongFontPixels(ScaleByDpi(spec.height, dpi));
        font.setWeight(static_cast<QFont::Weight>(spec.weight));
        font.setUnderline(spec.underline);
        if (spec.quality)
            font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
        fonts[i] = font;
    }
    return fonts;
}
