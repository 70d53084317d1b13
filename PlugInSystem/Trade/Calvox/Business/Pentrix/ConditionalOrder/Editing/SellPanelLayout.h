#pragma once

// The arithmetic of the sell-condition panels that needs no window: the host's keys (the
// condition type in the high half, the entry index in the low half), the indexes each type
// allows, the panels' heights and their stacking, and the stored form of a percent.
#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

class CNumberEdit;
class STradeSignalItem;

namespace sell_panel {

[[nodiscard]] constexpr std::uint64_t MakeKey(int type, int index)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(type)) << 32) | static_cast<std::uint32_t>(index);
}
[[nodiscard]] constexpr int KeyType(std::uint64_t key)
{
    return static_cast<int>(key >> 32);
}
[[nodiscard]] constexpr int KeyIndex(std::uint64_t key)
{
    return static_cast<int>(static_cast<std::uint32_t>(key));
}

// The highest entry index of an editor type: 4 for the three fall-back kinds, 0 for the other
// types, -1 for a value outside 1..7.
[[nodiscard]] int MaxIndex(int type);
// The panel's height at the dpi; 0 for a value outside 1..7.
[[nodiscard]] int PanelHeight(int type, int dpi);
// The panels the item's count nibble of the editor type asks for.
[[nodiscard]] int StoredPanelCount(const STradeSignalItem& item, int type);

struct SPanelPlace {
    std::uint64_t key;
    QRect rect;
};
struct SPanelStack {
    std::vector<SPanelPlace> places;
    int contentHeight = 0;  // in unscrolled coordinates
};
// The panels of keys (ascending) one below the other across the width, a gap of dpi / 96
// pixels above each, moved up by the scroll position.
[[nodiscard]] SPanelStack StackPanels(std::span<const std::uint64_t> keys, int left, int width, int dpi, int scrollY);

// The highest trigger price the panels' price edits take.
inline constexpr double kPriceLimit = 9999.99;
// A rise edit's limit so that the price it gives stays within kPriceLimit: (limit - cost) /
// cost × 100 + 0.005. A cost of 0 bounds nothing (the bound would divide by it).
void BoundRiseByPriceLimit(CNumberEdit& rise, double cost);

// A percent in hundredths, rounded half away from zero.
[[nodiscard]] std::int32_t StoredPercent(double percent);

}  // namespace sell_panel
