#pragma once

// Collects the columns and rows of one business request and writes them as the request text
// "FUN=<number>&TBL_IN=<names>;<row>;<row>;..." in the system code page. Values may be passwords:
// every copy the table makes of them is wiped before its memory is freed (the built text is
// the caller's).
#include "Common/Request/CMapT.h"
#include "Common/Utility/SecureWipe.h"

#include <string>
#include <string_view>
#include <vector>

class CRequestTable {
public:
    explicit CRequestTable(std::string functionNumber);
    CRequestTable(const CRequestTable&) = delete;
    CRequestTable& operator=(const CRequestTable&) = delete;

    void BeginRow();

    // Until a row is committed the first row defines the columns: a new name becomes the next
    // column, a repeated name is ignored with its value. Afterwards unknown names are ignored.
    // Values are placed in call order, so every row adds its fields in the first row's order.
    void AddField(std::string_view name, std::string_view value);
    void AddIntField(std::string_view name, int value);

    // Commits the current row when it has exactly one value per column; a row with a missing
    // or an extra value is dropped. The current row is emptied either way.
    void EndRow();

    // The request text as GBK bytes: "FUN=" and the function number, then the table when there
    // are columns.
    [[nodiscard]] std::string BuildRequestText() const;

    // The same table behind "PUBLICID=" and the function number (public-file requests).
    [[nodiscard]] std::string BuildPublicRequestText() const;

    [[nodiscard]] int GetColumnCount() const noexcept { return static_cast<int>(m_columnNames.size()); }
    [[nodiscard]] int GetCommittedRowCount() const noexcept;

private:
    using CColumnMap = CMapT<std::string, std::string_view, int, int, FHaskKey<std::string_view>>;
    using CValue = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
    using CValues = std::vector<CValue, WipingAllocator<CValue>>;

    [[nodiscard]] std::string BuildText(std::string_view head) const;
    [[nodiscard]] bool ColumnsOpen() const noexcept { return m_committedValues.empty(); }

    std::string m_functionNumber;
    CColumnMap m_columnMap{10};
    std::vector<std::string> m_columnNames;
    CValues m_committedValues;  // row after row
    CValues m_currentRow;
};
