// The store's answers about signals from an outside source and about the state of a group.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IPolicyServerLists.h"

#include <algorithm>

namespace {

// Compared as a plain integer with a group's end time: 145959 lies below it, 150000 does not.
constexpr DWORD kCloseOfStocks = 150000;
constexpr double kFinishedShare = 95.0;
constexpr std::int16_t kNoAbnormalStop = 999;

// The traded quantity is compared by equality with the first item's alone: 300 sold out of 500 is
// not sold out.
bool SoldOut(const SPolicyGroup& group)
{
    return !group.IsBuy() && group.Item(0) != nullptr &&
           group.Get(policy_group_field::kTradedQty) == group.Item(0)->Get(stock_sell_field::kSellQty);
}

// An order of a group finished for good that traded nothing: it holds its signal no longer.
bool IsDead(const SPolicyGroup& group, const STradeSignalItem& item)
{
    if (!CPolicyGroupManager::IsFinishedForGood(group))
        return false;
    if (item.IsBuy())
        return item.BuyStatus().tradedQty == 0;
    // A sell item that is no repo is never dead, so it keeps its signal ids even in a group
    // finished for good.
    return item.IsRepo() && item.RepoStatus().tradedQty == 0;
}

WORD SignalDirection(const STradeSignalItem& signal)
{
    return signal.IsBuy() ? 0 : 1;
}

bool SameSignal(const STradeSignalItem& a, const STradeSignalItem& b)
{
    return a.Get(signal_item_field::kSignalId) == b.Get(signal_item_field::kSignalId) &&
           a.Get(signal_item_field::kSignalGroupId) == b.Get(signal_item_field::kSignalGroupId);
}

CConstSellConditionEntry FirstExtendedEntry(const STradeSignalItem& item)
{
    return item.Entry(ESellCondition::ExtendedFallBack, 0);
}

bool FullyTraded(const STradeSignalItem& item)
{
    return item.Get(buy_field::kOrderQty) == item.BuyStatus().tradedQty;
}

}  // namespace

// The pointer is kept without ownership, so the lists must outlive their use by the store.
void CPolicyGroupManager::SetServerLists(const IPolicyServerLists* lists)
{
    m_serverLists = lists;
}

namespace {

// One group's part of FindGroupOfSignal. A group finished for good holds no signal, but its
// dead orders still let go of theirs, so that the signal they held can be taken again.
bool HoldsSignal(const STradeSignalItem& signal, SPolicyGroup& group, std::int32_t& groupId, bool& dropped)
{
    using namespace signal_item_field;
    const bool finished = CPolicyGroupManager::IsFinishedForGood(group);
    // A group finished for good must get past this test, or its dead orders would not be reached
    // and would keep their ids.
    if (!finished && SoldOut(group))
        return false;
    bool held = false;
    for (STradeSignalItem& item : group.Items()) {
        if (item.Get(kSignalGroupId) != signal.Get(kSignalGroupId))
            continue;
        const bool dead = IsDead(group, item);
        // Take signal 7 of signal group 3. A living item 7 of that signal group with the same
        // position type holds it; an item 9 reports its policy group through groupId; an item 7
        // with another position type does neither.
        if (item.Get(kSignalId) == signal.Get(kSignalId) && item.PositionType() == signal.PositionType()) {
            if (dead) {
                item.Set(kSignalId, 0);
                item.Set(kSignalGroupId, 0);
                dropped = true;
            } else if (!finished) {
                held = true;
            }
        } else if (!dead && !finished && item.Get(kSignalId) != signal.Get(kSignalId)) {
            groupId = group.Get(policy_group_field::kGroupId);
        }
    }
    return held;
}

}  // namespace

// Gives two separate answers: the result tells whether a group holds this very signal, while
// groupId names one with another signal of the same signal group, or stays 0. Of several such
// groups the last wins. The lookup can alter the store, as dead orders lose their signal ids on
// the way.
bool CPolicyGroupManager::FindGroupOfSignal(const STradeSignalItem& signal, std::int32_t& groupId)
{
    groupId = 0;
    bool held = false;
    bool dropped = false;
    for (const auto& group : m_groups) {
        if (!IsPolicyGroupValid(group.get()) || !group->IsLive() ||
            group->Get(policy_group_field::kDirection) != SignalDirection(signal) ||
            group->Get(policy_group_field::kTradeDate) != signal.Get(signal_item_field::kTradeDate) ||
            group->Get(policy_group_field::kSignalType) != signal.Get(signal_item_field::kHoldType))
            continue;
        // The call stands before "|| held" so that it runs for each matching group. The other way
        // round, the first hold would skip the release of dead orders in later groups.
        held = HoldsSignal(signal, *group, groupId, dropped) || held;
    }
    // Changed can save at once, and a save can read further dates into m_groups. Called inside the
    // loop, it could invalidate the iteration.
    if (dropped)
        Changed();
    return held;
}

