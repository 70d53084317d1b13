#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"

#include "Business/Pentrix/ConditionalOrder/Engine/AccountNumberCells.h"
#include "Business/Pentrix/ConditionalOrder/Engine/AccountRecordLayouts.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CDealLinker.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CNameCache.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRowBlocks.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CSplitWorker.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <smmintrin.h>
#include <span>
#include <string>
#include <tmmintrin.h>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using account_records::ClampedInteger;
using account_records::ClampedIntegerInFull;
using account_records::CNameCache;
using account_records::DigitMask;
using account_records::kCellVector;
using account_records::kNoCell;
using account_records::kPowersOfTen;
using account_records::kScaleDigits;
using account_records::LoadCell;
using account_records::ReadScaledDecimal;
using account_records::ReadScaledDecimalInFull;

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

    SColumns(const CTextTable& table, std::span<const account_records::SRecordCell, FieldCount> cells)
        : fullName(table.GetColumnIndex("stkfullname")), shortName(table.GetColumnIndex("stkname")),
          code(table.GetColumnIndex("stkcode")), market(table.GetColumnIndex("market")),
          moneyType(table.GetColumnIndex("moneytype"))
    {
        for (std::size_t i = 0; i < FieldCount; ++i)
            field[i] = cells[i].column != nullptr ? table.GetColumnIndex(cells[i].column) : -1;
    }
};

// The 32-bit whole-number fields of a record kind two by two, in their order, for a row writer
// that reads two cells at once (ReadWholePair): by field, the other field of its pair, or -1 for a
// field in none (of another kind, or the last of an odd count).
template <const auto& Fields>
constexpr auto kWholePairs = [] {
    std::array<int, std::size(Fields)> partner{};
    partner.fill(-1);
    int open = -1;  // an I32 field still without a partner
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        if (Fields[i].kind != account_records::EKind::I32)
            continue;
        if (open < 0) {
            open = static_cast<int>(i);
        } else {
            partner[static_cast<std::size_t>(open)] = static_cast<int>(i);
            partner[i] = open;
            open = -1;
        }
    }
    return partner;
}();

// What writing the security name needs besides the row.
template <std::size_t FieldCount> struct SNameContext {
    const SColumns<FieldCount>& columns;
    CNameCache& names;
};

// The text of a row's security name: the full name, else the short one. The columns were looked
// up in the row's table (each below its column count, or -1), and the row is in range.
[[gnu::always_inline]] inline const char* NameCell(const CTextTable::CRow& row, int fullName, int shortName)
{
    if (const char* full = fullName >= 0 ? row.InRange(fullName) : nullptr; full != nullptr && *full != '\0')
        return full;
    return shortName >= 0 ? row.InRange(shortName) : kNoCell.data();
}

// The security name of a row into its field, with the suffix of the counter's code table when
// there is one.
template <std::size_t FieldCount>
void PutSecurityName(BYTE* field, const CTextTable::CRow& row, const SNameContext<FieldCount>& context)
{
    // The code and market count only with a suffix: without one they are not looked up.
    const bool withSuffix = context.names.WithSuffix();
    context.names.Put(field, NameCell(row, context.columns.fullName, context.columns.shortName),
                      withSuffix ? row.At(context.columns.code) : nullptr,
                      withSuffix ? row.At(context.columns.market) : nullptr);
}

// How a row loop writes the name field: not at all (a list's blocks on two threads, whose names
// are found apart), through the cache with the suffix, or without a suffix with the previous
// row's run held in the loop's registers (this object is the loop's own, and inlined).
struct SNoName {
    void operator()(BYTE* /*field*/, const CTextTable::CRow& /*row*/) {}
};
template <std::size_t FieldCount> struct SNameWithSuffix {
    const SNameContext<FieldCount>& context;
    void operator()(BYTE* field, const CTextTable::CRow& row) { PutSecurityName(field, row, context); }
};
struct SNameInRun {
    CNameCache& names;
    CNameCache::SRun run;
    int fullName;  // columns of the table, or -1
    int shortName;
    [[gnu::always_inline]] void operator()(BYTE* field, const CTextTable::CRow& row)
    {
        names.PutInRun(field, NameCell(row, fullName, shortName), run);
    }
};

