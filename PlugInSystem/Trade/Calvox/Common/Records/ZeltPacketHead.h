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

struct SZeltPacketHead {
    DWORD kind = 0;
    DWORD size = 0;
    bool operator==(const SZeltPacketHead&) const = default;
};

// packet: at least kZeltPacketHeadSize bytes.
[[nodiscard]] SZeltPacketHead ReadZeltPacketHead(const BYTE* packet);
void WriteZeltPacketHead(const SZeltPacketHead& head, BYTE* packet);