// The first live sell group wins whose first item has the same signal but another time in its
// first extended entry. On failure group is null; slot is 0 either way.
bool CPolicyGroupManager::FindSellGroupSlot(const STradeSignalItem& signal, SPolicyGroup*& group, int& slot)
{
    using namespace ext_fall_back_field;
    group = nullptr;
    slot = 0;
    if (signal.IsBuy() || signal.Get(signal_item_field::kItemKind) != 0 ||
        signal.RawCondCount(ESellCondition::ExtendedFallBack) != 1)
        return false;
    const CConstSellConditionEntry wanted = FirstExtendedEntry(signal);
    for (const auto& candidate : m_groups) {
        if (!IsPolicyGroupValid(candidate.get()) || !candidate->IsLive() || candidate->IsBuy() ||
            CPolicyGroupManager::IsFinishedForGood(*candidate) || !SameSignal(*candidate->Item(0), signal))
            continue;
        const CConstSellConditionEntry entry = FirstExtendedEntry(*candidate->Item(0));
        // One differing time field is enough; an entry equal in both offers no slot.
        if (entry.Get(kSwitchedOff) == 0 &&
            (entry.Get(kTimeKind) != wanted.Get(kTimeKind) || entry.Get(kTimeEnd) != wanted.Get(kTimeEnd))) {
            group = candidate.get();
            return true;
        }
    }
    return false;
}

// Looks for an entry that is switched off; one still on does not count. It goes through all items
// of a group, where FindSellGroupSlot reads the first alone.
bool CPolicyGroupManager::HasExtendedSellEntry(std::int64_t signalId, std::int64_t signalGroupId) const
{
    for (const auto& group : m_groups) {
        if (!IsPolicyGroupValid(group.get()) || !group->IsLive() || group->IsBuy() ||
            group->Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Repo) ||
            CPolicyGroupManager::IsFinishedForGood(*group))
            continue;
        for (const STradeSignalItem& item : group->Items()) {
            if (item.Get(signal_item_field::kSignalId) != signalId ||
                item.Get(signal_item_field::kSignalGroupId) != signalGroupId)
                continue;
            for (int i = 0; i < item.CondCount(ESellCondition::ExtendedFallBack); ++i)
                if (item.Entry(ESellCondition::ExtendedFallBack, i).Get(ext_fall_back_field::kSwitchedOff) != 0)
                    return true;
        }
    }
    return false;
}

// True means no conflict. A buy signal must have item kind 0 and a sell signal kind 1, and a
// signal already held is refused. The lookup it starts with may release dead orders and save.
bool CPolicyGroupManager::CheckSignalConflict(const STradeSignalItem& signal)
{
    const BYTE kind = signal.Get(signal_item_field::kItemKind);
    if (signal.IsBuy() ? kind != 0 : kind != 1)
        return false;
    std::int32_t groupId = 0;
    if (FindGroupOfSignal(signal, groupId))
        return false;
    for (const auto& group : m_groups) {
        if (!IsPolicyGroupValid(group.get()) || !group->IsLive() || group->Get(policy_group_field::kGroupId) != groupId)
            continue;
        // The first live group with this id decides: it stands in the way only when it has exactly
        // one stock and its first item is server-marked.
        return CountStocks(*group) != 1 || !group->Item(0)->IsServerMarked();
    }
    return true;
}

// One refused item refuses the whole group; a group without items passes. The answer comes from
// the store as it stands, with dead orders released during the lookups.
bool CPolicyGroupManager::CanImportGroup(const SPolicyGroup& group)
{
    for (const STradeSignalItem& item : group.Items()) {
        std::int32_t groupId = 0;
        const bool held = FindGroupOfSignal(item, groupId);
        if (item.IsBuy()) {
            if (held || (groupId != 0 && !CheckSignalConflict(item)))
                return false;
            continue;
        }
        // A sell item whose signal is free passes here, even if groupId names a related group.
        if (!held)
            continue;
        SPolicyGroup* slotGroup = nullptr;
        int slot = 0;
        if (FindSellGroupSlot(item, slotGroup, slot))
            continue;
        if (HasExtendedSellEntry(item.Get(signal_item_field::kSignalId), item.Get(signal_item_field::kSignalGroupId)) ||
            groupId == 0 || !CheckSignalConflict(item))
            return false;
    }
    return true;
}

