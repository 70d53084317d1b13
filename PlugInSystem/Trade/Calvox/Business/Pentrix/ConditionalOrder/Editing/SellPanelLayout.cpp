/*
 * Computes the panels' vertical places, and the limits and stored values of their edits. Stacking
 * reads the type out of each key, looks up that type's height, scales it to the dpi and moves a
 * running y position down the list.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Common/Controls/CNumberEdit.h"
#include "Common/Controls/DpiScale.h"

#include <array>
#include <cmath>

namespace sell_panel {

namespace {
// Per editor type 1..7, at 96 dpi.
constexpr std::array<int, 7> kHeights{68, 68, 75, 75, 75, 100, 63};
}  // namespace

int MaxIndex(int type)
{
    switch (type) {
    case 3:
    case 4:
    case 5: return kCondEntriesPerTable - 1;
    case 1:
    case 2:
    case 6:
    case 7: return 0;
    default: return -1;
    }
}

int PanelHeight(int type, int dpi)
{
    if (type < 1 || type > static_cast<int>(kHeights.size()))
        return 0;
    return ScaleByDpi(kHeights[static_cast<std::size_t>(type - 1)], dpi);
}

int StoredPanelCount(const STradeSignalItem& item, int type)
{
    if (MaxIndex(type) < 0)
        return 0;
    return item.CondCount(ToSellCondition(static_cast<ESellPolicyType>(type)));
}

SPanelStack StackPanels(std::span<const std::uint64_t> keys, int left, int width, int dpi, int scrollY)
{
    SPanelStack stack;
    // Integer division: 1 pixel at 96 and at 144 dpi, 2 at 192.
    const int gap = dpi / 96;
    int y = gap - scrollY;
    for (const std::uint64_t key : keys) {
        const int height = PanelHeight(KeyType(key), dpi);
        stack.places.push_back({key, QRect(left, y, width, height)});
        y += height + gap;
    }
    // Adding the scroll position back makes the height independent of scrolling. Two panels of 68
    // pixels with gaps of 1 start at 1 and 70 and give 139; no panels give just the gap.
    stack.contentHeight = y + scrollY;
    return stack;
}

void BoundRiseByPriceLimit(CNumberEdit& rise, double cost)
{
    // A cost of 100 allows 9899.995 percent. A cost of 0 or less leaves the edit's present maximum
    // untouched.
    if (cost > 0.0)
        rise.SetMaxValue((kPriceLimit - cost) / cost * 100.0 + 0.005);
}

std::int32_t StoredPercent(double percent)
{
    // Through ten-thousandths, so a value such as 12.34 that doubles hold as 12.3399... still
    // gives 1234; the cast truncates toward zero, which makes the half step round away from it.
    const double scaled = percent * 10000.0 + (percent < 0.0 ? -50.0 : 50.0);
    return static_cast<std::int32_t>(scaled / 100.0);
}

}  // namespace sell_panel
