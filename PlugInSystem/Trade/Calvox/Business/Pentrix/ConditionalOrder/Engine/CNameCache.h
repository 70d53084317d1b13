#pragma once

// The security name fields of the account records as their lists' builders write them, a table
// at a time (`CNameCache`), and how those builders load a cell's text: a vector register at a
// time. Included by AccountDataRecords.cpp alone.
#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"
#include "Business/Pentrix/ConditionalOrder/Engine/AccountRecordLayouts.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTextIndex.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <emmintrin.h>
#include <string>
#include <string_view>

namespace account_records {

// Cells are read a vector register (16 bytes) at a time: the table lets a cell's text be loaded
// that far from its start, whatever its length.
inline constexpr std::size_t kCellVector = 16;
static_assert(CTextTable::kCellReadAhead >= kCellVector);
static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

inline __m128i LoadCell(const char* text)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
}

// The text of a cell a table does not have: empty, with the read-ahead of a cell.
inline constexpr std::array<char, kCellVector> kNoCell{};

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

    // Whether a name takes the suffix of the counter's code table, which depends on the code and market.
    [[nodiscard]] bool WithSuffix() const { return m_withSuffix; }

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
            std::memcpy(field, m_runBytes.data(), account_records::kNameWidth);
        else
            PutOther(field, name, code, market);
    }

    // Without a suffix, the previous row's run as a row loop holds it in registers across its
    // rows (PutInRun), where Put loads it from the cache at every row.
    struct SRun {
        __m128i text;
        unsigned lanes;
        std::uint64_t bytes;  // the name field's
    };
    static_assert(account_records::kNameWidth == sizeof(std::uint64_t));
    [[nodiscard]] SRun Run() const
    {
        SRun run{m_runTexts[0], m_runLanes[0], 0};
        std::memcpy(&run.bytes, m_runBytes.data(), sizeof run.bytes);
        return run;
    }
    // Put without a suffix, with the run held by the caller: a row of the run is told by one
    // 16-byte compare; another goes the longer way and becomes the run, which run then holds.
    [[gnu::always_inline]] void PutInRun(BYTE* field, const char* name, SRun& run)
    {
        if ((~SameLanes(name, run.text) & run.lanes) == 0) {
            std::memcpy(field, &run.bytes, sizeof run.bytes);
            return;
        }
        PutOther(field, name, nullptr, nullptr);
        run = Run();
    }

private:
    struct SEntry {
        // The texts that decide the field, each ended by a NUL: the name, then with a suffix its
        // code and market, then zeros, so that each text may be loaded 16 bytes at a time as a
        // cell is; and their lengths.
        std::string key;
        std::array<std::size_t, 3> lengths{};
        std::array<BYTE, account_records::kNameWidth> bytes{};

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
        std::memcpy(field, m_last->bytes.data(), account_records::kNameWidth);
        // The run's compare covers each text and its terminator, which must lie in the first 16
        // bytes; otherwise it takes every row for another (all lanes of ~SameLanes above the
        // sixteenth are set), and the rows go this way.
        const char* text = m_last->key.data();
        for (std::size_t i = 0; i < std::size(m_runTexts); ++i) {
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
        const std::string gbk = m_suffix
                                    ? plat::Utf8ToGbkCut(name + m_suffix(code, market), account_records::kNameWidth)
                                    : plat::Utf8ToGbkCut(name, account_records::kNameWidth);
        std::memcpy(entry.bytes.data(), gbk.data(), gbk.size());
        m_index.Add(std::string_view(entry.key).substr(0, m_key.size()), &entry);
        return entry;
    }

    const StockNameSuffix& m_suffix;
    const bool m_withSuffix;
    // The previous row's texts (each loaded 16 bytes from its start in the entry's key) and the
    // lanes that hold them with their terminators; no lanes match before the first row.
    __m128i m_runTexts[3] = {};  // built in: as a template argument the vector type loses its attributes
    std::array<unsigned, 3> m_runLanes{~0U, ~0U, ~0U};
    std::array<BYTE, account_records::kNameWidth> m_runBytes{};
    std::string m_key;             // the texts of the row being looked up, kept for its buffer
    std::deque<SEntry> m_entries;  // never moves an entry, so the index may point into them
    CTextIndex<const SEntry*> m_index;
    const SEntry* m_last = nullptr;  // the previous row's
};

}  // namespace account_records
