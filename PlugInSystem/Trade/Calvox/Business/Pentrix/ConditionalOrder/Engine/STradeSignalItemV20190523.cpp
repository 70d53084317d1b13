/*
 * Rebuilds an older 1,430-byte order as a current one, starting from an all-zero order and copying
 * over the parts the two layouts share. The direction is copied with the common part and then
 * decides whether the buy part or the five sell entries follow. Entries move to the first place of
 * their current tables, and the position fields move to the new trailer. The item kind is not set
 * and stays 0, so an order that is not a buy reads as a stock sell.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItemV20190523.h"

#include "Platform/GbkCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// Ends where the first text, kSecuid, begins; the texts are copied one by one because they need
// cutting.
constexpr std::size_t kCommonNumbers = 52;  // dates, ids, flags, state and traded values: same places
constexpr std::size_t kTimesAndDirection = 96;
constexpr std::size_t kTimesAndDirectionSize = 12;
constexpr std::size_t kLegacyDependPolicyId = 1414;
constexpr std::size_t kLegacyPositionType = 1416;

// Where a condition's single entry stands in the older order. No size is kept, as the current
// table's entry size is used for both layouts: changing that size would break this reading too.
struct SLegacyEntry {
    std::size_t offset;
    ESellCondition condition;
};
constexpr std::array<SLegacyEntry, 5> kLegacyEntries{{
    {284, ESellCondition::StopLoss},
    {498, ESellCondition::TakeProfit},
    {712, ESellCondition::FallBack1},
    {938, ESellCondition::ExtendedFallBack},
    {1196, ESellCondition::Overtime},
}};
static_assert(1196 + 218 == kLegacyDependPolicyId, "the overtime entry ends before the trailer");

// Texts are taken as bytes (no round trip through UTF-8), bounded by the field and cut on a
// character boundary so a terminator always follows.
void CopyText(std::span<const BYTE> in, std::span<BYTE> out, RecordTextField field)
{
    const char* text = reinterpret_cast<const char*>(in.data() + field.offset);
    // A field filled to its last byte has no terminator, so the search stops at the field's size.
    const std::string_view bytes(text, ::strnlen(text, field.size));
    // Leaves at least one byte free: the 5-byte market field keeps at most 4. The terminator
    // itself is not written but comes from out being zeroed beforehand.
    const std::size_t length = plat::GbkPrefixLength(bytes, field.size - 1);
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(field.offset), length,
                out.begin() + static_cast<std::ptrdiff_t>(field.offset));
}

}  // namespace

bool ReadLegacySignalItem(std::span<const BYTE> in, STradeSignalItem& out)
{
    if (in.size() < kLegacySignalItemSize)
        return false;
    STradeSignalItem item;
    const auto bytes = item.MutableBytes();
    std::copy_n(in.begin(), kCommonNumbers, bytes.begin());
    for (const RecordTextField text : {signal_item_field::kSecuid, signal_item_field::kMarket,
                                       signal_item_field::kStockCode, signal_item_field::kStockName})
        CopyText(in, bytes, text);
    std::copy_n(in.begin() + kTimesAndDirection, kTimesAndDirectionSize, bytes.begin() + kTimesAndDirection);

    // Reads the direction from the bytes just copied, so the copy of times and direction must come
    // first.
    if (item.IsBuy()) {
        std::copy_n(in.begin() + signal_item_field::kVariantPart, buy_field::kPartSize,
                    bytes.begin() + signal_item_field::kVariantPart);
    } else {
        for (const SLegacyEntry& legacy : kLegacyEntries) {
            const std::size_t size = SellConditionTable(legacy.condition).entrySize;
            const auto entry = in.subspan(legacy.offset, size);
            // A disabled entry is dropped: its table stays zero with a count of 0.
            if (GetField(entry, cond_entry_field::kEnabled) == 0)
                continue;
            // The table's offset is its entry 0, the one entry that a count of 1 covers.
            std::copy(entry.begin(), entry.end(), bytes.begin() + SellConditionTable(legacy.condition).offset);
            (void)item.SetCondCount(legacy.condition, 1);
        }
    }
    item.Set(signal_item_field::kDependPolicyId, GetField(in, RecordField<WORD>{kLegacyDependPolicyId}));
    item.Set(signal_item_field::kPositionType, GetField(in, RecordField<BYTE>{kLegacyPositionType}));
    out = item;
    return true;
}
