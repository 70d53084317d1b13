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

// Answers of tens of thousands of rows arrive while the user waits, so the text is walked once,
// 64 bytes at a time: each 64 bytes are copied as a whole up to the next escape, with
// separators turned into terminators, and bit masks of the separators give where each field
// starts and whether each row ends where the titles say. Cells are first copied as they stand
// (GBK); the ones with bytes of 0x80 and above are then decoded to UTF-8 behind the copied text.
// Processors with AVX2 take 32 bytes per instruction, others 16.

namespace {

std::atomic<bool> g_wideAllowed{true};

void SetError(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
}

bool IsSpecial(char c) noexcept
{
    return c == ',' || c == ';' || c == '#' || c == '\0';
}

bool UseAvx2() noexcept
{
#if defined(CALVOX_TOKENIZER_AVX2)
    return answer_table::HasAvx2() && g_wideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

// The one pass. The block first receives every field in text order, unescaped and ended by
// '\0', right behind each other, so cells[i + 1] - cells[i] - 1 is the length of field i; the
// grid has one entry more than cells for the end, and room for the wide writes behind it. The
// titles give the width of a row; every ';' must then end the field that ends a row. Fields with
// high bytes are listed, then decoded behind that text and their cells moved there. The text
// ends at its first NUL: the wide steps leave 64 bytes that hold one to the field-by-field copy,
// which stops there.
class CCellCopier {
public:
    CCellCopier(std::string_view text, SAnswerTableTokens& tokens)
        : m_text(text.data()), m_s(text.data()), m_end(text.data() + text.size()), m_tokens(tokens)
    {
    }

    // Returns the error text, or null on success. The copy stops at the first fault it meets;
    // the caller asks the counting pass whether a row fault comes first.
    const char* Run(bool avx2)
    {
        const std::size_t length = static_cast<std::size_t>(m_end - m_s);
        // Plain bytes, escape pairs and separators give at most one byte each. Cells with high
        // bytes are decoded behind that, a Chinese character taking three bytes for two; the
        // room below covers texts of which a third is such cells, and the block grows for more.
        if (!m_tokens.block.Allocate(1 + length + length / 2))
            return kErrorOutOfMemory;
        m_block = m_tokens.block.Data();
        m_block[0] = '\0';
        m_out = 1;
        // Fields of eight bytes on average; the grid grows for shorter ones.
        ResizeGrid(length / 8 + 2 * 64);
        m_cells[0] = 1;

        // Titles one by one, so that an empty title is reported before any fault further on.
        for (;;) {
            const std::size_t start = m_cells[m_slot];
            const EField field = CopyRestOfField();
            if (field == EField::BadEscape)
                return kErrorBadEscape;
            if (field == EField::TextEnd)
                return kErrorMissingRowEnd;
            if (m_cells[m_slot] - start == 1)  // nothing before the terminator
                return kErrorEmptyTitle;
            if (field == EField::RowEnd)
                break;
        }
        m_columns = m_slot;
        m_rowEnd = 2 * m_columns - 1;
        const char* failure = nullptr;
#if defined(CALVOX_TOKENIZER_AVX2)
        if (avx2)
            failure = CopyRows<true>();
        else
#endif
            failure = CopyRows<false>();
        (void)avx2;
        if (failure != nullptr)
            return failure;
        // Every ';' ended a row in its place; the text must end with one.
        if (m_end[-1] != ';' || m_slot % m_columns != 0)
            return kErrorMissingRowEnd;
        if (!DecodeHighCells())
            return kErrorOutOfMemory;
        m_tokens.cells.resize(m_slot);
        // The grid's room was a guess: much left over is given back.
        if (m_tokens.cells.capacity() - m_slot > m_slot / 4 + 256)
            m_tokens.cells.shrink_to_fit();
        // Give memory back only when much is left over; a block of the same size is then found
        // again by the next answer of the same size.
        if (m_tokens.block.Size() - m_out > m_tokens.block.Size() / 4)
            (void)m_tokens.block.Resize(m_out);
        return nullptr;
    }

    [[nodiscard]] std::size_t Rows() const noexcept
    {
        return m_slot / m_columns;
    }
    [[nodiscard]] std::size_t Columns() const noexcept
    {
        return m_columns;
    }

private:
    // The wide writer fills this many entries of the grid whether or not there are as many
    // fields; the later ones are overwritten.
    static constexpr std::size_t kWriteAhead = 8;

    enum class EBlock { Copied, FieldByField, BadEscape, BadRow };
    enum class EField { Ended, RowEnd, TextEnd, BadEscape };

    // Where the copy stands, with the block, the grid and the list of fields with high bytes
    // it writes to. The wide loops keep it in a local so that it stays in registers: a member
    // would be read again after every byte stored into the block, which may alias it.
    struct SCursor {
        const char* s;
        const char* wideEnd;  // the wide loop takes 64 bytes while they end before this
        std::size_t next;     // one past where the copy is: the start of a field that begins there
        std::size_t slot;
        std::size_t rowEnd;  // the field that the next ';' must end
        bool fieldHigh;
        char* block;
        std::uint32_t* grid;
        std::uint32_t* listed;
        std::size_t listedCount;
    };

    // Every 64 bytes taken adds at most 64 fields: the wide loop stops where the grid, as it
    // stands, could run out, and goes on once it has grown.
    SCursor Cursor() noexcept
    {
        const std::size_t gridLeft = m_gridRoom - m_slot - 1;
        const char* const wideEnd = gridLeft < static_cast<std::size_t>(m_end - m_s) ? m_s + gridLeft : m_end;
        return {m_s,     wideEnd, m_out + 1,          m_slot,     m_rowEnd, m_fieldHigh,
                m_block, m_cells, m_highSlots.data(), m_highCount};
    }

    void Keep(const SCursor& c) noexcept
    {
        m_s = c.s;
        m_out = c.next - 1;
        m_slot = c.slot;
        m_rowEnd = c.rowEnd;
        m_fieldHigh = c.fieldHigh;
        m_highCount = c.listedCount;
    }

    const char* Failure(EBlock copied) const noexcept
    {
        return copied == EBlock::BadEscape ? kErrorBadEscape : kErrorColumnCountDiffers;
    }

    // The data rows: 64 bytes at a time, field by field in the last bytes of the text and where
    // it ends at a NUL. Returns the error text, or null.
    // The wide steps run in a function of their own that calls nothing, so that the compiler
    // keeps their constants and the cursor in registers.
    template <bool kAvx2> const char* CopyRows()
    {
        for (;;) {
            SCursor c = Cursor();
            EBlock copied = EBlock::FieldByField;
#if defined(CALVOX_TOKENIZER_AVX2)
            if constexpr (kAvx2)
                copied = WideAvx2(c);
            else
#endif
                copied = WideSse2(c);
            Keep(c);
            if (copied == EBlock::BadEscape || copied == EBlock::BadRow)
                return Failure(copied);
            if (m_s == m_end)
                return nullptr;
            if (const char* failure = CopySomeFields(copied == EBlock::FieldByField))
                return failure;
        }
    }

    // Takes 64 bytes at a time while they end before c.wideEnd. Returns why it stopped: Copied
    // at c.wideEnd, FieldByField at a NUL, or a fault.
    template <bool kAvx2> [[gnu::always_inline]] EBlock WideSteps(SCursor& cursor) noexcept
    {
        SCursor c = cursor;
        EBlock copied = EBlock::Copied;
        while (c.wideEnd - c.s >= 64 &&
               (copied = FinishBlock<kAvx2>(c, CopyMasks<kAvx2>(c.s, c.block + c.next - 1))) == EBlock::Copied) {}
        cursor = c;
        return copied;
    }

    template <bool kAvx2>
    [[gnu::always_inline]] static answer_table::SCopyMasks CopyMasks(const char* in, char* out) noexcept
    {
#if defined(CALVOX_TOKENIZER_AVX2)
        if constexpr (kAvx2)
            return answer_table::CopyMasksAvx2(in, out);
#endif
#if defined(__SSE2__)
        return answer_table::CopyMasksSse2(in, out);
#else
        (void)in;
        (void)out;
        return {};
#endif
    }

    [[gnu::noinline]] EBlock WideSse2(SCursor& cursor) noexcept
    {
#if defined(__SSE2__)
        return WideSteps<false>(cursor);
#else
        (void)cursor;
        return EBlock::FieldByField;
#endif
    }

#if defined(CALVOX_TOKENIZER_AVX2)
    [[gnu::noinline]] CALVOX_AVX2_TARGET EBlock WideAvx2(SCursor& cursor) noexcept
    {
        return WideSteps<true>(cursor);
    }
#endif

    // Field by field to past the next 64 bytes (or the end), after making room in the grid.
    // When the wide loop stopped for the grid's room, not at an escape or a NUL, making room is
    // all there is to do.
    const char* CopySomeFields(bool stoppedAtEscape)
    {
        if (m_gridRoom - m_slot <= 64 + m_gridRoom / 16)
            GrowGrid();
        if (!stoppedAtEscape && m_end - m_s >= 64)
            return nullptr;
        const char* const until = m_end - m_s >= 64 ? m_s + 64 : m_end;
        while (m_s < until) {
            switch (CopyRestOfField()) {
            case EField::Ended: break;
            case EField::RowEnd:
                if (m_slot - 1 != m_rowEnd)
                    return kErrorColumnCountDiffers;
                m_rowEnd += m_columns;
                break;
            case EField::TextEnd: return nullptr;
            case EField::BadEscape: return kErrorBadEscape;
            }
        }
        return nullptr;
    }

    template <bool kAvx2> [[gnu::always_inline]] static void StoreWithTerminators(const char* in, char* out) noexcept
    {
#if defined(CALVOX_TOKENIZER_AVX2)
        if constexpr (kAvx2) {
            answer_table::StoreWithTerminatorsAvx2(in, out);
            return;
        }
#endif
#if defined(__SSE2__)
        answer_table::StoreWithTerminatorsSse2(in, out);
#endif
    }

    // The 64 bytes at c.s were stored at c.next - 1 with separators as terminators. Takes them with
    // their escapes: each escaped character goes over its '#', and the rest of the 64 bytes is
    // stored again one byte further back, its bits in the masks moved down past the letter. An
    // escape whose letter lies beyond the 64 bytes is left to the next step; near the end of the
    // text, where the rest cannot be read 64 bytes at a time, the step ends after an escape. A
    // NUL is left to the field-by-field copy.
    // kAvx2: the AVX2 stores, and popcnt, which every AVX2 processor has.
    template <bool kAvx2> [[gnu::always_inline]] EBlock FinishBlock(SCursor& c, answer_table::SCopyMasks m)
    {
        // How far the text and the copy move on.
        std::size_t textStep = 64;
        std::size_t copyStep = 64;
        if ((m.hashes | m.nul) != 0) {
            if (m.nul != 0)
                return EBlock::FieldByField;
            std::uint64_t hashes = m.hashes;  // where the copy is, as the masks below
            std::size_t letters = 0;          // escape letters taken out so far
            do {
                const unsigned at = static_cast<unsigned>(__builtin_ctzll(hashes));
                const std::uint64_t before = (std::uint64_t{1} << at) - 1;
                if (at + letters == 63) {
                    m.KeepBelow(before);
                    textStep = 63;
                    copyStep = at;
                    break;
                }
                const int escaped = UnescapedChar(c.s[at + letters + 1]);
                if (escaped < 0)
                    return EBlock::BadEscape;
                c.block[c.next - 1 + at] = static_cast<char>(escaped);  // over the copied '#'
                if (c.wideEnd - c.s < 128) {
                    m.KeepBelow(before);
                    textStep = at + letters + 2;
                    copyStep = at + 1;
                    break;
                }
                ++letters;
                StoreWithTerminators<kAvx2>(c.s + at + letters + 1, c.block + c.next + at);
                // Neither the '#' nor its letter is a separator or a high byte.
                m.CloseUpAbove(before);
                hashes = (hashes >> 1) & ~(before | (std::uint64_t{1} << at));
                copyStep = 64 - letters;
            } while (hashes != 0);
        }
        // Each ';' must end the field that ends a row: the one that many fields after the first
        // taken here as separators come before it.
        for (std::uint64_t semicolons = m.semicolons; semicolons != 0; semicolons &= semicolons - 1) {
            const std::size_t ended =
                c.slot + answer_table::CountBits<kAvx2>(m.separators & (answer_table::LowestBit(semicolons) - 1));
            if (ended != c.rowEnd)
                return EBlock::BadRow;
            c.rowEnd += m_columns;  // read only here, so not kept in a register
        }
        // The separators that end a field with high bytes: adding the high bytes to the mask of
        // all other bytes carries a one through the rest of each such field into its separator.
        // The field running in holds high bytes from before when fieldHigh is set; a carry out
        // of the top means that the field running on holds some here.
        std::uint64_t sum = 0;
        c.fieldHigh = __builtin_add_overflow(~m.separators, m.high | (c.fieldHigh ? 1u : 0u), &sum);
        const std::uint32_t next = static_cast<std::uint32_t>(c.next);
        c.s += textStep;
        c.next += copyStep;
        WriteFields<kAvx2>(c, next, m.separators, sum & m.separators);
        return EBlock::Copied;
    }

    // Records the next field's start after each separator of the bytes copied at next - 1 (the
    // first eight without a branch per field) and lists the fields that end at one of highEnds.
    template <bool kPopcnt>
    [[gnu::always_inline]] void WriteFields(SCursor& c, std::uint32_t next, std::uint64_t separators,
                                            std::uint64_t highEnds)
    {
        std::uint32_t* const cells = c.grid + c.slot + 1;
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
        std::uint32_t* const listed = c.listed;
        std::size_t count = c.listedCount;
        for (bits = highEnds; bits != 0; bits &= bits - 1)
            listed[count++] = static_cast<std::uint32_t>(
                firstSlot + answer_table::CountBits<kPopcnt>(separators & (answer_table::LowestBit(bits) - 1)));
        c.listedCount = count;
    }

    // Copies plain bytes up to the next ',', ';', '#' or NUL and returns their number. The wide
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
            const __m128i special = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')), _mm_cmpeq_epi8(v, _mm_set1_epi8(';'))),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('#')), _mm_cmpeq_epi8(v, _mm_setzero_si128())));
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

    // Copies the current field from m_s through its separator. At a NUL the text ends there.
    EField CopyRestOfField()
    {
        for (;;) {
            const std::size_t copied = CopyPlain();
            m_s += copied;
            m_out += copied;
            if (m_s != m_end && *m_s == '\0')
                m_end = m_s;
            if (m_s == m_end)
                return EField::TextEnd;
            if (*m_s != '#')
                break;
            const int c = m_s + 1 < m_end ? UnescapedChar(m_s[1]) : -1;
            if (c < 0)
                return EField::BadEscape;
            m_block[m_out++] = static_cast<char>(c);
            m_s += 2;
        }
        const bool rowEnd = *m_s == ';';
        m_block[m_out++] = '\0';
        ++m_s;
        if (m_fieldHigh)
            m_highSlots[m_highCount++] = static_cast<std::uint32_t>(m_slot);
        m_fieldHigh = false;
        if (m_slot + 1 >= m_gridRoom)
            GrowGrid();
        m_cells[++m_slot] = static_cast<std::uint32_t>(m_out);
        return rowEnd ? EField::RowEnd : EField::Ended;
    }

    // The list of fields with high bytes has the grid's room, as it lists a field at most once.
    void ResizeGrid(std::size_t entries)
    {
        m_tokens.cells.resize(entries);
        m_cells = m_tokens.cells.data();
        m_gridRoom = entries;
        m_highSlots.resize(m_highCount);
        m_highSlots.resize(entries);
    }

    // Room for as many fields again per byte of the rest of the text as so far, and a quarter
    // more; at least half as much again as the grid has. Only the entries written so far move.
    void GrowGrid()
    {
        const std::size_t taken = static_cast<std::size_t>(m_s - m_text) + 1;
        const std::size_t left = static_cast<std::size_t>(m_end - m_s);
        const std::size_t expected = m_slot + left * (m_slot + 1) / taken * 5 / 4 + 2 * 64;
        const std::size_t entries = std::max(expected, m_gridRoom + m_gridRoom / 2);
        m_tokens.cells.resize(m_slot + 1);
        m_tokens.cells.reserve(entries);
        ResizeGrid(entries);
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

    const char* const m_text;
    const char* m_s;
    const char* m_end;  // the text's size, or its first NUL once found
    SAnswerTableTokens& m_tokens;
    std::size_t m_columns = 0;
    std::size_t m_rowEnd = 0;  // the field that the next ';' must end
    char* m_block = nullptr;
    std::uint32_t* m_cells = nullptr;
    std::size_t m_gridRoom = 0;  // entries of the grid
    std::size_t m_out = 0;
    std::size_t m_slot = 0;
    bool m_fieldHigh = false;  // the field being copied has a high byte so far
    std::vector<std::uint32_t, CNoInitAllocator<std::uint32_t>> m_highSlots;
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
    if (text.empty() || text[0] == '\0')
        return true;
    const bool avx2 = UseAvx2();
    const char* failure = kErrorOutOfMemory;
    try {
        CCellCopier copier(text, out);
        failure = copier.Run(avx2);
        if (failure == nullptr) {
            out.rows = static_cast<int>(copier.Rows());
            out.columns = static_cast<int>(copier.Columns());
            return true;
        }
    } catch (const std::bad_alloc&) {
    }
    // A row of another width and a text without a final ';' are reported before any fault of
    // the copy, wherever they lie: the counting pass looks for them over the whole text.
    SAnswerCounts counts;
    if (const char* rowFault = CountAnswerRows(text, avx2, counts))
        failure = rowFault;
    SetError(error, failure);
    out = SAnswerTableTokens();
    return false;
}
