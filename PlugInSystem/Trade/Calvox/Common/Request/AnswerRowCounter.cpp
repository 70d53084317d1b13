/*
 * Counts the rows, columns and high bytes of a table text without copying it. Whole 64-byte blocks
 * go through bit masks where the target has them, then a byte loop takes the rest. Both share the
 * position and the running comma count, so a row may span blocks. A NUL shortens the text, and the
 * first row of another width stops the count.
 */
#include "Common/Request/AnswerRowCounter.h"

#include "Common/Request/AnswerTableMasks.h"
#include "Common/Request/AnswerTableTokenizer.h"

namespace {

class CRowCounter {
public:
    CRowCounter(const char* text, std::size_t length) : m_p(text), m_n(length) {}

    // False when a row has another number of fields than the first.
    [[nodiscard]] bool Run(bool avx2) noexcept
    {
#if defined(CALVOX_TOKENIZER_AVX2)
        // The caller may pass true only on a processor with AVX2 and popcnt, as nothing here
        // checks it.
        if (avx2)
            return WideAvx2() && Tail();
#endif
#if defined(__SSE2__)
        if (!WideSse2())
            return false;
#endif
        (void)avx2;
        return Tail();
    }

    [[nodiscard]] SAnswerCounts Counts() const noexcept
    {
        return {m_n, m_rows, m_columns, m_high};
    }

private:
#if defined(__SSE2__)
    bool WideSse2() noexcept
    {
        while (m_pos + 64 <= m_n && !m_ended) {
            if (!Step<false>(answer_table::CountingMasksSse2(m_p + m_pos)))
                return false;
        }
        return true;
    }
#endif
#if defined(CALVOX_TOKENIZER_AVX2)
    CALVOX_AVX2_TARGET bool WideAvx2() noexcept
    {
        while (m_pos + 64 <= m_n && !m_ended) {
            if (!Step<true>(answer_table::CountingMasksAvx2(m_p + m_pos)))
                return false;
        }
        return true;
    }
#endif

    template <bool kPopcnt> [[gnu::always_inline]] bool Step(answer_table::SCountingMasks m) noexcept
    {
        if (m.zero != 0) {
            const unsigned nul = static_cast<unsigned>(__builtin_ctzll(m.zero));
            // With the NUL at byte 5, keep is binary 11111, so only bytes 0 to 4 count.
            const std::uint64_t keep = (std::uint64_t{1} << nul) - 1;
            m.comma &= keep;
            m.semicolon &= keep;
            m.high &= keep;
            m_n = m_pos + nul;
            m_ended = true;
        }
        if (m.high != 0)
            m_high += answer_table::CountBits<kPopcnt>(m.high);
        std::uint64_t comma = m.comma;
        // For "a,b;c;" the comma is bit 1 and the semicolons are bits 3 and 5. The first ';' has
        // one comma below it, so 2 fields; that comma is then cleared, the second ';' finds none,
        // so 1 field, and the count fails.
        for (std::uint64_t semicolon = m.semicolon; semicolon != 0; semicolon &= semicolon - 1) {
            const std::uint64_t before = answer_table::LowestBit(semicolon) - 1;
            m_commas += answer_table::CountBits<kPopcnt>(comma & before);
            comma &= ~before;
            if (!EndRow())
                return false;
        }
        // Commas behind the last ';' belong to a row that ends in a later block or in Tail.
        m_commas += answer_table::CountBits<kPopcnt>(comma);
        m_pos = m_ended ? m_n : m_pos + 64;
        return true;
    }

    bool Tail() noexcept
    {
        for (; m_pos < m_n; ++m_pos) {
            const char c = m_p[m_pos];
            if (c == '\0') {
                m_n = m_pos;
                break;
            }
            if (c == ',') {
                ++m_commas;
            } else if (c == ';') {
                if (!EndRow())
                    return false;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                ++m_high;
            }
        }
        return true;
    }

    bool EndRow() noexcept
    {
        const std::size_t fields = m_commas + 1;
        m_commas = 0;
        ++m_rows;
        // Zero can stand for no row yet, because even an empty row ";" has one field.
        if (m_columns == 0)
            m_columns = fields;
        return fields == m_columns;
    }

    const char* const m_p;
    std::size_t m_n;
    std::size_t m_pos = 0;
    bool m_ended = false;  // a NUL was found
    std::size_t m_commas = 0;
    std::size_t m_rows = 0;
    std::size_t m_columns = 0;
    std::size_t m_high = 0;
};

}  // namespace

const char* CountAnswerRows(std::string_view text, bool avx2, SAnswerCounts& counts)
{
    CRowCounter counter(text.data(), text.size());
    if (!counter.Run(avx2))
        return kErrorColumnCountDiffers;
    counts = counter.Counts();
    // A last row without ';' never reached EndRow, so it is caught here. The counts are already
    // filled by then, unlike after a row fault.
    if (counts.length > 0 && text[counts.length - 1] != ';')
        return kErrorMissingRowEnd;
    return nullptr;
}
