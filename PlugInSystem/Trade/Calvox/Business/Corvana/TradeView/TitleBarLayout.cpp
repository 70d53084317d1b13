#include "Business/Corvana/TradeView/TitleBarLayout.h"

namespace {

constexpr int kGapAt96 = 5;
// The artwork: text button faces, the wider face of "多账号", the three icons.
constexpr int kFaceBitmap = 7013;
constexpr int kWideFaceBitmap = 7014;
constexpr int kMinusBitmap = 7012;
constexpr int kRectangleBitmap = 7011;
constexpr int kCrossBitmap = 7010;

int Scale(int n, int dpi)
{
    return dpi * n / 96;
}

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

void Place(SButtonItem& b, int left, int top, int dpi)
{
    b.rect = RECT{left, top, left + Scale(b.bitmapWidth, dpi), top + Scale(b.bitmapHeight / 2, dpi)};
}

}  // namespace

STitleBarButtons InitialTitleBarButtons()
{
    STitleBarButtons b;
    b.stock = {Button("买入", 7, kFaceBitmap, 34, 1), Button("卖出", 8, kFaceBitmap, 34, 1),
               Button("撤单", 9, kFaceBitmap, 34, 1), Button("成交", 10, kFaceBitmap, 34, 1),
               Button("持仓", 11, kFaceBitmap, 34, 1)};
    b.fund = {Button("申购", 100, kFaceBitmap, 34, 0), Button("认购", 101, kFaceBitmap, 34, 0),
              Button("赎回", 102, kFaceBitmap, 34, 0)};
    b.refresh = Button("刷新", 12, kFaceBitmap, 34, 1);
    b.test = Button("测试", 13, kFaceBitmap, 34, 0);
    b.window = {Button("锁定", 1, kFaceBitmap, 34, 1),       Button("系统", 2, kFaceBitmap, 34, 1),
                Button("多账号", 3, kWideFaceBitmap, 44, 1), Button("", 4, kMinusBitmap, 20, 1),
                Button("", 5, kRectangleBitmap, 20, 1),      Button("", 6, kCrossBitmap, 20, 1)};
    return b;
}

void LayoutTitleBar(STitleBarButtons& buttons, RECT client, int dpi)
{
    const int g = Scale(kGapAt96, dpi);
    const int top = client.top + g;
    int x = client.left + g;
    for (auto* group : {&buttons.stock, &buttons.fund})
        for (SButtonItem& b : *group)
            if (b.visible != 0) {
                Place(b, x, top, dpi);
                x = b.rect.right + g;
            }
    Place(buttons.refresh, x, top, dpi);
    x = buttons.refresh.rect.right + 2 * g;

    int lastFitting = -1;
    for (std::size_t i = 0; i < buttons.window.size(); ++i) {
        SButtonItem& b = buttons.window[i];
        Place(b, x, top, dpi);
        x = b.rect.right + g;
        if (b.id == kAccountButtonId)
            x += kAccountSelectorRoom;
        if (x > client.right)
            break;
        lastFitting = static_cast<int>(i);
    }

    int xr = client.right - g;
    for (int i = static_cast<int>(buttons.window.size()) - 1; i >= 0; --i) {
        SButtonItem& b = buttons.window[static_cast<std::size_t>(i)];
        if (i > lastFitting) {
            b.rect = RECT{};
            if (b.id == kAccountButtonId)
                buttons.accountSelector = RECT{};
            continue;
        }
        Place(b, xr - Scale(b.bitmapWidth, dpi), top, dpi);
        xr = b.rect.left - g;
        if (b.id == kAccountButtonId) {
            buttons.accountSelector = RECT{xr - kAccountSelectorRoom + g, b.rect.top, xr, b.rect.bottom};
            xr -= kAccountSelectorRoom;
        }
    }
    if (buttons.test.bitmap != 0)
        Place(buttons.test, xr - Scale(buttons.test.bitmapWidth, dpi), top, dpi);
}

RECT TitleBand(const STitleBarButtons& buttons, RECT client, int dpi)
{
    const int g = Scale(kGapAt96, dpi);
    RECT band{buttons.refresh.rect.right + g, client.top, client.right, client.bottom};
    if (!buttons.window.empty()) {
        const int right = buttons.window.front().rect.left - g;
        if (right > 0)
            band.right = right;
    }
    return band;
}
