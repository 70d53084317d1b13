#pragma once

// Rows of the function tree's tab pages: pages fill a row from the left while they fit (the
// first page of a row always stays), and each closed row shares its spare width equally among
// its pages (the remainder dropped; a page alone in its row ends at the width, also when it is
// wider). A plain function, tested without a screen.
#include <QRect>

#include <vector>

struct STabRows {
    std::vector<QRect> pages;
    int stripBottom = 0;  // the tab strip ends here; the tree starts one pixel lower
    bool operator==(const STabRows&) const = default;
};

// widths: each page's text width plus 5; width: the client width; rowHeight: dpi × 20 / 96.
[[nodiscard]] STabRows LayoutTabRows(const std::vector<int>& widths, int width, int rowHeight);
