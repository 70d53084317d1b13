#include "Common/Request/AnswerTableTokenizer.h"

#include "Common/Request/AnswerRowCounter.h"
#include "Common/Request/AnswerTableMasks.h"
#include "Common/Request/RequestTextEscape.h"
#include "Platform/GbkCellDecoder.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

// Answers of tens of thousands of rows arrive while the user waits, so both passes look at the
// text 64 bytes at a time: the counting pass counts separators with bit masks, and the copy pass
// copies 64 bytes as a whole up to the next escape, turning separators into terminators and
// recording where each field starts. Cells are first copied as they stand (GBK); the ones with
// bytes of 0x80 and above are then decoded to UTF-8 behind the copied text. Processors with
// AVX2 take 32 bytes per instruction, others 16.

namespace {

std::atomic<bool> g_wideAllowed{true};

void SetError(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
}

bool IsSpecial(char c) noexcept
{
    return c == ',' || c == ';' || c == '#';
}

bool UseAvx2() noexcept
{
#if defined(CALVOX_TOKENIZER_AVX2)
    return answer_table::HasAvx2() && g_wideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

// The copy pass. The block first receives every field in text order, unescaped and ended by
// '\0', right behind each other, so cells[i + 1] - cells[i] - 1 is the length of field i; the
// grid has one entry more than cells for the end, and a few more as room for the wide writes.
// Fields with high bytes are listed, then decoded behind that text and their cells moved there.
class CCellCopier {
public:
    CCellCopier(std::string_view text, const SAnswerCounts& counts, SAnswerTableTokens& tokens)
        : m_s(text.data()), m_end(text.data() + counts.length), m_columns(counts.columns),
          m_cellCount(counts.rows * counts.columns), m_highBytes(counts.highBytes), m_tokens(tokens)
    {
    }

    // Returns the error text, or null on success.
    const char* Run(bool avx2)
    {
        // Plain bytes, escape pairs and separators give at most one byte each. Cells with high
        // bytes are decoded behind that, a Chinese character taking three bytes for two; the
        // guess below covers cells of Chinese characters with a few ASCII bytes among them, and
        // the block grows should it fall short.
        if (!m_tokens.block.Allocate(1 + static_cast<std::size_t>(m_end - m_s) + 2 * m_highBytes))
            return kErrorOutOfMemory;
        m_block = m_tokens.block.Data();
        m_block[0] = '\0';
        m_out = 1;
        m_tokens.cells.resize(m_cellCount + 1 + kWriteAhead);  // every entry is written below
        m_cells = m_tokens.cells.data();
        m_cells[0] = 1;
        // A field of Chinese text holds a few characters of two bytes; the list grows when a
        // text has more and shorter ones.
        m_highSlots.resize(std::min(m_highBytes / 8, m_cellCount) + 64);

        // Titles one by one, so that an empty title is reported before any fault further on.
        while (m_slot < m_columns && m_s < m_end) {
            const std::size_t start = m_cells[m_slot];
            if (!CopyRestOfField())
                return kErrorBadEscape;
            if (m_cells[m_slot] - start == 1)  // nothing before the terminator
                return kErrorEmptyTitle;
        }
        bool copied = false;
#if defined(CALVOX_TOKENIZER_AVX2)
        if (avx2)
            copied = CopyRowsAvx2();
        else
#endif
            copied = CopyRowsSse2();
        (void)avx2;
        if (!copied)
            return kErrorBadEscape;
        // The counting pass saw every row with the same number of fields and the text end with
        // ';'; this only keeps a broken invariant from reading past the grid.
        if (m_slot != m_cellCount)
            return kErrorMissingRowEnd;
        if (!DecodeHighCells())
            return kErrorOutOfMemory;
        m_tokens.cells.resize(m_cellCount);
        // Give memory back only when much is left over; a block of the same size is then found
        // again by the next answer of the same size.
        if (m_tokens.block.Size() - m_out > m_tokens.block.Size() / 4)
            (void)m_tokens.block.Resize(m_out);
        return nullptr;
    }

private:
    // The wide writer fills this many entries of the grid whether or not there are as many
    // fields; the later ones are overwritten.
    static constexpr std::size_t kWriteAhead = 8;

    enum class EBlock { Copied, FieldByField, BadEscape };

    // Where the copy stands, with the block, the grid and the list of fields with high bytes
    // it writes to. The wide loops keep it in a local so that it stays in registers: a member
    // would be read again after every byte stored into the block, which may alias it.
    struct SCursor {
        const char* s;
        std::size_t out;
        std::size_t slot;
        bool fieldHigh;
        char* block;
        std::uint32_t* grid;
        std::uint32_t* listed;
        std::size_t listedCount;
        std::size_t listRoom;
    };

    SCursor Cursor() noexcept
    {
        return {m_s, m_out, m_slot, m_fieldHigh, m_block, m_cells, m_highSlots.data(), m_highCount, m_highSlots.size()};
    }

    void Keep(const SCursor& c) noexcept
    {
        m_s = c.s;
        m_out = c.out;
        m_slot = c.slot;
        m_fieldHigh = c.fieldHigh;
        m_highCount = c.listedCount;
    }

    // The data rows: 64 bytes at a time, field by field at the end and where an escape
    // straddles a block. False on a bad escape.
    bool CopyRowsSse2()
    {
        SCursor c = Cursor();
        const char* const end = m_end;
        while (c.s < end) {
#if defined(__SSE2__)
            if (end - c.s >= 64) {
                const EBlock copied = FinishBlock<false>(c, answer_table::CopyMasksSse2(c.s, c.block + c.out));
                if (copied == EBlock::BadEscape)
                    return false;
                if (copied == EBlock::Copied)
                    continue;
            }
#endif
            Keep(c);
            if (!CopySomeFields())
                return false;
            c = Cursor();
        }
        Keep(c);
        return true;
    }

#if defined(CALVOX_TOKENIZER_AVX2)
    CALVOX_AVX2_TARGET bool CopyRowsAvx2()
    {
        SCursor c = Cursor();
        const char* const end = m_end;
        while (c.s < end) {
            if (end - c.s >= 64) {
                const EBlock copied = FinishBlock<true>(c, answer_table::CopyMasksAvx2(c.s, c.block + c.out));
                if (copied == EBlock::BadEscape)
                    return false;
                if (copied == EBlock::Copied)
                    continue;
            }
            Keep(c);
            if (!CopySomeFields())
                return false;
            c = Cursor();
        }
        Keep(c);
        return true;
    }
#endif

    // Field by field to past the next 64 bytes (or the end).
    bool CopySomeFields()
    {
        const char* const until = m_end - m_s >= 64 ? m_s + 64 : m_end;
        while (m_s < until) {
            if (!CopyRestOfField())
                return false;
        }
        return true;
    }

    // The 64 bytes at c.s were stored at c.out with separators as terminators. Takes them, or,
    // when they hold an escape, the bytes up to it and the escaped character; an escape whose
    // letter lies beyond the 64 bytes is left to the field-by-field copy.
    template <bool kPopcnt> [[gnu::always_inline]] EBlock FinishBlock(SCursor& c, answer_table::SCopyMasks m)
    {
        // How far the text and the copy move on: 64 bytes, or past an escape and its character.
        std::size_t textStep = 64;
        std::size_t copyStep = 64;
        if (m.hashes != 0) {
            const unsigned taken = static_cast<unsigned>(__builtin_ctzll(m.hashes));
            if (taken == 63)
                return EBlock::FieldByField;
            const int escaped = UnescapedChar(c.s[taken + 1]);
            if (escaped < 0)
                return EBlock::BadEscape;
            c.block[c.out + taken] = static_cast<char>(escaped);  // over the copied '#'
            const std::uint64_t before = (std::uint64_t{1} << taken) - 1;
            m.separators &= before;
            m.high &= before;
            textStep = taken + 2;
            copyStep = taken + 1;
        }
        // The separators that end a field with high bytes: adding the high bytes to the mask of
        // all other bytes carries a one through the rest of each such field into its separator.
        // The field running in holds high bytes from before when fieldHigh is set; a carry out
        // of the top means that the field running on holds some here.
        std::uint64_t sum = 0;
        c.fieldHigh = __builtin_add_overflow(~m.separators, m.high | (c.fieldHigh ? 1u : 0u), &sum);
        const std::size_t copiedAt = c.out;
        c.s += textStep;
        c.out += copyStep;
        WriteFields<kPopcnt>(c, copiedAt, m.separators, sum & m.separators);
        return EBlock::Copied;
    }

    // Records the next field's start after each separator of the bytes copied at copiedAt (the
    // first eight without a branch per field) and lists the fields that end at one of highEnds.
    template <bool kPopcnt>
    [[gnu::always_inline]] void WriteFields(SCursor& c, std::size_t copiedAt, std::uint64_t separators,
                                            std::uint64_t highEnds)
    {
        std::uint32_t* const cells = c.grid + c.slot + 1;
        const std::uint32_t next = static_cast<std::uint32_t>(copiedAt + 1);
        std::uint64_t bits = separators;
        // Eight plain stores of eight counts. On the wide path the count of an empty mask is the
        // instruction's own (64), not a value the compiler may branch on or gather lane by lane
        // into one vector store.
#pragma GCC unroll 8
        for (std::size_t k = 0; k < kWriteAhead; ++k) {
            cells[k] = next + answer_table::LowestBitIndex<kPopcnt>(bits);
            bits &= bits - 1;
        }
        for (std::size_t k = kWriteAhead; bits != 0; bits &= bits - 1, ++k)
            cells[k] = next + static_cast<unsigned>(__builtin_ctzll(bits));
        const std::size_t firstSlot = c.slot;
        c.slot += answer_table::CountBits<kPopcnt>(separators);
        if (highEnds == 0)
            return;
        if (c.listedCount + 64 > c.listRoom) {
            m_highCount = c.listedCount;
            ListRoom(64);
            c.listed = m_highSlots.data();
            c.listRoom = m_highSlots.size();
        }
        std::uint32_t* const listed = c.listed;
        std::size_t count = c.listedCount;
        for (bits = highEnds; bits != 0; bits &= bits - 1)
            listed[count++] = static_cast<std::uint32_t>(
                firstSlot + answer_table::CountBits<kPopcnt>(separators & (answer_table::LowestBit(bits) - 1)));
        c.listedCount = count;
    }

    // Copies plain bytes up to the next ',', ';' or '#' and returns their number. The wide
    // loop stores 16 bytes at a time; the block has room, as its copy never gets ahead of the
    // text.
    std::size_t CopyPlain() noexcept
    {
        char* const dst = m_block + m_out;
        std::size_t copied = 0;
#if defined(__SSE2__)
        while (m_end - (m_s + copied) >= 16) {
            const __m128i v = answer_table::Load(m_s + copied);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + copied), v);
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')), _mm_cmpeq_epi8(v, _mm_set1_epi8(';'))),
                             _mm_cmpeq_epi8(v, _mm_set1_epi8('#')));
            const unsigned specialBits = static_cast<unsigned>(_mm_movemask_epi8(special));
            const unsigned highBits = static_cast<unsigned>(_mm_movemask_epi8(v));
            if (specialBits != 0) {
                const unsigned at = static_cast<unsigned>(__builtin_ctz(specialBits));
                m_fieldHigh = m_fieldHigh || (highBits & ((1u << at) - 1)) != 0;
                return copied + at;
            }
            m_fieldHigh = m_fieldHigh || highBits != 0;
            copied += 16;
        }
#endif
        while (m_s + copied < m_end && !IsSpecial(m_s[copied])) {
            m_fieldHigh = m_fieldHigh || static_cast<unsigned char>(m_s[copied]) >= 0x80;
            dst[copied] = m_s[copied];
            ++copied;
        }
        return copied;
    }

    // Copies the current field from m_s through its separator; false on a bad escape.
    bool CopyRestOfField()
    {
        for (;;) {
            const std::size_t copied = CopyPlain();
            m_s += copied;
            m_out += copied;
            if (m_s == m_end || *m_s != '#')
                break;
            const int c = m_s + 1 < m_end ? UnescapedChar(m_s[1]) : -1;
            if (c < 0)
                return false;
            m_block[m_out++] = static_cast<char>(c);
            m_s += 2;
        }
        if (m_s == m_end)
            return true;  // cannot happen after the counting pass; Run notices the missing field
        m_block[m_out++] = '\0';
        ++m_s;
        if (m_fieldHigh) {
            ListRoom(1);
            m_highSlots[m_highCount++] = static_cast<std::uint32_t>(m_slot);
        }
        m_fieldHigh = false;
        m_cells[++m_slot] = static_cast<std::uint32_t>(m_out);
        return true;
    }

    void ListRoom(std::size_t entries)
    {
        if (m_highCount + entries > m_highSlots.size())
            m_highSlots.resize(2 * m_highSlots.size() + entries);
    }

    // Decodes the fields with high bytes behind the copied text: short cells of Chinese
    // characters only, the bulk of an answer's, with no branch per character, the others by the
    // table's loop or else the platform codec. The list, the grid and the block are held in
    // locals: a member would be read again after every byte stored into the block.
    bool DecodeHighCells()
    {
        const std::uint32_t* const listed = m_highSlots.data();
        const std::size_t count = m_highCount;
        if (count == 0)
            return true;
        const std::uint32_t* const table = GbkPairUtf8Table();
        std::uint32_t* const cells = m_cells;
        char* block = m_block;
        std::size_t size = m_tokens.block.Size();
        std::size_t out = m_out;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t slot = listed[i];
            const std::size_t start = cells[slot];
            const std::size_t gbkLength = cells[slot + 1] - start - 1;
            if (out + DecodeShare(gbkLength) > size ||
                !DecodeGbkShortCell(block + start, gbkLength, table, block + out)) [[unlikely]] {
                // Not one struct whose address is taken in the loop, so that all three stay in
                // registers.
                SDecodeTarget to{block, size, out};
                if (!DecodeCell(to, i, table))
                    return false;
                block = to.block;
                size = to.size;
                out = to.out;
                continue;
            }
            const std::size_t length = gbkLength / 2 * 3;
            block[out + length] = '\0';
            cells[slot] = static_cast<std::uint32_t>(out);
            out += length + 1;
        }
        m_out = out;
        return true;
    }

    // Where the cells are decoded to: the block, its size and the place of the next cell.
    struct SDecodeTarget {
        char* block;
        std::size_t size;
        std::size_t out;
    };

    // A cell's share of the room: what the table may write and the terminator.
    static std::size_t DecodeShare(std::size_t gbkLength) noexcept
    {
        return GbkCellDecodeRoom(gbkLength) + 1;
    }

    static bool HasRoom(const SDecodeTarget& to, std::size_t gbkLength) noexcept
    {
        return to.out + DecodeShare(gbkLength) <= to.size;
    }

    // Makes the block exactly as large as the listed cells from the i-th on need when the table
    // decodes them (the guess of Run falls short for cells of a few characters).
    bool MakeRoom(SDecodeTarget& to, std::size_t i)
    {
        const std::uint32_t* const listed = m_highSlots.data();
        const std::uint32_t* const cells = m_cells;
        std::size_t needed = 0;
        for (; i < m_highCount; ++i)
            needed += DecodeShare(cells[listed[i] + 1] - cells[listed[i]] - 1);
        m_out = to.out;
        if (!Reserve(needed, true))
            return false;
        to.block = m_block;
        to.size = m_tokens.block.Size();
        return true;
    }

    // Decodes the i-th listed cell at to.out, by the table or else by the platform codec, and
    // moves its slot's cell there.
    bool DecodeCell(SDecodeTarget& to, std::size_t i, const std::uint32_t* table)
    {
        std::uint32_t* const cells = m_cells;
        const std::uint32_t slot = m_highSlots[i];
        const std::size_t start = cells[slot];
        const std::size_t gbkLength = cells[slot + 1] - start - 1;
        if (!HasRoom(to, gbkLength) && !MakeRoom(to, i))
            return false;
        std::size_t length = DecodeGbkCell(std::string_view(to.block + start, gbkLength), table, to.block + to.out);
        if (length == kGbkCellNotDecoded) {
            // The codec's text may be longer than the cell's share.
            const std::string utf8 = plat::GbkToUtf8(std::string_view(to.block + start, gbkLength));
            if (to.out + utf8.size() + 1 > to.size) {
                m_out = to.out;
                if (!Reserve(utf8.size() + 1))
                    return false;
                to.block = m_block;
                to.size = m_tokens.block.Size();
            }
            std::memcpy(to.block + to.out, utf8.data(), utf8.size());
            length = utf8.size();
        }
        to.block[to.out + length] = '\0';
        cells[slot] = static_cast<std::uint32_t>(to.out);
        to.out += length + 1;
        return true;
    }

    // Room for bytes more at m_out: exactly that much, or growing by half at least, for the
    // rare cell that the platform codec decodes longer than expected. The cells are offsets,
    // so moving the block is harmless.
    bool Reserve(std::size_t bytes, bool exact = false)
    {
        const std::size_t size = m_tokens.block.Size();
        if (m_out + bytes <= size)
            return true;
        if (!m_tokens.block.Resize(exact ? m_out + bytes : std::max(m_out + bytes, size + size / 2)))
            return false;
        m_block = m_tokens.block.Data();
        return true;
    }

    const char* m_s;
    const char* const m_end;
    const std::size_t m_columns;
    const std::size_t m_cellCount;
    const std::size_t m_highBytes;
    SAnswerTableTokens& m_tokens;
    char* m_block = nullptr;
    std::uint32_t* m_cells = nullptr;
    std::size_t m_out = 0;
    std::size_t m_slot = 0;
    bool m_fieldHigh = false;                // the field being copied has a high byte so far
    std::vector<std::uint32_t> m_highSlots;  // with room for the fields of one block
    std::size_t m_highCount = 0;
};

}  // namespace

void AllowWideAnswerTokenizer(bool allowed) noexcept
{
    g_wideAllowed.store(allowed, std::memory_order_relaxed);
}

bool TokenizeAnswerTable(std::string_view text, SAnswerTableTokens& out, std::string* error)
{
    out = SAnswerTableTokens();
    if (text.size() > kMaxAnswerTableBytes) {
        SetError(error, kErrorOutOfMemory);
        return false;
    }
    const bool avx2 = UseAvx2();
    SAnswerCounts counts;
    if (const char* failure = CountAnswerRows(text, avx2, counts)) {
        SetError(error, failure);
        return false;
    }
    if (counts.length == 0)
        return true;
    const char* failure = kErrorOutOfMemory;
    try {
        failure = CCellCopier(text, counts, out).Run(avx2);
    } catch (const std::bad_alloc&) {
    }
    if (failure != nullptr) {
        SetError(error, failure);
        out = SAnswerTableTokens();
        return false;
    }
    out.rows = static_cast<int>(counts.rows);
    out.columns = static_cast<int>(counts.columns);
    return true;
}
