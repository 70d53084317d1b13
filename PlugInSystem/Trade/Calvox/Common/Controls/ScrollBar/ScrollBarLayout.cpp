/*
 * Computes where a scroll bar's arrow boxes, track and thumb lie, and turns a pointer place back
 * into a scroll position. ScrollBarLayout works in along-bar and across-bar lengths, and Part
 * swaps them into x and y at the end, so one calculation serves both directions. ThumbDragPosition
 * needs the parts that ScrollBarLayout made for the same size and direction, while
 * ScrollHerePosition uses just their client rectangle. Both pass their result through
 * LimitScrollPosition, so a pointer beyond either end still gives a limited position. Nothing is
 * kept between calls.
 */
#include "Common/Controls/ScrollBar/ScrollBarLayout.h"

#include "Common/Controls/ScrollBar/ScrollBarState.h"

#include <algorithm>

namespace {

// A vertical bar's track must be longer than this to show a thumb.
constexpr int kVerticalThumbTrack = 20;
// Applied together with the across-bar width, so a very small page still leaves a thumb that can
// be seen and grabbed.
constexpr int kMinThumbLength = 10;
// A horizontal thumb over an empty range.
constexpr int kEmptyRangeThumbLength = 20;

// A rectangle from along-bar and across-bar extents.
QRect Part(bool vertical, int start, int length, int across, int thickness)
{
    return vertical ? QRect(across, start, thickness, length) : QRect(start, across, length, thickness);
}

}  // namespace

SScrollBarParts ScrollBarLayout(QSize size, bool vertical, const SCROLLINFO& info, bool rounded)
{
    SScrollBarParts parts;
    parts.client = QRect(QPoint(0, 0), size);
    const int length = vertical ? size.height() : size.width();
    const int thickness = vertical ? size.width() : size.height();
    const int track = length - 2 * thickness - 2;
    // With no room for a track, the two boxes share the whole length and the thumb stays empty. An
    // odd pixel goes to the second box: a length of 33 gives 16 and 17.
    if (track <= 0) {
        const int half = length / 2;
        parts.first = Part(vertical, 0, half, 0, thickness);
        parts.second = Part(vertical, half, length - half, 0, thickness);
        return parts;
    }
    parts.first = Part(vertical, 0, thickness, 0, thickness);
    // One pixel longer than the first box. With the 2 taken off the track above, this leaves one
    // free pixel between a thumb at its furthest place and this box.
    parts.second = Part(vertical, length - (thickness + 1), thickness + 1, 0, thickness);
    const int inset = rounded ? 2 : 1;
    const int across = thickness - 2 * inset;
    const int range = info.nMax - info.nMin + 1;
    const int page = static_cast<int>(info.nPage);
    const bool tooShort = vertical ? track <= kVerticalThumbTrack : track <= thickness;
    // This test also keeps the divisor range - page below above zero.
    if (page >= range || tooShort)
        return parts;  // no thumb
    int thumbLength = 0;
    if (range == 0) {
        thumbLength = vertical ? thickness : kEmptyRangeThumbLength;
    } else {
        // The product is taken in 64 bits, because track times page can pass the range of int.
        thumbLength = static_cast<int>(static_cast<long long>(track) * page / range);
        thumbLength = std::max({thumbLength, kMinThumbLength, across});
    }
    // Spreads the positions over the track left free by the thumb. For a 17 × 200 vertical bar,
    // range 0 to 99 and page 10, the track is 164 and the thumb 16; position 0 starts at 17 and
    // position 90 at 17 + 148 = 165.
    const int start = thickness + static_cast<int>(static_cast<long long>(track - thumbLength) *
                                                   (info.nPos - info.nMin) / (range - page));
    parts.thumb = Part(vertical, start, thumbLength, inset, across);
    return parts;
}

int ThumbDragPosition(int along, int offset, const SScrollBarParts& parts, QSize size, bool vertical,
                      const SCROLLINFO& info)
{
    const int length = vertical ? size.height() : size.width();
    const int arrow = vertical ? parts.first.height() : parts.first.width();
    const int firstEnd = vertical ? parts.first.y() + parts.first.height() : parts.first.x() + parts.first.width();
    const int span = length - 2 * arrow;
    // Two boxes that share an even length leave a span of 0, which must not reach the division.
    if (span <= 0)
        return LimitScrollPosition(info, info.nMin);
    // For a 200-pixel bar with 17-pixel boxes and range 0 to 99, along 100 with offset 0 gives 83
    // * 99 / 166 = 49. A pointer before the first box's end gives a negative distance, which the
    // limit turns into the minimum.
    const long long moved = static_cast<long long>(along - offset - firstEnd) * (info.nMax - info.nMin) / span;
    return LimitScrollPosition(info, info.nMin + static_cast<int>(moved));
}

int ScrollHerePosition(int along, const SScrollBarParts& parts, bool vertical, const SCROLLINFO& info)
{
    const int length = vertical ? parts.client.height() : parts.client.width();
    if (length <= 0)
        return LimitScrollPosition(info, info.nMin);
    // Measured over the whole client, arrow boxes included: 100 on a 200-pixel bar with range 0 to
    // 99 gives 49.
    const long long moved = static_cast<long long>(along) * (info.nMax - info.nMin) / length;
    return LimitScrollPosition(info, info.nMin + static_cast<int>(moved));
}
