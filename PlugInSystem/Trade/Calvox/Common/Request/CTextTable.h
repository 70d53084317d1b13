#pragma once

// One answer table in memory: a grid of UTF-8 texts whose row 0 holds the column titles, with
// a hash map from title to column index. Every business window reads its answers through
// GetValue, the most used operation of the whole system, so a lookup is one hash of the name
// and one index into the grid.
//
// The texts of a parse live in one large block that never moves; a merge adds a block. A cell
// is a 32-bit offset into the block of its row, which keeps the grid at half the size of a grid
// of pointers.
#include "Common/Request/CMapT.h"
#include "Common/Request/CNoInitAllocator.h"
#include "Common/Request/CTextBlock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SAnswerTableTokens;

class CTextTable {
public:
    explicit CTextTable(int nodesPerBlock = 10);
    ~CTextTable();
    CTextTable(const CTextTable&) = delete;
    CTextTable& operator=(const CTextTable&) = delete;

    // -1 for a null or unknown name; with two columns titled alike, the later one.
    [[nodiscard]] int GetColumnIndex(const char* name) const noexcept;
    [[nodiscard]] int GetColumnIndex(std::string_view name) const noexcept;

    // Null when the column is unknown or the row out of range (callers test for null); an empty
    // text for an empty cell. Row 0 holds the titles, data rows start at 1. A text stays valid
    // until the table is emptied, parsed again or destroyed.
    [[nodiscard]] const char* GetValue(int row, const char* name) const noexcept;
    [[nodiscard]] const char* GetValue(int row, std::string_view name) const noexcept;
    [[nodiscard]] const char* GetValueAt(int row, int column) const noexcept;

    // A cell's text may be loaded this many bytes at a time from its start: the bytes past its
    // terminator are readable (the cells that follow it, then zeros past the end of its block).
    static constexpr std::size_t kCellReadAhead = CTextBlock::kReadAhead;

    // One row's cells by column index, as GetValueAt gives them, for a reader that walks many
    // rows by columns it looked up once: the checks are made once per row, not once per cell.
    class CRow {
    public:
        [[nodiscard]] const char* At(int column) const noexcept
        {
            return static_cast<unsigned>(column) < m_columnCount ? m_text + m_cells[column] : nullptr;
        }
        // The cell of a column below GetColumnCount(), of a row in range: At without its checks,
        // for a reader that checked the column once for many rows.
        [[nodiscard]] const char* InRange(int column) const noexcept { return m_text + m_cells[column]; }

    private:
        friend class CTextTable;
        const char* m_text = nullptr;
        const std::uint32_t* m_cells = nullptr;
        unsigned m_columnCount = 0;  // 0 for a row out of range: every cell is then null
    };
    // Rows one after another from one in range, for a reader that walks a range of rows it
    // checked once: each row's cells as Row gives them, without its checks, the next row by two
    // adds.
    class CRowWalk {
    public:
        [[nodiscard]] CRow Row() const noexcept
        {
            CRow cells;
            cells.m_text = *m_text;
            cells.m_cells = m_cells;
            cells.m_columnCount = m_columnCount;
            return cells;
        }
        void Next() noexcept
        {
            ++m_text;
            m_cells += m_columnCount;
        }

    private:
        friend class CTextTable;
        const char* const* m_text = nullptr;
        const std::uint32_t* m_cells = nullptr;
        unsigned m_columnCount = 0;
    };
    // The walk from a row in range (0 <= row < GetRowCount()); it is not checked. The walk stays
    // in range while the caller keeps below GetRowCount().
    [[nodiscard]] CRowWalk RowsFrom(int row) const noexcept
    {
        CRowWalk walk;
        walk.m_text = m_rowText.data() + row;
        walk.m_cells = m_cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columnCount);
        walk.m_columnCount = static_cast<unsigned>(m_columnCount);
        return walk;
    }
    [[nodiscard]] CRow Row(int row) const noexcept
    {
        if (row < 0 || row >= m_rowCount || m_cells.empty())
            return {};
        return RowsFrom(row).Row();
    }

    [[nodiscard]] int GetColumnCount() const noexcept { return m_columnCount; }
    [[nodiscard]] int GetRowCount() const noexcept { return m_rowCount; }  // title row included

    void RemoveAll() noexcept;

    // Replaces the content with the table text (GBK bytes, escapes decoded, cells held as
    // UTF-8). A null or empty text gives an empty table. On failure the table is empty and
    // error, when given, receives the reason.
    bool Parse(std::string_view gbkText, std::string* error = nullptr);
    bool Parse(const char* gbkText, std::string* error = nullptr);

    // Merges another page: titles are matched to the columns already there, unmatched titles
    // become new columns, and the new data rows follow the old ones. On failure the table is
    // unchanged. On a table without columns this is Parse.
    bool ParseAppend(std::string_view gbkText, std::string* error = nullptr);
    bool ParseAppend(const char* gbkText, std::string* error = nullptr);

    // Bytes the table holds: text blocks, grid, row index and column map.
    [[nodiscard]] std::size_t HeldBytes() const noexcept;

private:
    using CColumnMap = CMapT<std::string_view, std::string_view, long, long, FHaskKey<std::string_view>>;

    void Install(SAnswerTableTokens&& tokens);
    bool Merge(SAnswerTableTokens&& tokens);
    void FillColumnMap(CColumnMap& map) const;

    int m_nodesPerBlock;
    int m_columnCount = 0;
    int m_rowCount = 0;
    std::vector<const char*> m_rowText;  // per row, the block its cell offsets point into
    CCellOffsets m_cells;                // rows × columns, row-major; offset 0 is the empty text
    std::vector<CTextBlock> m_blocks;
    CColumnMap m_columnMap;  // keys point at the titles inside the blocks
};
