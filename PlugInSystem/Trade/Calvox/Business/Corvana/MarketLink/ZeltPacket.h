#pragma once

// The packets of the market-data client link, each starting with the 8-byte head of
// Common/Records/ZeltPacketHead.h. Packets are std::malloc blocks, because the other plug-ins
// hand theirs over that way. Little-endian.
#include "Common/Records/ZeltPacketHead.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

// The largest packet the link accepts: a bound on what a peer can make us allocate.
inline constexpr DWORD kZeltMaxPacketSize = 104'857'600;

// 8020: local date YYYYMMDD at 8, time HHMMSS at 12, the fund id's low and high halves at 16
// and 20.
inline constexpr std::size_t kZeltAccountPacketSize = 40;
inline constexpr std::size_t kZeltAccountDateOffset = 8;
inline constexpr std::size_t kZeltAccountTimeOffset = 12;
inline constexpr std::size_t kZeltAccountFundLowOffset = 16;
inline constexpr std::size_t kZeltAccountFundHighOffset = 20;
// 8030 (size and text offset in the head's header): the login name and version, 63 bytes and a
// terminator; the link's version number at 110.
inline constexpr std::size_t kZeltVersionTextMaxBytes = 63;
inline constexpr std::size_t kZeltVersionNumberOffset = 110;
inline constexpr DWORD kZeltLinkVersion = 20230526;
// 8050: the value passed on, at 8.
inline constexpr std::size_t kZeltValueOffset = 8;

struct ZeltPacketFree {
    void operator()(BYTE* packet) const { std::free(packet); }
};
using ZeltPacket = std::unique_ptr<BYTE, ZeltPacketFree>;

// A zeroed packet of size bytes with its head written; null when memory ran out.
[[nodiscard]] ZeltPacket AllocateZeltPacket(DWORD kind, DWORD size);

[[nodiscard]] ZeltPacket BuildZeltAccountPacket(const SYSTEMTIME& now, DWORD fundLow, DWORD fundHigh);
// nameVersion: UTF-8; cut at a character boundary to fit.
[[nodiscard]] ZeltPacket BuildZeltVersionPacket(std::string_view nameVersion);
