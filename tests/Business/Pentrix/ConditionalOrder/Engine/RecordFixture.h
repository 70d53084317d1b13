#pragma once

// Hand-made record bytes: a zeroed record with hex runs placed at their offsets, and a
// comparison that names the first offset where two records part.
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

inline void PutHexAt(std::vector<BYTE>& bytes, std::size_t offset, std::string_view hex)
{
    const std::vector<BYTE> field = FromHex(hex);
    ASSERT_LE(offset + field.size(), bytes.size());
    std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

inline void PutTextAt(std::vector<BYTE>& bytes, std::size_t offset, std::string_view ascii)
{
    std::copy(ascii.begin(), ascii.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

inline ::testing::AssertionResult SameBytes(std::span<const BYTE> actual, std::span<const BYTE> expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (a == actual.end())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "first difference at offset " << (a - actual.begin()) << ": " << int{*a}
                                         << ", expected " << int{*e};
}
