#pragma once

// The title bar's pictures, drawn here at their artwork sizes: the background (5 × 30, grey
// gradient 215 → 254) and the button bitmaps, each two images of equal height stacked, the
// upper normal and the lower pressed: the text button face (34 × 40), the wider face of "多账号"
// (44 × 40), the lock screen's button face (60 × 40), and the minus, rectangle and cross icons
// (20 × 40).
#include <QPixmap>

inline constexpr int kTitleBackgroundBitmap = 7008;
inline constexpr int kTitleFaceBitmap = 7013;
inline constexpr int kTitleWideFaceBitmap = 7014;
inline constexpr int kTitleMinusBitmap = 7012;
inline constexpr int kTitleRectangleBitmap = 7011;
inline constexpr int kTitleCrossBitmap = 7010;
// The lock screen's button face (60 × 40).
inline constexpr int kLockButtonFaceBitmap = 7004;

// An unknown resource gives a null pixmap.
[[nodiscard]] QPixmap TitleBarBitmap(int resource);
