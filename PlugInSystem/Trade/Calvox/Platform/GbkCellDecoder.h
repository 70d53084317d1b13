#pragma once

// Fast GBK → UTF-8. iconv converts a few tens of megabytes a second, far too slow for answers
// of several megabytes with a Chinese name in every row, so the UTF-8 form of every double-byte
// character is taken from iconv once, into a table, and texts made of ASCII and such characters
// are decoded by looking them up. The result is iconv's own, character for character;
// plat::GbkToUtf8 takes this road first, and the answer parser decodes its cells with it inline.
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

inline constexpr std::size_t kGbkCellNotDecoded = SIZE_MAX;

// The table: for a lead byte 0x80 + i and any trail byte j, entry i * 256 + j holds the
// character's UTF-8 bytes in its low three bytes (in memory order) and their number in the high
// byte, or 0 when the pair is no plain character (every pair whose lead is 0x80 or 0xFF or whose
// trail is 0x7F or outside 0x40-0xFE). With a row for every byte above ASCII and every trail byte,
// a pair is looked up without first testing the ranges of its bytes. Built on first use;
// thread-safe.
inline constexpr unsigned kGbkPairTableSize = 0x80 * 0x100;
[[nodiscard]] PLATFORM_API const std::uint32_t* GbkPairUtf8Table() noexcept;

// Room that out needs for a cell of n bytes.
[[nodiscard]] constexpr std::size_t GbkCellDecodeRoom(std::size_t n) noexcept
{
    return n + n / 2 + 2;
}

// Writes the UTF-8 form of gbk to out and returns its length, or kGbkCellNotDecoded when the
// cell holds anything but ASCII and well-formed mapped pairs (a lone or cut lead byte, a single
// byte 0x80 or 0xFF, a pair without a character): the caller then converts the cell with the
// iconv road of plat::GbkToUtf8, which decides those cases. Inline, as a large answer decodes tens of thousands
// of short cells.
[[nodiscard]] inline std::size_t DecodeGbkCell(std::string_view gbk, const std::uint32_t* table, char* out) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(gbk.data());
    const auto* const end = s + gbk.size();
    char* w = out;
    while (s < end) {
        const unsigned c = *s;
        if (c < 0x80) {
            *w++ = static_cast<char>(c);
            ++s;
            continue;
        }
        if (end - s < 2)
            return kGbkCellNotDecoded;
        // Chinese characters come in runs: two of them are taken in one step when both give three
        // bytes (a length of 0 or 2 in either leaves a 2 or a 0 in both lengths' AND).
        if (end - s >= 4 && s[2] >= 0x80) {
            const std::uint32_t first = table[((c - 0x80) << 8) | s[1]];
            const std::uint32_t second = table[((s[2] - 0x80u) << 8) | s[3]];
            std::memcpy(w, &first, 4);
            std::memcpy(w + 3, &second, 4);
            if ((first & second) >> 24 == 3) [[likely]] {
                s += 4;
                w += 6;
                continue;
            }
        }
        const std::uint32_t pair = table[((c - 0x80) << 8) | s[1]];
        std::memcpy(w, &pair, 4);  // the fourth byte is overwritten or left as slack
        s += 2;
        // Every Chinese character takes three bytes: the write position then moves by a constant,
        // on a branch the processor predicts, rather than by the length read from the table,
        // which made each character wait for the table's load of the one before.
        if (pair >> 24 == 3) [[likely]] {
            w += 3;
            continue;
        }
        if (pair == 0)
            return kGbkCellNotDecoded;
        w += pair >> 24;
    }
    return static_cast<std::size_t>(w - out);
}

// The same with the table looked up.
[[nodiscard]] inline std::size_t DecodeGbkCell(std::string_view gbk, char* out) noexcept
{
    return DecodeGbkCell(gbk, GbkPairUtf8Table(), out);
}
