/*
 * Sorts a grid's rows of group pointers in place and keeps the selection flags in step with them.
 * SortGroupGrid first settles the column and direction, then splits the rows by selection and
 * passes the parts through GridQuickSort with the caller's comparator. The comparators return a
 * signed int, which InDirection flips for descending order.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"

#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Common/Controls/Grid/GridQuickSort.h"

#include <algorithm>
#include <tuple>

namespace {

struct SSortContext {
    GroupRowCompare compare;
    int column;
    bool ascending;
};

// The elements being sorted are themselves pointers, so a and b point at row slots and need one
// more dereference to reach a group.
int CompareRows(const void* a, const void* b, void* context)
{
    const auto& sort = *static_cast<const SSortContext*>(context);
    return sort.compare(*static_cast<const SPolicyGroup* const*>(a), *static_cast<const SPolicyGroup* const*>(b),
                        sort.column, sort.ascending);
}

void SortRows(std::vector<const SPolicyGroup*>& rows, SSortContext& context)
{
    GridQuickSort(rows.data(), static_cast<int>(rows.size()), sizeof(const SPolicyGroup*), CompareRows, &context,
                  nullptr);
}

// Needs only operator<, so it also compares the tuples of ExtFallbackKey member by member.
template <class T> int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::tuple<int, WORD, DWORD> ExtFallbackKey(const SPolicyGroup& group)
{
    using namespace ext_fall_back_field;
    const STradeSignalItem& item = *group.Item(0);
    const CConstSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
    const bool edited = FindUnsubmittedChange(&group);
    return {item.RawCondCount(ESellCondition::ExtendedFallBack),
            edited ? entry.Get(kSecondTimeKind) : entry.Get(kTimeKind),
            edited ? entry.Get(kSecondEnd) : entry.Get(kTimeEnd)};
}

int CompareGroupNo(const SPolicyGroup* a, const SPolicyGroup* b)
{
    return Order(a->Get(policy_group_field::kGroupNo), b->Get(policy_group_field::kGroupNo));
}

int CompareByExtFallback(const SPolicyGroup* a, const SPolicyGroup* b, bool ascending)
{
    // An invalid group counts as non-stock, so ExtFallbackKey is reached only when both groups
    // passed the validity test.
    const bool stockA = IsPolicyGroupValid(a) && a->Get(policy_group_field::kGroupKind) == 0;
    const bool stockB = IsPolicyGroupValid(b) && b->Get(policy_group_field::kGroupKind) == 0;
    if (stockA != stockB)
        return stockA ? -1 : 1;
    if (!stockA)
        return InDirection(CompareGroupNo(a, b), ascending);
    const int byKey = Order(ExtFallbackKey(*a), ExtFallbackKey(*b));
    return InDirection(byKey != 0 ? byKey : CompareGroupNo(a, b), ascending);
}

bool ChooseSortColumn(SGroupGridSort& sort, int column, int columnCount, bool toggle)
{
    if (column < 0 || column >= columnCount)
        return false;
    if (column != sort.column)
        sort.ascending = false;
    else if (toggle)
        sort.ascending = !sort.ascending;
    sort.column = column;
    return true;
}

void SortSelectedApart(std::vector<const SPolicyGroup*>& rows, std::vector<bool>& selected,
                       const std::function<void(std::vector<const SPolicyGroup*>&)>& sortPart)
{
    // Missing flags count as unselected.
    selected.resize(rows.size(), false);
    // Walking from the last row keeps the moved groups in reverse row order, as the grid did.
    std::vector<const SPolicyGroup*> moved;
    std::vector<const SPolicyGroup*> rest;
    // With rows A B C D and B, D selected, moved becomes D B and rest, once reversed, A C; the
    // flags end as true, true, false, false.
    for (std::size_t i = rows.size(); i-- > 0;)
        (selected[i] ? moved : rest).push_back(rows[i]);
    std::reverse(rest.begin(), rest.end());

    if (moved.size() > 1) {
        sortPart(moved);
        sortPart(rest);
        rows = moved;
        rows.insert(rows.end(), rest.begin(), rest.end());
        selected.assign(rows.size(), false);
        std::fill(selected.begin(), selected.begin() + static_cast<std::ptrdiff_t>(moved.size()), true);
        return;
    }
    // A single selected row is not kept apart: it rejoins at the end and is sorted with the
    // others.
    rows = std::move(rest);
    rows.insert(rows.end(), moved.begin(), moved.end());
    sortPart(rows);
    selected.assign(rows.size(), false);
}

bool SortGroupGrid(std::vector<const SPolicyGroup*>& rows, std::vector<bool>& selected, SGroupGridSort& sort,
                   int column, int columnCount, bool toggle, GroupRowCompare compare)
{
    if (!ChooseSortColumn(sort, column, columnCount, toggle))
        return false;
    // The lambda and the sort borrow this context, which works because sorting finishes before the
    // function returns.
    SSortContext context{compare, sort.column, sort.ascending};
    SortSelectedApart(rows, selected, [&context](std::vector<const SPolicyGroup*>& part) { SortRows(part, context); });
    return true;
}
