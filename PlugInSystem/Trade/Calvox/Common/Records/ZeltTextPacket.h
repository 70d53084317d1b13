#pragma once

// The text notice for the market-data client (packet kind 8010): 288 bytes, zero-filled; u32
// kind at 0, u32 total size at 4, the text in the code page from 32, at most 255 bytes and a
// terminator (cut before a character that would not fit whole). Little-endian.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr DWORD kZeltTextPacketKind = 8010;
inline constexpr std::size_t kZeltTextPacketSize = 288;
inline constexpr std::size_t kZeltTextOffset = 32;
inline constexpr std::size_t kZeltTextMaxBytes = 255;

// text: UTF-8.
[[nodiscard]] std::array<BYTE, kZeltTextPacketSize> BuildZeltTextPacket(std::string_view text);
