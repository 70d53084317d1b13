/*
 * Copies server status records into a stored group and its orders, and decides from the group's
 * header whether it may be deleted. Both merges compare ids before the first write, so a record
 * that belongs elsewhere changes nothing. IsGroupDeletable reads three fields that
 * MergeGroupStatus fills (server status, traded quantity and the deleted mark), so a status has to
 * be merged before the question is asked for the answer to reflect it.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"

#include <algorithm>

namespace {

constexpr DWORD kServerStopped = 30;

}  // namespace

void MergeGroupStatus(SPolicyGroup* group, const STavroGroupStatusItem& status)
{
    using namespace policy_group_field;
    if (!IsPolicyGroupValid(group) || group->Get(kTradeDate) != status.tradeDate ||
        group->Get(kGroupId) != status.groupId)
        return;
    // The braces widen the record's status to the header's DWORD and refuse to compile if the
    // conversion could ever narrow.
    group->Set(kServerGroupStatus, DWORD{status.status});
    group->Set(kTradedQty, status.tradedQty);
    group->Set(kTradedAmount, status.tradedAmount);
    group->SetText(kLastError, status.lastError);
    group->SetText(kSourceFile, status.sourceFile);
    group->Set(kSourceLine, status.sourceLine);
    group->Set(kLastCalcTime, status.lastCalcTime);
    group->Set(kNextPolicyId, status.nextPolicyId);
    group->Set(kRunningPolicyId, status.runningPolicyId);
    group->Set(kRestartDenied, status.restartDenied);
    group->Set(kServerDeleted, status.deleted);
    group->Set(kLastErrorTime, status.lastErrorTime);
    group->Set(kLastStopTime, status.lastStopTime);
    group->Set(kFailCount, status.failCount);
    group->Set(kStopErrorLevelCode, status.stopErrorLevelCode);
}

void ReplacePolicyStatus(std::span<BYTE> block, const SPolicyStatus& status)
{
    // Clearing first means that a byte WritePolicyStatus does not set ends as zero instead of
    // keeping part of an older status.
    std::fill(block.begin(), block.end(), BYTE{0});
    WritePolicyStatus(status, block);
}

void MergeItemStatus(STradeSignalItem* item, const STavroPolicyStatusItem& status)
{
    using namespace signal_item_field;
    if (item == nullptr || item->Get(kGroupId) != status.groupId || item->Get(kItemNo) != status.policyId)
        return;
    item->Set(kServerTradedQty, status.status.tradedQty);
    item->Set(kServerTradedAmount, status.status.tradedAmount);
    item->Set(kServerState, DWORD{status.status.state});
    // The mark is ORed in, so the order's other flags survive the merge.
    item->Set(kItemFlags, item->Get(kItemFlags) | kServerMark);

    const auto bytes = item->MutableBytes();
    // Buy and repo orders keep one status block at a fixed offset. A sell order keeps a status per
    // condition entry, so there the policy id has to pick the entry.
    if (item->IsBuy()) {
        ReplacePolicyStatus(bytes.subspan(buy_field::kStatus, kPolicyStatusSize), status.status);
    } else if (item->IsRepo()) {
        ReplacePolicyStatus(bytes.subspan(repo_field::kStatus, kPolicyStatusSize), status.status);
    } else if (const auto index = item->FindEntryIndex(status.policyId)) {
        CSellConditionEntry entry = item->Entry(*ConditionOfPolicyId(status.policyId), *index);
        entry.ClearStatus();
        entry.SetStatus(status.status);
    }
}

bool IsGroupDeletable(const SPolicyGroup* group, const CTradeCalendar* calendar, bool allowDeleted)
{
    using namespace policy_group_field;
    if (!IsPolicyGroupValid(group))
        return false;
    if (calendar == nullptr)
        return true;
    const DWORD date = group->Get(kTradeDate);
    // A group dated today or on the submit date fails one half of this test and goes on to the
    // stricter one below; the date must differ from both to be deletable at once.
    if (date != calendar->GetSubmitTradeDate(static_cast<EGroupKind>(group->Get(kGroupKind))) &&
        date != calendar->Clock().Date())
        return true;
    // With status 30, nothing traded and the deleted mark set, the result is true only if
    // allowDeleted is true.
    return group->Get(kServerGroupStatus) == kServerStopped && group->Get(kTradedQty) == 0 &&
           (allowDeleted || group->Get(kServerDeleted) == 0);
}
