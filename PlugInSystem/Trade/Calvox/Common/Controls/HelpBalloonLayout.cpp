/*
 * Derives the whole balloon from a few inputs in one pass. The half of the desktop the anchor lies
 * in decides where the tail goes, the content size gives the outer size, and the window is then
 * placed so that the tail's tip meets the anchor. The stay and click rectangles are grown from the
 * finished layout's client area, so they need the same dpi the layout was made with.
 */
#include "Common/Controls/HelpBalloonLayout.h"

#include "Common/Controls/DpiScale.h"

#include <algorithm>

namespace {

constexpr int kFrame = 8;        // around the content
constexpr int kTailHeight = 20;  // the tail's side is this much deeper
constexpr int kMinimumWidth = 96;
constexpr int kCorner = 16;

struct Scale {
    int dpi;
    int operator()(int value) const { return ScaleByDpi(value, dpi); }
};

}  // namespace

SHelpBalloonLayout LayoutHelpBalloon(const QPoint& anchor, const QSize& content, const QRect& desktop, int dpi)
{
    const Scale s{dpi};
    SHelpBalloonLayout layout;
    layout.upper = anchor.y() < desktop.top() + desktop.height() / 2;
    layout.right = anchor.x() >= desktop.left() + desktop.width() / 2;
    const int w = std::max(content.width() + 2 * s(kFrame), s(kMinimumWidth));
    const int h = content.height() + 2 * s(kFrame) + s(kTailHeight);
    layout.client = QRect(s(kFrame), s(kFrame) + (layout.upper ? s(kTailHeight) : 0), w - 2 * s(kFrame),
                          h - 2 * s(kFrame) - s(kTailHeight));
    layout.body = layout.upper ? QRect(0, s(20), w, h - s(20)) : QRect(0, 0, w, h - s(20));
    layout.corner = s(kCorner);

    // The tip lies further out than the base: at 96 dpi, content 200 wide gives w = 216, so base
    // 144 and tip 164 on the right, or base 72 and tip 52 on the left.
    const int base = layout.right ? 2 * w / 3 : w / 3;
    const int tipX = layout.right ? base + s(20) : base - s(20);
    // The base lies one pixel row inside the body, so no gap shows between tail and body.
    const int baseY = layout.upper ? s(21) : h - s(22);
    const int tipY = layout.upper ? s(1) : h - s(2);
    layout.tail = QPolygon({QPoint(base, baseY), QPoint(tipX, baseY), QPoint(tipX, tipY)});

    QRect window(anchor - QPoint(tipX, tipY), QSize(w, h));
    // Left and top are corrected last, so a balloon larger than the desktop keeps its top-left
    // corner visible and overflows right and below.
    if (window.right() > desktop.right())
        window.moveRight(desktop.right());
    if (window.bottom() > desktop.bottom())
        window.moveBottom(desktop.bottom());
    if (window.left() < desktop.left())
        window.moveLeft(desktop.left());
    if (window.top() < desktop.top())
        window.moveTop(desktop.top());
    layout.window = window;
    return layout;
}

QRect HelpStayRect(const SHelpBalloonLayout& layout, int dpi)
{
    const Scale s{dpi};
    // The deeper margin on the tail's side allows for the tail: at 96 dpi both cases reach 12
    // pixels beyond the window above and below.
    return layout.upper ? layout.client.adjusted(-s(15), -s(40), s(15), s(20))
                        : layout.client.adjusted(-s(15), -s(20), s(15), s(40));
}

QRect HelpClickRect(const SHelpBalloonLayout& layout, int dpi)
{
    const Scale s{dpi};
    return layout.client.adjusted(-s(8), -s(10), s(8), s(6));
}
