/*
 * Places tab pages in rows in a single pass, closing a row when the next page would overflow it.
 */
#include "Business/Corvana/TradeView/TabPageLayout.h"

#include "Business/Corvana/TradeView/RectGeometry.h"

#include <cstddef>

STabRows LayoutTabRows(const std::vector<int>& widths, int width, int rowHeight)
{
    STabRows rows;
    if (widths.empty())
        return rows;
    rows.pages.resize(widths.size());
    int x = 0;
    int y = 0;
    std::size_t rowStart = 0;
    const auto closeRow = [&](std::size_t end) {
        // Widths 40, 50, 30 in 100: the first row shares (100 - 90) / 2 = 5, giving 45 and 55; the
        // third page gets 30 + 70 = 100.
        const int share = (width - x) / static_cast<int>(end - rowStart);
        int left = 0;
        for (std::size_t i = rowStart; i < end; ++i) {
            rows.pages[i] = QRect(left, y, widths[i] + share, rowHeight);
            left = RightEdge(rows.pages[i]);
        }
    };
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (x + widths[i] <= width || i == rowStart) {
            x += widths[i];
            continue;
        }
        // Must precede the updates below, as closeRow reads x, y and rowStart by reference.
        closeRow(i);
        y += rowHeight + 1;
        rowStart = i;
        x = widths[i];
    }
    closeRow(widths.size());
    rows.stripBottom = y + rowHeight + 1;
    return rows;
}
