/*
 * Converts the packet header between its struct and the 32 wire bytes, and computes the byte sums
 * that packets carry as checksums. Fields are moved one by one at fixed offsets, so neither the
 * struct's padding nor the host's byte order reaches the wire.
 */
#include "Channel/Kyvern/Packet/KyvernPacketHeader.h"

#include "Common/Utility/LittleEndian.h"

void WritePacketHeader(const KyvernPacketHeader& h, std::span<BYTE, kPacketHeaderSize> out)
{
    using namespace packet_offset;
    BYTE* p = out.data();
    le::Put16(p + kFunctionCode, h.functionCode);
    le::Put32(p + kBodyLength, h.bodyLength);
    le::Put32(p + kRequestId, h.requestId);
    p[kCompression] = h.compression;
    le::Put32(p + kUnpackedLength, h.unpackedLength);
    p[kEncrypted] = h.encrypted;
    le::Put32(p + kPlainChecksum, h.plainChecksum);
    le::Put32(p + kPlainLength, h.plainLength);
    le::Put32(p + kContentChecksum, h.contentChecksum);
    // Zero goes out whatever h.reserved holds, so a header read with another value there does not
    // come back identical.
    le::Put32(p + kReserved, 0);
}

bool ReadPacketHeader(std::span<const BYTE> in, KyvernPacketHeader& h)
{
    using namespace packet_offset;
    // Checked before the first assignment, so h keeps its old values on failure.
    if (in.size() < kPacketHeaderSize)
        return false;
    const BYTE* p = in.data();
    h.functionCode = le::Get16(p + kFunctionCode);
    h.bodyLength = le::Get32(p + kBodyLength);
    h.requestId = le::Get32(p + kRequestId);
    h.compression = p[kCompression];
    h.unpackedLength = le::Get32(p + kUnpackedLength);
    h.encrypted = p[kEncrypted];
    h.plainChecksum = le::Get32(p + kPlainChecksum);
    h.plainLength = le::Get32(p + kPlainLength);
    h.contentChecksum = le::Get32(p + kContentChecksum);
    h.reserved = le::Get32(p + kReserved);
    return true;
}

DWORD ByteSum(std::span<const BYTE> bytes)
{
    DWORD sum = 0;
    for (const BYTE b : bytes)
        sum += b;
    return sum;
}

DWORD ContentChecksum(std::span<const BYTE> body, WORD functionCode)
{
    // An empty body gives the function code itself, for example 600.
    return ByteSum(body) + functionCode;
}
