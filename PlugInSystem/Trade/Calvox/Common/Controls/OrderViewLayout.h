#pragma once

// Where an order view puts the price panel and the holdings list beside its form: the panel
// keeps its size, 20 pixels (at 96 dpi) right of the form's shareholder combo and dpi / 48
// below the top; the list fills the rest from 3 pixels right of the panel (of the combo
// without a panel) and 2 below the top, to 2 before the right edge and down to the bottom.
#include <QRect>
#include <QSize>

struct SOrderViewPlacement {
    QRect panel;  // empty without a panel
    QRect list;
};

[[nodiscard]] SOrderViewPlacement PlaceOrderViewParts(const QSize& client, int comboRight, const QSize& panelSize,
                                                      int dpi);
