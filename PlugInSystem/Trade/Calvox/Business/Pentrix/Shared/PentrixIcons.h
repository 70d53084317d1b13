#pragma once

// The two icon sets the plug-in's windows share (resources 3063-3066 and 3067-3070). The
// pictures are drawn here, small and plain, since the plug-in carries no image files.
#include <array>
#include <memory>

class QIcon;

inline constexpr std::array<int, 4> kFirstIconSet = {3063, 3064, 3065, 3066};
inline constexpr std::array<int, 4> kSecondIconSet = {3067, 3068, 3069, 3070};

// UI thread (needs the GUI application). Null for an id of neither set.
[[nodiscard]] std::unique_ptr<QIcon> MakePentrixIcon(int resourceId);
