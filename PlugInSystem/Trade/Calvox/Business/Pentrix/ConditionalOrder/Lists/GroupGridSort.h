#pragma once

// The header-click sort of the sell-group grids over their rows of group pointers. Several
// selected rows stay together at the top, each part sorted on its own; otherwise the whole
// list is sorted and the selection cleared (the window then selects its remembered group).
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include <functional>
#include <tuple>
#include <vector>

struct SGroupGridSort {
    int column = 0;  // a new window sorts on column 0 ascending
    bool ascending = true;
};

// The order of two groups for a column in the direction given: the window's comparator,
// ending on the group number so that the unstable sort gives one order.
using GroupRowCompare = std::function<int(const SPolicyGroup* a, const SPolicyGroup* b, int column, bool ascending)>;

// The result negated for descending order.
[[nodiscard]] constexpr int InDirection(int result, bool ascending)
{
    return ascending ? result : -result;
}

// A stock group's extended fall-back count, restriction mode and time, each as the lists show
// it (the edited copy while it waits for the server).
[[nodiscard]] std::tuple<int, WORD, DWORD> ExtFallbackKey(const SPolicyGroup& group);

[[nodiscard]] int CompareGroupNo(const SPolicyGroup* a, const SPolicyGroup* b);

// Stock groups before reverse-repo groups in either direction; stock groups by their extended
// fall-back count, restriction mode and time (the edited copy while it waits), then by number.
[[nodiscard]] int CompareByExtFallback(const SPolicyGroup* a, const SPolicyGroup* b, bool ascending);

// The column and direction of a sort: a click (toggle) on the sort column flips the direction,
// another column starts descending, a reload keeps both. False for a column outside the grid.
bool ChooseSortColumn(SGroupGridSort& sort, int column, int columnCount, bool toggle);

// Several selected rows are sorted apart and put on top (and stay selected); otherwise the whole
// list is sorted and the selection cleared. selected runs beside rows.
void SortSelectedApart(std::vector<const SPolicyGroup*>& rows, std::vector<bool>& selected,
                       const std::function<void(std::vector<const SPolicyGroup*>&)>& sortPart);

// A click on column (toggle set) flips the direction of the sort column and starts another
// column descending; a reload passes the sort column without toggle. False, and nothing
// changes, for a column outside 0..columnCount-1. selected runs beside rows.
bool SortGroupGrid(std::vector<const SPolicyGroup*>& rows, std::vector<bool>& selected, SGroupGridSort& sort,
                   int column, int columnCount, bool toggle, GroupRowCompare compare);
