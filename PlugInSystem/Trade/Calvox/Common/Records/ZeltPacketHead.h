#pragma once

// The head of every packet between the market-data client and this system, in both
// directions: u32 kind at 0 and u32 size at 4, the whole packet in bytes with the head.
// Little-endian. The central plug-in's link frames packets by it; the stock plug-in reads the
// packets the link hands over.
#include "Platform/Win32Types.h"

#include <cstddef>

inline constexpr std::size_t kZeltPacketHeadSize = 8;
inline constexpr std::size_t kZeltKindOffset = 0;
inline constexpr std::size_t kZeltSizeOffset = 4;

namespace zelt_kind {
inline constexpr DWORD kAccount = 8020;  // also the keep-alive
inline constexpr DWORD kVersionInfo = 8030;
inline constexpr DWORD kClientPacket = 8040;
inline constexpr DWORD kValueNotice = 8050;
inline constexpr DWORD kQueryNotice = 8130;
inline constexpr DWORD kClientPacket2 = 8150;
inline constexpr DWORD kCommand = 8200;          // opens the conditional-order window first
inline constexpr DWORD kCommandNoWindow = 8201;  // only for a window already open
inline constexpr DWORD kCommandCancel = 8202;    // byte 8 non-zero: pending requests are dropped first
}  // namespace zelt_kind

// The version record 8030 (126 bytes): the client's name (and version) in the code page at 12,
// up to a terminator or the record's end.
inline constexpr std::size_t kZeltVersionPacketSize = 126;
inline constexpr std::size_t kZeltVersionTextOffset = 12;

struct SZeltPacketHead {
    DWORD kind = 0;
    DWORD size = 0;
    bool operator==(const SZeltPacketHead&) const = default;
};

// packet: at least kZeltPacketHeadSize bytes.
[[nodiscard]] SZeltPacketHead ReadZeltPacketHead(const BYTE* packet);
void WriteZeltPacketHead(const SZeltPacketHead& head, BYTE* packet);
