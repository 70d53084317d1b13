#pragma once

// Where an order view puts the price panel and the holdings list beside its form: the panel
// keeps its size, 20 pixels (at 96 dpi) right of the form's shareholder combo and dpi / 48
// below the top; the list fills the rest from 3 pixels right of the panel (of the combo
// without a panel) and 2 below the top, to 2 before the right edge and down to the bottom.
// Where that room is narrower than the list's least width (300 pixels at 96 dpi: the watch
// mark, the code, the name and a quantity), and the client has room below the form and the
// panel, the list goes there instead: across the client, from 4 pixels (at 96 dpi) under the
// lower of the two down to the bottom.
#include <QRect>
#include <QSize>

#include <initializer_list>

class QWidget;

struct SOrderViewPlacement {
    QRect panel;  // empty without a panel
    QRect list;
};

// formBottom: the lowest edge of the form's controls (the y below them).
[[nodiscard]] SOrderViewPlacement PlaceOrderViewParts(const QSize& client, int comboRight, int formBottom,
                                                      const QSize& panelSize, int dpi);

// The y below the lowest of the view's visible child controls, those besides left out (the
// panel and the list the form lies beside).
[[nodiscard]] int FormBottom(const QWidget& view, std::initializer_list<const QWidget*> besides);
