#pragma once

// The header's image list of the report lists (bitmap 1004): 16-pixel images cut from one
// strip whose mask colour, light grey 0xC0C0C0, is transparent. Image 0 marks a column sorted
// descending and image 1 one sorted ascending, the header's sort marks by number. The strip is
// drawn here rather than shipped. UI thread.
#include <QImage>
#include <QPixmap>

#include <vector>

inline constexpr int kHeaderImageSize = 16;

// The strip as it would be stored: two images side by side on the mask colour.
[[nodiscard]] QImage HeaderImageStrip();
// A strip cut into images of the given width, the mask colour made transparent.
[[nodiscard]] std::vector<QPixmap> ImageListFromStrip(const QImage& strip, int width, QRgb mask);
// The images of bitmap 1004.
[[nodiscard]] std::vector<QPixmap> HeaderSortImages();
