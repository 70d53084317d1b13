#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"

#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <emmintrin.h>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

enum class EKind { Id64, Scaled, I32, Text, Name, F64 };

// Where one column of the answer table goes in a record, and how it is written there.
struct SRecordCell {
    std::size_t offset;
    EKind kind;
    const char* column;  // none for the security name
    std::size_t width = 0;
};

constexpr std::size_t kNameWidth = 8;

constexpr SRecordCell kFundsFields[] = {
    {0, EKind::Id64, "custid"},         {8, EKind::Id64, "fundid"},      {16, EKind::Text, "orgid", 4},
    {21, EKind::Text, "moneytype", 1},  {23, EKind::Scaled, "fundbal"},  {31, EKind::Scaled, "fundavl"},
    {39, EKind::Scaled, "marketvalue"}, {47, EKind::Scaled, "fund"},     {55, EKind::Scaled, "stkvalue"},
    {63, EKind::I32, "fundseq"},        {67, EKind::Scaled, "fundloan"}, {75, EKind::Scaled, "fundbuy"},
    {83, EKind::Scaled, "fundsale"},    {91, EKind::Scaled, "fundfrz"},  {99, EKind::Scaled, "fundlastbal"},
};

constexpr SRecordCell kHoldFields[] = {
    {0, EKind::Id64, "custid"},       {8, EKind::Text, "market", 1},     {10, EKind::Name, nullptr, kNameWidth},
    {19, EKind::Text, "stkcode", 8},  {28, EKind::Text, "moneytype", 1}, {30, EKind::I32, "stkbal"},
    {34, EKind::I32, "stkavl"},       {38, EKind::Scaled, "buycost"},    {46, EKind::Scaled, "costprice"},
    {54, EKind::Scaled, "mktval"},    {62, EKind::Scaled, "income"},     {70, EKind::Text, "mtkcalflag", 1},
    {72, EKind::I32, "stkqty"},       {76, EKind::Scaled, "lastprice"},  {84, EKind::Text, "stktype", 1},
    {86, EKind::Scaled, "proincome"}, {94, EKind::Scaled, "profitcost"}, {102, EKind::Scaled, "profitprice"},
};

constexpr SRecordCell kDealFields[] = {
    {0, EKind::I32, "trddate"},
    {4, EKind::Text, "secuid", 10},
    {15, EKind::Text, "bsflag", 2},
    {18, EKind::I32, "ordersno"},
    {22, EKind::Text, "orderid", 10},
    {33, EKind::Text, "market", 1},
    {35, EKind::Name, nullptr, kNameWidth},
    {44, EKind::Text, "stkcode", 8},
    {53, EKind::Text, "prodcode", 12},
    {66, EKind::Text, "prodname", 64},
    {131, EKind::I32, "matchtime"},
    {135, EKind::Text, "matchcode", 20},
    {156, EKind::Scaled, "matchprice"},
    {164, EKind::I32, "matchqty"},
    {168, EKind::Scaled, "matchamt"},
    {176, EKind::Text, "matchtype", 1},
    {178, EKind::I32, "orderqty"},
    {182, EKind::Scaled, "orderprice"},
    {190, EKind::F64, "bondintr"},
};

constexpr SRecordCell kDealHisFields[] = {
    {0, EKind::I32, "bizdate"},        {4, EKind::I32, "cleardate"},       {8, EKind::Text, "secuid", 10},
    {19, EKind::Text, "bsflag", 2},    {22, EKind::Text, "orderid", 10},   {33, EKind::I32, "ordersno"},
    {37, EKind::Text, "market", 1},    {39, EKind::Text, "stkcode", 8},    {48, EKind::Name, nullptr, kNameWidth},
    {57, EKind::Text, "prodcode", 12}, {70, EKind::I32, "matchtime"},      {74, EKind::Text, "matchcode", 20},
    {95, EKind::Scaled, "matchprice"}, {103, EKind::I32, "matchqty"},      {107, EKind::Scaled, "matchamt"},
    {115, EKind::I32, "orderqty"},     {119, EKind::Scaled, "orderprice"}, {127, EKind::I32, "stkbal"},
    {131, EKind::Scaled, "fee_jsxf"},  {139, EKind::Scaled, "fee_sxf"},    {147, EKind::Scaled, "fee_yhs"},
    {155, EKind::Scaled, "fee_ghf"},   {163, EKind::Scaled, "fee_qsf"},    {171, EKind::Scaled, "fee_jygf"},
    {179, EKind::Scaled, "fee_jsf"},   {187, EKind::Scaled, "fee_zgf"},    {195, EKind::Scaled, "fee_qtf"},
    {203, EKind::Scaled, "feefront"},  {211, EKind::Scaled, "fundeffect"}, {219, EKind::Scaled, "fundbal"},
    {227, EKind::F64, "bondintr"},
};

