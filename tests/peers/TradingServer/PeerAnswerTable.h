#pragma once

// An answer text of the trading server ("FUN=<function>&TBL_OUT=<columns>;<row>;<row>;...") as a
// table whose cells are read and written by column name, in the code page as it travels. The
// peer's books read the fixture answers through it and write their own rows into them.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace peers::trading {

// The parts of a table text between separators; a last empty part is dropped.
[[nodiscard]] std::vector<std::string> SplitTableText(const std::string& text, char separator);

class CPeerAnswerTable {
public:
    // Nothing is lost: a text without "TBL_OUT=" gives a table without columns, whose Text()
    // is the text as it came.
    explicit CPeerAnswerTable(const std::string& answerText);
    // An empty table of the function with these columns.
    CPeerAnswerTable(const std::string& function, std::vector<std::string> columns);

    [[nodiscard]] bool Has(const std::string& column) const { return Index(column) != npos; }
    [[nodiscard]] const std::vector<std::string>& Columns() const { return m_columns; }
    [[nodiscard]] std::size_t RowCount() const { return m_rows.size(); }
    // The cell of a data row (0 the first); empty when the column or the cell is missing.
    [[nodiscard]] std::string Get(std::size_t row, const std::string& column) const;
    // Writes a cell when the table has the column; false when it has none.
    bool Set(std::size_t row, const std::string& column, const std::string& value);
    // A new row of empty cells; its index.
    std::size_t AddRow();
    // Drops every row the test refuses (it is given the row's index before any row goes).
    void KeepRows(const std::function<bool(std::size_t row)>& keep);
    // The first data row whose cell in column is value, or npos.
    [[nodiscard]] std::size_t Find(const std::string& column, const std::string& value) const;
    [[nodiscard]] std::string Text() const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    [[nodiscard]] std::size_t Index(const std::string& column) const;

    std::string m_head;  // "FUN=...&TBL_OUT=", or the whole text when it has no table
    bool m_table = false;
    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_rows;
};

// Long answer texts read once: a text's table, the text as that table writes it, and its rows
// (split at ';', the column names first), kept while the same text is asked for again, since
// the peer answers every page of a paged query from the same fixture text. Holds the last few
// texts of kLongText bytes or more; shorter ones are read each time. Not thread-safe: the peer's
// lock guards it.
class CParsedAnswers {
public:
    static constexpr std::size_t kLongText = 16 * 1024;
    static constexpr std::size_t kKept = 4;

    struct SParsed {
        std::string text;
        CPeerAnswerTable table{std::string()};
        std::string written;                 // table.Text()
        std::size_t rowsAt = 0;              // where the rows of text start (after "TBL_OUT=")
        std::vector<std::string_view> rows;  // of text, the column names first
        // The first data row (index into rows) of each value of the "poststr" column.
        std::unordered_map<std::string_view, std::size_t> cursors;
        std::size_t cursorColumn = static_cast<std::size_t>(-1);
    };

    // The text read, or null when it is short.
    const SParsed* Find(const std::string& text);
    // The rows of parsed.text and the cursor column's rows (rowsAt, rows, cursors, cursorColumn),
    // read in place; its table and written text are left as they are.
    static void ReadRows(SParsed& parsed);

private:
    std::deque<SParsed> m_kept;  // the newest last
};

}  // namespace peers::trading
