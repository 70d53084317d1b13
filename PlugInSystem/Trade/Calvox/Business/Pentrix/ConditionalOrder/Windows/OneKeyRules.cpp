/*
 * Decides from one group's head fields, its items' server marks and the submit dates whether a
 * one-key mode lists it, lets it be ticked and has work to do on it. The first two questions
 * gather their inputs through FactsOf and then apply one condition per mode. The conditions
 * overlap but are not the same, so a change to one has to be weighed against the others. The
 * groups, the store and the lookups are only read.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/OneKeyRules.h"

#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"

#include <algorithm>
#include <utility>

namespace {

namespace head = policy_group_field;

constexpr DWORD kRunning = 10;
constexpr DWORD kStopped = 30;
// Numbers above this belong to groups made by other programs.
constexpr std::int32_t kMaxOwnGroupNo = 10000;

struct SFacts {
    DWORD date = 0;  // the group's trade date
    DWORD status = 0;
    DWORD submitDate = 0;
    bool open = false;
    SServerTime now{};
    bool someMarked = false;
    bool allMarked = false;
};

// Without lookups the submit date stays 0, the market counts as not open and the clock is zero;
// the marks are still filled in, which is what OneKeyQualifies relies on.
SFacts FactsOf(const SPolicyGroup& group, const SOneKeyContext& context)
{
    SFacts facts;
    facts.date = group.Get(head::kTradeDate);
    facts.status = group.Get(head::kServerGroupStatus);
    if (context.lookups != nullptr) {
        facts.submitDate = context.lookups->GetSubmitTradeDate(KindOf(group));
        facts.open = context.lookups->CanSubmitNow(KindOf(group));
        facts.now = context.lookups->ServerNow();
    }
    const auto marked = [](const STradeSignalItem& item) { return item.IsServerMarked(); };
    facts.someMarked = std::ranges::any_of(group.Items(), marked);
    // For a group without items allMarked is true and someMarked is false, so the two must not be
    // taken as a graded pair.
    facts.allMarked = std::ranges::all_of(group.Items(), marked);
    return facts;
}

bool Zero(const SPolicyGroup& group, std::initializer_list<RecordField<BYTE>> fields)
{
    return std::ranges::all_of(fields, [&group](const RecordField<BYTE>& f) { return group.Get(f) == 0; });
}

// Lets a sell group that is wholly on the server be submitted again when it has an unsubmitted
// change. Buy groups do not get this exception.
bool SellWithChange(const SPolicyGroup& group)
{
    return group.Get(head::kDirection) == 1 && FindUnsubmittedChange(&group);
}

bool Submittable(const SPolicyGroup& group, const SOneKeyContext& context)
{
    return context.store != nullptr && context.store->IsBuyGroupSubmittable(group);
}

bool WindowEnded(const SPolicyGroup& group, const SFacts& facts)
{
    // The last two digits of the clock are dropped before comparing: 145959 counts as 145900, so
    // an end of 150000 is reached at 150000 and not earlier. On a day other than the trade date
    // the window does not count as ended.
    return facts.now.date == group.Get(head::kTradeDate) && facts.now.time / 100 * 100 >= group.Get(head::kTimeEnd);
}

}  // namespace

bool OneKeyStoppedClean(const SPolicyGroup& group)
{
    return group.Get(head::kServerGroupStatus) == kStopped && group.Get(head::kTradedQty) == 0 &&
           group.Get(head::kRestartDenied) == 0;
}

// The sell side compares the group's traded quantity with its first order's sell quantity; with no
// first order the group counts as unfinished.
bool OneKeyGroupFinished(const SPolicyGroup& group)
{
    if (group.Get(head::kDirection) == 0)
        return IsGroupFinished(&group);
    const STradeSignalItem* first = group.Item(0);
    return first != nullptr && group.Get(head::kTradedQty) == first->Get(stock_sell_field::kSellQty);
}

bool OneKeyListed(EOneKeyMode mode, const SPolicyGroup& group, const SOneKeyContext& context)
{
    if (!IsPolicyGroupValid(&group) || context.lookups == nullptr)
        return false;
    const SFacts facts = FactsOf(group, context);
    const auto [date, status] = std::pair{facts.date, facts.status};
    switch (mode) {
    case EOneKeyMode::Submit:
        // With two of three orders marked, the group is listed while running and left out when
        // stopped. With all three marked it must be running and also be a sell group with a
        // change.
        return group.Get(head::kGroupNo) <= kMaxOwnGroupNo && facts.open && date == facts.submitDate &&
               Zero(group, {head::kWithdrawRequest, head::kServerDeleted, head::kDeleted}) &&
               (!facts.someMarked || status == kRunning) && (!facts.allMarked || SellWithChange(group));
    case EOneKeyMode::Restart:
        return facts.open && date == facts.submitDate &&
               Zero(group, {head::kServerDeleted, head::kRestartDenied, head::kWithdrawRequest, head::kDeleted}) &&
               !OneKeyGroupFinished(group) && status == kStopped;
    case EOneKeyMode::Stop:
        // Unlike OneKeySelectable, this does not ask whether submitting is open, so a running
        // group can be shown without being tickable.
        return date == facts.submitDate &&
               Zero(group, {head::kServerDeleted, head::kDeleted, head::kWithdrawRequest}) && status == kRunning;
    case EOneKeyMode::StopAndDelete: return date == facts.submitDate && Submittable(group, context);
    case EOneKeyMode::Delete: {
        // With the history filter on, exactly the chosen date matches. Otherwise groups from the
        // submit date onward are shown, plus those of the server's current day, which may lie
        // before the submit date.
        const bool dated = context.filter.history ? date == context.filter.historyDate
                                                  : date >= facts.submitDate || date == facts.now.date;
        // A group with an item restored from the server is offered for deletion only when it is
        // stopped and nothing was traded.
        return dated && Zero(group, {head::kWithdrawRequest, head::kServerDeleted, head::kDeleted}) &&
               (!CPolicyGroupManager::HasServerRestoredItem(group) ||
                (status == kStopped && group.Get(head::kTradedQty) == 0));
    }
    }
    return false;
}

bool OneKeySelectable(EOneKeyMode mode, const SPolicyGroup& group, const SOneKeyContext& context)
{
    if (!IsPolicyGroupValid(&group) || context.lookups == nullptr)
        return false;
    const SFacts f = FactsOf(group, context);
    switch (mode) {
    case EOneKeyMode::Submit: {
        // Plain means nothing is on the server yet, or only part of it is and the group is
        // running. A fully marked group needs the sell exception.
        const bool plain = !f.someMarked || (!f.allMarked && f.status == kRunning);
        return f.date == f.submitDate && group.Get(head::kGroupNo) <= kMaxOwnGroupNo &&
               (plain || SellWithChange(group));
    }
    case EOneKeyMode::Restart:
        // The test against 0 keeps a missing submit date from matching a group whose own date is
        // 0.
        return f.open && f.submitDate != 0 && f.submitDate == f.date && f.status == kStopped && !WindowEnded(group, f);
    case EOneKeyMode::Stop: return f.open && f.submitDate != 0 && f.submitDate == f.date && f.status == kRunning;
    case EOneKeyMode::StopAndDelete: return f.date == f.submitDate && Submittable(group, context);
    case EOneKeyMode::Delete:
        // The same date rule as in the unfiltered delete list, written in the negative. The
        // history filter is not consulted here.
        return !(f.date < f.submitDate && f.date != f.now.date) &&
               (!f.someMarked || (f.status == kStopped && group.Get(head::kTradedQty) == 0));
    }
    return false;
}

// Checks neither validity nor dates, so it expects a group that has already been listed and
// ticked.
bool OneKeyQualifies(EOneKeyMode mode, const SPolicyGroup& group, const SOneKeyContext& context)
{
    const DWORD status = group.Get(head::kServerGroupStatus);
    switch (mode) {
    case EOneKeyMode::Submit: return !FactsOf(group, context).allMarked || SellWithChange(group);
    case EOneKeyMode::Restart:
        return status == kStopped && group.Get(head::kRestartDenied) == 0 && !OneKeyGroupFinished(group);
    case EOneKeyMode::Stop: return status == kRunning;
    case EOneKeyMode::StopAndDelete: return Submittable(group, context);
    case EOneKeyMode::Delete: return true;
    }
    return false;
}
