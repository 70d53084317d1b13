/*
 * Builds the title bar's buttons, places them in the client rectangle, and works out where and how
 * the title is written between them. The order of calls matters: LayoutTitleBar writes the
 * rectangles into the button set, TitleBand reads the refresh and lock rectangles from it, and
 * FitTitle takes that band. Nothing is kept here between calls, so a new size, dpi or button
 * visibility needs a new layout before the band is asked for.
 */
#include "Business/Corvana/TradeView/TitleBarLayout.h"

#include "Business/Corvana/TradeView/RectGeometry.h"
#include "Business/Corvana/TradeView/TitleBarArtwork.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Common/Controls/DpiScale.h"

namespace {

constexpr int kGapAt96 = 5;

SButtonItem Button(const char* text, int id, int bitmap, int width, int visible)
{
    SButtonItem b;
    b.text = text;
    b.id = id;
    b.bitmap = bitmap;
    b.bitmapWidth = width;
    b.bitmapHeight = 40;
    b.visible = visible;
    return b;
}

// Half the bitmap's height, as it holds two stacked images: a 34 × 40 face gives a button of 34 ×
// 20 at 96 dpi and 51 × 30 at 144.
void Place(SButtonItem& b, int left, int top, int dpi)
{
    b.rect = QRect(left, top, ScaleByDpi(b.bitmapWidth, dpi), ScaleByDpi(b.bitmapHeight / 2, dpi));
}

}  // namespace

STitleBarButtons InitialTitleBarButtons()
{
    STitleBarButtons b;
    b.stock = {Button("买入", TradeViewCommandBuy, kTitleFaceBitmap, 34, 1),
               Button("卖出", TradeViewCommandSell, kTitleFaceBitmap, 34, 1),
               Button("撤单", TradeViewCommandCancel, kTitleFaceBitmap, 34, 1),
               Button("成交", TradeViewCommandTodayTrades, kTitleFaceBitmap, 34, 1),
               Button("持仓", TradeViewCommandFundsAndPositions, kTitleFaceBitmap, 34, 1)};
    b.fund = {Button("申购", TradeViewCommandFundPurchase, kTitleFaceBitmap, 34, 0),
              Button("认购", TradeViewCommandFundSubscribe, kTitleFaceBitmap, 34, 0),
              Button("赎回", TradeViewCommandFundRedeem, kTitleFaceBitmap, 34, 0)};
    b.refresh = Button("刷新", TradeViewCommandRefresh, kTitleFaceBitmap, 34, 1);
    b.test = Button("测试", TradeViewCommandTestMenu, kTitleFaceBitmap, 34, 0);
    // The order matters: TitleBand takes the first entry as the lock button, and LayoutTitleBar
    // drops entries from the end.
    b.window = {Button("锁定", TradeViewCommandLock, kTitleFaceBitmap, 34, 1),
                Button("系统", TradeViewCommandSystemMenu, kTitleFaceBitmap, 34, 1),
                Button("多账号", TradeViewCommandAccountMenu, kTitleWideFaceBitmap, 44, 1),
                Button("", TradeViewCommandMinimise, kTitleMinusBitmap, 20, 1),
                Button("", TradeViewCommandMaximise, kTitleRectangleBitmap, 20, 1),
                Button("", TradeViewCommandExit, kTitleCrossBitmap, 20, 1)};
    return b;
}

