#pragma once

// Fast UTF-8 → GBK. Exports and request texts convert tens of thousands of short cells, each
// with its own iconv call on the codec's road, so the GBK form of every character that GBK
// decodes to is taken from iconv once, into a table, and texts made of ASCII and such
// characters are encoded by looking them up. The result is iconv's own, character for
// character; plat::Utf8ToGbk takes this road first, and writers that build a file of many cells
// append each cell with plat::AppendUtf8AsGbk.
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t kGbkCellNotEncoded = SIZE_MAX;

// The table: for a code point c of U+0080..U+FFFF, entry c - kGbkTableFirst holds its GBK bytes,
// two as (first << 8) | second, one as the byte itself, or 0 when the table does not know the
// character. Built on first use; thread-safe.
inline constexpr unsigned kGbkTableFirst = 0x80;
inline constexpr unsigned kGbkTableEnd = 0x10000;
[[nodiscard]] PLATFORM_API const std::uint16_t* Utf8GbkTable() noexcept;

// Writes the GBK form of utf8 to out (room for utf8.size() bytes: no character grows) and
// returns its length, or kGbkCellNotEncoded when the text holds anything but ASCII and
// characters of the table (invalid UTF-8, a character beyond U+FFFF or one GBK cannot hold): the
// caller then converts the text with the iconv road of plat::Utf8ToGbk, which decides those
// cases.
[[nodiscard]] inline std::size_t EncodeGbkCell(std::string_view utf8, const std::uint16_t* table, char* out) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = s + utf8.size();
    char* w = out;
    while (s < end) {
        const unsigned c = *s;
        if (c < 0x80) {
            *w++ = static_cast<char>(c);
            ++s;
            continue;
        }
        unsigned point = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            if (end - s < 2 || (s[1] & 0xC0u) != 0x80)
                return kGbkCellNotEncoded;
            point = ((c & 0x1Fu) << 6) | (s[1] & 0x3Fu);
            s += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (end - s < 3 || (s[1] & 0xC0u) != 0x80 || (s[2] & 0xC0u) != 0x80)
                return kGbkCellNotEncoded;
            point = ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
            if (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))
                return kGbkCellNotEncoded;  // overlong, or a surrogate
            s += 3;
        } else {
            return kGbkCellNotEncoded;
        }
        const std::uint16_t code = table[point - kGbkTableFirst];
        if (code == 0)
            return kGbkCellNotEncoded;
        if (code > 0xFF)
            *w++ = static_cast<char>(code >> 8);
        *w++ = static_cast<char>(code & 0xFF);
    }
    return static_cast<std::size_t>(w - out);
}

namespace plat {

// Appends the GBK form of utf8 to out, byte for byte what out += Utf8ToGbk(utf8) appends.
PLATFORM_API void AppendUtf8AsGbk(std::string& out, std::string_view utf8);

}  // namespace plat
