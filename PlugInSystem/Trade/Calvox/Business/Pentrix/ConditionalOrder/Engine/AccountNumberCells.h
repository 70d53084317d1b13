#pragma once

// The number cells of the account records' answer tables as their lists' builders read them: a
// whole number held to its field's bounds (`ClampedInteger`) and a decimal in ten-thousandths
// (`ReadScaledDecimal`), each a plain number of up to eight digits read in the row's loop without
// a step per digit, and every other cell read in full as strtoll would. A cell is loaded a vector
// register at a time. Included by AccountDataRecords.cpp alone.
#include "Business/Pentrix/ConditionalOrder/Engine/CNameCache.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <type_traits>

namespace account_records {

// Which of 16 bytes are decimal digits: bit i for byte i.
inline unsigned DigitMask(__m128i bytes)
{
    // Signed compares: the bytes from 0x80 up count as below '0'.
    const __m128i digits =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    return static_cast<unsigned>(_mm_movemask_epi8(digits));
}
inline unsigned DigitMask(const char* text)
{
    return DigitMask(LoadCell(text));
}

// How many decimal digits text starts with, counted 16 bytes at a time.
inline std::size_t DigitRun(const char* text)
{
    std::size_t run = 0;
    for (;;) {
        const auto here = static_cast<std::size_t>(std::countr_one(DigitMask(text + run)));
        run += here;
        if (here < kCellVector)
            return run;
    }
}

// Whether a number's text is plain: its first character a digit from 1 to 9 (no blank, sign or
// leading zero), as in nearly every cell of a download.
inline bool IsPlainNumber(const char* text)
{
    return static_cast<unsigned char>(*text - '1') < 9;
}

// The digit count of a cell that starts with one to eight decimal digits, read in the row's loop
// (the digit bytes of its first 16 are the bits of digitMask); 0 for every other cell. A leading
// zero is read as any other digit: the digits make the same number as they do past the zeros.
inline std::size_t PlainDigitCount(unsigned digitMask)
{
    const auto digits = static_cast<std::size_t>(std::countr_one(digitMask));
    return digits - 1 < 8 ? digits : 0;
}

// The longer branch of WithDigitCount where the count is a plain one (1 to 8): never taken.
inline constexpr auto kNoLongerDigits = [] { return std::uint64_t{0}; };

inline constexpr std::uint64_t kPowersOfTen[] = {1,       10,        100,        1'000,      10'000,
                                                 100'000, 1'000'000, 10'000'000, 100'000'000};

// The number that Count (at most eight) decimal digits make, Count known when compiled, from the
// word of the next power of two of bytes that starts with them (the first digit in its lowest
// byte): combined by a multiply per halving (pairs, fours, the eight) rather than by a dependent
// step per digit.
template <std::size_t Count> std::uint64_t DigitsOfWord(std::uint64_t word)
{
    static_assert(Count <= 8);
    if constexpr (Count == 0) {
        return 0;
    } else {
        constexpr std::size_t kBytes = std::bit_ceil(Count);
        constexpr std::size_t kBits = 8 * kBytes;
        constexpr std::uint64_t kWordMask = ~std::uint64_t{0} >> (64 - kBits);
        // The digits moved to the word's top bytes, the bytes after them shifted out: a number
        // of kBytes digits with leading zeros, the first digit in the lowest byte. Digits are
        // 0x30 to 0x39, so their low four bits are their values.
        word = word << (kBits - 8 * Count) & (0x0F0F0F0F0F0F0F0F & kWordMask);
        // Each step joins neighbouring lanes into lanes twice as wide (pairs, fours, the eight):
        // the low lane times its power of ten plus the high lane, in the high lane.
        constexpr std::uint64_t kLowHalves[] = {0x0F0F0F0F0F0F0F0F, 0x00FF00FF00FF00FF, 0x0000FFFF0000FFFF};
        for (std::size_t step = 0, lane = 8; lane < kBits; ++step, lane *= 2)
            word = ((word & kLowHalves[step]) * (kPowersOfTen[lane / 8] << lane | 1) & kWordMask) >> lane;
        return word;
    }
}

// The number that Count (at most eight) decimal digits at text make: the digits read as one word.
template <std::size_t Count> std::uint64_t DigitsOf(const char* text)
{
    if constexpr (Count == 0) {
        return 0;
    } else {
        std::uint64_t word = 0;
        std::memcpy(&word, text, std::bit_ceil(Count));
        return DigitsOfWord<Count>(word);
    }
}

// More than eight decimal digits: those past a multiple of eight one by one, then eight at a
// time. Past nineteen digits the value wraps, which the callers take as out of bounds.
inline std::uint64_t LongDigits(const char* text, std::size_t count)
{
    std::size_t at = count % 8;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < at; ++i)
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    for (; at < count; at += 8)
        value = value * kPowersOfTen[8] + DigitsOf<8>(text + at);
    return value;
}

// read(N) with the count of a cell's digits as a constant N (a std::integral_constant) up to
// eight, else readLonger(). The count chooses a branch, which the processor predicts (a
// column's cells nearly always have one length), so that reading the digits, and what follows
// them at a place known when compiled, need not wait for the count to be computed.
template <typename Read, typename ReadLonger>
[[gnu::always_inline]] inline std::uint64_t WithDigitCount(std::size_t count, Read read, ReadLonger readLonger)
{
    switch (count) {
    case 0: return read(std::integral_constant<std::size_t, 0>{});
    case 1: return read(std::integral_constant<std::size_t, 1>{});
    case 2: return read(std::integral_constant<std::size_t, 2>{});
    case 3: return read(std::integral_constant<std::size_t, 3>{});
    case 4: return read(std::integral_constant<std::size_t, 4>{});
    case 5: return read(std::integral_constant<std::size_t, 5>{});
    case 6: return read(std::integral_constant<std::size_t, 6>{});
    case 7: return read(std::integral_constant<std::size_t, 7>{});
    case 8: return read(std::integral_constant<std::size_t, 8>{});
    default: return readLonger();
    }
}

// Where a number's digits start, past the blanks that isBlank takes, a sign and leading zeros;
// a plain number (its first character a digit from 1 to 9, as in nearly every cell) passes with
// one test.
struct SNumberStart {
    const char* digits;
    bool negative = false;
};
template <typename IsBlank> SNumberStart NumberStart(const char* text, IsBlank isBlank)
{
    SNumberStart start{text};
    if (IsPlainNumber(text))
        return start;
    const char* p = text;
    while (isBlank(*p))
        ++p;
    if (*p == '+' || *p == '-')
        start.negative = *p++ == '-';
    while (*p == '0')
        ++p;
    start.digits = p;
    return start;
}

// A decimal cell as strtoll reads it (leading white space, a sign, the digits up to the first
// other character, held at the 64-bit bounds), then held to Int's bounds. Read here rather than
// by strtoll, which costs more than the rest of a cell: a transfer reads every cell.
template <typename Int> [[gnu::noinline]] Int ClampedIntegerInFull(const char* cell)
{
    const SNumberStart start = NumberStart(cell, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    const char* const p = start.digits;
    // Nineteen digits always fit in 64 bits unsigned; a twentieth is past every bound.
    const std::size_t digits = DigitRun(p);
    const std::uint64_t magnitude = WithDigitCount(
        digits, [p](auto count) { return DigitsOf<count>(p); },
        [p, digits] { return digits > 19 ? ~std::uint64_t{0} : LongDigits(p, digits); });
    // Held at the bound of its side, each as a magnitude (2^63 for the 64-bit minimum).
    constexpr auto kMaxMagnitude = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (start.negative)
        return static_cast<Int>(0 - std::min(magnitude, kMaxMagnitude + 1));
    return static_cast<Int>(std::min(magnitude, kMaxMagnitude));
}

// ClampedIntegerInFull, with a plain number of up to eight digits (inside every bound) read here
// in the row's loop.
template <typename Int> [[gnu::always_inline]] inline Int ClampedInteger(const char* cell)
{
    static_assert(std::numeric_limits<Int>::max() >= 99'999'999);
    const std::size_t digits = PlainDigitCount(DigitMask(cell));
    if (digits == 0) [[unlikely]]
        return ClampedIntegerInFull<Int>(cell);
    return static_cast<Int>(WithDigitCount(
        digits, [cell](auto count) { return DigitsOf<count>(cell); }, kNoLongerDigits));
}

inline constexpr std::size_t kScaleDigits = 4;

// The decimals of a cell in ten-thousandths, from the end of its whole digits: a '.' and up to
// four digits, the fifth and later cut off.
inline std::uint64_t Decimals(const char* afterWhole)
{
    if (*afterWhole != '.')
        return 0;
    std::size_t count = 0;
    std::uint64_t decimals = 0;
    for (const char* p = afterWhole + 1; count < kScaleDigits && *p >= '0' && *p <= '9'; ++p, ++count)
        decimals = decimals * 10 + static_cast<unsigned>(*p - '0');
    return decimals * kPowersOfTen[kScaleDigits - count];
}

// A decimal cell in ten-thousandths as ScaledDecimal reads it, up to its terminator.
[[gnu::noinline]] inline std::int64_t ReadScaledDecimalInFull(const char* cell)
{
    const SNumberStart start = NumberStart(cell, [](char c) { return c == ' ' || c == '\t'; });
    const char* const p = start.digits;
    // Fifteen whole digits and four decimals stay below 10^19, inside 64 bits unsigned; a
    // sixteenth whole digit is past both bounds.
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const std::size_t wholeDigits = DigitRun(p);
    const std::uint64_t scaled = WithDigitCount(
        wholeDigits, [p](auto count) { return DigitsOf<count>(p) * kPowersOfTen[kScaleDigits] + Decimals(p + count); },
        [p, wholeDigits] {
            return wholeDigits > 15
                       ? kMax + 1
                       : LongDigits(p, wholeDigits) * kPowersOfTen[kScaleDigits] + Decimals(p + wholeDigits);
        });
    const bool beyond = scaled > kMax;
    if (start.negative)
        return beyond ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(scaled);
    return beyond ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(scaled);
}

// The lanes of a 32-bit word that hold its first n bytes, n from 0 to 4.
inline constexpr std::uint32_t kFirstBytes[] = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};

// Decimals() after WholeDigits (at most eight) whole digits at text, whose digit bytes are the
// bits of digitMask: the four bytes after the '.' read as one word, those past its digits taken
// as '0', and the four combined as one number, with no step or branch per digit.
template <std::size_t WholeDigits> std::uint64_t DecimalsAfter(const char* text, unsigned digitMask)
{
    static_assert(WholeDigits + 1 + kScaleDigits <= kCellVector, "the four places are inside the mask");
    const auto run = static_cast<std::size_t>(std::countr_one(digitMask >> (WholeDigits + 1)));
    std::uint32_t word = 0;  // the four bytes after the '.' (or after what ends the digits), readable as any cell's
    std::memcpy(&word, text + WholeDigits + 1, sizeof word);
    const std::uint32_t keep = kFirstBytes[std::min(run, kScaleDigits)];
    word = (word & keep) | (0x30303030U & ~keep);
    return text[WholeDigits] == '.' ? DigitsOfWord<kScaleDigits>(word) : 0;
}

// ReadScaledDecimalInFull, with a plain number of up to eight whole digits (inside every bound)
// read here in the row's loop.
[[gnu::always_inline]] inline std::int64_t ReadScaledDecimal(const char* cell)
{
    const unsigned digitMask = DigitMask(cell);
    const std::size_t wholeDigits = PlainDigitCount(digitMask);
    if (wholeDigits == 0) [[unlikely]]
        return ReadScaledDecimalInFull(cell);
    return static_cast<std::int64_t>(WithDigitCount(
        wholeDigits,
        [cell, digitMask](auto count) {
            return DigitsOf<count>(cell) * kPowersOfTen[kScaleDigits] + DecimalsAfter<count>(cell, digitMask);
        },
        kNoLongerDigits));
}

}  // namespace account_records
