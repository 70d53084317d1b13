#pragma once

// The function tree's image strip: 62 images of 16 × 16 pixels; the menus use 4 (closed
// group), 5 (open group), 6 (function), 7 (buy), 8 (sell), 10 (cancel) and 12 (special
// functions). Drawn once, here, rather than shipped as artwork.
#include <QIcon>

inline constexpr int kTreeImageCount = 62;

// Index outside the strip: an empty icon.
[[nodiscard]] QIcon TreeImage(int index);
