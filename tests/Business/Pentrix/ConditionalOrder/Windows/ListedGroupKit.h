#pragma once

// The group-list record of a buy group another client submitted on a date, as the server lists
// it: the head's fields the rebuild reads, no status.
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupGetListAItem.h"

#include <array>
#include <cstdint>

inline std::array<BYTE, kTavroPolicyGroupGetListAItemSize> ListedBuyGroupRecord(std::int32_t groupId, DWORD date)
{
    STavroPolicyGroupGetListAItem item;
    item.group.groupId = groupId;
    item.group.tradeDate = date;
    item.group.isBuy = 1;
    item.group.signalType = 2;
    item.group.timeBegin = 93000;
    item.group.timeEnd = 150000;
    item.group.createDate = date;
    std::array<BYTE, kTavroPolicyGroupGetListAItemSize> record{};
    WriteTavroPolicyGroupGetListAItem(item, record);
    return record;
}
