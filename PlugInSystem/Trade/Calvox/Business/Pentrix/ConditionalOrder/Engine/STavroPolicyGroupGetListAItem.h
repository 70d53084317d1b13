#pragma once

// One group of the server's group list: the first 125 bytes of the group's head as the server
// stores it (with its creation date and time) and the group's status.
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"

#include <cstddef>
#include <span>

inline constexpr std::size_t kTavroPolicyGroupGetListAItemSize = 300;
static_assert(tavro_group_field::kListedPart + kTavroGroupStatusItemSize == kTavroPolicyGroupGetListAItemSize);

struct STavroPolicyGroupGetListAItem {
    STavroPolicyGroupItem group;  // its record count and withdraw flag are not listed and stay 0
    STavroGroupStatusItem status;

    bool operator==(const STavroPolicyGroupGetListAItem&) const = default;
};

void WriteTavroPolicyGroupGetListAItem(const STavroPolicyGroupGetListAItem& item,
                                       std::span<BYTE, kTavroPolicyGroupGetListAItemSize> out);
// False when fewer than 300 bytes are given.
[[nodiscard]] bool ReadTavroPolicyGroupGetListAItem(std::span<const BYTE> in, STavroPolicyGroupGetListAItem& out);
