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

namespace zelt_kind {
inline constexpr DWORD kVersionInfo = 8030;
inline constexpr DWORD kClientPacket = 8040;
inline constexpr DWORD kValueNotice = 8050;
inline constexpr DWORD kQueryNotice = 8130;
inline constexpr DWORD kClientPacket2 = 8150;
inline constexpr DWORD kCommand = 8200;          // opens the conditional-order window first
inline constexpr DWORD kCommandNoWindow = 8201;  // only for a window already open
inline constexpr DWORD kCommandCancel = 8202;    // byte 8 non-zero: pending requests are dropped first
}  // namespace zelt_kind

// The notices the plug-in queues for the view itself.
inline constexpr std::size_t kValueNoticePacketSize = 28;  // head, u32 value, 16 zero bytes
inline constexpr std::size_t kQueryNoticePacketSize = 24;  // head, 16 zero bytes
[[nodiscard]] std::array<BYTE, kValueNoticePacketSize> BuildValueNoticePacket(DWORD value);
[[nodiscard]] std::array<BYTE, kQueryNoticePacketSize> BuildQueryNoticePacket();

inline constexpr std::size_t kZeltClientVersionInfoSize = 126;
inline constexpr std::size_t kZeltClientNameOffset = 12;

struct SZeltClientVersionInfo {
    DWORD kind = 0;
    DWORD size = 0;
    std::int32_t productId = 0;
    std::string clientName;  // UTF-8
    bool operator==(const SZeltClientVersionInfo&) const = default;
};

void ReadZeltClientVersionInfo(std::span<const BYTE, kZeltClientVersionInfoSize> in, SZeltClientVersionInfo& out);
