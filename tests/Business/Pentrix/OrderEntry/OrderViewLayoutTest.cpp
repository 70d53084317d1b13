#include "Common/Controls/OrderViewLayout.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* name;
    QSize client;
    int dpi;
    QSize panel;
    QRect expectedPanel;
    QRect expectedList;
};

// The form's combo ends at 280 and its controls at 300.
const PlacementCase kPlacements[] = {
    {"besideThePanel", {1000, 480}, 96, {200, 320}, {300, 2, 200, 320}, {503, 2, 1000 - 2 - 503, 480 - 2}},
    {"besideThePanelAt120", {1000, 480}, 120, {250, 400}, {305, 2, 250, 400}, {558, 2, 1000 - 2 - 558, 480 - 2}},
    {"besideTheCombo", {1000, 480}, 96, {}, {}, {283, 2, 1000 - 2 - 283, 480 - 2}},
    // Narrower than 300 pixels beside the panel: under the panel, which reaches lower than the
    // form, across the client.
    {"underThePanel", {780, 600}, 96, {200, 320}, {300, 2, 200, 320}, {2, 326, 780 - 4, 600 - 326}},
    {"underTheFormAt120", {820, 700}, 120, {250, 200}, {305, 2, 250, 200}, {2, 305, 820 - 4, 700 - 305}},
    // No room below either: beside the panel, however narrow.
    {"besideWhenNothingFitsBelow", {780, 380}, 96, {200, 320}, {300, 2, 200, 320}, {503, 2, 780 - 2 - 503, 380 - 2}},
};

class OrderViewLayout : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(OrderViewLayout, PanelRightOfTheComboAndListBesideOrUnderThem)
{
    const PlacementCase& c = GetParam();
    const SOrderViewPlacement placement = PlaceOrderViewParts(c.client, 280, 300, c.panel, c.dpi);
    EXPECT_EQ(placement.panel, c.expectedPanel);
    EXPECT_EQ(placement.list, c.expectedList);
}

INSTANTIATE_TEST_SUITE_P(Placements, OrderViewLayout, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrderViewLayoutEdges, AWindowNarrowerThanTheFormLeavesTheListEmptyNeverInverted)
{
    EXPECT_GE(PlaceOrderViewParts({100, 50}, 280, 300, {200, 320}, 96).list.width(), 0);
}

}  // namespace
