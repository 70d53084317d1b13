#pragma once

// The title bar's pictures, drawn here at their artwork sizes: the background (5 × 30, grey
// gradient 215 → 254) and the button bitmaps, each two images of equal height stacked, the
// upper normal and the lower pressed: 7013 the text button face (34 × 40), 7014 the wider face
// (44 × 40), 7012, 7011, 7010 the minus, rectangle and cross icons (20 × 40).
#include <QPixmap>

inline constexpr int kTitleBackgroundBitmap = 7008;

// An unknown resource gives a null pixmap.
[[nodiscard]] QPixmap TitleBarBitmap(int resource);
