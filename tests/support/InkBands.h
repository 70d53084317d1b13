#pragma once

// The rows of a picture that carry ink of one colour, as bands of adjacent rows: lines of text
// drawn apart are a band each, two lines that touch or overlap are one band. What shows whether
// a window's lines stand apart on the screen, whatever placed them.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

struct SInkBand {
    int top = 0;
    int bottom = 0;  // inclusive
    [[nodiscard]] int Height() const { return bottom - top + 1; }
};

// A pixel is ink when it lies nearer to the ink's colour than to the background's by far: a
// glyph's core, not the faint edge that smoothing leaves beside it.
inline bool IsInk(QRgb pixel, QColor ink)
{
    const int distance =
        std::abs(qRed(pixel) - ink.red()) + std::abs(qGreen(pixel) - ink.green()) + std::abs(qBlue(pixel) - ink.blue());
    return distance < 200;
}

// The bands of ink inside area (in the picture's own pixels), top to bottom.
inline std::vector<SInkBand> InkBands(const QImage& image, const QRect& area, QColor ink)
{
    std::vector<SInkBand> bands;
    const QRect inside = area.intersected(image.rect());
    bool inBand = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool inked = false;
        for (int x = inside.left(); x <= inside.right() && !inked; ++x)
            inked = IsInk(image.pixel(x, y), ink);
        if (inked && !inBand)
            bands.push_back({y, y});
        if (inked)
            bands.back().bottom = y;
        inBand = inked;
    }
    return bands;
}

// The widget as it paints, in the device pixels of its screen (1.25 of its own when Qt scales
// the program's windows), and a rectangle of it in those pixels.
inline QImage PaintedPixels(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRect DevicePixels(const QRect& logical, qreal ratio)
{
    return {QPoint(static_cast<int>(logical.left() * ratio), static_cast<int>(logical.top() * ratio)),
            QPoint(static_cast<int>((logical.right() + 1) * ratio) - 1,
                   static_cast<int>((logical.bottom() + 1) * ratio) - 1)};
}
