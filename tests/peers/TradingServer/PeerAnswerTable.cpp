/*
 * Cuts an answer text behind "TBL_OUT=" into a head and a table of string cells, and joins the two
 * again when the text is written. Rows are kept at least as wide as the column list, and the cell
 * methods rely on that width. The cache for long texts runs a new text through the same table once
 * and then indexes its raw rows in place. Those row views and cursor keys point into the entry's
 * own text, so that text must not change once it has been read.
 */
#include "peers/TradingServer/PeerAnswerTable.h"

#include <algorithm>

namespace peers::trading {
namespace {

constexpr const char* kTableKey = "TBL_OUT=";

}  // namespace

// Empty parts in the middle stay: "a,,b," gives "a", "" and "b", and an empty text gives no parts.
std::vector<std::string> SplitTableText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size())
        parts.push_back(text.substr(start));
    return parts;
}

CPeerAnswerTable::CPeerAnswerTable(const std::string& answerText)
{
    const std::size_t table = answerText.find(kTableKey);
    if (table == std::string::npos) {
        m_head = answerText;
        return;
    }
    m_table = true;
    const std::size_t rowsAt = table + std::char_traits<char>::length(kTableKey);
    m_head = answerText.substr(0, rowsAt);
    std::string body = answerText.substr(rowsAt);
    // A line break behind the last ';' would otherwise be split off as one more row.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    std::vector<std::string> rows = SplitTableText(body, ';');
    if (rows.empty())
        return;
    m_columns = SplitTableText(rows[0], ',');
    // Part 0 holds the column names, so data row 0 normally comes from part 1. Empty parts, as in
    // ";;", are skipped and take no row index.
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (!rows[r].empty()) {
            std::vector<std::string> cells = SplitTableText(rows[r], ',');
            // A row ending in an empty cell loses it to the split; every row keeps its width.
            cells.resize(std::max(cells.size(), m_columns.size()));
            m_rows.push_back(std::move(cells));
        }
}

CPeerAnswerTable::CPeerAnswerTable(const std::string& function, std::vector<std::string> columns)
    : m_head("FUN=" + function + "&" + kTableKey), m_table(true), m_columns(std::move(columns))
{
}

std::size_t CPeerAnswerTable::Index(const std::string& column) const
{
    const auto found = std::find(m_columns.begin(), m_columns.end(), column);
    return found == m_columns.end() ? npos : static_cast<std::size_t>(found - m_columns.begin());
}

std::string CPeerAnswerTable::Get(std::size_t row, const std::string& column) const
{
    const std::size_t at = Index(column);
    return row < m_rows.size() && at != npos && at < m_rows[row].size() ? m_rows[row][at] : std::string();
}

bool CPeerAnswerTable::Set(std::size_t row, const std::string& column, const std::string& value)
{
    const std::size_t at = Index(column);
    if (row >= m_rows.size() || at == npos)
        return false;
    // Needs no width check: the constructor pads short rows and AddRow makes full ones.
    m_rows[row][at] = value;
    return true;
}

std::size_t CPeerAnswerTable::AddRow()
{
    m_rows.emplace_back(m_columns.size());
    return m_rows.size() - 1;
}

void CPeerAnswerTable::KeepRows(const std::function<bool(std::size_t row)>& keep)
{
    std::vector<std::vector<std::string>> kept;
    // A kept row is moved out at once, so the test may read its own row and later ones, but not
    // the rows already kept.
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (keep(row))
            kept.push_back(std::move(m_rows[row]));
    m_rows = std::move(kept);
}

std::size_t CPeerAnswerTable::Find(const std::string& column, const std::string& value) const
{
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (Get(row, column) == value)
            return row;
    return npos;
}

std::string CPeerAnswerTable::Text() const
{
    if (!m_table)
        return m_head;
    std::string text = m_head;
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        text += (c == 0 ? "" : ",") + m_columns[c];
    text += ';';
    for (const auto& row : m_rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            text += (c == 0 ? "" : ",") + row[c];
        text += ';';
    }
    return text;
}

const CParsedAnswers::SParsed* CParsedAnswers::Find(const std::string& text)
{
    if (text.size() < kLongText)
        return nullptr;
    for (const SParsed& kept : m_kept)
        if (kept.text == text)
            return &kept;
    // The oldest arrival goes, even if it was asked for lately. A returned pointer holds until the
    // fourth new long text after it, because work at the ends of a deque does not move the other
    // entries.
    if (m_kept.size() == kKept)
        m_kept.pop_front();
    SParsed& parsed = m_kept.emplace_back();
    parsed.text = text;
    parsed.table = CPeerAnswerTable(text);
    parsed.written = parsed.table.Text();
    ReadRows(parsed);
    return &parsed;
}

void CParsedAnswers::ReadRows(SParsed& parsed)
{
    const std::size_t table = parsed.text.find(kTableKey);
    if (table == std::string::npos)
        return;
    parsed.rowsAt = table + std::char_traits<char>::length(kTableKey);
    std::string_view body = std::string_view(parsed.text).substr(parsed.rowsAt);
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.remove_suffix(1);
    for (std::size_t start = 0; start < body.size();) {
        // A last row without ';' ends with the body. Empty rows stay here: in "a;;1;" the 1 has
        // index 2, while the table skips the empty row and holds the 1 as data row 0.
        const std::size_t end = std::min(body.find(';', start), body.size());
        parsed.rows.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    if (parsed.rows.empty())
        return;
    const std::vector<std::string> names = SplitTableText(std::string(parsed.rows[0]), ',');
    const auto column = std::find(names.begin(), names.end(), "poststr");
    if (column == names.end())
        return;
    parsed.cursorColumn = static_cast<std::size_t>(column - names.begin());
    for (std::size_t row = 1; row < parsed.rows.size(); ++row) {
        std::string_view cells = parsed.rows[row];
        // Drops the cells before the cursor: with cursorColumn 2, "x,y,p7,z" shrinks to "p7,z". A
        // row with too few cells ends up under the empty cursor.
        for (std::size_t i = 0; i < parsed.cursorColumn && !cells.empty(); ++i) {
            const std::size_t comma = cells.find(',');
            cells = comma == std::string_view::npos ? std::string_view() : cells.substr(comma + 1);
        }
        // try_emplace leaves an existing key alone, so the first row of a repeated cursor wins.
        parsed.cursors.try_emplace(cells.substr(0, cells.find(',')), row);
    }
}

}  // namespace peers::trading
