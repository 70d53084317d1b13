#pragma once

// Packets between the market-data client and the conditional-order view, as the central
// plug-in's link hands them over. Every packet starts with the same head, little-endian:
//   0 u32 kind   4 u32 total size, head included
// The version record (126 bytes): 0 u32 kind  4 u32 size  8 i32 product id  12 the client's
// name, code-page text up to a terminator or the record's end.
#include "Common/Records/ZeltPacketHead.h"
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The notices the plug-in queues for the view itself.
inline constexpr std::size_t kValueNoticePacketSize = 28;  // head, u32 value, 16 zero bytes
inline constexpr std::size_t kQueryNoticePacketSize = 24;  // head, 16 zero bytes
[[nodiscard]] std::array<BYTE, kValueNoticePacketSize> BuildValueNoticePacket(DWORD value);
[[nodiscard]] std::array<BYTE, kQueryNoticePacketSize> BuildQueryNoticePacket();

struct SZeltClientVersionInfo {
    DWORD kind = 0;
    DWORD size = 0;
    std::int32_t productId = 0;
    std::string clientName;  // UTF-8
    bool operator==(const SZeltClientVersionInfo&) const = default;
};

void ReadZeltClientVersionInfo(std::span<const BYTE, kZeltVersionPacketSize> in, SZeltClientVersionInfo& out);
