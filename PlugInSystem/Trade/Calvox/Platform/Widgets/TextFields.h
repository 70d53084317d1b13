#pragma once

// The controls an investor types into: an edit, a text box, a spin box or an editable drop-down
// that is not read-only. UI thread.
#include "Platform/PlatformApi.h"

class QWidget;

namespace plat {

[[nodiscard]] PLATFORM_API bool IsTextField(const QWidget* widget);

// The first text field inside area, in the order the Tab key walks its controls, that is shown,
// enabled and takes the keyboard from Tab; null when area holds none.
[[nodiscard]] PLATFORM_API QWidget* FirstTextField(QWidget* area);

}  // namespace plat
