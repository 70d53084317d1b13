#include "Business/Lumeno/Display/LabelFont.h"

#include "Common/Controls/Plugin/PluginFont.h"

namespace lumeno {

QFont MakeLabelFont(int dpi)
{
    // Every other font argument is 0.
    constexpr SPluginFontStyle kLabelFontStyle{12, 500, false, false};
    return MakePluginFont(kLabelFontStyle, dpi);
}

}  // namespace lumeno