// The row writer is compiled twice (AccountDataRows.inc), each time with its own way of reading
// a plain number's digits (ReadWhole, ReadDecimal). On every processor: by a branch on their count.
namespace any_processor {

template <typename Int> [[gnu::always_inline]] inline Int ReadWhole(const char* cell)
{
    return ClampedInteger<Int>(cell);
}
[[gnu::always_inline]] inline std::pair<std::int32_t, std::int32_t> ReadWholePair(const char* first, const char* second)
{
    return {ReadWhole<std::int32_t>(first), ReadWhole<std::int32_t>(second)};
}
[[gnu::always_inline]] inline std::int64_t ReadDecimal(const char* cell)
{
    return ReadScaledDecimal(cell);
}

#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRows.inc"

}  // namespace any_processor

#if defined(__clang__) && defined(__x86_64__)
#define CALVOX_SHUFFLED_NUMBER_CELLS 1

// Whether this processor has the byte shuffle and the multiply-adds of SSSE3 and the pack of
// SSE4.1, which the with_sse41 row writer is compiled for.
bool HasSse41()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1");
    }();
    return has;
}

// The byte shuffles that put the digit values of a plain number of 1 to 8 whole digits where one
// 16-digit number is read from the cell's 16 bytes, zeros before it (0x80 makes a byte zero): a
// whole number's digits at the end of the first 8, so that it is the first of the two numbers of
// eight digits; a decimal's whole digits up to byte 12 and its first places after the '.' from
// there, zeros for the places it lacks (ten-thousandths). By the count of whole digits (0 is never
// used), and for a decimal also by its places.
constexpr std::size_t kMostPlainDigits = 8;
using CCellShuffle = std::array<std::uint8_t, kCellVector>;
alignas(kCellVector) constexpr auto kWholeShuffles = [] {
    std::array<CCellShuffle, kMostPlainDigits + 1> shuffles{};
    for (std::size_t whole = 0; whole <= kMostPlainDigits; ++whole)
        for (std::size_t i = 0; i < kCellVector; ++i)
            shuffles[whole][i] = i < kMostPlainDigits && i >= kMostPlainDigits - whole
                                     ? static_cast<std::uint8_t>(i - (kMostPlainDigits - whole))
                                     : 0x80;
    return shuffles;
}();
// Two whole numbers' shuffles side by side, by the counts of the first's digits and the
// second's (ReadWholePair): the first's in the register's first 8 bytes as kWholeShuffles puts
// them, the second's, whose cell's first 8 bytes are the register's last 8, in its last 8.
alignas(kCellVector) constexpr auto kWholePairShuffles = [] {
    constexpr std::size_t kHalf = kCellVector / 2;
    std::array<CCellShuffle, (kMostPlainDigits + 1) * (kMostPlainDigits + 1)> shuffles{};
    for (std::size_t first = 0; first <= kMostPlainDigits; ++first)
        for (std::size_t second = 0; second <= kMostPlainDigits; ++second) {
            CCellShuffle& shuffle = shuffles[first * (kMostPlainDigits + 1) + second];
            for (std::size_t i = 0; i < kHalf; ++i) {
                shuffle[i] = kWholeShuffles[first][i];
                const std::uint8_t from = kWholeShuffles[second][i];
                shuffle[kHalf + i] = from == 0x80 ? from : static_cast<std::uint8_t>(kHalf + from);
            }
        }
    return shuffles;
}();
constexpr std::size_t kFirstPlace = kCellVector - kScaleDigits;
// A decimal's shuffle by its whole digits and by where its run of digits ends once a '.' right
// after them counts as a digit (ReadDecimal): at the whole digits without a '.', else past the
// '.' and the places, of which the first four are read. An end is 0 to 16; the ends of a count
// take 32 places, so that the place is found by shifts and an add.
constexpr std::size_t kDecimalEnds = 2 * kCellVector;
alignas(kCellVector) constexpr auto kDecimalShuffles = [] {
    std::array<CCellShuffle, (kMostPlainDigits + 1) * kDecimalEnds> shuffles{};
    for (std::size_t whole = 0; whole <= kMostPlainDigits; ++whole)
        for (std::size_t end = 0; end <= kCellVector; ++end) {
            const std::size_t places = end > whole ? std::min(end - whole - 1, kScaleDigits) : 0;
            CCellShuffle& shuffle = shuffles[whole * kDecimalEnds + end];
            for (std::size_t i = 0; i < kFirstPlace; ++i)
                shuffle[i] = i >= kFirstPlace - whole ? static_cast<std::uint8_t>(i - (kFirstPlace - whole)) : 0x80;
            for (std::size_t place = 0; place < kScaleDigits; ++place)  // after the whole digits and the '.'
                shuffle[kFirstPlace + place] = place < places ? static_cast<std::uint8_t>(whole + 1 + place) : 0x80;
        }
    return shuffles;
}();