constexpr SRecordCell kDeliveryFields[] = {
    {0, EKind::I32, "cleardate"},
    {4, EKind::I32, "bizdate"},
    {8, EKind::I32, "orderdate"},
    {12, EKind::I32, "ordertime"},
    {16, EKind::I32, "digestid"},
    {20, EKind::Text, "digestname", 16},
    {37, EKind::Id64, "fundid"},
    {45, EKind::Text, "moneytype", 1},
    {47, EKind::Text, "market", 1},
    {49, EKind::Text, "secuid", 10},
    {60, EKind::Text, "orderid", 10},
    {71, EKind::Text, "stkcode", 8},
    {80, EKind::Name, nullptr, kNameWidth},
    {89, EKind::Text, "bsflag", 2},
    {92, EKind::I32, "matchtime"},
    {96, EKind::Text, "matchcode", 20},
    {117, EKind::I32, "matchtimes"},
    {121, EKind::I32, "matchqty"},
    {125, EKind::Scaled, "matchprice"},
    {133, EKind::Scaled, "matchamt"},
    {141, EKind::Scaled, "fundeffect"},
    {149, EKind::Scaled, "fee_jsxf"},
    {157, EKind::Scaled, "fee_sxf"},
    {165, EKind::Scaled, "fee_yhs"},
    {173, EKind::Scaled, "fee_ghf"},
    {181, EKind::Scaled, "fee_qsf"},
    {189, EKind::Scaled, "fee_jygf"},
    {197, EKind::Scaled, "fee_jsf"},
    {205, EKind::Scaled, "fee_zgf"},
    {213, EKind::Scaled, "feefront"},
    {221, EKind::Scaled, "fundbal"},
    {229, EKind::I32, "stkbal"},
    {233, EKind::I32, "orderqty"},
    {237, EKind::Scaled, "orderprice"},
};

// Where the fields end, the record's zero tail of 16 bytes begins.
constexpr std::size_t FieldsEnd(std::span<const SRecordCell> fields)
{
    const SRecordCell& last = fields.back();
    switch (last.kind) {
    case EKind::I32: return last.offset + 4;
    case EKind::Text:
    case EKind::Name: return last.offset + last.width + 1;
    default: return last.offset + 8;
    }
}
static_assert(FieldsEnd(kFundsFields) + 16 == kTradeFundsItemSize);
static_assert(FieldsEnd(kHoldFields) + 16 == kTradeHoldItemSize);
static_assert(FieldsEnd(kDealFields) + 18 + 16 == kTradeDealItemSize, "the signal fields take 18 bytes");
static_assert(FieldsEnd(kDealHisFields) + 16 == kTradeDealHisItemSize);
static_assert(FieldsEnd(kDeliveryFields) + 16 == kTradeDeliveryItemSize);
static_assert(FieldsEnd(kDealFields) == trade_deal_field::kSignalId);

