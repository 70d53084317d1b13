#pragma once

// Where a report list's header draws inside one column item, and its sizes, as plain
// functions. Right edges are exclusive. From the right: the separator line, the sort arrow's
// box, the help icon, then the title in what is left.
#include <QRect>

struct SHeaderItemLayout {
    QRect markBox;   // empty without a sort arrow
    QRect helpIcon;  // empty without a help icon
    QRect title;     // the item cut at the free right bound
};

// item: the column's rectangle where it is painted. A frozen column's help icon is a fixed
// 14-pixel square centred vertically; otherwise it runs from 4 pixels below the top to 4 above
// the bottom.
[[nodiscard]] SHeaderItemLayout HeaderItemLayout(const QRect& item, bool sortMark, int arrowWidth, bool helpIcon,
                                                 bool frozen);

// The header is the platform's height times the factor, the fraction dropped.
[[nodiscard]] int HeaderLayoutHeight(int platformHeight, float factor);
// A filter drop-down's entries are 80% of the header height (truncated).
[[nodiscard]] int FilterEntryHeight(int headerHeight);
// The part of a filter column that opens the filter: all but its right-most 15 pixels, which
// sort the list like the rest of a column.
[[nodiscard]] QRect FilterZone(const QRect& item);
