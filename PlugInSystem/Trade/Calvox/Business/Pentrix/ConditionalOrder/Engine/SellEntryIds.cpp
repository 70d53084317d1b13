/*
 * Decides whether a sell order's entries can go to the server without two ids being taken for one.
 * SellEntryRefusal runs the checks in order: FindSecondEntry looks for a surplus entry by its
 * position in the table, then SellEntryIdsClash compares the ids themselves. The first failure
 * supplies the text, and an empty string lets the order pass. Nothing here changes the order.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/SellEntryIds.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CSellConditionEntry.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

#include <algorithm>
#include <array>
#include <vector>

bool HoldsOneEntry(ESellCondition condition)
{
    return GetPolicyIdStep(static_cast<int>(condition)) == kPolicyIdsPerCondition;
}

std::optional<ESellCondition> FindSecondEntry(const STradeSignalItem& item)
{
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        const ESellCondition condition = *SellConditionFromNumber(number);
        if (!HoldsOneEntry(condition))
            continue;
        // Starts at 1, so a switched-on second entry counts even when entry 0 is switched off.
        for (int i = 1; i < item.CondCount(condition); ++i)
            if (item.Entry(condition, i).Enabled())
                return condition;
    }
    return std::nullopt;
}

std::string SecondEntryText(ESellCondition condition)
{
    // The name lookup takes editor numbers: extended fall-back is 4 in table order but 6 there,
    // and a plain 4 would name FallBack2.
    return std::string(GetSellPolicyTypeName(static_cast<int>(ToSellPolicyType(condition)))) + "条件只能有一个";
}

bool SellEntryIdsClash(const STradeSignalItem& item, bool secondSegments)
{
    // The entry an id names: its condition and its slot in it.
    std::vector<std::pair<int, int>> named;
    named.reserve(static_cast<std::size_t>(kSellConditionKinds) * kCondEntriesPerTable);
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        const ESellCondition condition = *SellConditionFromNumber(number);
        if (secondSegments && condition != ESellCondition::ExtendedFallBack)
            continue;
        for (int i = 0; i < item.CondCount(condition); ++i) {
            const CConstSellConditionEntry entry = item.Entry(condition, i);
            if (!entry.Enabled())
                continue;
            if (secondSegments && entry.Get(ext_fall_back_field::kSecondSegment) == 0)
                continue;
            const WORD id = secondSegments ? entry.SecondPolicyId() : entry.PolicyId();
            // Entry 1 of condition 4 would have id 4 x 99 + 99 = 495, and 495 / 99 = 5 names
            // overtime. Passing this check also keeps the subtraction below from going negative.
            if (ConditionOfPolicyId(id) != condition)
                return true;
            // The division maps nearby ids to one slot: for condition 3, ids 316 and 320 both give
            // slot 1 (19 / 19 and 23 / 19), so they clash although they differ.
            const std::pair<int, int> slot{number, (id - number * kPolicyIdsPerCondition) / GetPolicyIdStep(number)};
            if (std::find(named.begin(), named.end(), slot) != named.end())
                return true;
            named.push_back(slot);
        }
    }
    return false;
}

std::string SellEntryRefusal(const STradeSignalItem& item, bool secondSegments)
{
    // Second segments go alone: entries the server holds already are not sent again.
    if (const std::optional<ESellCondition> repeated = secondSegments ? std::nullopt : FindSecondEntry(item))
        return SecondEntryText(*repeated);
    if (SellEntryIdsClash(item, secondSegments))
        return kClashingSellIdsText;
    return {};
}
