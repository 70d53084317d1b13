#include "Business/Sablet/QueryList/QueryListLayout.h"

#include "Common/Controls/DpiScale.h"

namespace {

constexpr int kGap = 3;        // between the buttons and from the right edge
constexpr int kTopA = 3;       // the buttons' top in layout A
constexpr int kTopBC = 7;      // and in layouts B and C
constexpr int kListLeft = 2;   // the list's left edge
constexpr int kListTrim = 5;   // the list is the client's width less this
constexpr int kListBelow = 2;  // between the lowest control and the list

QRect Scaled(int x, int y, int w, int h, int dpi)
{
    return {ScaleByDpi(x, dpi), ScaleByDpi(y, dpi), ScaleByDpi(w, dpi), ScaleByDpi(h, dpi)};
}

}  // namespace

SQueryListGeometry QueryListLayout(QSize client, QSize button, EQueryLayout layout, const QRect& startPicker)
{
    SQueryListGeometry g;
    const int top = layout == EQueryLayout::A ? kTopA : kTopBC;
    g.output = QRect(client.width() - kGap - button.width(), top, button.width(), button.height());
    g.query = QRect(g.output.left() - kGap - button.width(), top, button.width(), button.height());
    g.count = QRect(g.query.left() - kGap - button.width(), top, button.width(), button.height());
    int above = g.count.bottom() + 1;
    if (layout == EQueryLayout::B)
        above = startPicker.bottom() + 1;
    else if (layout == EQueryLayout::C)
        above = g.query.bottom() + 1;
    const int listTop = above + kListBelow;
    g.list = QRect(kListLeft, listTop, client.width() - kListTrim, std::max(0, client.height() - listTop));
    return g;
}

SQueryListFormPlaces QueryListFormPlaces(int dpi)
{
    SQueryListFormPlaces p;
    p.dateLabel = Scaled(5, 9, 56, 16, dpi);
    p.startPicker = Scaled(62, 6, 100, 22, dpi);
    p.toLabel = Scaled(166, 9, 16, 16, dpi);
    p.endPicker = Scaled(184, 6, 100, 22, dpi);
    p.currencyLabel = Scaled(292, 9, 40, 16, dpi);
    p.currencyBox = Scaled(332, 6, 80, 22, dpi);
    return p;
}

QSize QueryButtonSize(int dpi)
{
    return {ScaleByDpi(60, dpi), ScaleByDpi(22, dpi)};
}
