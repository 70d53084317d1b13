/*
 * Converts between bytes and hex text so that expected values can be written as readable strings.
 */
#pragma once

// Byte helpers for the channel's known-answer tests.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Two digits make one byte, the first being the high half: "1a" gives 26. Any other character is
// skipped without breaking a pair, so "1 a" gives the same byte. A digit left over at the end is
// dropped.
inline std::vector<BYTE> FromHex(std::string_view hex)
{
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<BYTE> bytes;
    int high = -1;
    for (const char c : hex) {
        const int v = value(c);
        if (v < 0)
            continue;  // blanks between groups
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<BYTE>(high << 4 | v));
            high = -1;
        }
    }
    return bytes;
}

inline std::string ToHex(const BYTE* data, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(kDigits[data[i] >> 4]);
        text.push_back(kDigits[data[i] & 15]);
    }
    return text;
}

// The size is passed on as a byte count, so the container's elements must be one byte wide.
template <typename Container> inline std::string ToHex(const Container& c)
{
    return ToHex(reinterpret_cast<const BYTE*>(c.data()), c.size());
}

inline std::vector<BYTE> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}
