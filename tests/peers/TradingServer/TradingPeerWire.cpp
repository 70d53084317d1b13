/*
 * Converts the packet header between its struct and little-endian bytes, and holds the byte sum
 * and text helpers. EncodeHeader and DecodeHeader mirror each other offset by offset, so a field
 * moved in one must move in the other. The functions that take a bare pointer get no length, so
 * the caller provides the room.
 */
#include "peers/TradingServer/TradingPeerWire.h"

#include <algorithm>
#include <string>

namespace peers::trading {

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutI64(std::uint8_t* p, std::int64_t v)
{
    // Shifting the unsigned form stores negatives as two's complement: -2 becomes FE and then
    // seven FF bytes.
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void EncodeHeader(const SWireHeader& h, std::uint8_t* out)
{
    // Bytes 28 to 31 are written by no field below, so this fill is what makes them zero.
    std::fill(out, out + kHeaderSize, std::uint8_t{0});
    out[0] = static_cast<std::uint8_t>(h.code);
    out[1] = static_cast<std::uint8_t>(h.code >> 8);
    PutU32(out + 2, h.bodyLength);
    PutU32(out + 6, h.requestId);
    out[10] = h.compression;
    PutU32(out + 11, h.unpackedLength);
    out[15] = h.encrypted;
    PutU32(out + 16, h.plainChecksum);
    PutU32(out + 20, h.plainLength);
    PutU32(out + 24, h.contentChecksum);
}

SWireHeader DecodeHeader(const std::uint8_t* in)
{
    SWireHeader h;
    h.code = static_cast<std::uint16_t>(in[0] | in[1] << 8);
    h.bodyLength = GetU32(in + 2);
    h.requestId = GetU32(in + 6);
    h.compression = in[10];
    h.unpackedLength = GetU32(in + 11);
    h.encrypted = in[15];
    h.plainChecksum = GetU32(in + 16);
    h.plainLength = GetU32(in + 20);
    h.contentChecksum = GetU32(in + 24);
    return h;
}

std::uint32_t SumBytes(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    return sum;
}

std::string FieldText(std::span<const std::uint8_t> field)
{
    std::size_t n = 0;
    // The size test comes first, so a field without a terminator is read only to its end.
    while (n < field.size() && field[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(field.data()), n);
}

}  // namespace peers::trading