#pragma clang attribute push(__attribute__((target("ssse3,sse4.1"))), apply_to = function)

// With SSSE3 and SSE4.1: the digit values of the cell's 16 bytes put in place by the shuffle for
// their count, then joined into pairs, fours and eights by three multiply-adds; no branch on the
// count, and at most one multiply left for the end. A row of a trade list, whose cells are
// mostly numbers, takes about a fifth less work.
namespace with_sse41 {

// The 16-digit number the shuffle makes of a cell's bytes, as two numbers of eight digits in the
// register's first two 32-bit lanes: the first eight in the first lane, the last eight in the
// second. DigitValueLanes takes the bytes less '0' (the digits' values), EightDigitLanes the bytes.
[[gnu::always_inline]] inline __m128i DigitValueLanes(__m128i values, const CCellShuffle& shuffle)
{
    const __m128i digits = _mm_shuffle_epi8(values, _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.data())));
    const __m128i pairs = _mm_maddubs_epi16(digits, _mm_set1_epi16(0x010A));   // 10 × first + second
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x0001'0064));  // 100 × first pair + second
    const __m128i packed = _mm_packus_epi32(fours, fours);                     // each four fits 16 bits
    return _mm_madd_epi16(packed, _mm_set1_epi32(0x0001'2710));                // 10,000 × first four + second
}
[[gnu::always_inline]] inline __m128i EightDigitLanes(__m128i bytes, const CCellShuffle& shuffle)
{
    return DigitValueLanes(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), shuffle);
}

// How many decimal digits a cell starts with, from the bits of its digit bytes, and whether the
// shuffles read them (1 to 8, PlainDigitCount's cells): one compare, where PlainDigitCount's 0
// for every other cell left its callers a second test.
[[gnu::always_inline]] inline unsigned LeadingDigits(unsigned digitMask)
{
    return static_cast<unsigned>(std::countr_one(digitMask));
}
[[gnu::always_inline]] inline bool IsPlainCount(unsigned digits)
{
    return digits - 1 < kMostPlainDigits;
}

template <typename Int> [[gnu::always_inline]] inline Int ReadWhole(const char* cell)
{
    static_assert(std::numeric_limits<Int>::max() >= 99'999'999);
    const __m128i bytes = LoadCell(cell);
    const unsigned digits = LeadingDigits(DigitMask(bytes));
    if (!IsPlainCount(digits)) [[unlikely]]
        return ClampedIntegerInFull<Int>(cell);
    // The number is the first lane, straight from the register.
    return static_cast<Int>(
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(EightDigitLanes(bytes, kWholeShuffles[digits]))));
}

// Two whole-number cells of a row, each as ReadWhole<std::int32_t> reads it: two plain ones
// (nearly every pair) by one shuffle and its multiply-adds, the first 8 bytes of both cells side
// by side in one register, so that the two numbers are its first two lanes.
[[gnu::always_inline]] inline std::pair<std::int32_t, std::int32_t> ReadWholePair(const char* first, const char* second)
{
    // The bytes less '0', of which the digits are those up to 9: each cell's values once, for its
    // digit count and for the shuffle of both.
    const __m128i zeros = _mm_set1_epi8('0');
    const __m128i firstValues = _mm_sub_epi8(LoadCell(first), zeros);
    const __m128i secondValues = _mm_sub_epi8(LoadCell(second), zeros);
    const auto digitMask = [](__m128i values) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values)));
    };
    const unsigned firstDigits = LeadingDigits(digitMask(firstValues));
    const unsigned secondDigits = LeadingDigits(digitMask(secondValues));
    // Both counts from 1 to 8 (IsPlainCount of each) by one compare.
    if (((firstDigits - 1) | (secondDigits - 1)) >= kMostPlainDigits) [[unlikely]]
        return {ReadWhole<std::int32_t>(first), ReadWhole<std::int32_t>(second)};
    const __m128i lanes = DigitValueLanes(_mm_unpacklo_epi64(firstValues, secondValues),
                                          kWholePairShuffles[firstDigits * (kMostPlainDigits + 1) + secondDigits]);
    const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(lanes));
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(both)), static_cast<std::int32_t>(both >> 32)};
}

