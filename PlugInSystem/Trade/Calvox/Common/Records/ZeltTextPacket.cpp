/*
 * Writes a kind and size header plus GBK text into a fixed 288-byte buffer.
 */
#include "Common/Records/ZeltTextPacket.h"

#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <cstring>
#include <string>

static_assert(kZeltTextOffset + kZeltTextMaxBytes + 1 == kZeltTextPacketSize, "the text fills the packet");

std::array<BYTE, kZeltTextPacketSize> BuildZeltTextPacket(std::string_view text)
{
    std::array<BYTE, kZeltTextPacketSize> packet{};
    le::Put32(packet.data(), kZeltTextPacketKind);
    le::Put32(packet.data() + 4, static_cast<DWORD>(kZeltTextPacketSize));
    const std::string gbk = plat::Utf8ToGbkCut(text, kZeltTextMaxBytes);
    // At the 255-byte limit the copy ends at offset 286, so the zero at 287 remains as terminator.
    std::memcpy(packet.data() + kZeltTextOffset, gbk.data(), gbk.size());
    return packet;
}
