#include "Business/Corvana/TradeView/TradeViewLayout.h"

#include "Common/Controls/DpiScale.h"

namespace {

constexpr int kTitleHeightAt96 = 30;
// The splitter is 3 pixels wide; a resize keeps at least that much beside the tree.
constexpr int kSplitterWidth = 3;
constexpr int kMinimumBesideTree = 6;
// A drag places the splitter 2 pixels left and 1 right of the mouse.
constexpr int kDragLeft = 2;
constexpr int kDragRight = 1;

}  // namespace

int TradeTitleBarHeight(int dpi)
{
    return ScaleByDpi(kTitleHeightAt96, dpi);
}

STradeViewAreas ComputeTradeViewLayout(RECT client, int dpi, int leftWidth, std::optional<int> dragX)
{
    STradeViewAreas a{client, client, client, client, leftWidth};
    if (dragX) {
        a.tree.right = *dragX - kDragLeft;
        a.splitter.left = *dragX - kDragLeft;
        a.splitter.right = *dragX + kDragRight;
        a.business.left = *dragX + kDragRight;
        a.leftWidth = a.tree.right - a.tree.left;
    } else {
        const int width = client.right - client.left;
        if (width > kMinimumBesideTree && a.leftWidth > width)
            a.leftWidth = width - kMinimumBesideTree;
        a.tree.right = client.left + a.leftWidth;
        a.splitter.left = a.tree.right;
        a.business.left = a.tree.right + kSplitterWidth;
        a.splitter.right = a.business.left;
    }
    const int titleBottom = client.top + TradeTitleBarHeight(dpi);
    a.title = a.business;
    a.title.bottom = titleBottom;
    a.business.top = titleBottom;
    return a;
}
