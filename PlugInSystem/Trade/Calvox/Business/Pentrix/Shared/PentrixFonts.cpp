/*
 * Builds the shared fonts by handing each table row, with the dpi, to MakePluginFont.
 */
#include "Business/Pentrix/Shared/PentrixFonts.h"

#include "Common/Controls/Plugin/PluginFont.h"

namespace {

// Rows follow the values of EPentrixFont: LargeMedium is 3 and so matches the {14, 500} row.
// Reorder both together.
constexpr SPluginFontStyle kStyles[kPentrixFontCount] = {
    {12, 400, false, true},  {12, 700, false, true}, {12, 400, true, true},
    {14, 500, false, false}, {14, 700, false, true},
};

}  // namespace

std::array<QFont, kPentrixFontCount> MakePentrixFonts(int dpi)
{
    std::array<QFont, kPentrixFontCount> fonts;
    for (std::size_t i = 0; i < kPentrixFontCount; ++i)
        fonts[i] = MakePluginFont(kStyles[i], dpi);
    return fonts;
}
