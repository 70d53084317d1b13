#pragma once

// Moving a generic grid window's column to a drop boundary: to is the boundary before which the
// column lands (to == from or from + 1 is its own place). The sort column follows its column.
#include "Common/Controls/Grid/SGridColItem.h"

#include <vector>

// A moved title keeps at most this many characters.
inline constexpr int kMovedTitleChars = 24;

// False, and nothing moves, when from or to lies in the fixed columns or beyond the last column
// (so nothing lands after the last one), or the boundary is the column's own place.
bool MoveGridColumn(std::vector<SGridColItem>& columns, int fixedCols, int from, int to, int& sortColumn);
