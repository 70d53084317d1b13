#pragma once

// The font of the bond windows' quantity and amount toggles: "宋体", 12 × dpi / 96 pixels,
// medium weight (500), default quality.
#include <QFont>

namespace lumeno {

[[nodiscard]] QFont MakeLabelFont(int dpi);

}  // namespace lumeno
