/*
 * Writes and reads the ping header at fixed little-endian offsets, and numbers the pings.
 */
#include "Business/Corvana/ServerChoice/PingPacket.h"

#include "Common/Utility/LittleEndian.h"

#include <algorithm>
#include <atomic>

static_assert(kPingSequenceOffset + 4 <= kPingHeaderSize, "the sequence lies inside the header");

void WritePingPacket(DWORD sequence, std::span<BYTE, kPingPacketSize> out)
{
    // Clearing everything first leaves the unused header fields and the body zero, whatever the
    // reused buffer held.
    std::fill(out.begin(), out.end(), BYTE{0});
    le::Put16(out.data() + kPingCodeOffset, kPingFunctionCode);
    le::Put32(out.data() + kPingBodyLengthOffset, kPingBodyLength);
    le::Put32(out.data() + kPingSequenceOffset, sequence);
}

SPingHeader ReadPingHeader(std::span<const BYTE, kPingHeaderSize> in)
{
    SPingHeader header;
    header.functionCode = le::Get16(in.data() + kPingCodeOffset);
    header.bodyLength = le::Get32(in.data() + kPingBodyLengthOffset);
    header.sequence = le::Get32(in.data() + kPingSequenceOffset);
    return header;
}

DWORD NextPingSequence()
{
    // The atomic increment gives sockets on different threads different numbers; after 4294967295
    // the count wraps to 0.
    static std::atomic<DWORD> counter{0};
    return ++counter;
}
