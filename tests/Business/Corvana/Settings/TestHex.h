/*
 * Turns hex text into bytes and bytes back into lowercase hex, so test vectors stay readable; text
 * the parser rejects becomes an empty vector.
 */
#pragma once

// Hex texts for known-answer vectors.
#include "Common/Utility/CDeploymentSettings.h"

#include <string>
#include <string_view>
#include <vector>

inline std::vector<BYTE> FromHex(std::string_view hex)
{
    return ParseHexBytes(hex).value_or(std::vector<BYTE>{});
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

inline std::string ToHex(std::string_view bytes)
{
    return ToHex(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

// size() counts elements but is passed on as a byte count, so the elements must be one byte wide.
template <typename Container> inline std::string ToHex(const Container& c)
{
    return ToHex(reinterpret_cast<const BYTE*>(c.data()), c.size());
}
