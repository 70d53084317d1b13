/*
 * Copies a table cell into a string that no longer depends on the table.
 */
#include "Common/Request/CellValue.h"

#include "Common/Request/CTextTable.h"

std::string CellValue(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : std::string();
}
