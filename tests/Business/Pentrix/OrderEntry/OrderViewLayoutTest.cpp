#include "Common/Controls/OrderViewLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderViewLayout, PanelRightOfTheComboAndListFillingTheRest)
{
    struct Case {
        int dpi;
        QSize panel;
        QRect expectedPanel;
        QRect expectedList;
    };
    const Case cases[] = {
        {96, {200, 320}, {300, 2, 200, 320}, {503, 2, 1000 - 2 - 503, 480 - 2}},
        {120, {250, 400}, {305, 2, 250, 400}, {558, 2, 1000 - 2 - 558, 480 - 2}},
        {96, {}, {}, {283, 2, 1000 - 2 - 283, 480 - 2}},
    };
    for (const Case& c : cases) {
        const SOrderViewPlacement placement = PlaceOrderViewParts({1000, 480}, 280, c.panel, c.dpi);
        EXPECT_EQ(placement.panel, c.expectedPanel) << c.dpi;
        EXPECT_EQ(placement.list, c.expectedList) << c.dpi;
    }
    // A window narrower than the form leaves the list empty, never inverted.
    EXPECT_GE(PlaceOrderViewParts({100, 50}, 280, {200, 320}, 96).list.width(), 0);
}

}  // namespace