[[gnu::always_inline]] inline std::int64_t ReadDecimal(const char* cell)
{
    const __m128i bytes = LoadCell(cell);
    const unsigned digitMask = DigitMask(bytes);
    const unsigned whole = LeadingDigits(digitMask);
    if (!IsPlainCount(whole)) [[unlikely]]
        return ReadScaledDecimalInFull(cell);
    // The places lie inside the mask: at most 8 whole digits, the '.' and 4 places. Of the bytes up
    // to the first that is not a digit, digitMask + 1 has only that byte's bit, and past it only
    // digits' bits: the one '.' it keeps is one right after the whole digits, through which the
    // run of digits then goes on into the places (none in "5.x1", one in "1.2.3").
    const auto dots = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))));
    const auto end = static_cast<std::size_t>(std::countr_one(digitMask | (dots & (digitMask + 1))));
    const __m128i lanes = EightDigitLanes(bytes, kDecimalShuffles[whole * kDecimalEnds + end]);
    // Up to four whole digits and the four places are the last eight digits (a price, and most
    // amounts): the second lane alone, with no multiply. A column's cells nearly always take the
    // same side of this branch.
    if (whole <= kMostPlainDigits - kScaleDigits)
        return static_cast<std::uint32_t>(_mm_extract_epi32(lanes, 1));
    const auto halves = static_cast<std::uint64_t>(_mm_cvtsi128_si64(lanes));
    return static_cast<std::int64_t>((halves & 0xFFFF'FFFF) * kPowersOfTen[8] + (halves >> 32));
}

#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRows.inc"

}  // namespace with_sse41

#pragma clang attribute pop
#endif

std::atomic<bool> g_shuffledNumbersAllowed{true};

// WriteRows of the row writer this processor runs best.
template <const auto& Fields, bool WithName, std::size_t FieldCount>
void WriteRowsAnyWay(BYTE* first, std::size_t recordSize, const CTextTable& table, int from, int to,
                     const SNameContext<FieldCount>& context)
{
#if defined(CALVOX_SHUFFLED_NUMBER_CELLS)
    if (HasSse41() && g_shuffledNumbersAllowed.load(std::memory_order_relaxed)) {
        with_sse41::WriteRows<Fields, WithName>(first, recordSize, table, from, to, context);
        return;
    }
#endif
    any_processor::WriteRows<Fields, WithName>(first, recordSize, table, from, to, context);
}

// Where a kind of record holds the security name, if it has one.
template <const auto& Fields> constexpr const account_records::SRecordCell* NameField()
{
    const auto* found = std::ranges::find(Fields, account_records::EKind::Name, &account_records::SRecordCell::kind);
    return found != std::end(Fields) ? found : nullptr;
}

// The security names of the rows of a list built by two threads: the caller finds them all, row
// after row, before it takes its own blocks (the suffix is its to call), and either thread copies
// them into the records of its blocks. The worker copies a block's names as soon as the caller is
// past it, while the block is still in its core's cache: the caller writing them into the
// worker's records afterwards fetched each record from the other core (20 to 75 µs a list of
// 10,000).
template <const auto& Fields> class CRowNames {
public:
    explicit CRowNames(int rows) : m_names(kHasName ? static_cast<std::size_t>(rows) : 0) {}

    // caller's thread
    // The names of rows [1, rows) into the list, a row's when it is found. Every row counts as
    // found once this returns, also by an exception, so that the worker never waits for a row
    // that will not come (its names are then zeros, in a list that is not returned).
    template <std::size_t FieldCount> void Find(const CTextTable& table, const SNameContext<FieldCount>& context)
    {
        const int rows = static_cast<int>(m_names.size());
        struct SAllFound {
            std::atomic<int>& found;
            int rows;
            ~SAllFound() { found.store(rows, std::memory_order_release); }
        } allFound{m_found, rows};
        for (int at = 1; at < rows; ++at) {
            PutSecurityName(m_names[static_cast<std::size_t>(at)].data(), table.Row(at), context);
            if (at % kPublishEvery == 0)
                m_found.store(at + 1, std::memory_order_release);
        }
    }

    // any thread
    // Whether the names of the rows below `to` are found.
    [[nodiscard]] bool FoundBelow(int to) const { return !kHasName || m_found.load(std::memory_order_acquire) >= to; }
    void WaitUntilFoundBelow(int to) const
    {
        SpinUntil([this, to] { return FoundBelow(to); });
    }
    // The names of rows [from, to), found, into their records from `first` on.
    template <typename Item> void CopyInto(Item* first, int from, int to) const
    {
        if constexpr (kHasName)
            for (int at = from; at < to; ++at, ++first)
                std::memcpy(first->data() + kNameOffset, m_names[static_cast<std::size_t>(at)].data(),
                            account_records::kNameWidth);
    }

private:
    static constexpr bool kHasName = NameField<Fields>() != nullptr;
    static constexpr std::size_t kNameOffset = kHasName ? NameField<Fields>()->offset : 0;
    static constexpr int kPublishEvery = 64;

    std::vector<std::array<BYTE, account_records::kNameWidth>> m_names;  // by row; none without a name field
    alignas(64) std::atomic<int> m_found{1};  // the rows below it are found; a line of its own
};

