#pragma once

// Hex texts for known-answer vectors and byte-for-byte record checks.
#include "Platform/HexDigits.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The bytes of a hex text; anything that is not a hex digit (blanks between groups) is skipped.
inline std::vector<BYTE> FromHex(std::string_view hex)
{
    std::vector<BYTE> bytes;
    int high = -1;
    for (const char c : hex) {
        const int v = plat::HexDigitValue(c);
        if (v < 0)
            continue;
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
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(plat::kLowerHexDigits[data[i] >> 4]);
        text.push_back(plat::kLowerHexDigits[data[i] & 15]);
    }
    return text;
}

inline std::string ToHex(std::string_view bytes)
{
    return ToHex(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

template <typename Container> inline std::string ToHex(const Container& c)
{
    return ToHex(reinterpret_cast<const BYTE*>(c.data()), c.size());
}

inline std::vector<BYTE> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Puts text at offset of a byte image, as a record's layout table lists it.
inline void PutAt(std::vector<BYTE>& image, std::size_t offset, std::string_view text)
{
    std::memcpy(image.data() + offset, text.data(), text.size());
}