template <typename T> T LoadWord(const char* p)
{
    T value{};
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Whether n bytes at a and at b, all readable, are equal: for the short texts of ids and names in
// one or two overlapping words, where a call to memcmp costs more than the compare.
bool SameBytes(const char* a, const char* b, std::size_t n)
{
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    if (n >= 8)
        return LoadWord<std::uint64_t>(a) == LoadWord<std::uint64_t>(b) &&
               LoadWord<std::uint64_t>(a + n - 8) == LoadWord<std::uint64_t>(b + n - 8);
    if (n >= 4)
        return LoadWord<std::uint32_t>(a) == LoadWord<std::uint32_t>(b) &&
               LoadWord<std::uint32_t>(a + n - 4) == LoadWord<std::uint32_t>(b + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Short texts (order ids, security names) to values. The slots are single words, a quarter of
// them in use at most, so that the slots of a thousand texts stay in the first-level cache and a
// text that is not there (most order ids of a trade list) nearly always ends on its first slot;
// a slot holds the upper half of its text's hash, so that only an equal half compares the texts.
// The keys are views: their texts outlive the index.
template <typename Value> class CTextIndex {
public:
    explicit CTextIndex(std::size_t count = 0)
    {
        m_entries.reserve(count);
        Rehash(count);
    }

    [[nodiscard]] const Value* Find(std::string_view text) const
    {
        if (m_entries.empty())  // as a list without status records is: no text to hash
            return nullptr;
        const std::uint64_t hash = Hash(text);
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const std::uint64_t slot = m_slots[at];
            if (slot == kFree)
                return nullptr;
            if (slot >> 32 == hash >> 32) {
                const SEntry& entry = m_entries[static_cast<std::uint32_t>(slot)];
                if (Equal(entry.text, text))
                    return &entry.value;
            }
        }
    }

    // A text not in the index yet.
    void Add(std::string_view text, Value value)
    {
        m_entries.push_back({text, std::move(value)});
        if (4 * m_entries.size() > m_slots.size())
            Rehash(m_entries.size());
        else
            Place(m_entries.size() - 1);
    }

private:
    struct SEntry {
        std::string_view text;
        Value value;
    };
    // The hash's upper half, then the entry's place; an entry's place is below 2^32 - 1, so
    // no slot in use is all ones.
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};

    void Place(std::size_t entry)
    {
        const std::uint64_t hash = Hash(m_entries[entry].text);
        std::size_t at = hash & m_mask;
        while (m_slots[at] != kFree)
            at = (at + 1) & m_mask;
        m_slots[at] = (hash >> 32 << 32) | entry;
    }

    void Rehash(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 4 * count)
            size *= 2;
        m_slots.assign(size, kFree);
        m_mask = size - 1;
        for (std::size_t entry = 0; entry < m_entries.size(); ++entry)
            Place(entry);
    }

    // Eight bytes at a time, each word mixed in by a multiply, the last one to eight bytes read as
    // one more word (the texts have no read-ahead, so in two overlapping halves or three bytes):
    // a few steps for an id or a name, where a byte at a time takes one step per byte.
    static std::uint64_t Hash(std::string_view text)
    {
        const char* p = text.data();
        std::size_t n = text.size();
        std::uint64_t hash = n;
        for (; n > 8; p += 8, n -= 8)
            hash = Mix(hash ^ LoadWord<std::uint64_t>(p));
        std::uint64_t last = 0;
        if (n >= 4)
            last = LoadWord<std::uint32_t>(p) | std::uint64_t{LoadWord<std::uint32_t>(p + n - 4)} << 32;
        else if (n > 0)
            last = LoadWord<std::uint8_t>(p) | LoadWord<std::uint8_t>(p + n / 2) << 8 |
                   LoadWord<std::uint8_t>(p + n - 1) << 16;
        return Mix(hash ^ last);
    }
    static bool Equal(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
    }
    static std::uint64_t Mix(std::uint64_t value)
    {
        const std::uint64_t product = value * 0x9E3779B97F4A7C15;
        return product ^ product >> 32;
    }

    std::vector<SEntry> m_entries;
    std::vector<std::uint64_t> m_slots;  // a power of two of them, probed in turn from the hash
    std::size_t m_mask = 0;
};

// Cells are read a vector register (16 bytes) at a time: the table lets a cell's text be loaded
// that far from its start, whatever its length.
constexpr std::size_t kCellVector = 16;
static_assert(CTextTable::kCellReadAhead >= kCellVector);
static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

__m128i LoadCell(const char* text)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
}

// Which of the 16 bytes at text are decimal digits: bit i for byte i.
unsigned DigitMask(const char* text)
{
    const __m128i bytes = LoadCell(text);
    // Signed compares: the bytes from 0x80 up count as below '0'.
    const __m128i digits =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    return static_cast<unsigned>(_mm_movemask_epi8(digits));
}

// How many decimal digits text starts with, counted 16 bytes at a time.
std::size_t DigitRun(const char* text)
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
bool IsPlainNumber(const char* text)
{
    return static_cast<unsigned char>(*text - '1') < 9;
}

// The digit count of a plain number of up to eight digits, read in the row's loop (the digit
// bytes of its first 16 are the bits of digitMask); 0 for every other cell.
std::size_t PlainDigitCount(const char* cell, unsigned digitMask)
{
    const auto digits = static_cast<std::size_t>(std::countr_one(digitMask));
    return IsPlainNumber(cell) && digits <= 8 ? digits : 0;
}

// The longer branch of WithDigitCount where the count is a plain one (1 to 8): never taken.
constexpr auto kNoLongerDigits = [] { return std::uint64_t{0}; };

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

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
std::uint64_t LongDigits(const char* text, std::size_t count)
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
    const std::size_t digits = PlainDigitCount(cell, DigitMask(cell));
    if (digits == 0) [[unlikely]]
        return ClampedIntegerInFull<Int>(cell);
    return static_cast<Int>(WithDigitCount(
        digits, [cell](auto count) { return DigitsOf<count>(cell); }, kNoLongerDigits));
}

