#pragma once

// The security names of a list's name column. A list holds no texts of its own: its model shows
// answer rows, and the names it shows beside them are kept per answer row, which is what this
// fills. Shared by the lists of several plug-ins (the query lists, the fund and new-stock lists).
#include <functional>
#include <map>
#include <span>
#include <string>

class CTextTable;

// The name of an answer row: its "stkfullname", or its "stkname" when that is empty or missing.
[[nodiscard]] std::string StockNameOfRow(const CTextTable& table, int row);

// For every list row (its item data: the index of its answer row), the name of that answer row
// followed by suffix(row) when a suffix function is given, into names[row]. Rows that are not a
// data row of the table (the column-name row, a placeholder's -1, past the end) and rows with
// no name at all are left as they are: the column shows its own text there.
void FillStockNameColumn(const CTextTable& table, std::span<const int> itemRows, std::map<int, std::string>& names,
                         const std::function<std::string(int row)>& suffix = {});
