#pragma once

// The stock code table as it travels (channel function code 503, sent plain): the 42-byte
// request of one market and the answer that carries the market's table. Little-endian.
//
// Request:  0 market word (4, no terminator), 4 u16 kind, 6 the five u32 values of the last
//           answer (0 at first), 26-41 zero.
// Answer:   0 market word, 4 u16 kind, 6 non-zero when a table follows, 9 u32 entry count,
//           13 the five u32 values to send back next time, 45 the entries, 56 bytes each.
// Entry:    4 the key text (market word and code, terminated, at most 37 bytes), 42 i32 value,
//           47 bit 7 and 52 bit 1 the two flags of the name suffix; the rest as received.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t kCodeTableRequestSize = 42;
inline constexpr std::size_t kCodeTableAnswerHeadSize = 45;
inline constexpr std::size_t kCodeEntrySize = 56;
inline constexpr WORD kCodeTableKind = 22;
inline constexpr WORD kCodeTableFunctionCode = 503;
// Entries below this value are no listed securities of the table and are not kept.
inline constexpr std::int32_t kMinListedValue = 99'999'999;

using CodeTableValues = std::array<std::uint32_t, 5>;
using CodeEntry = std::array<BYTE, kCodeEntrySize>;

namespace code_entry {
inline constexpr std::size_t kKeyOffset = 4;
inline constexpr std::size_t kKeyBytes = 38;  // up to the value, terminator included
inline constexpr std::size_t kValueOffset = 42;
inline constexpr std::size_t kFirstFlagByte = 47;
inline constexpr BYTE kFirstFlagBit = 0x80;
inline constexpr std::size_t kSecondFlagByte = 52;
inline constexpr BYTE kSecondFlagBit = 0x02;
}  // namespace code_entry

// market: the four characters of the market word ("SHHQ").
[[nodiscard]] std::array<BYTE, kCodeTableRequestSize> WriteCodeTableRequest(std::string_view market, WORD kind,
                                                                            const CodeTableValues& values);

struct SCodeTableAnswer {
    std::string market;
    WORD kind = 0;
    bool hasTable = false;
    CodeTableValues values{};
    std::uint32_t count = 0;
    std::span<const BYTE> entries;  // count × 56 bytes, inside the answer
};

// False when the answer is shorter than its head, or than the entries its count announces.
[[nodiscard]] bool ReadCodeTableAnswer(std::span<const BYTE> body, SCodeTableAnswer& out);

// The entry's key text (bounded by its field) and value.
[[nodiscard]] std::string_view CodeEntryKey(const CodeEntry& entry);
[[nodiscard]] std::int32_t CodeEntryValue(const CodeEntry& entry);
// Both flags set: the name of the security takes the suffix "-U".
[[nodiscard]] bool CodeEntryHasSuffixFlags(const CodeEntry& entry);
