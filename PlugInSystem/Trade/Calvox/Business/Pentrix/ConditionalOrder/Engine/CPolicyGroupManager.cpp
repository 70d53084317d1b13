/*
 * Keeps the groups of conditional orders in memory and carries out the changes to them: adding,
 * replacing, deleting, copying, numbering and working out the funds they occupy. An operation that
 * must report whether it was kept alters the store first and hands ChangedByCaller an undo step,
 * which takes the store back when the change is not saved; smaller edits just call Changed. A
 * modified or deleted group is marked and not removed at once, so lookups pass over groups that
 * are not live. Group numbers are drawn from the live groups and the remembered numbers together.
 * Numbering and copying rely on the calendar given to SetDataManager.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"

#include "Business/Pentrix/ConditionalOrder/Engine/AccountFolder.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItemV20190523.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "Common/Utility/SaveFailure.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace {

constexpr std::size_t kMaxGroups = 10000;
constexpr int kNoGroupNo = -1;
// Higher numbers are neither remembered nor counted when the next number is sought, so one huge
// number does not push up those that follow.
constexpr int kLargestCountedGroupNo = 10000;
constexpr std::size_t kSecuidChars = 20;
constexpr std::size_t kImportSecuidChars = 12;
constexpr DWORD kSameDayCopyBefore = 152999;  // a repo group copied before 15:30 stays on today
// Both ends are inclusive: CloneGroup zeroes bytes 111 to 284 of the head, 174 bytes.
constexpr std::size_t kServerPartBegin = 111;
constexpr std::size_t kServerPartEnd = 284;
constexpr std::size_t kMaxImportFileBytes = 256u * 1024u * 1024u;

// The pattern must hold exactly one %lld conversion. The text is cut to 255 bytes.
std::string Format(const char* pattern, long long value)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

bool DirectionsAgree(const SPolicyGroup& group)
{
    const bool buy = group.IsBuy();
    const auto items = group.Items();
    return std::all_of(items.begin(), items.end(), [buy](const STradeSignalItem& item) { return item.IsBuy() == buy; });
}

// The checks a group to be stored passes; the texts start with the operation. A header
// counting more orders than a group holds is refused by its count, before the group is found
// invalid, so the caller learns the limit.
std::optional<std::string> GroupRefusal(const SPolicyGroup& group, const std::string& operation)
{
    if (group.ItemCount() > kMaxGroupItems)
        return operation + Format("，每组条件单最多只支持%lld个条件单！", kMaxGroupItems);
    if (!IsPolicyGroupValid(&group))
        return operation + "，条件单组指针为空！";
    if (!DirectionsAgree(group))
        return "同一组条件单，交易方向不一致！";
    return std::nullopt;
}

// One marked item is enough for the whole group to count as marked; its item numbers, funds and
// limits are then left as they are. A group without items counts as unmarked.
bool AnyServerMarked(const SPolicyGroup& group)
{
    const auto items = group.Items();
    return std::any_of(items.begin(), items.end(), [](const STradeSignalItem& item) { return item.IsServerMarked(); });
}

// Only ASCII letters are folded, so that two spellings of a code, such as R-001 and r-001, count
// as one security in the funds and in the stock count.
std::string FoldedCode(const STradeSignalItem& item)
{
    std::string code = item.Text(signal_item_field::kStockCode);
    for (char& c : code)
        c = plat::LowerAscii(c);
    return code;
}

void RewriteDependants(SPolicyGroup& group, WORD from, WORD to)
{
    for (STradeSignalItem& item : group.Items())
        if (item.Get(signal_item_field::kDependPolicyId) == from)
            item.Set(signal_item_field::kDependPolicyId, to);
}

// Left-trimmed; the field cuts it to 8 bytes on a character boundary.
void TrimStockName(STradeSignalItem& item)
{
    std::string name = item.Text(signal_item_field::kStockName);
    // For a name of blanks alone find_first_not_of gives npos, which the min turns into the name's
    // length: the name becomes empty instead of erase being given a huge count.
    name.erase(0, std::min(name.size(), name.find_first_not_of(" \t")));
    item.SetText(signal_item_field::kStockName, name);
}

// The last condition drops a group only when nothing has traded and its restart is denied. With a
// traded quantity it stays active even if the restart is denied.
bool IsActive(const SPolicyGroup& group, std::int32_t groupId, DWORD tradeDate, WORD direction)
{
    return group.IsLive() && group.Get(policy_group_field::kGroupId) == groupId &&
           group.Get(policy_group_field::kTradeDate) == tradeDate &&
           group.Get(policy_group_field::kDirection) == direction &&
           (group.Get(policy_group_field::kTradedQty) != 0 || group.Get(policy_group_field::kRestartDenied) != 1);
}

// Takes a copied stock sell item back to its state before any run. The first entry of each
// condition gets its policy id anew; the further entries get theirs only for kinds whose id step
// differs from kPolicyIdsPerCondition. The status is cleared on every entry, whether renumbered or
// not.
void ResetStockSellCopy(STradeSignalItem& item)
{
    item.Set(signal_item_field::kItemNo, 1);
    item.Set(stock_sell_field::kSellQty, 0);
    item.Set(stock_sell_field::kBaseRangeHighPrice, 0);
    item.Set(stock_sell_field::kPreClose, 0);
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        // Dereferenced without a test, so every number from 1 to kSellConditionKinds must name a
        // condition; a new kind has to be added to that mapping too.
        const ESellCondition condition = *SellConditionFromNumber(number);
        const bool numbered = GetPolicyIdStep(number) != kPolicyIdsPerCondition;
        for (int i = 0; i < kCondEntriesPerTable; ++i) {
            CSellConditionEntry entry = item.Entry(condition, i);
            if (i == 0 || numbered)
                entry.SetPolicyId(SellPolicyId(condition, i));
            entry.ClearStatus();
        }
    }
}

}  // namespace

CPolicyGroupManager::CPolicyGroupManager(CRichesManagerSetting& settings)
    : m_settings(settings), m_groupFileCap(kMaxGroupFileBytes), m_importFileCap(kMaxImportFileBytes)
{
}

CPolicyGroupManager::~CPolicyGroupManager()
{
    Clear();
}

CPolicyGroupManager& CPolicyGroupManager::GetInstance()
{
    static CPolicyGroupManager store(CRichesManagerSetting::Process());
    return store;
}

// Holds may nest: each raises the count, and SaveHeld runs when the last one ends. A batch inside
// another batch therefore does not write early.
CPolicyGroupManager::CHeldSaves::CHeldSaves(CPolicyGroupManager& store) : m_store(store)
{
    ++m_store.m_saveHolds;
}

CPolicyGroupManager::CHeldSaves::~CHeldSaves()
{
    if (--m_store.m_saveHolds == 0)
        m_store.SaveHeld();
}

// Both objects are only pointed to, so they must live as long as the store uses them. Until they
// are set CloneGroup gives no copy, and without a calendar NewGroupNo gives 0.
void CPolicyGroupManager::SetDataManager(const CTradeCalendar* calendar, const CPolicyClock* clock)
{
    m_calendar = calendar;
    m_clock = clock;
}

// Replaces the whole list, which ends the life of pointers AccountOfMarket gave before. Items
// already held are not touched here; they get a missing account number at a later InsertSignal
// into their group.
void CPolicyGroupManager::SetShareholderAccounts(std::vector<SShareholderAccount> accounts)
{
    m_accounts = std::move(accounts);
}

void CPolicyGroupManager::SetFileCaps(std::size_t groupFileBytes, std::size_t importFileBytes)
{
    m_groupFileCap = groupFileBytes;
    m_importFileCap = importFileBytes;
}

bool CPolicyGroupManager::AddPolicyGroup(const SPolicyGroup& group, std::string& errorText, bool newNumber,
                                         const SPolicyGroupImportRecord* importRecord)
{
    return AddGroup(group, errorText, newNumber, importRecord, EHeldChange::Add);
}

// Differs from AddPolicyGroup in the kind of change passed on, Listed instead of Add, and in
// taking no import record.
bool CPolicyGroupManager::AddServerGroup(const SPolicyGroup& group, std::string& errorText, bool newNumber)
{
    return AddGroup(group, errorText, newNumber, nullptr, EHeldChange::Listed);
}

// Every refusal comes before the store is touched. After that the group is completed in a copy of
// its own, numbered, appended and passed to ChangedByCaller. If it is not saved, the undo removes
// the group, the number remembered for it and its import record, so a failed add leaves no trace
// of the three.
bool CPolicyGroupManager::AddGroup(const SPolicyGroup& group, std::string& errorText, bool newNumber,
                                   const SPolicyGroupImportRecord* importRecord, EHeldChange kind)
{
    const auto refuse = [&](std::string text) {
        errorText = std::move(text);
        return false;
    };
    // The size counts every held entry, so a group marked deleted takes a place as long as it is
    // held.
    if (m_groups.size() >= kMaxGroups)
        return refuse(Format("添加一组条件单失败，最多只支持%lld条件单！", kMaxGroups));
    if (std::optional<std::string> refusal = GroupRefusal(group, "添加一组条件单失败"))
        return refuse(std::move(*refusal));

    auto stored = std::make_unique<SPolicyGroup>(group);
    // A buy group that denies modification, or that comes with the number -1, keeps the item
    // numbers it was given.
    if (stored->IsBuy() && stored->Get(policy_group_field::kGroupNo) != kNoGroupNo &&
        stored->Get(policy_group_field::kDenyModify) == 0)
        AssignPolicyIds(*stored);
    for (STradeSignalItem& item : stored->Items()) {
        FillSignalSecuid(item);
        TrimStockName(item);
    }
    // The investor's settings are applied only to a group without server marks; a marked one keeps
    // the limits it came with. The draw-down check belongs to buys alone, as in SetGroupDrawDown.
    if (!AnyServerMarked(*stored)) {
        stored->Set(policy_group_field::kMaxOrderFailedCount, m_settings.GetResubmitCount());
        if (stored->IsBuy()) {
            BYTE on = 0;
            float percent = 0;
            m_settings.GetSubmitRestriction(on, percent);
            stored->Set(policy_group_field::kCheckDrawDown, on);
            stored->Set(policy_group_field::kDrawDownPercent, percent);
        }
    }
    // Done while the group is not yet in m_groups; otherwise NewGroupNo would count the number the
    // group came with and go one higher.
    if (newNumber)
        stored->Set(policy_group_field::kGroupNo, ShownOrNewGroupNo(*stored));
    const std::int32_t groupId = stored->Get(policy_group_field::kGroupId);
    const DWORD tradeDate = stored->Get(policy_group_field::kTradeDate);
    // A number the group had before stays; one remembered only for this add goes with it.
    const bool numbered =
        !m_shownNumbers.Find(groupId, tradeDate, stored->Get(policy_group_field::kDirection)).has_value();
    // Must come after the Find above: once remembered, this number could not be told from one the
    // group had before, and the undo would not know whether to forget it. Numbers outside 1 to
    // 10000, such as -1, are not remembered.
    if (const int number = stored->Get(policy_group_field::kGroupNo); number > 0 && number <= kLargestCountedGroupNo)
        m_shownNumbers.Remember(
            groupId, tradeDate,
            {stored->Get(policy_group_field::kDirection), stored->Get(policy_group_field::kGroupKind), number});
    // The pointer stays good when m_groups grows, because the container moves the owning pointers
    // and not the groups. The undo uses it to find the entry again.
    const SPolicyGroup* added = stored.get();
    m_groups.push_back(std::move(stored));
    // A record already held under the same id and date is copied before it is overwritten, so that
    // the undo can put it back; when there was none, the undo erases the key.
    std::optional<SPolicyGroupImportRecord> replacedRecord;
    if (importRecord != nullptr) {
        const GroupKey key{importRecord->head.groupId, importRecord->head.tradeDate};
        if (const auto held = m_imports.find(key); held != m_imports.end())
            replacedRecord = held->second;
        m_imports[key] = *importRecord;
    }
    // Not on disk: the store goes back to what its files hold.
    std::optional<GroupKey> recordKey;
    if (importRecord != nullptr)
        recordKey = GroupKey{importRecord->head.groupId, importRecord->head.tradeDate};
    // The undo captures by value and so does not depend on the locals of this call.
    return ChangedByCaller(kind, *added, {tradeDate}, errorText,
                           [this, added, numbered, groupId, tradeDate, recordKey, replacedRecord] {
                               Forget(added);
                               if (numbered)
                                   m_shownNumbers.Forget(groupId, tradeDate);
                               if (recordKey && replacedRecord)
                                   m_imports[*recordKey] = *replacedRecord;
                               else if (recordKey)
                                   m_imports.erase(*recordKey);
                           });
}

// Does not edit the held group: it marks the old one deleted and appends the new one, so that a
// failed save can be undone by dropping the new group and clearing the mark. When no held group
// matches, the call amounts to an add.
bool CPolicyGroupManager::ModifyPolicyGroup(const SPolicyGroup& group, std::string& errorText)
{
    const auto refuse = [&](std::string text) {
        errorText = std::move(text);
        return false;
    };
    if (std::optional<std::string> refusal = GroupRefusal(group, "修改条件单失败"))
        return refuse(std::move(*refusal));

    const std::int32_t groupNo = group.Get(policy_group_field::kGroupNo);
    const auto old = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& held) {
        if (!held->IsLive())
            return false;
        if (held->Get(policy_group_field::kTradeDate) == group.Get(policy_group_field::kTradeDate) &&
            held->Get(policy_group_field::kGroupId) == group.Get(policy_group_field::kGroupId))
            return true;
        // The second way to match, by number and direction, leaves the trade date out, so a group
        // given a new id or date still replaces the one shown under its number. The number -1
        // means none and never matches.
        return groupNo != kNoGroupNo && held->Get(policy_group_field::kGroupNo) == groupNo &&
               held->Get(policy_group_field::kDirection) == group.Get(policy_group_field::kDirection);
    });
    if (old == m_groups.end() && m_groups.size() >= kMaxGroups)
        return refuse(Format("添加一组条件单失败，最多只支持%lld条件单！", kMaxGroups));
    // Taken from the iterator now, since push_back below may invalidate iterators while the group
    // itself stays where it is.
    SPolicyGroup* replaced = old != m_groups.end() ? old->get() : nullptr;
    if (replaced != nullptr)
        replaced->Set(policy_group_field::kDeleted, 1);

    auto stored = std::make_unique<SPolicyGroup>(group);
    // The items of a numbered buy group are numbered from 1 in their present order, so three items
    // become 1, 2 and 3. Sell groups and those with the number -1 keep theirs.
    if (stored->IsBuy() && groupNo != kNoGroupNo) {
        DWORD no = 0;
        for (STradeSignalItem& item : stored->Items())
            item.Set(signal_item_field::kItemNo, ++no);
    }
    const SPolicyGroup* added = stored.get();
    m_groups.push_back(std::move(stored));
    // Both dates are passed on because the replaced group may lie under another trade date than
    // the new one, when it was matched by number. The date is 0 when nothing was replaced.
    const DWORD oldDate = replaced != nullptr ? replaced->Get(policy_group_field::kTradeDate) : 0;
    // Not saved, the old group lives again: when its own date was written meanwhile, the next
    // save writes it back.
    return ChangedByCaller(EHeldChange::Modify, *added, {group.Get(policy_group_field::kTradeDate), oldDate}, errorText,
                           [this, added, replaced] {
                               Forget(added);
                               if (replaced != nullptr)
                                   replaced->Set(policy_group_field::kDeleted, 0);
                           });
}

bool CPolicyGroupManager::MarkGroupDeleted(std::int32_t groupId, DWORD tradeDate, std::string* errorText)
{
    SPolicyGroup* group = FindLive(groupId, tradeDate);
    // A group that is not there counts as deleted: the call succeeds, and Changed runs all the
    // same.
    if (group == nullptr) {
        Changed();
        return true;
    }
    const WORD direction = group->Get(policy_group_field::kDirection);
    // Read before Forget below, since the undo needs the number to remember it again. Without it a
    // group that stays after a failed delete could come back under another number.
    const std::optional<int> shown = m_shownNumbers.Find(groupId, tradeDate, direction);
    group->Set(policy_group_field::kDeleted, 1);
    m_shownNumbers.Forget(groupId, tradeDate);
    std::string failure;
    // Not saved, the file still holds the group: so does the store, and the investor hears it stays.
    if (ChangedByCaller(
            EHeldChange::Delete, *group, {tradeDate}, failure, [this, group, groupId, tradeDate, direction, shown] {
                group->Set(policy_group_field::kDeleted, 0);
                if (shown.has_value())
                    m_shownNumbers.Remember(groupId, tradeDate,
                                            {direction, group->Get(policy_group_field::kGroupKind), *shown});
            }))
        return true;
    std::string text = "该组条件单未能删除：删除无法写入文件，这组条件单仍然保留。\r\n" + failure;
    // A caller that passes errorText gets the message there and must show it; otherwise it goes to
    // the notice callback, if one is set.
    if (errorText != nullptr)
        *errorText = std::move(text);
    else if (m_saveFailureNotice)
        m_saveFailureNotice(text);
    return false;
}

// Overwrites in place every live group with the same trade date and id. Returns how many were
// replaced, 0 when none matched, and -1 when the change was not saved and the earlier contents
// were put back.
int CPolicyGroupManager::ReplaceGroup(const SPolicyGroup& group, std::string& errorText)
{
    std::vector<std::pair<SPolicyGroup*, SPolicyGroup>> replaced;
    for (const auto& held : m_groups) {
        if (!IsPolicyGroupValid(held.get()) || !held->IsLive() ||
            held->Get(policy_group_field::kTradeDate) != group.Get(policy_group_field::kTradeDate) ||
            held->Get(policy_group_field::kGroupId) != group.Get(policy_group_field::kGroupId))
            continue;
        // The contents are exchanged and not the pointer, so the group keeps its address and its
        // place in the list, and pointers handed out by Groups see the new contents.
        replaced.emplace_back(held.get(), std::exchange(*held, group));
    }
    if (replaced.empty())
        return 0;
    // The count and the first group are taken before the lambda takes over the vector by move. The
    // reference leads to the group in the store and not into the vector, so it outlives the move.
    const std::size_t count = replaced.size();
    const SPolicyGroup& first = *replaced.front().first;
    return ChangedByCaller(EHeldChange::Modify, first, {group.Get(policy_group_field::kTradeDate)}, errorText,
                           [replaced = std::move(replaced)] {
                               for (auto& [held, before] : replaced)
                                   *held = before;
                           })
               ? static_cast<int>(count)
               : -1;
}

// The mark is added by OR, which keeps the other flags of each item. From then on AnyServerMarked
// holds for the group, and its item numbers and funds are no longer worked out here.
void CPolicyGroupManager::MarkItemsSubmitted(std::int32_t groupId, DWORD tradeDate)
{
    if (SPolicyGroup* group = FindLive(groupId, tradeDate))
        for (STradeSignalItem& item : group->Items())
            item.Set(signal_item_field::kItemFlags,
                     item.Get(signal_item_field::kItemFlags) | signal_item_field::kServerMark);
    Changed();
}

// Unlike MarkItemsSubmitted, a missing group ends the call without Changed, as there is nothing to
// note the answer on.
void CPolicyGroupManager::NoteSubmission(std::int32_t groupId, DWORD tradeDate, bool accepted, const std::string& text)
{
    SPolicyGroup* group = FindLive(groupId, tradeDate);
    if (group == nullptr)
        return;
    group->Set(policy_group_field::kLocalSubmission,
               static_cast<BYTE>(accepted ? ELocalSubmission::Accepted : ELocalSubmission::Failed));
    // What the server said last stands until its list brings the group's own state.
    group->SetText(policy_group_field::kLastError, text);
    Changed();
}

// All refusals come before the item is added, so a refused insert leaves the group unchanged. With
// recompute the funds are worked out anew, but only for an unmarked buy or repo group.
bool CPolicyGroupManager::InsertSignal(const STradeSignalItem& item, std::int32_t groupId, std::string& errorText,
                                       bool recompute)
{
    const auto refuse = [&](std::string text) {
        errorText = std::move(text);
        return false;
    };
    if (item.Get(signal_item_field::kGroupId) != groupId)
        return refuse("信号GroupId和要插入的GroupId不在同一组，不允许插入！");
    // The trade date is not compared: the first live group with this id whose signal type equals
    // the item's hold type takes the item.
    const auto found = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& held) {
        return held->IsLive() && held->Get(policy_group_field::kGroupId) == groupId &&
               held->Get(policy_group_field::kSignalType) == item.Get(signal_item_field::kHoldType);
    });
    if (found == m_groups.end())
        return refuse(Format("添加条件单失败，未能找到条件单组%lld。", static_cast<std::uint32_t>(groupId)));
    SPolicyGroup& group = **found;
    if (item.IsBuy() != group.IsBuy())
        return refuse("插入的条件单交易方向和条件单组交易方向不一致！");
    if (group.Items().size() >= kMaxGroupItems)
        return refuse(Format("插入条件单失败，每组条件单最多只支持%lld个条件单！", kMaxGroupItems));
    // Only a buy group refuses a security it already holds; a sell group may name one several
    // times.
    if (group.IsBuy()) {
        const std::string code = item.Text(signal_item_field::kStockCode);
        for (const STradeSignalItem& held : group.Items())
            if (held.Text(signal_item_field::kStockCode) == code)
                return refuse("同组条件单不能存在重复股票 " + code + " " + item.Text(signal_item_field::kStockName) +
                              "  周期：" + std::string(GetSignalPeriodName(item.Get(signal_item_field::kHoldType))) +
                              "！");
    }
    // The number is set before AddItem, while the size is still the old one: with three items
    // held, the new one becomes number 4.
    STradeSignalItem added = item;
    if (group.IsBuy())
        added.Set(signal_item_field::kItemNo, group.Items().size() + 1);
    (void)group.AddItem(added);
    if (recompute && !AnyServerMarked(group)) {
        if (group.IsBuy())
            CalcOccupiedFunds(group);
        else if (group.Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Repo))
            CalcOccupiedFundsMax(group);
    }
    // Goes over all the items and not just the new one, so that those added before their market's
    // account was known get its number now. Filled ones stay as they are.
    for (STradeSignalItem& held : group.Items())
        FillSignalSecuid(held);
    Changed();
    return true;
}

void CPolicyGroupManager::SetGroupResubmitCount(std::int32_t groupId, DWORD tradeDate, WORD direction, BYTE count)
{
    if (SPolicyGroup* group = FindActiveGroup(groupId, tradeDate, direction))
        group->Set(policy_group_field::kMaxOrderFailedCount, count);
    Changed();
}

void CPolicyGroupManager::SetGroupDrawDown(std::int32_t groupId, DWORD tradeDate, WORD direction, BYTE flag,
                                           float percent)
{
    // Only direction 0 has a draw-down check. For another direction, or when no active group is
    // found, nothing is set, though Changed still runs.
    SPolicyGroup* group = direction == 0 ? FindActiveGroup(groupId, tradeDate, direction) : nullptr;
    if (group != nullptr) {
        group->Set(policy_group_field::kCheckDrawDown, flag);
        group->Set(policy_group_field::kDrawDownPercent, percent);
    }
    Changed();
}

// The calendar must be set before this is called; CloneGroup, NewGroupNo and IsGroupNoFree test it
// first.
DWORD CPolicyGroupManager::SubmitTradeDate(BYTE groupKind) const
{
    return m_calendar->GetSubmitTradeDate(static_cast<EGroupKind>(groupKind));
}

// Gives a fresh group with a new id, number and date, without marks, traded quantities or status,
// or null for a group that is not valid or live. The copy is not stored: the caller has to add it.
std::unique_ptr<SPolicyGroup> CPolicyGroupManager::CloneGroup(const SPolicyGroup& group)
{
    if (!IsPolicyGroupValid(&group) || !group.IsLive() || m_calendar == nullptr || m_clock == nullptr)
        return nullptr;
    auto copy = std::make_unique<SPolicyGroup>(group);
    const BYTE kind = group.Get(policy_group_field::kGroupKind);
    DWORD date = SubmitTradeDate(kind);
    // A repo sell group of today copied at 15:29:59 (152959) keeps today's date, while at 15:30:00
    // (153000) it moves to the submit date. A group of another day takes the submit date at any
    // hour.
    if (!group.IsBuy() && kind == static_cast<BYTE>(EGroupKind::Repo)) {
        const SServerTime now = m_clock->Now();
        if (group.Get(policy_group_field::kTradeDate) == now.date && now.time <= kSameDayCopyBefore)
            date = now.date;
    }
    // A copied buy takes the period chosen in the manager's view, or 4 when there is no view or it
    // gives no filter. The 0 is not used for a sell, which keeps its own signal type.
    WORD period = 0;
    if (group.IsBuy()) {
        const std::optional<SManagerFilter> filter = m_view ? m_view() : std::nullopt;
        period = filter ? filter->period : 4;
    }
    copy->Set(policy_group_field::kGroupNo, NewGroupNo(copy->Get(policy_group_field::kDirection), date));
    const std::int32_t id = NewGroupId();
    copy->Set(policy_group_field::kGroupId, id);
    copy->Set(policy_group_field::kTradeDate, date);
    if (group.IsBuy())
        copy->Set(policy_group_field::kSignalType, period);
    // The id and date must be the same in the head and in every item, since InsertSignal refuses
    // an item whose group id differs. Clearing the flags removes the server mark, so that AddGroup
    // treats the copy as new and gives it the current limits.
    for (STradeSignalItem& item : copy->Items()) {
        item.Set(signal_item_field::kGroupId, id);
        item.Set(signal_item_field::kTradeDate, date);
        item.Set(signal_item_field::kSignalId, 0);
        item.Set(signal_item_field::kSignalGroupId, 0);
        item.Set(signal_item_field::kItemFlags, 0);
        if (group.IsBuy()) {
            item.Set(signal_item_field::kServerTradedQty, 0);
            item.Set(signal_item_field::kServerTradedAmount, 0);
            item.Set(buy_field::kPreClose, 0);
            item.SetBuyStatus({});
        } else if (kind == static_cast<BYTE>(EGroupKind::Repo)) {
            item.Set(signal_item_field::kServerTradedQty, 0);
            item.Set(signal_item_field::kServerTradedAmount, 0);
            item.SetRepoStatus({});
        } else {
            ResetStockSellCopy(item);
        }
    }
    // The end is exclusive, hence the added 1; the head must be at least 285 bytes long.
    const auto head = copy->MutableBytes();
    std::fill(head.begin() + kServerPartBegin, head.begin() + kServerPartEnd + 1, BYTE{0});
    // A copy of a group that denies modification may be changed itself, and AddGroup may number
    // its items.
    copy->Set(policy_group_field::kDenyModify, 0);
    return copy;
}

// Tells whether a group of this date and kind is shown together with those of tradeDate. Take
// calendar day 5, trade date 8 and submit date 8: for tradeDate 5 the dates 5, 8 and 9 share
// numbers, while for tradeDate 4, which is past, only date 4 does.
bool CPolicyGroupManager::SharesNumbers(DWORD date, BYTE kind, DWORD tradeDate) const
{
    const DWORD today = m_calendar->TradeDate();
    const DWORD calendarDay = m_calendar->Clock().Date();
    // The lists of today show the groups of the calendar day, the trade date and every date
    // from the submit date on together: no two of those may show one number.
    const auto current = [&](DWORD d, BYTE k) { return d == calendarDay || d == today || d >= SubmitTradeDate(k); };
    return tradeDate >= today || tradeDate == calendarDay ? current(date, kind) : date == tradeDate;
}

// SharesNumbers is not symmetric, as the submit date depends on the kind. Let today be 7, with
// submit date 8 for kind A and 9 for kind B. Asked for date 7 of kind A, a held group of date 8
// and kind B is not current by its own kind, but date 7 is current for kind A seen from date 8, so
// its number counts.
void CPolicyGroupManager::ForEachNumberSharedWith(
    WORD direction, DWORD tradeDate, BYTE kind,
    const std::function<void(std::int32_t groupId, DWORD date, int no)>& visit) const
{
    const auto count = [&](std::int32_t groupId, DWORD date, BYTE groupKind, int no) {
        // Both ends of the relation: a group of another kind counts when its lists show the
        // date asked for, or the date's lists show it.
        if (no != kNoGroupNo && no <= kLargestCountedGroupNo &&
            (SharesNumbers(date, groupKind, tradeDate) || SharesNumbers(tradeDate, kind, date)))
            visit(groupId, date, no);
    };
    for (const auto& group : m_groups) {
        if (!IsPolicyGroupValid(group.get()) || !group->IsLive() ||
            group->Get(policy_group_field::kDirection) != direction)
            continue;
        count(group->Get(policy_group_field::kGroupId), group->Get(policy_group_field::kTradeDate),
              group->Get(policy_group_field::kGroupKind), group->Get(policy_group_field::kGroupNo));
    }
    // A number shown before belongs to its group still, even while the server's list has not
    // brought that group back (a deleted group's number was forgotten at the delete).
    m_shownNumbers.ForEach([&](DWORD date, std::int32_t groupId, const CShownGroupNumbers::SNumber& shown) {
        // A live group is dealt with by the loop above with the number it holds now, so its
        // remembered number is passed over.
        if (shown.direction == direction && FindLive(groupId, date) == nullptr)
            count(groupId, date, shown.kind, shown.number);
    });
}

int CPolicyGroupManager::NewGroupNo(WORD direction, DWORD tradeDate) const
{
    return NewGroupNo(direction, tradeDate, static_cast<BYTE>(EGroupKind::Stock));
}

// One above the largest number in use; gaps are not filled, so 1, 2 and 5 give 6, and no numbers
// at all give 1. Without a calendar the result is 0, which IsGroupNoFree does not accept as a
// number.
int CPolicyGroupManager::NewGroupNo(WORD direction, DWORD tradeDate, BYTE kind) const
{
    if (m_calendar == nullptr)
        return 0;
    int largest = 0;
    ForEachNumberSharedWith(direction, tradeDate, kind,
                            [&](std::int32_t, DWORD, int no) { largest = std::max(largest, no); });
    return largest + 1;
}

bool CPolicyGroupManager::IsGroupNoFree(const SPolicyGroup& group, int number) const
{
    if (number <= 0 || number > kLargestCountedGroupNo)
        return false;
    if (m_calendar == nullptr)
        return true;
    const std::int32_t groupId = group.Get(policy_group_field::kGroupId);
    const DWORD tradeDate = group.Get(policy_group_field::kTradeDate);
    bool free = true;
    ForEachNumberSharedWith(group.Get(policy_group_field::kDirection), tradeDate,
                            group.Get(policy_group_field::kGroupKind), [&](std::int32_t id, DWORD date, int no) {
                                // The group itself, told by id and date, does not block its own
                                // number. Once another group has it, the result stays false for
                                // the rest of the visits.
                                free = free && (no != number || (id == groupId && date == tradeDate));
                            });
    return free;
}

// A group remembered as 3 that now comes with 7 gets 3 if that is free, else 7 if that is free,
// else a new number.
int CPolicyGroupManager::ShownOrNewGroupNo(const SPolicyGroup& group) const
{
    const WORD direction = group.Get(policy_group_field::kDirection);
    const DWORD date = group.Get(policy_group_field::kTradeDate);
    // The number the investor saw the group under stays when no other group shown with it has
    // taken it meanwhile: one it had before this add, else the one it comes with.
    if (const std::optional<int> shown = m_shownNumbers.Find(group.Get(policy_group_field::kGroupId), date, direction);
        shown && IsGroupNoFree(group, *shown))
        return *shown;
    if (const int own = group.Get(policy_group_field::kGroupNo); IsGroupNoFree(group, own))
        return own;
    return NewGroupNo(direction, date, group.Get(policy_group_field::kGroupKind));
}

std::int32_t CPolicyGroupManager::NewGroupId()
{
    const SYSTEMTIME now = plat::GetLocalTime();
    // The local time written as digits, hours first: 14:05:09.123 gives 140509123. The largest
    // value, 235959999, fits the 32-bit id.
    std::int32_t id = now.wHour * 10'000'000 + now.wMinute * 100'000 + now.wSecond * 1'000 + now.wMilliseconds;
    const DWORD date = m_calendar != nullptr ? m_calendar->GetSubmitTradeDate(EGroupKind::Any)
                                             : static_cast<DWORD>(now.wYear * 10000 + now.wMonth * 100 + now.wDay);
    // Two ids asked for within one millisecond, or after the local clock went back, would be equal
    // or fall behind; going one above the last id keeps them rising for the same date. The loop
    // below then steps over ids that live groups of that date hold.
    if (m_lastGroupId.first == date && id <= m_lastGroupId.second)
        id = m_lastGroupId.second + 1;
    int ignored = 0;
    while (FindGroupNo(id, date, ignored))
        ++id;
    m_lastGroupId = {date, id};
    return id;
}

const SPolicyGroup* CPolicyGroupManager::FindLive(std::int32_t groupId, DWORD tradeDate) const
{
    for (const auto& group : m_groups)
        if (group->IsLive() && group->Get(policy_group_field::kGroupId) == groupId &&
            group->Get(policy_group_field::kTradeDate) == tradeDate)
            return group.get();
    return nullptr;
}

SPolicyGroup* CPolicyGroupManager::FindLive(std::int32_t groupId, DWORD tradeDate)
{
    // The const is added only by the const overload; the groups themselves are not const, so
    // casting it away is well defined.
    return const_cast<SPolicyGroup*>(std::as_const(*this).FindLive(groupId, tradeDate));
}

// When no live group is found, groupNo keeps the value the caller gave it.
bool CPolicyGroupManager::FindGroupNo(std::int32_t groupId, DWORD tradeDate, int& groupNo) const
{
    const SPolicyGroup* group = FindLive(groupId, tradeDate);
    if (group == nullptr)
        return false;
    groupNo = group->Get(policy_group_field::kGroupNo);
    return true;
}

WORD CPolicyGroupManager::GetGroupSignalType(std::int32_t groupId, DWORD tradeDate) const
{
    const SPolicyGroup* group = FindLive(groupId, tradeDate);
    return group == nullptr ? 0 : group->Get(policy_group_field::kSignalType);
}

SPolicyGroup* CPolicyGroupManager::FindActiveGroup(std::int32_t groupId, DWORD tradeDate, WORD direction)
{
    for (const auto& group : m_groups)
        if (IsActive(*group, groupId, tradeDate, direction))
            return group.get();
    return nullptr;
}

std::vector<std::int32_t> CPolicyGroupManager::GetImportedGroupIds(DWORD tradeDate) const
{
    std::vector<std::int32_t> ids;
    for (const auto& group : m_groups)
        if (IsPolicyGroupValid(group.get()) && group->Get(policy_group_field::kTradeDate) == tradeDate &&
            group->Get(policy_group_field::kDenyModify) != 0)
            ids.push_back(group->Get(policy_group_field::kGroupId));
    return ids;
}

const SPolicyGroupImportRecord* CPolicyGroupManager::FindImportRecord(std::int32_t groupId, DWORD tradeDate) const
{
    // The pointer leads into m_imports: a later add under the same key overwrites the record
    // behind it, and undoing an add may erase it.
    const auto found = m_imports.find({groupId, tradeDate});
    return found == m_imports.end() ? nullptr : &found->second;
}

void CPolicyGroupManager::SetGroupNote(std::int32_t groupId, DWORD tradeDate, std::string text)
{
    // A second note for the same group replaces the first. Changed is not called, so setting a
    // note starts no save here.
    m_notes[{groupId, tradeDate}] = std::move(text);
}

std::string CPolicyGroupManager::GetGroupNote(std::int32_t groupId, DWORD tradeDate) const
{
    const auto found = m_notes.find({groupId, tradeDate});
    return found == m_notes.end() ? std::string() : found->second;
}

// The groups still belong to the store, and those marked deleted are in the list too, so callers
// have to ask IsLive.
std::vector<const SPolicyGroup*> CPolicyGroupManager::Groups() const
{
    std::vector<const SPolicyGroup*> groups;
    groups.reserve(m_groups.size());
    for (const auto& group : m_groups)
        groups.push_back(group.get());
    return groups;
}

void CPolicyGroupManager::AssignPolicyIds(SPolicyGroup& group)
{
    if (!IsPolicyGroupValid(&group) || AnyServerMarked(group))
        return;
    if (!group.IsBuy() && group.Get(policy_group_field::kGroupKind) != static_cast<BYTE>(EGroupKind::Repo))
        return;
    // Let A have number 2 and B number 1, with B depending on 2. The first pass gives A 3 and B 4,
    // the second A 1 and B 2, and B ends up depending on 1, which is A. In a single pass A would
    // become 1 and B's dependence 1, and then renumbering B from 1 to 2 would make B depend on
    // itself.
    WORD next = 0;
    for (const STradeSignalItem& item : group.Items())
        next = std::max(next, item.ItemNo());
    // Every number first moves above the old ones, so the second pass never takes an old
    // number for a new one; dependants follow their order in both passes.
    for (STradeSignalItem& item : group.Items()) {
        next = static_cast<WORD>(next + 1);
        if (next == 0xFFFF)
            next = 1;
        const WORD old = item.ItemNo();
        item.Set(signal_item_field::kItemNo, next);
        RewriteDependants(group, old, next);
    }
    WORD position = 0;
    for (STradeSignalItem& item : group.Items()) {
        const WORD old = item.ItemNo();
        item.Set(signal_item_field::kItemNo, ++position);
        RewriteDependants(group, old, position);
    }
}

// Orders for one security are added up, and the security with the largest sum decides, not the
// total of all. With stored prices of 100000, which count as 10, quantities 100 and 200 of one
// code make 3000 and 250 of another 2500; the result is 3000 x 1.001 = 3003.
void CPolicyGroupManager::CalcOccupiedFunds(SPolicyGroup& group)
{
    if (!IsPolicyGroupValid(&group) || !group.IsBuy() || AnyServerMarked(group))
        return;
    std::map<std::string, double> byCode;
    for (const STradeSignalItem& item : group.Items()) {
        std::int64_t price = item.Get(buy_field::kOrderPrice);
        // A RiseAdd order has its price reckoned from the range high: with a high of 100000 and an
        // offset of 500, direction 0 gives 100500, direction 1 gives 99500 and other values leave
        // 100000.
        if (item.Get(signal_item_field::kPositionType) == static_cast<BYTE>(EPositionType::RiseAdd)) {
            const std::int64_t high = item.Get(buy_field::kRangeHighPrice);
            const std::int64_t offset = item.Get(buy_field::kPriceFloat);
            switch (item.Get(buy_field::kPriceFloatDir)) {
            case 0: price = high + offset; break;
            case 1: price = high - offset; break;
            default: price = high; break;
            }
        }
        byCode[FoldedCode(item)] +=
            static_cast<double>(price) * static_cast<double>(item.Get(buy_field::kOrderQty)) * 0.0001;
    }
    double largest = 0;
    for (const auto& [code, sum] : byCode)
        largest = std::max(largest, sum);
    const double funds = largest * 1.001;
    group.Set(policy_group_field::kOccupiedFunds, funds);
    group.Set(policy_group_field::kReferenceFunds, funds);
}

void CPolicyGroupManager::CalcOccupiedFundsMax(SPolicyGroup& group)
{
    if (!IsPolicyGroupValid(&group) ||
        group.Get(policy_group_field::kGroupKind) != static_cast<BYTE>(EGroupKind::Repo) || AnyServerMarked(group))
        return;
    // The largest sell quantity counts, not the sum of the items; a group without any gives 0.
    std::int64_t lots = 0;
    for (const STradeSignalItem& item : group.Items())
        lots = std::max(lots, item.Get(repo_field::kSellQty));
    // x 1.00001 rounded up, in whole numbers: 1.00001 has no exact double, and a product that
    // lands a hair above a whole number would round up one yuan too far.
    const std::int64_t yuan = lots * 100;
    // Adding 99999 before the division rounds up: 10 lots are 1000 yuan, 1000.01 with the
    // surcharge, and become 1001. 1000 lots come to exactly 100001 and stay there.
    const std::int64_t funds = (yuan * 100'001 + 99'999) / 100'000;
    group.Set(policy_group_field::kOccupiedFunds, static_cast<double>(funds));
    group.Set(policy_group_field::kReferenceFunds, static_cast<double>(funds));
}

int CPolicyGroupManager::CountStocks(const SPolicyGroup& group)
{
    std::set<std::string> codes;
    for (const STradeSignalItem& item : group.Items())
        codes.insert(FoldedCode(item));
    return static_cast<int>(codes.size());
}

// A group that is not of the repo kind has no such value and gives 0.
std::int64_t CPolicyGroupManager::GetMaxItemValue(const SPolicyGroup& group)
{
    if (group.Get(policy_group_field::kGroupKind) != static_cast<BYTE>(EGroupKind::Repo))
        return 0;
    std::int64_t largest = 0;
    for (const STradeSignalItem& item : group.Items())
        if (item.IsRepo())
            largest = std::max(largest, item.Get(repo_field::kSellQty));
    return largest;
}

// The two flags are only ever set to true here, so the caller must start them at false; both are
// true for a mixed group.
std::size_t CPolicyGroupManager::GetItemOrigins(const SPolicyGroup& group, bool& someMarked, bool& someUnmarked)
{
    for (const STradeSignalItem& item : group.Items())
        (item.IsServerMarked() ? someMarked : someUnmarked) = true;
    return group.ItemCount();
}

bool CPolicyGroupManager::HasServerRestoredItem(const SPolicyGroup& group)
{
    return AnyServerMarked(group);
}

// The first account of the market is taken, and null means there is none. The pointer leads into
// m_accounts and lasts until that list is replaced.
const SShareholderAccount* CPolicyGroupManager::AccountOfMarket(char market) const
{
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [market](const SShareholderAccount& account) { return account.market == market; });
    return found == m_accounts.end() ? nullptr : &*found;
}

// A number already in the item is kept, so filling again does no harm. When the market has no
// account the field stays empty and a later call can still fill it.
void CPolicyGroupManager::FillSignalSecuid(STradeSignalItem& item) const
{
    if (!item.Text(signal_item_field::kSecuid).empty())
        return;
    if (const SShareholderAccount* account = AccountOfMarket(item.MarketByte()))
        item.SetText(signal_item_field::kSecuid, account->secuid.substr(0, kSecuidChars));
}

void CPolicyGroupManager::FillImportSecuid(STavroPolicyItem& policy) const
{
    FillImportSecuid(policy, m_accounts);
}

// Takes the account list as an argument, so it needs no store. As in FillSignalSecuid a filled
// number is kept, but the cut is at 12 characters instead of 20.
void CPolicyGroupManager::FillImportSecuid(STavroPolicyItem& policy, std::span<const SShareholderAccount> accounts)
{
    if (!policy.secuid.empty())
        return;
    const auto found = std::find_if(accounts.begin(), accounts.end(), [&policy](const SShareholderAccount& account) {
        return account.market == static_cast<char>(policy.market);
    });
    if (found != accounts.end())
        policy.secuid = found->secuid.substr(0, kImportSecuidChars);
}

bool CPolicyGroupManager::ConvertImportedSignal(STradeSignalItem& newItem, std::span<const BYTE> oldItem)
{
    // The arguments change places: the reader takes the old bytes first and the item to fill
    // second.
    return ReadLegacySignalItem(oldItem, newItem);
}
