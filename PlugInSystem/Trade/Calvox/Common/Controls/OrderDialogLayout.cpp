#include "Common/Controls/OrderDialogLayout.h"

#include "Common/Controls/DpiScale.h"

SOrderConfirmLayout LayOutOrderConfirmDlg(const SOrderConfirmMetrics& m)
{
    SOrderConfirmLayout layout;
    // Each line takes its gap below it, so that the lines drawn a step apart fit.
    layout.textHeight = (m.lineHeight + ConfirmLineGap(m.dpi)) * (m.lineCount + (m.hasLink ? 1 : 0));
    layout.client =
        QSize(m.widestLine + ScaleByDpi(64, m.dpi) + 2 * m.charWidth, layout.textHeight + 3 * m.button.height());
    layout.buttons =
        PlaceConfirmButtons(layout.client, m.button, layout.textHeight + 2 * m.lineHeight, m.okOnly, m.dpi);
    return layout;
}

QPoint OrderConfirmLinkPlace(const QRect& textRect, int drawnTextHeight, int dpi)
{
    return {textRect.left(), textRect.top() + drawnTextHeight + dpi / 24};
}
