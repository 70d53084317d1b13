#include "Business/Corvana/PricePanel/PricePanelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace price_panel;

QRect TemplatePixels(int id, int dpi)
{
    for (const SPanelControl& control : PanelTemplate())
        if (control.id == id)
            return PanelUnitsToPixels(control.units, dpi);
    return {};
}

TEST(PricePanelLayout, SizesScaleWithDpiTruncated)
{
    EXPECT_EQ(PanelSize(96), (SPanelSize{200, 236, 18}));
    EXPECT_EQ(PanelSize(120), (SPanelSize{250, 295, 22}));
    EXPECT_EQ(PanelSize(144), (SPanelSize{300, 354, 27}));
}

TEST(PricePanelLayout, TemplateUnitsBecomeOneAndAHalfPixelsAt96Dpi)
{
    // Ask 1's price: x 26, y 53, 28 × 8 units.
    EXPECT_EQ(TemplatePixels(7036, 96), QRect(39, 80, 42, 12));
    EXPECT_EQ(TemplatePixels(7036, 120), QRect(49, 99, 52, 15));
    // The limit row ends inside the panel with the row, and inside the base height without it.
    EXPECT_EQ(TemplatePixels(kLimitRowLeftId, 96).bottom() + 1, 248);
    EXPECT_LE(TemplatePixels(kLimitRowLeftId, 120).bottom() + 1,
              PanelSize(120).baseHeight + PanelSize(120).limitRowHeight);
    EXPECT_LE(TemplatePixels(kCloseRowRightId, 120).bottom() + 1, PanelSize(120).baseHeight);
}

TEST(PricePanelLayout, TemplateHoldsEveryValueAndNamedLabelOnce)
{
    std::set<int> ids;
    int rowLabels = 0;
    for (const SPanelControl& control : PanelTemplate()) {
        if (control.id == 0) {
            ++rowLabels;
            continue;
        }
        EXPECT_TRUE(ids.insert(control.id).second) << control.id;
    }
    EXPECT_EQ(rowLabels, 10);
    EXPECT_EQ(ids.size(), 26u + 6u);
    EXPECT_EQ(*ids.begin(), kFirstValueId);
    EXPECT_EQ(*ids.rbegin(), kLimitRowMiddleId);
}

TEST(PricePanelLayout, ValueColumnsAreRightAlignedToTheWidth)
{
    // Right to left: margin 2, 60 wide, margin 2, 35 (a gap or the middle label), margin 2, 60.
    EXPECT_EQ(ValueColumns(200, 96), (SValueColumns{{138, 60}, {101, 35}, {39, 60}}));
    EXPECT_EQ(ValueColumns(300, 96).left.left, 139);
    // 2.5 → 2, 43.75 → 43, 75.
    EXPECT_EQ(ValueColumns(250, 120), (SValueColumns{{173, 75}, {128, 43}, {51, 75}}));
    // Thirteen rows, the order-book rows with a gap in the middle.
    const auto rows = ColumnRows();
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const SColumnRow& r) { return r.middle == 0; }), 10);
    EXPECT_EQ(rows.back().left, kLimitRowLeftId);
}

TEST(PricePanelLayout, SeparatorLiesHalfwayBetweenTheBlocks)
{
    // Bottom 92 (exclusive) and top 105.
    EXPECT_EQ(SeparatorY(QRect(39, 80, 60, 12), QRect(39, 105, 60, 12)), 98);
    EXPECT_EQ(SeparatorY(QRect(0, -12, 10, 12), QRect(0, 5, 10, 12)), std::nullopt);
    EXPECT_EQ(SeparatorY(QRect(0, 0, 10, 12), QRect(0, 0, 10, 12)), std::nullopt);
}

}  // namespace
