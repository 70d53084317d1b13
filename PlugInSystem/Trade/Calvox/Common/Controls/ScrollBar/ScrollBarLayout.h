#pragma once

// The parts of a colour scroll bar as plain functions: two arrow boxes at the ends, the track
// between them and the thumb in the track; and the positions the pointer stands for.
// Lengths run along the bar, thickness across it.
#include "Platform/Win32Types.h"

#include <QRect>
#include <QSize>

struct SScrollBarParts {
    QRect client;
    QRect first;   // the up / left arrow box
    QRect second;  // the down / right arrow box
    QRect thumb;   // empty when the bar shows none (it then sits at the end of the first box)
    bool operator==(const SScrollBarParts&) const = default;
};

// rounded: the thumb's rounded look, 2 pixels in from the sides instead of 1.
[[nodiscard]] SScrollBarParts ScrollBarLayout(QSize size, bool vertical, const SCROLLINFO& info, bool rounded);

// Where a dragged thumb puts the position: along is the pointer's place along the bar, offset
// where the thumb was taken, limited to minimum .. maximum - page + 1.
[[nodiscard]] int ThumbDragPosition(int along, int offset, const SScrollBarParts& parts, QSize size, bool vertical,
                                    const SCROLLINFO& info);
// "滚动到此": the position of a place along the client, limited the same way.
[[nodiscard]] int ScrollHerePosition(int along, const SScrollBarParts& parts, bool vertical, const SCROLLINFO& info);
