#pragma once

// Where the trading view's four regions lie: the function tree on the left, a 3-pixel splitter,
// the title bar across the top of the right side and the business area under it. A plain
// function of the client rectangle, the dpi and the kept tree width, so that it is tested
// without a screen; the view applies the rectangles.
#include <QRect>

#include <optional>

struct STradeViewAreas {
    QRect tree;
    QRect splitter;
    QRect title;
    QRect business;
    int leftWidth = 0;  // the tree width to keep
    bool operator==(const STradeViewAreas&) const = default;
};

// dragX: the release point of a splitter drag, which sets the tree width without limit (a
// value outside the accepted range is corrected only at the next start). Without it a tree
// wider than the client less 6 pixels is narrowed to that, once the client is wider than 6.
[[nodiscard]] STradeViewAreas ComputeTradeViewLayout(const QRect& client, int dpi, int leftWidth,
                                                     std::optional<int> dragX = std::nullopt);

// The tree's width until the user drags it: the width it starts at (the default or the profile's)
// widened to labelsWidth (what the tree's labels need) as far as the business area keeps 800 pixels
// at 96 dpi beside it and the splitter, the room its title bar needs; to a quarter of a window 1024
// pixels wide or wider at least, and to a third of a narrower one.
[[nodiscard]] int WidenedTreeWidth(int defaultWidth, int clientWidth, int dpi, int labelsWidth);

// The title bar's height: 30 pixels at 96 dpi.
[[nodiscard]] int TradeTitleBarHeight(int dpi);
