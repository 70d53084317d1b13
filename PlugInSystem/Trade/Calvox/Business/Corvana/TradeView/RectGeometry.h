#pragma once

// Rectangles by their edges, as the trading screen's layouts compute them: right and bottom
// are the first column and row outside.
#include <QRect>

[[nodiscard]] inline QRect FromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

[[nodiscard]] inline int RightEdge(const QRect& r)
{
    return r.x() + r.width();
}

[[nodiscard]] inline int BottomEdge(const QRect& r)
{
    return r.y() + r.height();
}
