#pragma once

// The check boxes of a list whose items stand for answer rows. A check belongs to the item,
// and an item keeps its answer row however the list is sorted, so what the investor checked
// is what these give back. UI thread.
#include <vector>

class CMgListCtrlBase;

// The answer rows of the checked items (itemRows: item -> answer row), in the order the list
// shows them.
[[nodiscard]] std::vector<int> CheckedItemRows(const CMgListCtrlBase& list, const std::vector<int>& itemRows);
void CheckAllItems(CMgListCtrlBase& list, bool checked);
// Only the item checked, every other unchecked (a double-click that acts on one item).
void CheckOnlyItem(CMgListCtrlBase& list, int item);
