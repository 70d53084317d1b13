#pragma once

// The 32-byte header in front of every channel packet, little-endian, no padding. The layout
// is the wire protocol shared with the trading server.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <span>

struct KyvernPacketHeader {
    WORD functionCode = 0;
    DWORD bodyLength = 0;       // body bytes that follow on the wire
    DWORD requestId = 0;        // 0 in packets that answer no request
    BYTE compression = 0;       // kCompressionNone or kCompressionGzip
    DWORD unpackedLength = 0;   // body length after decompression
    BYTE encrypted = 0;         // non-zero: SM4-CBC
    DWORD plainChecksum = 0;    // byte sum of the plain body before encryption
    DWORD plainLength = 0;      // body length before the encryption padding
    DWORD contentChecksum = 0;  // byte sum of the unpacked body plus the code; 0: none given
    DWORD reserved = 0;         // written as zero, not read

    bool operator==(const KyvernPacketHeader&) const = default;
};

inline constexpr std::size_t kPacketHeaderSize = 32;

inline constexpr BYTE kCompressionNone = 0;
inline constexpr BYTE kCompressionGzip = 2;

namespace packet_offset {
inline constexpr std::size_t kFunctionCode = 0;      // u16
inline constexpr std::size_t kBodyLength = 2;        // u32
inline constexpr std::size_t kRequestId = 6;         // u32
inline constexpr std::size_t kCompression = 10;      // u8
inline constexpr std::size_t kUnpackedLength = 11;   // u32
inline constexpr std::size_t kEncrypted = 15;        // u8
inline constexpr std::size_t kPlainChecksum = 16;    // u32
inline constexpr std::size_t kPlainLength = 20;      // u32
inline constexpr std::size_t kContentChecksum = 24;  // u32
inline constexpr std::size_t kReserved = 28;         // u32
}  // namespace packet_offset
static_assert(packet_offset::kReserved + 4 == kPacketHeaderSize, "the header is 32 packed bytes");

void WritePacketHeader(const KyvernPacketHeader& header, std::span<BYTE, kPacketHeaderSize> out);
// False when fewer than 32 bytes are given.
[[nodiscard]] bool ReadPacketHeader(std::span<const BYTE> in, KyvernPacketHeader& out);

// Checksums: bytes summed as unsigned values into a wrapping 32-bit accumulator.
[[nodiscard]] DWORD ByteSum(std::span<const BYTE> bytes);
// The content checksum adds the function code as an unsigned 16-bit value.
[[nodiscard]] DWORD ContentChecksum(std::span<const BYTE> body, WORD functionCode);
