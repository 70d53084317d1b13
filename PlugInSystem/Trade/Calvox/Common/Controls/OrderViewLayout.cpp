#include "Common/Controls/OrderViewLayout.h"

#include "Common/Controls/DpiScale.h"

#include <algorithm>

SOrderViewPlacement PlaceOrderViewParts(const QSize& client, int comboRight, const QSize& panelSize, int dpi)
{
    SOrderViewPlacement placement;
    int listLeft = comboRight + 3;
    if (!panelSize.isEmpty()) {
        placement.panel = QRect(QPoint(comboRight + ScaleByDpi(20, dpi), dpi / 48), panelSize);
        listLeft = placement.panel.right() + 1 + 3;
    }
    const int right = client.width() - 2;
    placement.list =
        QRect(QPoint(listLeft, 2), QPoint(std::max(listLeft, right) - 1, std::max(2, client.height()) - 1));
    return placement;
}
