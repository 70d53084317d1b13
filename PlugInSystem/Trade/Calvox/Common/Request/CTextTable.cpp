#include "Common/Request/CTextTable.h"

#include "Common/Request/AnswerTableTokenizer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

void SetTableError(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
}

std::string_view AsView(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Cells of a merged table are offsets into the block of their row; merges keep the grid far
// below this, it only stops a hostile series of pages from overflowing the sizes.
constexpr std::size_t kMaxCells = std::size_t{1} << 31;

// Makes room for `more` elements, growing by half at a time: a long series of small pages
// then moves the vector a few times in all instead of once per page, so that appending a page
// costs what the page holds and not what the table already holds.
template <class Vector> void ReserveForMore(Vector& vector, std::size_t more)
{
    const std::size_t needed = vector.size() + more;
    if (needed > vector.capacity())
        vector.reserve(std::max(needed, vector.capacity() + vector.capacity() / 2));
}

}  // namespace

CTextTable::CTextTable(int nodesPerBlock)
    : m_nodesPerBlock(nodesPerBlock > 0 ? nodesPerBlock : 10), m_columnMap(m_nodesPerBlock)
{
}

CTextTable::~CTextTable()
{
    RemoveAll();
}

int CTextTable::GetColumnIndex(const char* name) const noexcept
{
    return name != nullptr ? GetColumnIndex(std::string_view(name)) : -1;
}

int CTextTable::GetColumnIndex(std::string_view name) const noexcept
{
    if (!m_columnMap.HasHashTable())
        return -1;
    const long* column = m_columnMap.Lookup(name);
    return column != nullptr ? static_cast<int>(*column) : -1;
}

const char* CTextTable::GetValue(int row, const char* name) const noexcept
{
    return GetValueAt(row, GetColumnIndex(name));
}

const char* CTextTable::GetValue(int row, std::string_view name) const noexcept
{
    return GetValueAt(row, GetColumnIndex(name));
}

const char* CTextTable::GetValueAt(int row, int column) const noexcept
{
    return Row(row).At(column);
}

void CTextTable::RemoveAll() noexcept
{
    m_columnMap.RemoveAll(true);
    m_columnCount = 0;
    m_rowCount = 0;
    CCellOffsets().swap(m_cells);
    std::vector<const char*>().swap(m_rowText);
    std::vector<CTextBlock>().swap(m_blocks);
}

bool CTextTable::Parse(const char* gbkText, std::string* error)
{
    return Parse(AsView(gbkText), error);
}

bool CTextTable::Parse(std::string_view gbkText, std::string* error)
{
    RemoveAll();
    SAnswerTableTokens tokens;
    if (!TokenizeAnswerTable(gbkText, tokens, error))
        return false;
    if (tokens.rows == 0)
        return true;
    try {
        Install(std::move(tokens));
    } catch (const std::bad_alloc&) {
        RemoveAll();
        SetTableError(error, kErrorOutOfMemory);
        return false;
    }
    return true;
}

bool CTextTable::ParseAppend(const char* gbkText, std::string* error)
{
    return ParseAppend(AsView(gbkText), error);
}

