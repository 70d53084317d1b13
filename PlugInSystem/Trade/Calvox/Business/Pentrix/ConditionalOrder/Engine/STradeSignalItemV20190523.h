#pragma once

// The 1,430-byte order of group files of the older format, read only: it becomes a current
// order with the same common part, the buy part, the one entry each of the five conditions the
// format knew (with its table's count 1) and the position fields. Its sell quantity, cost and
// order methods were not kept by that format and stay 0.
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

#include <cstddef>
#include <span>

inline constexpr std::size_t kLegacySignalItemSize = 1430;

// False when fewer than 1,430 bytes are given.
[[nodiscard]] bool ReadLegacySignalItem(std::span<const BYTE> in, STradeSignalItem& out);
