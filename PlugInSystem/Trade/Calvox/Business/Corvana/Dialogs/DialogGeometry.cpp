/*
 * Centres by plain arithmetic, then clamps each axis on its own.
 */
#include "Business/Corvana/Dialogs/DialogGeometry.h"

#include <algorithm>

QPoint CentredTopLeft(const QSize& size, const QRect& area, const QRect& bounds)
{
    QPoint topLeft(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    if (!bounds.isEmpty()) {
        // right() is the last pixel inside, hence the + 1; a window wider than bounds goes to its
        // left edge.
        topLeft.setX(
            std::clamp(topLeft.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - size.width())));
        topLeft.setY(
            std::clamp(topLeft.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - size.height())));
    }
    return topLeft;
}
