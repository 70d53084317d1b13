/*
 * Reads and sets check boxes by item number, going through the display order only where the result
 * must follow it.
 */
#include "Common/Controls/List/ListRowChecks.h"

#include "Common/Controls/List/CMgListCtrlBase.h"

std::vector<int> CheckedItemRows(const CMgListCtrlBase& list, const std::vector<int>& itemRows)
{
    std::vector<int> checked;
    for (int shown = 0; shown < list.GetItemCount(); ++shown) {
        const int item = list.RowAt(shown);
        // Items without an entry in itemRows are skipped, even when checked.
        if (item >= 0 && item < static_cast<int>(itemRows.size()) && list.GetRowCheck(item) != 0)
            checked.push_back(itemRows[static_cast<std::size_t>(item)]);
    }
    return checked;
}

void CheckAllItems(CMgListCtrlBase& list, bool checked)
{
    for (int item = 0; item < list.GetItemCount(); ++item)
        list.SetRowCheck(item, checked);
}

void CheckOnlyItem(CMgListCtrlBase& list, int item)
{
    // Clearing comes first, as it would also uncheck the chosen item.
    CheckAllItems(list, false);
    list.SetRowCheck(item, true);
}
