/*
 * Replaces the server's order behind a changed fall-back entry in two stages. LookAtReplacedOrder,
 * called repeatedly, gets the old policy cancelled and then submits the group's first item again,
 * with the caller's added flag carrying progress between calls. ApplySecondSegments then moves the
 * second segment's policy id and time limit into that item's entries.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/ExtendedLimitChange.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CSellConditionEntry.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"

#include <vector>

namespace {

namespace head = policy_group_field;
namespace ext = ext_fall_back_field;
constexpr DWORD kStopped = 30;
constexpr BYTE kStateStopping = 70;

}  // namespace

bool LookAtReplacedOrder(CRichesOrderManagerEx& orders, const CPolicyGroupManager& store, const SPolicyGroup& group,
                         WORD policyId, bool& added, std::string& text)
{
    const DWORD date = group.Get(head::kTradeDate);
    const std::int32_t groupId = group.Get(head::kGroupId);
    STavroPolicyStatusItem record;
    // A policy the store does not know counts as not cancelled, so a cancel is sent for it.
    const bool known = store.GetPolicyStatusItem(groupId, policyId, record);
    const bool cancelled = known && (record.status.cancelled != 0 || record.status.state == kStateStopping ||
                                     record.status.state == kExtendedEntryCancelled);
    // No cancel is sent once the record shows one done or under way. If the cancel fails, the
    // status request's result is returned instead.
    if (!cancelled && !orders.CancelPolicyAndWait(date, groupId, policyId, text, 1))
        return orders.RequestPolicyGroupStatus(date, groupId, text);
    if (added || group.Item(0) == nullptr)
        return true;
    std::vector<STradeSignalItem> first{*group.Item(0)};
    if (!orders.AddPolicies(date, groupId, first, text, false))
        return false;
    // Set only after the add succeeds, so a failed add can be tried again on a later call.
    added = true;
    return true;
}

bool ApplySecondSegments(SPolicyGroup& group)
{
    STradeSignalItem* first = group.Item(0);
    if (first == nullptr || group.Get(head::kServerGroupStatus) == kStopped)
        return false;
    bool changed = false;
    for (int index = 0; index < first->CondCount(ESellCondition::ExtendedFallBack); ++index) {
        CSellConditionEntry entry = first->Entry(ESellCondition::ExtendedFallBack, index);
        if (!entry.Enabled() || entry.PolicyId() == 0 || entry.Get(ext::kSecondSegment) == 0)
            continue;
        // With the mark cleared, a repeated call skips this entry and reports no change for it.
        entry.Set(ext::kSecondSegment, std::int32_t{0});
        entry.SetPolicyId(entry.SecondPolicyId());
        entry.Set(ext::kTimeKind, entry.Get(ext::kSecondTimeKind));
        entry.Set(ext::kTimeBegin, entry.Get(ext::kSecondBegin));
        entry.Set(ext::kTimeEnd, entry.Get(ext::kSecondEnd));
        changed = true;
    }
    return changed;
}
