#pragma once

// Flicker-free painting: draw into Painter() and the picture reaches the target in one copy
// when the object goes. A printer (a paged device) is drawn on directly, without a bitmap.
// The area starts filled with the target painter's background colour.
#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <optional>

class CMemDC {
public:
    // clip: the part of the target to draw, in the target painter's coordinates.
    CMemDC(QPainter& target, const QRect& clip);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    [[nodiscard]] QPainter& Painter();
    [[nodiscard]] bool IsOffScreen() const { return m_offScreen; }

private:
    QPainter& m_target;
    QRect m_clip;
    bool m_offScreen;
    QPixmap m_bitmap;
    std::optional<QPainter> m_memory;
};