constexpr std::size_t kScaleDigits = 4;

// The decimals of a cell in ten-thousandths, from the end of its whole digits: a '.' and up to
// four digits, the fifth and later cut off.
std::uint64_t Decimals(const char* afterWhole)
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
[[gnu::noinline]] std::int64_t ReadScaledDecimalInFull(const char* cell)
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
constexpr std::uint32_t kFirstBytes[] = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};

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
    const std::size_t wholeDigits = PlainDigitCount(cell, digitMask);
    if (wholeDigits == 0) [[unlikely]]
        return ReadScaledDecimalInFull(cell);
    return static_cast<std::int64_t>(WithDigitCount(
        wholeDigits,
        [cell, digitMask](auto count) {
            return DigitsOf<count>(cell) * kPowersOfTen[kScaleDigits] + DecimalsAfter<count>(cell, digitMask);
        },
        kNoLongerDigits));
}

// Sixteen bytes of 0xFF, then sixteen zeros: the 16 bytes from kFirstLanes + 16 - count keep the
// first count lanes of a register.
constexpr std::array<char, 2 * kCellVector> kFirstLanes = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The first Count (at most 16) bytes of a register to memory, straight from the register.
template <std::size_t Count> void StoreFirst(BYTE* to, __m128i bytes)
{
    if constexpr (Count == kCellVector) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
    } else {
        const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(bytes));
        std::memcpy(to, &low, std::min<std::size_t>(Count, 8));
        if constexpr (Count > 8) {
            const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_srli_si128(bytes, 8)));
            std::memcpy(to + 8, &high, Count - 8);
        }
    }
}

// The ASCII run of a cell from byte At on (up to its terminator or its first byte from 0x80 up)
// into field, cut to Width bytes, 16 at a time; the bytes copied.
template <std::size_t Width, std::size_t At = 0> std::size_t CopyAsciiRun(BYTE* field, const char* cell)
{
    const __m128i bytes = LoadCell(cell + At);
    // Signed: the terminator and the bytes from 0x80 up are the ones below 1.
    const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(1))));
    const auto run = static_cast<std::size_t>(std::countr_zero(ends | 1U << kCellVector));
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstLanes.data() + kCellVector - run));
    constexpr std::size_t kRoom = std::min(Width - At, kCellVector);
    StoreFirst<kRoom>(field + At, _mm_and_si128(bytes, keep));
    if constexpr (At + kCellVector < Width) {
        if (run == kCellVector)
            return CopyAsciiRun<Width, At + kCellVector>(field, cell);
    }
    return At + std::min(run, kRoom);
}

// A cell's text into its field of Width bytes and a terminator, which is still all zeros: ASCII
// (nearly every cell) as it stands, cut to Width; other text through the code page.
template <std::size_t Width> void PutCellText(BYTE* field, const char* cell)
{
    const std::size_t ascii = CopyAsciiRun<Width>(field, cell);
    if (ascii < Width && cell[ascii] != '\0')
        PutRecordText(std::span<BYTE>(field, Width + 1), cell);
}

// A table's columns as one kind of record reads them, looked up once per table rather than once
// per cell: the column of each field (-1 where the table has none, which leaves the field's
// zeros) and those of the security name, which every record of a kind that has one carries.
template <std::size_t FieldCount> struct SColumns {
    std::array<int, FieldCount> field{};
    int fullName = -1;
    int shortName = -1;
    int code = -1;
    int market = -1;
    int moneyType = -1;

    SColumns(const CTextTable& table, std::span<const SRecordCell, FieldCount> cells)
        : fullName(table.GetColumnIndex("stkfullname")), shortName(table.GetColumnIndex("stkname")),
          code(table.GetColumnIndex("stkcode")), market(table.GetColumnIndex("market")),
          moneyType(table.GetColumnIndex("moneytype"))
    {
        for (std::size_t i = 0; i < FieldCount; ++i)
            field[i] = cells[i].column != nullptr ? table.GetColumnIndex(cells[i].column) : -1;
    }
};

// The text of a cell a table does not have: empty, with the read-ahead of a cell.
constexpr std::array<char, kCellVector> kNoCell{};

