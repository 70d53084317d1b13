#pragma once

// The first zero byte of eight bytes read as one little-endian word (byte i of a field is byte
// i of the word): fixed-width text fields are measured a word at a time, without a byte loop.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace zero_byte {

inline constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080ULL;

static_assert(std::endian::native == std::endian::little, "byte i of a field is byte i of the word");

// The high bit of each byte that may be zero: the lowest bit set marks the first zero byte
// exactly; a byte above it may be marked too, never one below it. Zero when no byte is zero.
[[nodiscard]] constexpr std::uint64_t Marks(std::uint64_t word) noexcept
{
    return (word - kOnes) & ~word & kHighBits;
}

// The bytes before the first zero byte that marks (Marks, perhaps masked) mark; marks not zero.
[[nodiscard]] constexpr std::size_t BytesBefore(std::uint64_t marks) noexcept
{
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// The bits of a word's bytes before the first zero byte that marks (Marks, perhaps masked) mark,
// and the low seven of that zero byte's own; every bit when marks is zero. A word masked by it
// keeps its bytes up to its first zero byte and has zeros from there on.
[[nodiscard]] constexpr std::uint64_t BitsBefore(std::uint64_t marks) noexcept
{
    return (marks & (0 - marks)) - 1;
}

}  // namespace zero_byte
