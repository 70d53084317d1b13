/*
 * Joins and splits a 300-byte group list entry: 125 bytes of the group's head, then its 175-byte
 * status, each handled by its own converter.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupGetListAItem.h"

#include <algorithm>
#include <array>

using tavro_group_field::kListedPart;

void WriteTavroPolicyGroupGetListAItem(const STavroPolicyGroupGetListAItem& item,
                                       std::span<BYTE, kTavroPolicyGroupGetListAItemSize> out)
{
    // The head writer needs room for all 145 bytes, so it fills a scratch buffer whose last 20
    // bytes are dropped.
    std::array<BYTE, kTavroPolicyGroupItemSize> head{};
    WriteTavroPolicyGroupItem(item.group, head);
    std::copy_n(head.begin(), kListedPart, out.begin());
    WriteTavroGroupStatusItem(item.status, out.subspan<kListedPart, kTavroGroupStatusItemSize>());
}

bool ReadTavroPolicyGroupGetListAItem(std::span<const BYTE> in, STavroPolicyGroupGetListAItem& out)
{
    if (in.size() < kTavroPolicyGroupGetListAItemSize)
        return false;
    STavroPolicyGroupGetListAItem item;
    // The cut to 125 bytes matters: given the whole entry, the head reader would take the status's
    // trade date and group id for the record count and withdraw flag.
    const bool read = ReadTavroPolicyGroupItem(in.first(kListedPart), item.group) &&
                      ReadTavroGroupStatusItem(in.subspan(kListedPart, kTavroGroupStatusItemSize), item.status);
    if (read)
        out = item;
    return read;
}
