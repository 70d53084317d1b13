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

namespace gbk_detail {
[[nodiscard]] inline std::uint32_t PairEntry(const std::uint32_t* table, const unsigned char* pair) noexcept
{
    std::uint16_t word;
    std::memcpy(&word, pair, 2);
    return table[word];
}
}  // namespace gbk_detail

inline constexpr std::size_t kGbkCellNotDecoded = SIZE_MAX;

// The table: for any two bytes of a text, read as one little-endian 16-bit word (the first
// byte low), the entry holds the pair's character's UTF-8 bytes in its low three bytes (in memory
// order) and their number in the high byte, or 0 when the pair is no plain character (every pair
// whose first byte is below 0x81 or 0xFF, or whose second byte is 0x7F or outside 0x40-0xFE).
// A pair is looked up with one load of its two bytes and without testing their ranges; an ASCII
// byte where a lead byte belongs finds 0. Built on first use; thread-safe.
inline constexpr unsigned kGbkPairTableSize = 0x10000;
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
        if (end - s >= 4) {
            const std::uint32_t first = gbk_detail::PairEntry(table, s);
            const std::uint32_t second = gbk_detail::PairEntry(table, s + 2);
            std::memcpy(w, &first, 4);
            std::memcpy(w + 3, &second, 4);
            if ((first & second) >> 24 == 3) [[likely]] {
                s += 4;
                w += 6;
                continue;
            }
        }
        const std::uint32_t pair = gbk_detail::PairEntry(table, s);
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

// The longest cell DecodeGbkShortCell takes, in bytes.
inline constexpr std::size_t kGbkShortCellBytes = 32;

namespace gbk_detail {
// Looks up the first kHalf and the last kHalf of the pairs of a cell of kHalf to 2 * kHalf pairs
// and writes their three bytes each; where the two runs overlap, the same bytes are written
// twice. True when every entry has three bytes. Each store's fourth byte is overwritten by the
// next, the last one's by what follows the cell.
template <std::size_t kHalf>
[[gnu::always_inline]] inline bool LookUpBothEnds(const unsigned char* gbk, std::size_t pairs,
                                                  const std::uint32_t* table, char* out) noexcept
{
    std::uint32_t all = ~0u;
    const unsigned char* const ends[2] = {gbk, gbk + 2 * (pairs - kHalf)};
    char* const outs[2] = {out, out + 3 * (pairs - kHalf)};
#pragma GCC unroll 2
    for (std::size_t run = 0; run < 2; ++run) {
#pragma GCC unroll 8
        for (std::size_t k = 0; k < kHalf; ++k) {
            const std::uint32_t entry = PairEntry(table, ends[run] + 2 * k);
            std::memcpy(outs[run] + 3 * k, &entry, 4);
            all &= entry;
        }
    }
    return all >> 24 == 3;
}
}  // namespace gbk_detail

// A cell of up to 16 pairs that are all characters of three bytes in UTF-8 (every Chinese
// character), decoded with no branch per character: answers hold tens of thousands of such
// short names, and a loop over their characters would spend more on leaving at their varying
// ends than on the characters. The pairs are looked up in a fixed number of steps for each of a
// few classes of length, from both ends of the cell. Writes n / 2 * 3 bytes and one more, and
// returns true, or returns false for any other cell (an odd length, ASCII, a pair without a
// character or with one of other length, more than kGbkShortCellBytes), which DecodeGbkCell then
// takes. The caller knows the length beforehand and need not wait for the lookups to place what
// follows.
[[nodiscard]] [[gnu::always_inline]] inline bool DecodeGbkShortCell(const char* gbk, std::size_t n,
                                                                    const std::uint32_t* table, char* out) noexcept
{
    using gbk_detail::LookUpBothEnds;
    if (n > kGbkShortCellBytes || (n & 1) != 0)
        return false;
    const auto* const s = reinterpret_cast<const unsigned char*>(gbk);
    const std::size_t pairs = n / 2;
    if (pairs <= 4) {
        if (pairs <= 2)
            return pairs == 0 || LookUpBothEnds<1>(s, pairs, table, out);
        return LookUpBothEnds<2>(s, pairs, table, out);
    }
    if (pairs <= 8) {
        if (pairs <= 6)
            return LookUpBothEnds<3>(s, pairs, table, out);
        return LookUpBothEnds<4>(s, pairs, table, out);
    }
    if (pairs <= 12)
        return LookUpBothEnds<6>(s, pairs, table, out);
    return LookUpBothEnds<8>(s, pairs, table, out);
}