// The security name fields of a table's records: a name (with the suffix of the counter's code
// table when there is one, which depends on the code and market) is converted to the code page
// once per table, kept cut and padded to the field so that every record's name is copied as one
// block. A trade list names the same few securities over and over, mostly in runs (one order
// filled in many trades), so a row is first compared with the previous row's texts in place,
// 16 bytes at a time up to their terminators, with no strlen, hash or copy. Other rows look their
// texts up by hash.
class CNameCache {
public:
    explicit CNameCache(const StockNameSuffix& suffix) : m_suffix(suffix), m_withSuffix(static_cast<bool>(suffix)) {}

    // Into a name field (kNameWidth bytes and a terminator) that is still all zeros. The code and
    // market are read only with a suffix; null cells are empty texts. A row of the previous row's
    // run whose texts are short (nearly every one) is told by one 16-byte compare of each, here
    // in the row's loop; every other goes the longer way.
    [[gnu::always_inline]] void Put(BYTE* field, const char* name, const char* code, const char* market)
    {
        unsigned differ = ~SameLanes(name, m_runTexts[0]) & m_runLanes[0];
        if (m_withSuffix)
            differ |= (code != nullptr ? ~SameLanes(code, m_runTexts[1]) & m_runLanes[1] : ~0U) |
                      (market != nullptr ? ~SameLanes(market, m_runTexts[2]) & m_runLanes[2] : ~0U);
        if (differ == 0)
            std::memcpy(field, m_runBytes.data(), kNameWidth);
        else
            PutOther(field, name, code, market);
    }

private:
    struct SEntry {
        // The texts that decide the field, each ended by a NUL: the name, then with a suffix its
        // code and market, then zeros, so that each text may be loaded 16 bytes at a time as a
        // cell is; and their lengths.
        std::string key;
        std::array<std::size_t, 3> lengths{};
        std::array<BYTE, kNameWidth> bytes{};

        [[nodiscard]] bool Holds(const char* name, const char* code, const char* market, bool withSuffix) const
        {
            const char* text = key.data();
            if (!SameText(name, text, lengths[0]))
                return false;
            if (!withSuffix)
                return true;
            text += lengths[0] + 1;
            if (!SameText(code, text, lengths[1]))
                return false;
            text += lengths[1] + 1;
            return SameText(market, text, lengths[2]);
        }
        // Whether the cell is the text of `length` bytes, none of them zero: the two compared 16
        // bytes at a time up to the text's terminator. A further 16 bytes of the cell are loaded
        // only when all 16 before matched non-zero bytes, so from inside the cell.
        static bool SameText(const char* cell, const char* text, std::size_t length)
        {
            for (std::size_t at = 0;; at += kCellVector) {
                const auto differ =
                    ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(LoadCell(cell + at), LoadCell(text + at))));
                const std::size_t left = length + 1 - at;  // the terminator's byte included
                if (left <= kCellVector)
                    return (differ & ((1U << left) - 1)) == 0;
                if ((differ & 0xFFFFU) != 0)
                    return false;
            }
        }
    };

    // Bit i set where byte i of the cell's 16 bytes equals that of text.
    static unsigned SameLanes(const char* cell, __m128i text)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(LoadCell(cell), text)));
    }

    // A row that is not told by the run's compare; its entry becomes the run's.
    [[gnu::noinline]] void PutOther(BYTE* field, const char* name, const char* code, const char* market)
    {
        if (m_withSuffix) {
            code = code != nullptr ? code : kNoCell.data();
            market = market != nullptr ? market : kNoCell.data();
        }
        if (m_last == nullptr || !m_last->Holds(name, code, market, m_withSuffix))
            m_last = &Look(name, code, market);
        std::memcpy(field, m_last->bytes.data(), kNameWidth);
        // The run's compare covers each text and its terminator, which must lie in the first 16
        // bytes; otherwise it takes every row for another (all lanes of ~SameLanes above the
        // sixteenth are set), and the rows go this way.
        const char* text = m_last->key.data();
        for (std::size_t i = 0; i < m_runTexts.size(); ++i) {
            const bool used = i == 0 || m_withSuffix;
            const std::size_t length = used ? m_last->lengths[i] : 0;
            m_runTexts[i] = LoadCell(text);
            m_runLanes[i] = length < kCellVector ? (2U << length) - 1 : ~0U;
            text += used ? length + 1 : 0;
        }
        m_runBytes = m_last->bytes;
    }

    // Out of line: the rows of a run never come here.
    [[gnu::noinline]] const SEntry& Look(const char* name, const char* code, const char* market)
    {
        m_key.assign(name);
        if (m_suffix)
            m_key.append(1, '\0').append(code).append(1, '\0').append(market);
        if (const auto found = m_index.Find(m_key))
            return **found;
        SEntry& entry = m_entries.emplace_back(SEntry{m_key + std::string(kCellVector, '\0'), {}, {}});
        entry.lengths[0] = std::strlen(name);
        if (m_suffix) {
            entry.lengths[1] = std::strlen(code);
            entry.lengths[2] = std::strlen(market);
        }
        const std::string gbk = m_suffix ? plat::Utf8ToGbkCut(name + m_suffix(code, market), kNameWidth)
                                         : plat::Utf8ToGbkCut(name, kNameWidth);
        std::memcpy(entry.bytes.data(), gbk.data(), gbk.size());
        m_index.Add(std::string_view(entry.key).substr(0, m_key.size()), &entry);
        return entry;
    }

    const StockNameSuffix& m_suffix;
    const bool m_withSuffix;
    // The previous row's texts (each loaded 16 bytes from its start in the entry's key) and the
    // lanes that hold them with their terminators; no lanes match before the first row.
    std::array<__m128i, 3> m_runTexts{};
    std::array<unsigned, 3> m_runLanes{~0U, ~0U, ~0U};
    std::array<BYTE, kNameWidth> m_runBytes{};
    std::string m_key;             // the texts of the row being looked up, kept for its buffer
    std::deque<SEntry> m_entries;  // never moves an entry, so the index may point into them
    CTextIndex<const SEntry*> m_index;
    const SEntry* m_last = nullptr;  // the previous row's
};

