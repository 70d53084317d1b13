#include "Common/Controls/Grid/GridColumnMove.h"

#include <QString>

#include <algorithm>

bool MoveGridColumn(std::vector<SGridColItem>& columns, int fixedCols, int from, int to, int& sortColumn)
{
    const int count = static_cast<int>(columns.size());
    // The boundary after the last column is refused: nothing lands there.
    if (from < fixedCols || to < fixedCols || from >= count || to >= count || to == from || to == from + 1)
        return false;
    SGridColItem moved = columns[static_cast<std::size_t>(from)];
    moved.title = QString::fromStdString(moved.title).left(kMovedTitleChars).toStdString();
    columns.erase(columns.begin() + from);
    if (to > from) {
        // Right: it lands before the boundary, one place left once it has left its own.
        columns.insert(columns.begin() + (to - 1), std::move(moved));
        if (sortColumn == from)
            sortColumn = to - 1;
        else if (sortColumn > from && sortColumn < to)
            --sortColumn;
    } else {
        columns.insert(columns.begin() + to, std::move(moved));
        if (sortColumn == from)
            sortColumn = to;
        else if (sortColumn >= to && sortColumn < from)
            ++sortColumn;
    }
    return true;
}
