/*
 * Computes the dialog's three rectangles from the centre line and the bottom edge, giving the
 * browser the height left above the agree button.
 */
#include "Business/Corvana/CapitalFlow/CapitalFlowDlgLayout.h"

#include "Common/Controls/DpiScale.h"

namespace {

constexpr int kCentreGap96 = 10;
constexpr int kBottomGap96 = 5;
constexpr int kBrowserTop96 = 1;

}  // namespace

SCapitalFlowDlgLayout LayOutCapitalFlowDlg(const QSize& client, const QSize& agree, const QSize& decline, int dpi)
{
    const int centre = client.width() / 2;
    const int gap = ScaleByDpi(kCentreGap96, dpi);
    const int bottom = client.height() - ScaleByDpi(kBottomGap96, dpi);
    SCapitalFlowDlgLayout layout;
    layout.agree = QRect(centre - gap - agree.width(), bottom - agree.height(), agree.width(), agree.height());
    layout.decline = QRect(centre + gap, bottom - decline.height(), decline.width(), decline.height());
    const int top = ScaleByDpi(kBrowserTop96, dpi);
    // With a 1024 x 768 client at 96 dpi and a 100 x 30 agree button, that button starts at (402,
    // 733) and the browser gets 733 - 5 - 1 = 727 pixels.
    layout.browser = QRect(0, top, client.width(), layout.agree.top() - ScaleByDpi(kBottomGap96, dpi) - top);
    return layout;
}