// What writing the security name needs besides the row.
template <std::size_t FieldCount> struct SNameContext {
    const SColumns<FieldCount>& columns;
    CNameCache& names;
};

// The security name of a row into its field: the full name, else the short one, with the
// suffix of the counter's code table when there is one.
template <std::size_t FieldCount>
void PutSecurityName(BYTE* field, const CTextTable::CRow& row, const SNameContext<FieldCount>& context)
{
    const char* full = row.At(context.columns.fullName);
    const char* shortName = row.At(context.columns.shortName);
    const char* name = full != nullptr && *full != '\0' ? full : (shortName != nullptr ? shortName : kNoCell.data());
    context.names.Put(field, name, row.At(context.columns.code), row.At(context.columns.market));
}

// Field I of a record kind from its cell: the kind, offset and width are known when this is
// compiled, so a row is written as straight code, without a choice of writer per cell.
template <const auto& Fields, std::size_t I, std::size_t FieldCount>
void WriteField(BYTE* record, const CTextTable::CRow& row, const SNameContext<FieldCount>& context)
{
    constexpr SRecordCell field = Fields[I];
    BYTE* const at = record + field.offset;
    if constexpr (field.kind == EKind::Name) {
        static_assert(field.width == kNameWidth);
        PutSecurityName(at, row, context);
    } else {
        // The columns were looked up in the table (each below its column count, or -1), and its
        // rows are in range.
        const int column = context.columns.field[I];
        if (column < 0)
            return;
        const char* cell = row.InRange(column);
        if constexpr (field.kind == EKind::Id64)
            le::Put64(at, static_cast<std::uint64_t>(ClampedInteger<std::int64_t>(cell)));
        else if constexpr (field.kind == EKind::Scaled)
            le::Put64(at, static_cast<std::uint64_t>(ReadScaledDecimal(cell)));
        else if constexpr (field.kind == EKind::I32)
            le::Put32(at, static_cast<DWORD>(ClampedInteger<std::int32_t>(cell)));
        else if constexpr (field.kind == EKind::F64)
            le::Put64(at, std::bit_cast<std::uint64_t>(std::strtod(cell, nullptr)));
        else
            PutCellText<field.width>(at, cell);
    }
}

template <typename List, const auto& Fields>
List BuildItems(const CTextTable* table, const StockNameSuffix& suffix, bool onlyMoneyTypeZero)
{
    constexpr std::size_t kFieldCount = std::size(Fields);
    List items;
    if (table == nullptr)
        return items;
    const SColumns<kFieldCount> columns(*table, Fields);
    CNameCache names(suffix);
    const SNameContext<kFieldCount> context{columns, names};
    // A zero record for every data row at once, then as many as qualified.
    items.resize(static_cast<std::size_t>(std::max(table->GetRowCount() - 1, 0)));
    std::size_t count = 0;
    for (int at = 1; at < table->GetRowCount(); ++at) {
        const CTextTable::CRow row = table->Row(at);
        if (onlyMoneyTypeZero) {
            const char* type = row.At(columns.moneyType);
            if (type == nullptr || std::string_view(type) != "0")
                continue;
        }
        BYTE* const item = items[count++].data();
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (WriteField<Fields, I>(item, row, context), ...);
        }
        (std::make_index_sequence<kFieldCount>{});
    }
    items.resize(count);
    return items;
}

}  // namespace

