#pragma once

// The two numberings of sell conditions. The editor and every list name a condition by its
// editor type; the order's tables, count nibbles and the server's policy ids follow the table
// order. They differ from 4 on, so each is its own type and they meet only in the conversions
// below.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Table order: the order of the seven tables inside a sell order and the number a policy id
// encodes.
enum class ESellCondition : int {
    StopLoss = 1,
    TakeProfit = 2,
    FallBack1 = 3,
    ExtendedFallBack = 4,
    Overtime = 5,
    FallBack2 = 6,
    FallBack3 = 7,
};

// Editor numbering: the type the sell editor and the lists show.
enum class ESellPolicyType : int {
    StopLoss = 1,
    TakeProfit = 2,
    FallBack1 = 3,
    FallBack2 = 4,
    FallBack3 = 5,
    ExtendedFallBack = 6,
    Overtime = 7,
};

inline constexpr int kSellConditionKinds = 7;
inline constexpr int kCondEntriesPerTable = 5;
inline constexpr WORD kPolicyIdsPerCondition = 99;

[[nodiscard]] ESellCondition ToSellCondition(ESellPolicyType type);
[[nodiscard]] ESellPolicyType ToSellPolicyType(ESellCondition condition);
// 1..7 in table order; anything else is no condition.
[[nodiscard]] std::optional<ESellCondition> SellConditionFromNumber(int number);

// Editor numbering; the empty text for a value outside 1..7.
[[nodiscard]] std::string_view GetSellPolicyTypeName(int type);

// 19 for the three fall-back kinds (they number up to five entries apart), 99 for every other
// value, also outside 1..7.
[[nodiscard]] WORD GetPolicyIdStep(int condition);
// Same entry of a condition: equal ids, or equal (id - condition x 99) / step.
[[nodiscard]] bool IsSamePolicySlot(int condition, WORD idA, WORD idB);
// condition x 99 + index x step.
[[nodiscard]] WORD SellPolicyId(ESellCondition condition, int index);
// id / 99 when that is 1..7: ids below 99 or above 791 name no condition.
[[nodiscard]] std::optional<ESellCondition> ConditionOfPolicyId(WORD policyId);

// Where a condition's entries lie in a sell order.
struct SSellConditionTable {
    std::size_t offset;      // of entry 0 in the order
    std::size_t entrySize;   // entry i starts at offset + i x entrySize
    std::size_t policyIdAt;  // u16, inside the entry
    std::size_t statusAt;    // 188-byte status block, inside the entry
    std::size_t countByte;   // order offset of the byte holding the count nibble
    bool highNibble;
};
// Indexed by condition number - 1. Held here so that the lookup is inline: reading an order's
// entries looks its table up on every field.
inline constexpr std::array<SSellConditionTable, kSellConditionKinds> kSellConditionTables{{
    {284, 214, 8, 10, 152, false},
    {1354, 214, 8, 10, 152, true},
    {2424, 226, 20, 22, 153, false},
    {3554, 258, 52, 54, 153, true},
    {4844, 218, 12, 14, 154, false},
    {5934, 227, 20, 22, 154, true},
    {7069, 227, 20, 22, 155, false},
}};
[[nodiscard]] inline const SSellConditionTable& SellConditionTable(ESellCondition condition)
{
    return kSellConditionTables[static_cast<std::size_t>(condition) - 1];
}
