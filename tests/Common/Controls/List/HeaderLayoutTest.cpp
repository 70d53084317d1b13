/*
 * Checks the pixel arithmetic of a list header: its scaled height, the part of an item that opens
 * the filter, and the places of mark, help icon and title.
 */
#include "Common/Controls/List/HeaderLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(HeaderLayout, TheHeightFactorScalesTheHeaderAndTheFilterEntriesFollow)
{
    EXPECT_EQ(HeaderLayoutHeight(20, 1.5F), 30);
    EXPECT_EQ(FilterEntryHeight(30), 24);
    EXPECT_EQ(HeaderLayoutHeight(21, 1.3F), 27);  // 27.3, the fraction dropped
    EXPECT_EQ(HeaderLayoutHeight(20, 1.0F), 20);
}

TEST(HeaderLayout, TheFilterZoneLeavesTheRightMost15PixelsToSorting)
{
    // The item covers x 100 to 179, and 180 - 15 = 165 is the first pixel left to sorting.
    const QRect zone = FilterZone(QRect(100, 0, 80, 20));
    EXPECT_TRUE(zone.contains(164, 10));
    EXPECT_FALSE(zone.contains(165, 10));
}

TEST(HeaderLayout, ArrowIconAndTitleShareTheItemFromTheRight)
{
    const QRect item(0, 0, 100, 24);
    const SHeaderItemLayout plain = HeaderItemLayout(item, false, 10, false, false);
    EXPECT_EQ(plain.title, QRect(0, 0, 99, 24));  // the separator keeps the last pixel
    EXPECT_TRUE(plain.markBox.isEmpty());

    const SHeaderItemLayout full = HeaderItemLayout(item, true, 10, true, false);
    // Working leftwards, the mark ends 3 pixels before the edge, the icon 2 before the mark, and
    // the title 1 before the icon.
    EXPECT_EQ(full.markBox, QRect(90, 0, 7, 24));
    EXPECT_EQ(full.helpIcon, QRect(72, 4, 16, 16));
    EXPECT_EQ(full.title, QRect(0, 0, 71, 24));

    const SHeaderItemLayout frozen = HeaderItemLayout(item, false, 10, true, true);
    EXPECT_EQ(frozen.helpIcon, QRect(84, 5, 14, 14));
}

}  // namespace