std::int64_t ScaledDecimal(std::string_view text)
{
    // Read as a cell, from a copy that has the room a cell's reader loads past its end.
    std::string cell(text);
    cell.append(kCellVector, '\0');
    return ReadScaledDecimal(cell.c_str());
}

CTradeFundsList BuildFundsItems(const CTextTable* table)
{
    return BuildItems<CTradeFundsList, kFundsFields>(table, {}, true);
}

CTradeHoldList BuildHoldItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeHoldList, kHoldFields>(table, suffix, true);
}

CTradeDealList BuildDealItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDealList, kDealFields>(table, suffix, false);
}

CTradeDealHisList BuildDealHisItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDealHisList, kDealHisFields>(table, suffix, false);
}

CTradeDeliveryList BuildDeliveryItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDeliveryList, kDeliveryFields>(table, suffix, false);
}

namespace {

// The server records' fields this link reads.
constexpr std::size_t kExecPeriodAt = 14;
constexpr std::size_t kExecSignalIdAt = 15;
constexpr std::size_t kExecSignalGroupIdAt = 23;
constexpr std::size_t kStatusTradeDateAt = 0;
constexpr std::size_t kStatusGroupIdAt = 4;
constexpr std::size_t kStatusTradedQtyAt = 14;
constexpr std::size_t kStatusOrderIdAt = 118;
constexpr std::size_t kStatusOrderIdSize = 13;
constexpr std::size_t kStatusSignalIdAt = 166;
constexpr std::size_t kStatusSignalGroupIdAt = 174;
constexpr std::size_t kStatusOrderSnoAt = 182;
constexpr std::size_t kDealOrderIdSize = 11;

void PutSignal(STradeDealItem& item, std::uint64_t signalId, std::uint64_t signalGroupId, WORD period)
{
    le::Put64(item.data() + trade_deal_field::kSignalId, signalId);
    le::Put64(item.data() + trade_deal_field::kSignalGroupId, signalGroupId);
    le::Put16(item.data() + trade_deal_field::kSignalType, period);
}

// The execution records by order id, hashed afresh for each list of trades: a list links
// thousands of trades to about a thousand records, and a walk down the tree, comparing texts at
// every step, cost a trade more than building its record.
using ExecRecord = std::array<BYTE, 136>;
using CExecRecordIndex = CTextIndex<const ExecRecord*>;

CExecRecordIndex IndexExecRecords(const std::map<std::string, ExecRecord>* records)
{
    CExecRecordIndex index(records != nullptr ? records->size() : 0);
    if (records != nullptr)
        for (const auto& [orderId, record] : *records)
            index.Add(orderId, &record);
    return index;
}

// The status records that can link a trade (a signal and a traded quantity), by order number and
// by order id, each pointing at the first such record in the map's order: of the two a trade
// finds, the earlier is the one a walk through the map would meet first.
class CStatusIndex {
public:
    using Record = std::array<BYTE, 198>;

    explicit CStatusIndex(const std::map<std::pair<WORD, std::int32_t>, Record>* statuses)
    {
        if (statuses == nullptr)
            return;
        for (const auto& [key, record] : *statuses) {
            const BYTE* status = record.data();
            if (static_cast<std::int64_t>(le::Get64(status + kStatusSignalIdAt)) <= 0 ||
                static_cast<std::int64_t>(le::Get64(status + kStatusTradedQtyAt)) <= 0)
                continue;
            const std::size_t place = m_records.size();
            m_records.push_back(&record);
            // An empty order id or a zero order number names no order: they must not match each other.
            if (const DWORD orderSno = le::Get32(status + kStatusOrderSnoAt); orderSno != 0)
                m_bySno.emplace(orderSno, place);  // keeps the first
            std::string orderId =
                GetRecordText(std::span<const BYTE>(record).subspan(kStatusOrderIdAt, kStatusOrderIdSize));
            if (!orderId.empty() && m_byId.Find(orderId) == nullptr)
                m_byId.Add(m_orderIds.emplace_back(std::move(orderId)), place);
        }
    }

    [[nodiscard]] bool empty() const { return m_records.empty(); }

