#pragma once

// The trading server's view of the channel's framing: the 32-byte packet header and the byte
// sums it carries. Written here from the wire layout, independently of the client's codec, so
// that each side checks the other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace peers::trading {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kHeaderSize = 32;

// Header offsets: code u16 at 0, body length u32 at 2, request id u32 at 6, compression u8 at
// 10, unpacked length u32 at 11, encrypted u8 at 15, plain checksum u32 at 16, plain length
// u32 at 20, content checksum u32 at 24, zero u32 at 28.
struct SWireHeader {
    std::uint16_t code = 0;
    std::uint32_t bodyLength = 0;
    std::uint32_t requestId = 0;
    std::uint8_t compression = 0;
    std::uint32_t unpackedLength = 0;
    std::uint8_t encrypted = 0;
    std::uint32_t plainChecksum = 0;
    std::uint32_t plainLength = 0;
    std::uint32_t contentChecksum = 0;
};

inline constexpr std::uint8_t kWireGzip = 2;

void EncodeHeader(const SWireHeader& header, std::uint8_t* out32);
[[nodiscard]] SWireHeader DecodeHeader(const std::uint8_t* in32);

[[nodiscard]] std::uint32_t SumBytes(std::span<const std::uint8_t> bytes);

// Little-endian fields inside bodies.
void PutU32(std::uint8_t* p, std::uint32_t v);
void PutI64(std::uint8_t* p, std::int64_t v);
[[nodiscard]] std::uint32_t GetU32(const std::uint8_t* p);

// The text of a zero-terminated field (or the whole field when it has no terminator).
[[nodiscard]] std::string FieldText(std::span<const std::uint8_t> field);

}  // namespace peers::trading
