#pragma once

// The prepared buy list's rules as plain functions: which stored groups it lists, the order of
// its groups for a column, and its cells. UI thread (the status texts read the server clock).
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Common/Controls/ColorRef.h"

#include <string>
#include <vector>

class CTradeCalendar;

namespace prepared_buy {

// Column kinds, in the grid's order.
enum Column : int {
    kGroupNoCol = 0,
    kFundsCol,
    kGroupStatusCol,
    kSecurityCol,
    kItemStatusCol,
    kPriceCol,
    kQtyCol,
    kDateCol,
    kColumnCount
};

// Only the first four columns sort.
inline constexpr int kSortableColumns = 4;
inline constexpr COLORREF kOldDateGrey = 0x7D7D7D;

// A live buy group with a number, of the filter's period and of its dates: in today's mode the
// server's date or from the submit date of its kind on, else the history date; with
// abnormalOnly only a group the server stopped for a fault.
[[nodiscard]] bool IsListed(const SPolicyGroup& group, const SManagerFilter& filter, bool abnormalOnly,
                            const CTradeCalendar& calendar);

// Below 0 when a goes before b in the direction given; a missing group goes last.
[[nodiscard]] int CompareGroups(const SPolicyGroup* a, const SPolicyGroup* b, int column, bool ascending,
                                const CTradeCalendar* calendar);
// The distinct groups of the rows (consecutive rows of one group count once), sorted.
[[nodiscard]] std::vector<const SPolicyGroup*> SortGroups(const std::vector<const SPolicyGroup*>& rowGroups, int column,
                                                          bool ascending, const CTradeCalendar* calendar);

// The cell of an order's row; the group columns show on the group's first order only.
[[nodiscard]] std::string CellText(const SPolicyGroup& group, std::size_t item, int column, COLORREF& colour,
                                   const CTradeCalendar* calendar);

}  // namespace prepared_buy
