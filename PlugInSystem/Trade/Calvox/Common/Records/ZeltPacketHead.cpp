/*
 * Reads and writes the packet head's two fields without checking the size, so callers must check
 * the buffer first.
 */
#include "Common/Records/ZeltPacketHead.h"

#include "Common/Utility/LittleEndian.h"

SZeltPacketHead ReadZeltPacketHead(const BYTE* packet)
{
    return SZeltPacketHead{le::Get32(packet + kZeltKindOffset), le::Get32(packet + kZeltSizeOffset)};
}

void WriteZeltPacketHead(const SZeltPacketHead& head, BYTE* packet)
{
    le::Put32(packet + kZeltKindOffset, head.kind);
    le::Put32(packet + kZeltSizeOffset, head.size);
}