bool CPolicyGroupManager::IsBuyGroupFinished(const SPolicyGroup& group)
{
    using namespace policy_group_field;
    if (!IsPolicyGroupValid(&group))
        return false;
    // No funds occupied: nothing can be a share of them.
    const double funds = group.Get(kOccupiedFunds);
    // The factor 10000 brings the funds to the unit of the traded amount: with funds of 10, an
    // amount of 95000 gives 95.0 and finishes the group, 90000 does not.
    if (funds > 0 && static_cast<double>(group.Get(kTradedAmount)) / (funds * 10000.0) * 100.0 >= kFinishedShare)
        return true;
    WORD riseAdd = 0;
    const bool hasRiseAdd = FindRiseAddItem(&group, riseAdd);
    const auto items = group.Items();
    return std::any_of(items.begin(), items.end(), [&](const STradeSignalItem& item) {
        if (!FullyTraded(item))
            return false;
        if (item.PositionType() == EPositionType::RiseAdd)
            return true;
        // If item 2 depends on item 1, filling item 1 does not finish the group, since item 2 is
        // still to come. Filling item 2, on which nothing depends, does, unless the group has a
        // rise-add item.
        const bool followed = std::any_of(items.begin(), items.end(), [&](const STradeSignalItem& other) {
            return other.Get(signal_item_field::kDependPolicyId) == item.ItemNo();
        });
        return !followed && !hasRiseAdd;
    });
}

bool CPolicyGroupManager::IsSellGroupFinished(const SPolicyGroup& group)
{
    // Validity is tested before any field is read. Group kinds above 1 do not count as finished
    // here, even when sold out.
    return IsPolicyGroupValid(&group) && group.Get(policy_group_field::kGroupKind) <= 1 && SoldOut(group);
}

bool CPolicyGroupManager::IsGroupFinished(const SPolicyGroup& group)
{
    return group.IsBuy() ? IsBuyGroupFinished(group) : IsSellGroupFinished(group);
}

bool CPolicyGroupManager::GetAbnormalStopText(const SPolicyGroup* group, std::string& text)
{
    if (!IsPolicyGroupValid(group) || IsGroupFinished(*group))
        return false;
    // From here on text is filled even if the result is false, so callers must go by the result.
    // For an invalid or finished group it is left untouched.
    text = group->Text(policy_group_field::kLastError);
    // A stop the user asked for is recognised by this wording in the stored error, so changing the
    // message where it is written would break the test.
    if (text.find("用户要求停止") != std::string::npos)
        return false;
    const std::int16_t code = group->Get(policy_group_field::kStopErrorLevelCode);
    return code != 0 && code != kNoAbnormalStop;
}

// Differs from IsGroupFinished: this is a group that ended without any trade. With 100 traded it
// is false even if a restart is denied. Validity is not checked here.
bool CPolicyGroupManager::IsFinishedForGood(const SPolicyGroup& group)
{
    return group.Get(policy_group_field::kTradedQty) == 0 && group.Get(policy_group_field::kRestartDenied) == 1;
}

int CPolicyGroupManager::CountServerItems(const SPolicyGroup& group)
{
    const auto items = group.Items();
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const STradeSignalItem& item) { return item.IsServerMarked(); }));
}

namespace {

// What a submittable and an active buy group have in common: a live signal group of the
// date submitted for now.
bool IsSignalBuyGroupOfSubmitDate(const SPolicyGroup& group, const CTradeCalendar* calendar)
{
    using namespace policy_group_field;
    // The null test on the calendar also covers both callers, which use m_calendar without a test
    // of their own once this returned true.
    if (calendar == nullptr || !IsPolicyGroupValid(&group) || !group.IsBuy() || !group.IsLive())
        return false;
    const STradeSignalItem& first = *group.Item(0);
    return group.Get(kTradeDate) == calendar->GetSubmitTradeDate(static_cast<EGroupKind>(group.Get(kGroupKind))) &&
           first.Get(signal_item_field::kSignalId) > 0 && first.Get(signal_item_field::kSignalGroupId) > 0 &&
           group.Get(kSignalType) != 0;
}

}  // namespace

bool CPolicyGroupManager::IsBuyGroupSubmittable(const SPolicyGroup& group) const
{
    using namespace policy_group_field;
    if (!IsSignalBuyGroupOfSubmitDate(group, m_calendar) || group.Get(kTradedQty) > 0 || group.Get(kRestartDenied) != 0)
        return false;
    const SServerTime now = m_calendar->Clock().Now();
    const DWORD end = group.Get(kTimeEnd);
    // The end time counts only on the trade date itself. At 140000 a group ending at 113000 is
    // refused if it is for today, but stays submittable for a later date.
    if (end < now.time && group.Get(kTradeDate) == now.date)
        return false;
    return end < kCloseOfStocks;
}

bool CPolicyGroupManager::IsBuyGroupActive(const SPolicyGroup& group) const
{
    using namespace policy_group_field;
    if (!IsSignalBuyGroupOfSubmitDate(group, m_calendar))
        return false;
    const DWORD end = group.Get(kTimeEnd);
    if (end < m_calendar->Clock().Now().time)
        return false;
    // An untraded group with an early end counts as active only once its restart is denied: end
    // 143000 with denial 0 gives false, with denial 1 true. Any traded quantity, or an end of
    // 150000 or later, makes it active.
    if (end < kCloseOfStocks && group.Get(kTradedQty) == 0)
        return group.Get(kRestartDenied) != 0;
    return true;
}