// From this many rows on, a list without a money-type filter is built by two threads at once,
// the calling one and the split worker, unless the tests set fewer: about a millisecond of one
// thread's work. Two threads take a quarter to two fifths more processor time than one for the
// same list (measured on 10,000 and 40,000 trades: waking the worker's core costs ~0.04 ms, and
// both cores run slower while they write one list), for a third less time; below this, one
// thread builds the list in well under the millisecond that would be saved.
constexpr int kSplitRows = 32'768;
std::atomic<int> g_splitRows{kSplitRows};

// What a list's builder does with each block of records once written: nothing, or link trades to
// their orders (`CDealLinker`). A block on the split worker gives what it leaves to the caller in
// a Keep, which is null on the caller; the caller finishes it once both are done.
struct SNothingAfter {
    struct Keep {};
    template <typename Item> void operator()(std::span<Item> /*records*/, Keep* /*keep*/) const {}
    void Finish(const Keep& /*kept*/) const {}
};

// The records of the front blocks on the split worker, every field, then what follows each block.
// The worker reads only its own copies of what the caller's frame holds: the caller writes its
// own rows' state there meanwhile, and a shared line would move between the cores at every row
// (measured: each thread four to six times slower).
template <const auto& Fields, typename Item, typename AfterBlock, typename Keep, std::size_t FieldCount>
void WriteFrontBlocks(Item* records, const CTextTable* table, CRowBlocks* blocks, const CRowNames<Fields>* names,
                      SColumns<FieldCount> columns, CNameCache& unusedNames, const AfterBlock& afterBlock, Keep* keep)
{
    const SNameContext<FieldCount> context{columns, unusedNames};
    std::vector<std::pair<int, int>> namesLeft;  // blocks written before the caller had found their names
    for (auto [from, to] = blocks->TakeFront(); from < to; std::tie(from, to) = blocks->TakeFront()) {
        Item* const first = records + (from - 1);
        WriteRowsAnyWay<Fields, false>(first->data(), sizeof(Item), *table, from, to, context);
        if (names->FoundBelow(to))
            names->CopyInto(first, from, to);
        else
            namesLeft.emplace_back(from, to);
        afterBlock(std::span<Item>(first, static_cast<std::size_t>(to - from)), keep);
    }
    for (const auto& [from, to] : namesLeft) {
        names->WaitUntilFoundBelow(to);
        names->CopyInto(records + (from - 1), from, to);
    }
}