bool CTextTable::ParseAppend(std::string_view gbkText, std::string* error)
{
    if (m_columnCount == 0)
        return Parse(gbkText, error);
    SAnswerTableTokens tokens;
    if (!TokenizeAnswerTable(gbkText, tokens, error))
        return false;
    if (tokens.rows == 0)
        return true;
    bool merged = false;
    try {
        merged = Merge(std::move(tokens));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (!merged)
        SetTableError(error, kErrorOutOfMemory);
    return merged;
}

std::size_t CTextTable::HeldBytes() const noexcept
{
    std::size_t bytes = m_blocks.capacity() * sizeof(CTextBlock);
    for (const CTextBlock& block : m_blocks)
        bytes += block.Size();
    bytes += m_cells.capacity() * sizeof(std::uint32_t);
    bytes += m_rowText.capacity() * sizeof(const char*);
    return bytes + m_columnMap.HeldBytes();
}

// Called on an empty table; the caller empties it again when this throws.
void CTextTable::Install(SAnswerTableTokens&& tokens)
{
    m_rowText.assign(static_cast<std::size_t>(tokens.rows), tokens.block.Data());
    m_blocks.push_back(std::move(tokens.block));
    m_cells = std::move(tokens.cells);
    m_columnCount = tokens.columns;
    m_rowCount = tokens.rows;
    FillColumnMap(m_columnMap);
}

// A repeated title keeps the later column, as the map is filled from left to right.
void CTextTable::FillColumnMap(CColumnMap& map) const
{
    map.RemoveAll(true);
    map.InitHashTable(HashTableSizeFor(static_cast<std::size_t>(m_columnCount)), true);
    for (int column = 0; column < m_columnCount; ++column)
        map.SetAt(GetValueAt(0, column), column);
}

// Everything that can fail is prepared first; the table changes only in steps that cannot.
bool CTextTable::Merge(SAnswerTableTokens&& tokens)
{
    const std::size_t oldColumns = static_cast<std::size_t>(m_columnCount);
    const std::size_t oldRows = static_cast<std::size_t>(m_rowCount);
    const std::size_t newColumns = static_cast<std::size_t>(tokens.columns);
    const std::size_t newRows = static_cast<std::size_t>(tokens.rows);
    const char* const newText = tokens.block.Data();
    auto newTitle = [&](std::size_t j) { return std::string_view(newText + tokens.cells[j]); };

    // Each new title takes the first old column of that title that no earlier new title took.
    // Sorting by (title, column) puts those columns side by side in column order.
    std::vector<std::pair<std::string_view, std::size_t>> oldTitles(oldColumns);
    for (std::size_t c = 0; c < oldColumns; ++c)
        oldTitles[c] = {GetValueAt(0, static_cast<int>(c)), c};
    std::sort(oldTitles.begin(), oldTitles.end());
    std::vector<std::size_t> takenFromRange(oldColumns, 0);
    std::vector<std::size_t> target(newColumns);
    std::size_t added = 0;
    for (std::size_t j = 0; j < newColumns; ++j) {
        const std::string_view title = newTitle(j);
        const auto first = std::lower_bound(oldTitles.begin(), oldTitles.end(), std::make_pair(title, std::size_t{0}));
        const std::size_t start = static_cast<std::size_t>(first - oldTitles.begin());
        const std::size_t candidate = start + (start < oldColumns ? takenFromRange[start] : 0);
        if (candidate < oldColumns && oldTitles[candidate].first == title) {
            target[j] = oldTitles[candidate].second;
            ++takenFromRange[start];
        } else {
            target[j] = oldColumns + added++;
        }
    }
    if (added == 0 && newRows == 1)
        return true;

    const std::size_t totalRows = oldRows + newRows - 1;
    const std::size_t totalColumns = oldColumns + added;
    if (totalRows > INT_MAX || totalColumns > INT_MAX || totalRows > kMaxCells / totalColumns)
        return false;

    if (added == 0) {
        // Same columns: the new rows are appended to the grid. Everything is reserved first so
        // that the appends below cannot throw.
        ReserveForMore(m_cells, (newRows - 1) * totalColumns);
        ReserveForMore(m_rowText, newRows - 1);
        ReserveForMore(m_blocks, 1);
        for (std::size_t r = 1; r < newRows; ++r) {
            const std::size_t base = m_cells.size();
            m_cells.resize(base + totalColumns, 0);
            for (std::size_t j = 0; j < newColumns; ++j)
                m_cells[base + target[j]] = tokens.cells[r * newColumns + j];
            m_rowText.push_back(newText);
        }
        m_blocks.push_back(std::move(tokens.block));
        m_rowCount = static_cast<int>(totalRows);
        return true;
    }

    // New columns: the grid is laid out again with the wider rows, and the titles, which now
    // come from two blocks, are copied into a small block of their own.
    std::vector<std::string_view> titles(totalColumns);
    for (std::size_t c = 0; c < oldColumns; ++c)
        titles[c] = GetValueAt(0, static_cast<int>(c));
    for (std::size_t j = 0; j < newColumns; ++j) {
        if (target[j] >= oldColumns)
            titles[target[j]] = newTitle(j);
    }
    std::size_t titleBytes = 1;
    for (const std::string_view title : titles)
        titleBytes += title.size() + 1;
    CTextBlock titleBlock;
    if (!titleBlock.Allocate(titleBytes))
        return false;
    CCellOffsets cells(totalRows * totalColumns, 0);
    std::vector<const char*> rowText(totalRows);
    char* const titleText = titleBlock.Data();
    titleText[0] = '\0';
    std::size_t offset = 1;
    for (std::size_t c = 0; c < totalColumns; ++c) {
        std::memcpy(titleText + offset, titles[c].data(), titles[c].size());
        titleText[offset + titles[c].size()] = '\0';
        cells[c] = static_cast<std::uint32_t>(offset);
        offset += titles[c].size() + 1;
    }
    rowText[0] = titleText;
    for (std::size_t r = 1; r < oldRows; ++r) {
        std::copy_n(m_cells.begin() + static_cast<std::ptrdiff_t>(r * oldColumns), oldColumns,
                    cells.begin() + static_cast<std::ptrdiff_t>(r * totalColumns));
        rowText[r] = m_rowText[r];
    }
    for (std::size_t r = 1; r < newRows; ++r) {
        const std::size_t row = oldRows - 1 + r;
        for (std::size_t j = 0; j < newColumns; ++j)
            cells[row * totalColumns + target[j]] = tokens.cells[r * newColumns + j];
        rowText[row] = newText;
    }
    CColumnMap map(m_nodesPerBlock);
    map.InitHashTable(HashTableSizeFor(totalColumns), true);
    for (std::size_t c = 0; c < totalColumns; ++c)
        map.SetAt(std::string_view(titleText + cells[c]), static_cast<long>(c));
    ReserveForMore(m_blocks, 2);

    m_blocks.push_back(std::move(tokens.block));
    m_blocks.push_back(std::move(titleBlock));
    m_cells.swap(cells);
    m_rowText.swap(rowText);
    m_columnMap.Swap(map);
    m_columnCount = static_cast<int>(totalColumns);
    m_rowCount = static_cast<int>(totalRows);
    return true;
}
