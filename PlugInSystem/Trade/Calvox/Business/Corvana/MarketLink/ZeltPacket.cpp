/*
 * Builds the link's account and version packets in zeroed blocks. Both builders start from
 * AllocateZeltPacket, which writes the head, and then fill fixed offsets. A null result means that
 * the size was out of range or memory ran out, and the builders pass it on.
 */
#include "Business/Corvana/MarketLink/ZeltPacket.h"

#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <cstring>

static_assert(kZeltAccountFundHighOffset + 4 <= kZeltAccountPacketSize);
// The extra byte keeps room for the text's terminator before the number.
static_assert(kZeltVersionTextOffset + kZeltVersionTextMaxBytes + 1 <= kZeltVersionNumberOffset);
static_assert(kZeltVersionNumberOffset + 4 <= kZeltVersionPacketSize);

ZeltPacket AllocateZeltPacket(DWORD kind, DWORD size)
{
    if (size < kZeltPacketHeadSize || size > kZeltMaxPacketSize)
        return nullptr;
    ZeltPacket packet(static_cast<BYTE*>(std::calloc(size, 1)));
    if (packet)
        WriteZeltPacketHead(SZeltPacketHead{kind, size}, packet.get());
    return packet;
}

ZeltPacket BuildZeltAccountPacket(const SYSTEMTIME& now, DWORD fundLow, DWORD fundHigh)
{
    ZeltPacket packet = AllocateZeltPacket(zelt_kind::kAccount, kZeltAccountPacketSize);
    if (!packet)
        return nullptr;
    BYTE* p = packet.get();
    // Decimal digits packed into one number: 5 March 2024, 09:07:03 gives 20240305 here and 90703
    // for the time.
    le::Put32(p + kZeltAccountDateOffset, static_cast<DWORD>(now.wYear * 10000 + now.wMonth * 100 + now.wDay));
    le::Put32(p + kZeltAccountTimeOffset, static_cast<DWORD>(now.wHour * 10000 + now.wMinute * 100 + now.wSecond));
    le::Put32(p + kZeltAccountFundLowOffset, fundLow);
    le::Put32(p + kZeltAccountFundHighOffset, fundHigh);
    return packet;
}

ZeltPacket BuildZeltVersionPacket(std::string_view nameVersion)
{
    ZeltPacket packet = AllocateZeltPacket(zelt_kind::kVersionInfo, kZeltVersionPacketSize);
    if (!packet)
        return nullptr;
    const std::string text = plat::Utf8ToGbkCut(nameVersion, kZeltVersionTextMaxBytes);
    // No terminator is copied: the block is already zeroed and the text is cut to 63 bytes.
    std::memcpy(packet.get() + kZeltVersionTextOffset, text.data(), text.size());
    le::Put32(packet.get() + kZeltVersionNumberOffset, kZeltLinkVersion);
    return packet;
}
