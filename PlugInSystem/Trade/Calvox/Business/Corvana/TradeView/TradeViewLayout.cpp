#include "Business/Corvana/TradeView/TradeViewLayout.h"

#include "Business/Corvana/TradeView/RectGeometry.h"
#include "Common/Controls/DpiScale.h"

#include <algorithm>

namespace {

constexpr int kTitleHeightAt96 = 30;
// The splitter is 3 pixels wide; a resize keeps at least that much beside the tree.
constexpr int kSplitterWidth = 3;
constexpr int kMinimumBesideTree = 6;
// A drag places the splitter 2 pixels left and 1 right of the mouse.
constexpr int kDragLeft = 2;
constexpr int kDragRight = 1;
constexpr int kBusinessLeastAt96 = 800;
// The labels may take a quarter of a window of the least screen's width or wider, and a third of a
// narrower one (the least screen at 120 dpi as Qt scales it), even where the business area then
// keeps less (a window that narrow leaves it less than its least anyway): a label is never cut by
// the tree's vertical scroll bar.
constexpr int kLeastScreenWidth = 1024;
constexpr int kTreeShareOfWideWindow = 4;
constexpr int kTreeShareOfNarrowWindow = 3;

}  // namespace

int WidenedTreeWidth(int defaultWidth, int clientWidth, int dpi, int labelsWidth)
{
    int most = clientWidth - kSplitterWidth - ScaleByDpi(kBusinessLeastAt96, dpi);
    most = std::max(most, clientWidth /
                              (clientWidth >= kLeastScreenWidth ? kTreeShareOfWideWindow : kTreeShareOfNarrowWindow));
    return std::max(defaultWidth, std::min(labelsWidth, most));
}

int TradeTitleBarHeight(int dpi)
{
    return ScaleByDpi(kTitleHeightAt96, dpi);
}

STradeViewAreas ComputeTradeViewLayout(const QRect& client, int dpi, int leftWidth, std::optional<int> dragX)
{
    STradeViewAreas a{};
    a.leftWidth = leftWidth;
    const int left = client.left();
    const int top = client.top();
    const int right = RightEdge(client);
    const int bottom = BottomEdge(client);
    int treeRight = 0;
    int businessLeft = 0;
    if (dragX) {
        treeRight = *dragX - kDragLeft;
        businessLeft = *dragX + kDragRight;
        a.leftWidth = treeRight - left;
    } else {
        const int width = right - left;
        if (width > kMinimumBesideTree && a.leftWidth > width)
            a.leftWidth = width - kMinimumBesideTree;
        treeRight = left + a.leftWidth;
        businessLeft = treeRight + kSplitterWidth;
    }
    const int titleBottom = top + TradeTitleBarHeight(dpi);
    a.tree = FromEdges(left, top, treeRight, bottom);
    a.splitter = FromEdges(treeRight, top, businessLeft, bottom);
    a.title = FromEdges(businessLeft, top, right, titleBottom);
    a.business = FromEdges(businessLeft, titleBottom, right, bottom);
    return a;
}
