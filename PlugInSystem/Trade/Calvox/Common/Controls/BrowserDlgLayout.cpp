/*
 * Works upwards from the client's bottom: OK is placed first, and the browser gets the height left
 * above it.
 */
#include "Common/Controls/BrowserDlgLayout.h"

#include "Common/Controls/DpiScale.h"

SBrowserDlgLayout LayOutBrowserDlg(const QSize& client, const QSize& ok, int dpi)
{
    SBrowserDlgLayout layout;
    const int okTop = client.height() - ScaleByDpi(5, dpi) - ok.height();
    layout.ok = QRect(QPoint((client.width() - ok.width()) / 2, okTop), ok);
    // Whole pixels: 1 at 144 dpi, 2 at 192.
    const int top = dpi / 96;
    layout.browser = QRect(0, top, client.width(), okTop - ScaleByDpi(5, dpi) - top);
    return layout;
}