    [[nodiscard]] const Record* Find(DWORD orderSno, std::string_view orderId) const
    {
        std::size_t first = m_records.size();
        if (const auto found = m_bySno.find(orderSno); orderSno != 0 && found != m_bySno.end())
            first = found->second;
        if (const std::size_t* found = orderId.empty() ? nullptr : m_byId.Find(orderId))
            first = std::min(first, *found);
        return first < m_records.size() ? m_records[first] : nullptr;
    }

private:
    std::vector<const Record*> m_records;  // the records that can link, in the map's order
    std::unordered_map<DWORD, std::size_t> m_bySno;
    std::deque<std::string> m_orderIds;  // never moves a text, so the index may point into them
    CTextIndex<std::size_t> m_byId;
};

// An order id field with a high byte, through the code page (rare, so out of line).
[[gnu::noinline]] std::string_view ConvertedOrderId(const BYTE* field, std::string& storage)
{
    storage = GetRecordText(std::span<const BYTE>(field, kDealOrderIdSize));
    return storage;
}

// A trade's order id as RecordTextView gives it: in place when ASCII (as a counter's ids are), else
// converted into storage. The field's eleven bytes are read as two overlapping words, in which the
// first zero byte is found at once, where a loop takes a step a byte. A field without a high byte
// (a record's bytes after its id are zeros) is ASCII; any other goes through the code page, which
// leaves an ASCII id as it is.
std::string_view OrderIdView(const STradeDealItem& item, std::string& storage)
{
    static_assert(kDealOrderIdSize == 11);
    static_assert(std::endian::native == std::endian::little, "byte i of the field is byte i of the word");
    const BYTE* const field = item.data() + trade_deal_field::kOrderId;
    std::uint64_t low = 0;   // bytes 0 to 7
    std::uint64_t high = 0;  // bytes 3 to 10
    std::memcpy(&low, field, sizeof low);
    std::memcpy(&high, field + 3, sizeof high);
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    if (((low | high) & kHighBits) != 0)
        return ConvertedOrderId(field, storage);
    // The lowest bit set marks the first zero byte (the bits above it may be wrong).
    const auto zeroBytes = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
    std::size_t length = kDealOrderIdSize;
    if (const std::uint64_t zeros = zeroBytes(low); zeros != 0)
        length = static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
    else if (const std::uint64_t later = zeroBytes(high); later != 0)
        length = 3 + static_cast<std::size_t>(std::countr_zero(later)) / 8;
    return {reinterpret_cast<const char*>(field), length};
}

// The first status record of the trade's order that can link it.
[[gnu::noinline]] void FillFromStatus(STradeDealItem& item, std::string_view orderId, const CStatusIndex& statuses,
                                      const SDealSignalSources& sources)
{
    const CStatusIndex::Record* found = statuses.Find(le::Get32(item.data() + trade_deal_field::kOrderSno), orderId);
    if (found == nullptr)
        return;
    const BYTE* status = found->data();
    const auto groupId = static_cast<std::int32_t>(le::Get32(status + kStatusGroupIdAt));
    const WORD period = sources.groupPeriod ? sources.groupPeriod(groupId, le::Get32(status + kStatusTradeDateAt)) : 0;
    PutSignal(item, le::Get64(status + kStatusSignalIdAt), le::Get64(status + kStatusSignalGroupIdAt), period);
}

// converted: room for an order id in the code page.
void FillDealSignal(STradeDealItem& item, const CExecRecordIndex& execRecords, const CStatusIndex& statuses,
                    const SDealSignalSources& sources, std::string& converted)
{
    const std::string_view orderId = OrderIdView(item, converted);
    if (const auto found = execRecords.Find(orderId)) {
        const BYTE* exec = (*found)->data();
        const auto signalId = static_cast<std::int64_t>(le::Get64(exec + kExecSignalIdAt));
        const auto signalGroupId = static_cast<std::int64_t>(le::Get64(exec + kExecSignalGroupIdAt));
        PutSignal(item, static_cast<std::uint64_t>(signalId), static_cast<std::uint64_t>(signalGroupId),
                  exec[kExecPeriodAt]);
        if (signalId > 0 && signalGroupId > 0)
            return;
    }
    if (!statuses.empty())
        FillFromStatus(item, orderId, statuses, sources);
}

}  // namespace

void FillDealSignals(std::span<STradeDealItem> items, const SDealSignalSources& sources)
{
    const CExecRecordIndex execRecords = IndexExecRecords(sources.execRecords);
    const CStatusIndex statuses(sources.statuses);
    std::string converted;
    for (STradeDealItem& item : items)
        FillDealSignal(item, execRecords, statuses, sources, converted);
}
