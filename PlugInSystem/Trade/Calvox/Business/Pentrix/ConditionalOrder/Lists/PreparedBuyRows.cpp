/*
 * Turns stored buy groups into grid rows: a filter picks the groups, a sort orders them as whole
 * groups, and a cell function writes text and colour for one order at a time. Nothing is kept
 * between calls. Sorting and display build the status from the same shared function, so the order
 * follows the wording the user reads. Sorting and cells accept a null calendar, while the filter
 * needs a real one.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedBuyRows.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Common/Controls/WindowHelpers.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"

#include <algorithm>

namespace prepared_buy {

namespace {

namespace head = policy_group_field;

template <class T> int CompareValues(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    return plat::LessNoCase(a, b) ? -1 : plat::LessNoCase(b, a) ? 1 : 0;
}

std::string StatusText(const SPolicyGroup& group, const CTradeCalendar* calendar)
{
    COLORREF ignored = 0;
    return GetBuyGroupStatusText(ignored, &group, calendar);
}

std::string FirstCode(const SPolicyGroup& group)
{
    return group.ItemCount() > 0 ? group.Item(0)->Text(signal_item_field::kStockCode) : std::string();
}

// Compares in the ascending sense only; the caller applies the direction. A result of 0 is a tie,
// which the stable sort leaves in row order.
int CompareSameDirection(const SPolicyGroup& a, const SPolicyGroup& b, int column, const CTradeCalendar* calendar)
{
    switch (column) {
    case kGroupNoCol:
        // Unsigned, as the cell prints it: a number of -1 compares as 4294967295 and lands behind
        // the ordinary ones.
        return CompareValues(static_cast<std::uint32_t>(a.Get(head::kGroupNo)),
                             static_cast<std::uint32_t>(b.Get(head::kGroupNo)));
    case kFundsCol:
        // Traded quantity, then occupied funds, each as a number.
        if (const int traded = CompareValues(a.Get(head::kTradedQty), b.Get(head::kTradedQty)); traded != 0)
            return traded;
        return CompareValues(a.Get(head::kOccupiedFunds), b.Get(head::kOccupiedFunds));
    case kGroupStatusCol:
        if (const int text = CompareNoCase(StatusText(a, calendar), StatusText(b, calendar)); text != 0)
            return text;
        if (const int begin = CompareValues(a.Get(head::kTimeBegin), b.Get(head::kTimeBegin)); begin != 0)
            return begin;
        return CompareValues(a.Get(head::kTimeEnd), b.Get(head::kTimeEnd));
    case kSecurityCol: return CompareNoCase(FirstCode(a), FirstCode(b));
    default: return 0;
    }
}

}  // namespace

bool IsListed(const SPolicyGroup& group, const SManagerFilter& filter, bool abnormalOnly,
              const CTradeCalendar& calendar)
{
    if (!IsPolicyGroupValid(&group) || !group.IsLive() || group.Get(head::kGroupNo) == -1 || !group.IsBuy())
        return false;
    std::string ignored;
    if (abnormalOnly && !CPolicyGroupManager::GetAbnormalStopText(&group, ignored))
        return false;
    if (filter.period != 4 && group.Get(head::kSignalType) != filter.period)
        return false;
    const DWORD date = group.Get(head::kTradeDate);
    // History mode wants an exact date and returns here, so the clock and the submit date matter
    // in today's mode only.
    if (filter.history)
        return date == filter.historyDate;
    const DWORD submit = calendar.GetSubmitTradeDate(static_cast<EGroupKind>(group.Get(head::kGroupKind)));
    // When the submit date lies after the clock's date, a group dated on the clock's day still
    // passes by the first test, and one dated for the submit day by the second.
    return date == calendar.Clock().Date() || date >= submit;
}

int CompareGroups(const SPolicyGroup* a, const SPolicyGroup* b, int column, bool ascending,
                  const CTradeCalendar* calendar)
{
    // Missing groups are settled before the direction is applied, so they stay last in a
    // descending sort too.
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : a == nullptr ? 1 : -1;
    return InDirection(CompareSameDirection(*a, *b, column, calendar), ascending);
}

std::vector<const SPolicyGroup*> SortGroups(const std::vector<const SPolicyGroup*>& rowGroups, int column,
                                            bool ascending, const CTradeCalendar* calendar)
{
    std::vector<const SPolicyGroup*> groups;
    // Looks back one entry only, so the rows of a group must stand together: A, A, B gives A, B,
    // but A, B, A would keep A twice.
    for (const SPolicyGroup* group : rowGroups)
        if (groups.empty() || groups.back() != group)
            groups.push_back(group);
    if (column >= 0 && column < kSortableColumns)
        std::ranges::stable_sort(groups, [&](const SPolicyGroup* a, const SPolicyGroup* b) {
            return CompareGroups(a, b, column, ascending, calendar) < 0;
        });
    return groups;
}

std::string CellText(const SPolicyGroup& group, std::size_t index, int column, COLORREF& colour,
                     const CTradeCalendar* calendar)
{
    colour = 0;
    const STradeSignalItem* item = group.Item(index);
    if (item == nullptr)
        return {};
    const bool first = index == 0;
    const bool old = calendar != nullptr && group.Get(head::kTradeDate) < calendar->Clock().Date();
    // Prices are held in ten-thousandths: 123400 becomes 12.34.
    const auto units = [](std::int64_t value) { return static_cast<double>(value) / 10000.0; };
    switch (column) {
    case kGroupNoCol: return first ? FormatText("%4u", static_cast<unsigned>(group.Get(head::kGroupNo))) : "";
    case kFundsCol: return first ? FormatText("%.2f", group.Get(head::kOccupiedFunds)) : "";
    case kGroupStatusCol: {
        if (!first)
            return {};
        // The window is the first order's, packed as hour, minute and second digits: 93000 gives 9
        // and 930 % 100 = 30, shown as 09:30 without the seconds.
        const DWORD begin = item->Get(signal_item_field::kTimeBegin);
        const DWORD end = item->Get(signal_item_field::kTimeEnd);
        std::string text =
            GetBuyGroupStatusText(colour, &group, calendar) +
            FormatText("（%02u:%02u-%02u:%02u）", begin / 10000, begin / 100 % 100, end / 10000, end / 100 % 100);
        // Has to follow the status call, which sets a colour of its own; the grey of a past date
        // wins over it.
        if (old)
            colour = kOldDateGrey;
        return text;
    }
    case kSecurityCol: {
        std::string text = item->Text(signal_item_field::kStockCode).substr(0, 6) + "   " +
                           plat::GbkToUtf8(plat::Utf8ToGbkCut(item->Text(signal_item_field::kStockName), 9));
        const int position = item->Get(signal_item_field::kPositionType);
        DWORD second = 0;
        // Types 2 to 200 are noted at once. Type 1 is noted only when the group holds a second
        // position for this order; the lookup must run before second is tested, because it fills
        // it in.
        const bool noted = position >= 2 && position <= 200
                               ? true
                               : position == 1 &&
                                     FindSecondPosition(&group, item->Get(signal_item_field::kItemNo), second) &&
                                     second != 0;
        if (noted)
            text += "（" + std::string(GetBuyPositionTypeName(position)) + "）";
        return text;
    }
    case kItemStatusCol:
        // The past date is asked first, so red is left for an unmarked order whose group does not
        // count as old.
        colour = old ? kOldDateGrey : item->IsServerMarked() ? 0 : kStatusRed;
        return GetItemStatusText(&group, item, GetShownBuyGroupState(&group, calendar));
    case kPriceCol:
        // This type shows its price range instead of one price: 100000 and 105000 give
        // [10.00-10.50].
        if (item->PositionType() == EPositionType::RiseAdd)
            return FormatText("[%.2f-%.2f]", units(item->Get(buy_field::kRangeLowPrice)),
                              units(item->Get(buy_field::kRangeHighPrice)));
        return FormatText("%.2f", units(item->Get(buy_field::kOrderPrice)));
    case kQtyCol: return std::to_string(item->Get(buy_field::kOrderQty));
    case kDateCol: {
        const DWORD date = group.Get(head::kTradeDate);
        return FormatText("%u/%02u/%02u", date / 10000, date / 100 % 100, date % 100);
    }
    default: return {};
    }
}

}  // namespace prepared_buy