void LayoutTitleBar(STitleBarButtons& buttons, const QRect& client, int dpi, int selectorRoom)
{
    const int room = selectorRoom >= 0 ? selectorRoom : ScaleByDpi(kAccountSelectorRoom, dpi);
    const int g = ScaleByDpi(kGapAt96, dpi);
    const int top = client.top() + g;
    const int right = RightEdge(client);
    int x = client.left() + g;
    // A hidden page button takes no room, so those after it close up.
    for (auto* group : {&buttons.stock, &buttons.fund})
        for (SButtonItem& b : *group)
            if (b.visible != 0) {
                Place(b, x, top, dpi);
                x = RightEdge(b.rect) + g;
            }
    Place(buttons.refresh, x, top, dpi);
    x = RightEdge(buttons.refresh.rect) + 2 * g;

    // A trial run from the left finds the last window button that fits, counting the gap after it.
    // At 96 dpi, with the client's left at 0 and only the five stock buttons shown, x starts at
    // 244 and becomes 283, 322, 571 (44 + 5 + 200 with the selector), 596, 621 and 646: a client
    // 646 wide holds all six, one of 645 loses the cross.
    int lastFitting = -1;
    for (std::size_t i = 0; i < buttons.window.size(); ++i) {
        SButtonItem& b = buttons.window[i];
        Place(b, x, top, dpi);
        x = RightEdge(b.rect) + g;
        if (b.id == TradeViewCommandAccountMenu)
            x += room;
        if (x > right)
            break;
        lastFitting = static_cast<int>(i);
    }

    // The final places run leftwards from the right edge and replace the trial ones. Dropped
    // entries do not move xr, so the last button that fits takes the corner.
    int xr = right - g;
    for (int i = static_cast<int>(buttons.window.size()) - 1; i >= 0; --i) {
        SButtonItem& b = buttons.window[static_cast<std::size_t>(i)];
        if (i > lastFitting) {
            b.rect = QRect();
            if (b.id == TradeViewCommandAccountMenu)
                buttons.accountSelector = QRect();
            continue;
        }
        Place(b, xr - ScaleByDpi(b.bitmapWidth, dpi), top, dpi);
        xr = b.rect.left() - g;
        if (b.id == TradeViewCommandAccountMenu) {
            // The room includes the gap on the left: 200 at 96 dpi gives a selector 195 wide.
            buttons.accountSelector = FromEdges(xr - room + g, b.rect.top(), xr, BottomEdge(b.rect));
            xr -= room;
        }
    }
    if (buttons.test.bitmap != 0)
        Place(buttons.test, xr - ScaleByDpi(buttons.test.bitmapWidth, dpi), top, dpi);
}

QRect TitleBand(const STitleBarButtons& buttons, const QRect& client, int dpi)
{
    const int g = ScaleByDpi(kGapAt96, dpi);
    int right = RightEdge(client);
    if (!buttons.window.empty()) {
        // A dropped lock button has a default QRect, whose left is 0, so this becomes −g and the
        // client's edge stays.
        const int lockLeft = buttons.window.front().rect.left() - g;
        if (lockLeft > 0)
            right = lockLeft;
    }
    return FromEdges(RightEdge(buttons.refresh.rect) + g, client.top(), right, BottomEdge(client));
}

STitleText FitTitle(const QString& title, const QRect& band, int smallLineHeight, const TitleTextWidth& width)
{
    STitleText shown;
    if (title.isEmpty())
        return shown;
    if (width(title, false) <= band.width()) {
        shown.lines = {title};
        return shown;
    }
    // Two lines split where the longer of them is shortest: the first one takes the odd character.
    if (title.size() >= 2 && 2 * smallLineHeight <= band.height()) {
        // Five characters split into 3 and 2.
        const qsizetype half = (title.size() + 1) / 2;
        const QString first = title.left(half);
        const QString second = title.mid(half);
        if (width(first, true) <= band.width() && width(second, true) <= band.width()) {
            shown.lines = {first, second};
            shown.small = true;
            return shown;
        }
    }
    const QString ellipsis(QChar(0x2026));
    QString kept = title;
    // Measured with the ellipsis each time. In a band narrower than the ellipsis itself, the loop
    // ends on an empty text and "…" stands alone.
    while (!kept.isEmpty() && width(kept + ellipsis, false) > band.width())
        kept.chop(1);
    shown.lines = {kept + ellipsis};
    shown.cut = true;
    return shown;
}
