/*
 * Draws two sort arrows into one strip, then cuts the strip into equal images and turns the mask
 * colour transparent. HeaderSortImages runs both steps with the same size and mask, which must
 * agree for the background to vanish.
 */
#include "Common/Controls/List/HeaderImages.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr QRgb kMask = 0xFFC0C0C0;
constexpr QRgb kArrow = 0xFF505050;

}  // namespace

QImage HeaderImageStrip()
{
    QImage strip(2 * kHeaderImageSize, kHeaderImageSize, QImage::Format_RGB32);
    strip.fill(kMask);
    QPainter painter(&strip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(kArrow));
    // A small triangle in the middle of each cell: pointing down, then up.
    painter.drawPolygon(QPolygon({QPoint(4, 6), QPoint(12, 6), QPoint(8, 11)}));
    // The second cell starts at x = 16, so 20 to 28 is 4 to 12 within it.
    painter.drawPolygon(QPolygon({QPoint(20, 10), QPoint(28, 10), QPoint(24, 5)}));
    return strip;
}

std::vector<QPixmap> ImageListFromStrip(const QImage& strip, int width, QRgb mask)
{
    std::vector<QPixmap> images;
    // A width of 0 or less would keep the loop below from advancing through the strip.
    if (width <= 0)
        return images;
    // A remainder narrower than width is left out: 40 pixels cut at 16 give two images.
    for (int x = 0; x + width <= strip.width(); x += width) {
        // The cell needs an alpha channel before pixels can be cleared to 0.
        QImage cell = strip.copy(x, 0, width, strip.height()).convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < cell.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(row));
            for (int column = 0; column < cell.width(); ++column)
                if ((line[column] & 0xFFFFFF) == (mask & 0xFFFFFF))
                    line[column] = 0;
        }
        images.push_back(QPixmap::fromImage(cell));
    }
    return images;
}

std::vector<QPixmap> HeaderSortImages()
{
    return ImageListFromStrip(HeaderImageStrip(), kHeaderImageSize, kMask);
}
