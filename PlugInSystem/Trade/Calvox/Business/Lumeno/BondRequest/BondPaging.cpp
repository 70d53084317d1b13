/*
 * Decides from the rows gathered so far whether a paged query goes on.
 */
#include "Business/Lumeno/BondRequest/BondPaging.h"

#include "Common/Request/CTextTable.h"

std::optional<std::string> NextPageCursor(int rowsBefore, const CTextTable& table, int pageRows, std::string_view asked)
{
    const int rows = table.GetRowCount();
    // A first page brings the title row as well.
    const int added = rows - rowsBefore - (rowsBefore == 0 ? 1 : 0);
    // With pages of 100, 201 rows are the title and two full pages (200 % 100 is 0); 151 rows end
    // the query.
    if (added <= 0 || pageRows <= 0 || (rows - 1) % pageRows != 0)
        return std::nullopt;
    const char* cursor = table.GetValue(rows - 1, "poststr");
    if (cursor == nullptr || *cursor == '\0' || asked == cursor)
        return std::nullopt;
    return std::string(cursor);
}