// One record per data row (or per row of money type "0"), each block of them handed to
// afterBlock. A list without the filter of 2,048 rows or more is built by two threads at once;
// what the worker's blocks leave to the caller is handed to afterBlock.Finish at the end.
template <typename List, const auto& Fields, typename AfterBlock = SNothingAfter>
List BuildItems(const CTextTable* table, const StockNameSuffix& suffix, bool onlyMoneyTypeZero,
                const AfterBlock& afterBlock = {})
{
    using Item = typename List::value_type;
    using Keep = typename AfterBlock::Keep;
    constexpr std::size_t kFieldCount = std::size(Fields);
    List items;
    if (table == nullptr)
        return items;
    const SColumns<kFieldCount> columns(*table, Fields);
    CNameCache names(suffix);
    const SNameContext<kFieldCount> context{columns, names};
    const int rows = table->GetRowCount();
    if (rows < 2)
        return items;
    const bool split = !onlyMoneyTypeZero && rows - 1 >= g_splitRows.load(std::memory_order_relaxed);
    // A record for every data row at once, then as many as qualified: bytes the writing thread
    // zeroes a record at a time just before it writes it, in its own core's cache (a zero fill of
    // the whole list first cost as much as a tenth of the list's build, and left a worker's
    // records to be fetched from the caller's core).
    items.ResizeUnwritten(static_cast<std::size_t>(rows - 1));
    Item* const records = items.begin();
    if (onlyMoneyTypeZero) {
        std::size_t count = 0;
        for (int at = 1; at < rows; ++at) {
            const char* type = table->Row(at).At(columns.moneyType);
            if (type != nullptr && std::string_view(type) == "0")
                WriteRowsAnyWay<Fields, true>(records[count++].data(), sizeof(Item), *table, at, at + 1, context);
        }
        items.resize(count);
        afterBlock(std::span<Item>(items.begin(), count), static_cast<Keep*>(nullptr));
        return items;
    }
    if (!split) {
        // A block at a time, each handed on while its records are still in the cache.
        for (int from = 1; from < rows; from += CRowBlocks::kBlock) {
            const int to = std::min(rows, from + CRowBlocks::kBlock);
            Item* const first = records + (from - 1);
            WriteRowsAnyWay<Fields, true>(first->data(), sizeof(Item), *table, from, to, context);
            afterBlock(std::span<Item>(first, static_cast<std::size_t>(to - from)), static_cast<Keep*>(nullptr));
        }
        return items;
    }
    CRowBlocks blocks(1, rows);
    CRowNames<Fields> rowNames(rows);
    Keep workerKeeps{};  // the worker's, handed over at its end
    CSplitWorker::Shared().Run(
        [&] {
            Keep keep{};
            WriteFrontBlocks<Fields>(records, table, &blocks, &rowNames, columns, names, afterBlock, &keep);
            workerKeeps = std::move(keep);
        },
        [&] {
            rowNames.Find(*table, context);
            for (auto [from, to] = blocks.TakeBack(); from < to; std::tie(from, to) = blocks.TakeBack()) {
                Item* const first = records + (from - 1);
                WriteRowsAnyWay<Fields, false>(first->data(), sizeof(Item), *table, from, to, context);
                rowNames.CopyInto(first, from, to);
                afterBlock(std::span<Item>(first, static_cast<std::size_t>(to - from)), static_cast<Keep*>(nullptr));
            }
        });
    afterBlock.Finish(workerKeeps);
    return items;
}

}  // namespace

void AllowShuffledNumberCells(bool allowed) noexcept
{
    g_shuffledNumbersAllowed.store(allowed, std::memory_order_relaxed);
}

void SetSplitListRows(int rows) noexcept
{
    g_splitRows.store(rows > 0 ? rows : kSplitRows, std::memory_order_relaxed);
}

std::int64_t ScaledDecimal(std::string_view text)
{
    // Read as a cell, from a copy that has the room a cell's reader loads past its end.
    std::string cell(text);
    cell.append(kCellVector, '\0');
    return ReadScaledDecimal(cell.c_str());
}

CTradeFundsList BuildFundsItems(const CTextTable* table)
{
    return BuildItems<CTradeFundsList, account_records::kFundsFields>(table, {}, true);
}

CTradeHoldList BuildHoldItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeHoldList, account_records::kHoldFields>(table, suffix, true);
}

CTradeDealList BuildDealItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDealList, account_records::kDealFields>(table, suffix, false);
}

CTradeDealHisList BuildDealHisItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDealHisList, account_records::kDealHisFields>(table, suffix, false);
}

CTradeDeliveryList BuildDeliveryItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDeliveryList, account_records::kDeliveryFields>(table, suffix, false);
}

CTradeDealList BuildLinkedDealItems(const CTextTable* table, const StockNameSuffix& suffix,
                                    const SDealSignalSources& sources)
{
    const CDealLinker linker(sources);
    return BuildItems<CTradeDealList, account_records::kDealFields>(table, suffix, false, linker);
}
