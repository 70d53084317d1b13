#pragma once

// The trading screen's rectangles (RECT, right and bottom exclusive) as Qt sees them.
#include "Platform/Win32Types.h"

#include <QPoint>
#include <QRect>

[[nodiscard]] inline QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

[[nodiscard]] inline bool RectContains(const RECT& r, const QPoint& p)
{
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

[[nodiscard]] inline bool RectIsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}
