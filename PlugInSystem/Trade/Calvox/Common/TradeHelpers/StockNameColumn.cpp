/*
 * Picks display names for answer rows and stores them in a map keyed by row. Entries already in
 * the map are overwritten or kept, never cleared here.
 */
#include "Common/TradeHelpers/StockNameColumn.h"

#include "Common/Request/CTextTable.h"

std::string StockNameOfRow(const CTextTable& table, int row)
{
    const char* name = table.GetValue(row, "stkfullname");
    if (name == nullptr || *name == '\0')
        name = table.GetValue(row, "stkname");
    return name != nullptr ? std::string(name) : std::string();
}

void FillStockNameColumn(const CTextTable& table, std::span<const int> itemRows, std::map<int, std::string>& names,
                         const std::function<std::string(int row)>& suffix)
{
    for (const int row : itemRows) {
        if (row < 1 || row >= table.GetRowCount())
            continue;
        std::string name = StockNameOfRow(table, row);
        // A row without any name keeps the column's own text rather than an empty cell.
        if (name.empty())
            continue;
        // Added after the empty check, so a suffix never stands alone as a name.
        if (suffix)
            name += suffix(row);
        names[row] = std::move(name);
    }
}
