/*
 * Works out where the price panel and the holdings list of an order view go, from sizes alone, and
 * finds the lowest edge of a form's controls, which that placement takes as formBottom. The list
 * goes beside the form first and moves below only when it would be too narrow there and the height
 * allows it.
 */
#include "Common/Controls/OrderViewLayout.h"

#include "Common/Controls/DpiScale.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr int kListLeastWidthAt96 = 300;
// Below this height under the form the list stays beside it, however narrow.
constexpr int kListLeastHeightAt96 = 80;
constexpr int kGapBelowAt96 = 4;

}  // namespace

SOrderViewPlacement PlaceOrderViewParts(const QSize& client, int comboRight, int formBottom, const QSize& panelSize,
                                        int dpi)
{
    SOrderViewPlacement placement;
    int listLeft = comboRight + 3;
    int partsBottom = formBottom;
    if (!panelSize.isEmpty()) {
        placement.panel = QRect(QPoint(comboRight + ScaleByDpi(20, dpi), dpi / 48), panelSize);
        // QRect::right() is the last pixel inside, hence the + 1 before the gap of 3.
        listLeft = placement.panel.right() + 1 + 3;
        partsBottom = std::max(partsBottom, placement.panel.bottom() + 1);
    }
    const int right = client.width() - 2;
    const int bottom = std::max(2, client.height());
    const int belowTop = partsBottom + ScaleByDpi(kGapBelowAt96, dpi);
    // At 96 dpi, with a client 600 wide, comboRight 200 and a panel 150 wide, listLeft is 373 and
    // 598 - 373 = 225 is under 300, so the list goes below if 80 pixels of height remain.
    if (right - listLeft < ScaleByDpi(kListLeastWidthAt96, dpi) &&
        bottom - belowTop >= ScaleByDpi(kListLeastHeightAt96, dpi)) {
        // Corner points are inclusive, hence the - 1; a client too narrow gives a width of 0, not
        // a negative one.
        placement.list = QRect(QPoint(2, belowTop), QPoint(std::max(2, right) - 1, bottom - 1));
        return placement;
    }
    placement.list = QRect(QPoint(listLeft, 2), QPoint(std::max(listLeft, right) - 1, bottom - 1));
    return placement;
}

int FormBottom(const QWidget& view, std::initializer_list<const QWidget*> besides)
{
    int bottom = 0;
    for (const QWidget* child : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo also holds for children of a view not yet shown, so the form can be measured
        // before it appears.
        if (!child->isVisibleTo(&view) || child->isWindow() ||
            std::find(besides.begin(), besides.end(), child) != besides.end())
            continue;
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    return bottom;
}
