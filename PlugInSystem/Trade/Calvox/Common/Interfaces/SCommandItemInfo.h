#pragma once

// One command item as plug-ins hand it to the trading screen's menus, passed by value between
// libraries: 220 bytes, zero but for the text and the command id.
//   0 u32 reserved   4 char[64] text, zero-terminated   68 reserved[148]   216 i32 command id
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kCommandItemInfoSize = 220;
inline constexpr std::size_t kCommandItemTextOffset = 4;
inline constexpr std::size_t kCommandItemTextSize = 64;
inline constexpr std::size_t kCommandItemIdOffset = 216;

struct SCommandItemInfo {
    std::array<std::uint8_t, kCommandItemInfoSize> bytes{};
};
static_assert(sizeof(SCommandItemInfo) == kCommandItemInfoSize);
