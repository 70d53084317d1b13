/*
 * Divides a header item from right to left: each part present takes its place and moves the free
 * right bound, and the title gets the rest.
 */
#include "Common/Controls/List/HeaderLayout.h"

namespace {

constexpr int kMarkRightInset = 3;
constexpr int kIconInset = 4;
constexpr int kFrozenIconSide = 14;
constexpr int kSortZoneWidth = 15;

// QRect::right() is x + width - 1, one less than the exclusive edge used here.
int Right(const QRect& r)
{
    return r.x() + r.width();
}

}  // namespace

SHeaderItemLayout HeaderItemLayout(const QRect& item, bool sortMark, int arrowWidth, bool helpIcon, bool frozen)
{
    SHeaderItemLayout layout;
    // The separator takes the item's last pixel.
    int freeRight = Right(item) - 1;
    if (sortMark) {
        // For an item at x 0, 100 wide and 24 high, with a 12-pixel arrow, the box starts at 88
        // and is 9 wide, and the free bound becomes 87. A help icon that is not frozen is then 16
        // wide at x 70, leaving the title 69.
        const int left = Right(item) - arrowWidth;
        layout.markBox = QRect(left, item.y(), Right(item) - kMarkRightInset - left, item.height());
        freeRight = left - 1;
    }
    if (helpIcon) {
        if (frozen) {
            const int bottom = item.y() + item.height() - (item.height() - kFrozenIconSide) / 2;
            layout.helpIcon =
                QRect(freeRight - 1 - kFrozenIconSide, bottom - kFrozenIconSide, kFrozenIconSide, kFrozenIconSide);
        } else {
            const int side = item.height() - 2 * kIconInset;
            layout.helpIcon = QRect(freeRight - 1 - side, item.y() + kIconInset, side, side);
        }
        freeRight = layout.helpIcon.x() - 1;
    }
    layout.title = QRect(item.x(), item.y(), freeRight - item.x(), item.height());
    return layout;
}

int HeaderLayoutHeight(int platformHeight, float factor)
{
    return static_cast<int>(static_cast<float>(platformHeight) * factor);
}

int FilterEntryHeight(int headerHeight)
{
    return static_cast<int>(headerHeight * 0.8);
}

QRect FilterZone(const QRect& item)
{
    // A column of 15 pixels or less gives an empty rectangle, so no point in it opens the filter.
    return item.adjusted(0, 0, -kSortZoneWidth, 0);
}
