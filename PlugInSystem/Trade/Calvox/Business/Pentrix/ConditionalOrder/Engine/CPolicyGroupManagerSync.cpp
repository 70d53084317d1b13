// The store against the server: comparing a group the server holds with the local copy, and
// taking the server's group and policy states into the local groups.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IPolicyServerLists.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"
#include "Common/Utility/LittleEndian.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Opens the messages about a difference; the texts for an empty group and for a missing local
// record in CheckServerGroupMatch go without it.
constexpr const char* kPrefix = "线上条件单与本地条件单";

// Code and name in the brackets come from the local item, so even a message that the stock codes
// differ shows the local code.
std::string ItemText(const char* what, const STradeSignalItem& local)
{
    return std::string(kPrefix) + what + "（" + local.Text(signal_item_field::kStockCode) + " " +
           local.Text(signal_item_field::kStockName) + "）！";
}

// A parameter of a sell condition: where it lies in the entry, its words and whether it must
// match exactly (else a difference of 1, a rounding on either side, is no difference).
struct SParamCheck {
    std::size_t offset;
    // ParamValue tests this before exact: for a two-byte field, exact only sets how the gap is
    // judged, not how the bytes are read.
    bool twoBytes;
    bool exact;
    // Null for the stop-loss and take-profit lines, whose whole message ParamText picks by
    // condition.
    const char* words;
};

constexpr SParamCheck kMaxRiseLow{4, false, false, "最大涨幅(区间-低)"};
constexpr SParamCheck kMaxRiseHigh{8, false, false, "最大涨幅(区间-高)"};

// The same offset holds different things under different conditions: 4 is the line itself for a
// stop loss, the low end of a range for the fall-backs and the holding period for Overtime. The
// order of a list is the order in which differences are found, and a condition without a case
// gives an empty list, so none of its values are compared.
std::vector<SParamCheck> ParamChecks(ESellCondition condition)
{
    switch (condition) {
    case ESellCondition::StopLoss:
    case ESellCondition::TakeProfit: return {{4, false, false, nullptr}};
    case ESellCondition::FallBack1:
        return {kMaxRiseLow, kMaxRiseHigh, {12, false, false, "回落幅度"}, {16, false, false, "涨幅"}};
    case ESellCondition::FallBack2:
        return {kMaxRiseLow,
                kMaxRiseHigh,
                {12, false, false, "区间涨幅(区间-低)"},
                {16, false, false, "区间涨幅(区间-高)"}};
    case ESellCondition::FallBack3:
        return {kMaxRiseLow, kMaxRiseHigh, {12, false, false, "跌幅"}, {16, false, false, "区间涨幅"}};
    case ESellCondition::ExtendedFallBack:
        return {kMaxRiseLow,
                kMaxRiseHigh,
                {12, false, false, "回落幅度"},
                {16, false, false, "涨幅"},
                {20, true, true, "限制类型"},
                {26, false, true, "限制时间"}};
    case ESellCondition::Overtime: return {{4, false, true, "持股周期"}, {8, false, false, "涨幅"}};
    }
    return {};
}

// Widened to 64 bits so that the caller can subtract without overflow: 2147483647 minus -1 is
// 2147483648, which a 32-bit integer cannot hold. Values compared with a tolerance are read
// signed, the exact ones unsigned.
std::int64_t ParamValue(const CConstSellConditionEntry& entry, const SParamCheck& check)
{
    if (check.twoBytes)
        return entry.Get(RecordField<WORD>{check.offset});
    if (check.exact)
        return entry.Get(RecordField<DWORD>{check.offset});
    return entry.Get(RecordField<std::int32_t>{check.offset});
}

std::string ParamText(ESellCondition condition, const SParamCheck& check, const STradeSignalItem& local)
{
    // No words means one of the two single-line conditions, so anything but StopLoss gets the
    // take-profit text here.
    if (check.words == nullptr)
        return ItemText(condition == ESellCondition::StopLoss ? "卖出条件：止损线不一致" : "卖出条件：止盈线不一致",
                        local);
    const std::string what = std::string("卖出条件：") +
                             std::string(GetSellPolicyTypeName(static_cast<int>(ToSellPolicyType(condition)))) + "-" +
                             check.words + "不一致";
    return ItemText(what.c_str(), local);
}

// The first difference between two sell orders' conditions, over the entries in use on the
// server side; nothing when they agree.
std::optional<std::string> SellConditionDifference(const STradeSignalItem& server, const STradeSignalItem& local)
{
    // The position counts from kCondCounts, not from the start of the item.
    const auto bytes = [](const STradeSignalItem& item, std::size_t at) {
        return item.Bytes()[stock_sell_field::kCondCounts + at];
    };
    // The counts are compared before the loop, which walks the local entries by the server's
    // counts. Of the fourth byte only the low four bits matter: 0x13 and 0x23 both give 3 and
    // agree.
    if (bytes(server, 0) != bytes(local, 0) || bytes(server, 1) != bytes(local, 1) ||
        bytes(server, 2) != bytes(local, 2) || (bytes(server, 3) & 0x0F) != (bytes(local, 3) & 0x0F))
        return ItemText("所选卖出条件不一致", local);
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        const ESellCondition condition = *SellConditionFromNumber(number);
        for (int i = 0; i < server.CondCount(condition); ++i) {
            const CConstSellConditionEntry theirs = server.Entry(condition, i);
            if (!theirs.Enabled())
                continue;
            const CConstSellConditionEntry ours = local.Entry(condition, i);
            for (const SParamCheck& check : ParamChecks(condition)) {
                const std::int64_t gap = ParamValue(theirs, check) - ParamValue(ours, check);
                // With a tolerance, 500 against 501 passes (a gap of 1) and 500 against 502 is
                // reported; for an exact field 500 against 501 is reported already.
                if (check.exact ? gap != 0 : std::llabs(gap) > 1)
                    return ParamText(condition, check, local);
            }
        }
    }
    return std::nullopt;
}

// The first field that differs decides the message, so the order of the checks is the order in
// which the user learns of differences. Nothing is returned when the two items agree.
std::optional<std::string> ItemDifference(const STradeSignalItem& server, const STradeSignalItem& local)
{
    using namespace signal_item_field;
    if (server.Get(kTradeDate) != local.Get(kTradeDate))
        return ItemText("拟交易日期不一致", local);
    if (server.Get(kGroupId) != local.Get(kGroupId) || server.Get(kItemNo) != local.Get(kItemNo) ||
        server.Get(kSignalId) != local.Get(kSignalId) || server.Get(kSignalGroupId) != local.Get(kSignalGroupId))
        return ItemText("条件单号不一致", local);
    if (server.Get(kHoldType) != local.Get(kHoldType))
        return ItemText("周期不一致", local);
    if (server.Text(kSecuid) != local.Text(kSecuid))
        return ItemText("股东代码不一致", local);
    if (server.MarketByte() != local.MarketByte())
        return ItemText("市场代码不一致", local);
    if (server.Text(kStockCode) != local.Text(kStockCode))
        return ItemText("股票代码不一致", local);
    if (server.Get(kTimeBegin) != local.Get(kTimeBegin) || server.Get(kTimeEnd) != local.Get(kTimeEnd))
        return ItemText("条件生效时间不一致", local);
    // Has to come before the branches below: they choose the field layout by the local item alone
    // and then read both items with it.
    if (server.IsBuy() != local.IsBuy())
        return ItemText("交易方向不一致", local);
    if (local.IsBuy()) {
        if (server.Get(buy_field::kOrderQty) != local.Get(buy_field::kOrderQty))
            return ItemText("股数不一致", local);
        if (server.Get(buy_field::kOrderPrice) != local.Get(buy_field::kOrderPrice))
            return ItemText("买入价格不一致", local);
        // For a buy, the previous close counts only where the local item's kind is 0.
        if (local.Get(kItemKind) == 0 && server.Get(buy_field::kPreClose) != local.Get(buy_field::kPreClose))
            return ItemText("昨收价不一致", local);
        return std::nullopt;
    }
    // Repo sells end here with quantity and price; only the remaining sells have conditions to
    // compare.
    if (local.IsRepo()) {
        if (server.Get(repo_field::kSellQty) != local.Get(repo_field::kSellQty))
            return ItemText("股数不一致", local);
        if (server.Get(repo_field::kSellPrice) != local.Get(repo_field::kSellPrice))
            return ItemText("卖出价格不一致", local);
        return std::nullopt;
    }
    if (server.Get(stock_sell_field::kPreClose) != local.Get(stock_sell_field::kPreClose))
        return ItemText("昨收价不一致", local);
    return SellConditionDifference(server, local);
}

// The pointers lead into the group's own items, so the group must outlive the list and keep its
// items unchanged meanwhile. Item order is kept, since the caller pairs both sides by position.
std::vector<const STradeSignalItem*> ServerMarkedItems(const SPolicyGroup& group)
{
    std::vector<const STradeSignalItem*> marked;
    for (const STradeSignalItem& item : group.Items())
        if (item.IsServerMarked())
            marked.push_back(&item);
    return marked;
}

// A sell stock order's conditions take the server's states: an extended fall-back slot that
// was cancelled and posted again under later ids shows the sum over all of them.
void ApplyToSellConditions(STradeSignalItem& item, std::span<const STavroPolicyStatusItem> records, bool skipCancelled)
{
    // Set before any record is looked at, so an empty list of records marks the item as well; a
    // caller must therefore be sure that the server knows the group. The other flags are kept.
    item.Set(signal_item_field::kItemFlags, item.Get(signal_item_field::kItemFlags) | signal_item_field::kServerMark);
    // Without this reset every synchronisation would add to the last one: a slot showing 300
    // traded would show 600 after the same records came in again.
    for (int i = 0; i < item.CondCount(ESellCondition::ExtendedFallBack); ++i) {
        CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, i);
        if (!entry.Enabled())
            continue;
        // Only the sums start again; the texts of the block stay byte for byte.
        const std::size_t block = SellConditionTable(ESellCondition::ExtendedFallBack).statusAt;
        entry.Set(RecordField<WORD>{block + policy_status_field::kExecCount.offset}, 0);
        entry.Set(RecordField<std::int64_t>{block + policy_status_field::kTradedQty.offset}, 0);
        entry.Set(RecordField<std::int64_t>{block + policy_status_field::kTradedAmount.offset}, 0);
    }
    bool first = true;
    for (const STavroPolicyStatusItem& record : records) {
        // Dropped before the sums, so a cancelled record adds nothing to a slot's count, quantity
        // or amount.
        if (skipCancelled && record.status.cancelled != 0)
            continue;
        // A record whose policy id belongs to none of this item's entries is passed over.
        const auto index = item.FindEntryIndex(record.policyId);
        if (!index)
            continue;
        const ESellCondition condition = *ConditionOfPolicyId(record.policyId);
        CSellConditionEntry entry = item.Entry(condition, *index);
        const bool summed = condition == ESellCondition::ExtendedFallBack;
        // Entries that are not summed are cleared for each record, so of several records for one
        // entry the last one stands.
        if (!summed || first)
            entry.ClearStatus();
        first = false;
        SPolicyStatus status = record.status;
        if (summed) {
            // Only these three values add up; the rest of the status is the current record's.
            // Records of 100 and 200 shares for one slot give 0 + 100, then 100 + 200 = 300.
            const SPolicyStatus held = entry.Status();
            status.execCount = static_cast<WORD>(held.execCount + status.execCount);
            status.tradedQty += held.tradedQty;
            status.tradedAmount += held.tradedAmount;
        }
        entry.SetStatus(status);
    }
}

}  // namespace

// skipCancelled acts on the sell conditions alone. SyncServerGroups passes false and so counts
// cancelled records too; UpdateGroupStatus passes true and leaves them out.
void CPolicyGroupManager::ApplyPolicyStatuses(SPolicyGroup& group, std::span<const STavroPolicyStatusItem> records,
                                              bool skipCancelled)
{
    // In buy and repo groups each item is a policy of its own, and a record finds its item by
    // number. In other groups the policies are entries within the one item.
    if (group.IsBuy() || group.Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Repo)) {
        for (const STavroPolicyStatusItem& record : records)
            for (STradeSignalItem& item : group.Items())
                if (item.Get(signal_item_field::kItemNo) == record.policyId)
                    MergeItemStatus(&item, record);
        return;
    }
    // A sell group is expected to hold at least one item; only the first takes the states.
    ApplyToSellConditions(*group.Item(0), records, skipCancelled);
}

// Answers true when there is nothing to object to, which includes cases where no comparison was
// made. The text is written only along with false and is otherwise left as the caller passed it.
bool CPolicyGroupManager::CheckServerGroupMatch(const SPolicyGroup& serverGroup, std::string& text)
{
    using namespace policy_group_field;
    const auto differ = [&text](const char* what) {
        text = std::string(kPrefix) + what;
        return false;
    };
    if (!IsPolicyGroupValid(&serverGroup)) {
        text = "线上条件单为空！";
        return false;
    }
    // A group that is not live or is finished for good is not looked up locally at all.
    if (!serverGroup.IsLive() || CPolicyGroupManager::IsFinishedForGood(serverGroup))
        return true;
    const std::int32_t id = serverGroup.Get(kGroupId);
    const DWORD date = serverGroup.Get(kTradeDate);
    int groupNo = 0;
    // Both lookups must succeed: the id and date have to be known before the active group of this
    // direction is asked for. The number found is not used further.
    const SPolicyGroup* local =
        FindGroupNo(id, date, groupNo) ? FindActiveGroup(id, date, serverGroup.Get(kDirection)) : nullptr;
    if (local == nullptr) {
        text = "线上条件单在本地没有与之匹配的记录！";
        return false;
    }
    if (serverGroup.Get(kDirection) != local->Get(kDirection))
        return differ("交易方向不一致！");
    if (serverGroup.Get(kTradeDate) != local->Get(kTradeDate))
        return differ("拟交易日期不一致！");
    if (serverGroup.Get(kSignalType) != local->Get(kSignalType))
        return differ("周期不一致！");
    // Funds are compared for buys only and as floating-point values, hence the tolerance: 1000.00
    // against 1000.01 is a difference, a rounding remainder below 0.001 is not.
    if (serverGroup.IsBuy() && std::fabs(serverGroup.Get(kOccupiedFunds) - local->Get(kOccupiedFunds)) > 0.001)
        return differ("占用资金不一致！");
    if (serverGroup.Get(kTimeBegin) != local->Get(kTimeBegin) || serverGroup.Get(kTimeEnd) != local->Get(kTimeEnd))
        return differ("挂单生效时间不一致！");

    // Only what was submitted can differ from what the server holds.
    const auto theirs = ServerMarkedItems(serverGroup);
    const auto ours = ServerMarkedItems(*local);
    // If either side has no marked item there is nothing to pair, and the group passes on its head
    // fields alone.
    if (theirs.empty() || ours.empty())
        return true;
    if (theirs.size() != ours.size())
        return differ("条件个数不一致！");
    if (serverGroup.Get(kMaxOrderFailedCount) != local->Get(kMaxOrderFailedCount))
        return differ("允许服务器重复提交次数不一致！");
    // Pairs go by position, and the equal sizes checked above keep the local index in range.
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (auto difference = ItemDifference(*theirs[i], *ours[i])) {
            text = std::move(*difference);
            return false;
        }
    }
    return true;
}

// Takes the first record with this policy id. The output record stays untouched when the answer is
// false.
bool CPolicyGroupManager::GetPolicyStatusItem(std::int32_t groupId, WORD policyId, STavroPolicyStatusItem& record) const
{
    if (m_serverLists == nullptr)
        return false;
    for (const STavroPolicyStatusItem& held : m_serverLists->PolicyStatuses(groupId)) {
        if (held.policyId == policyId) {
            record = held;
            return true;
        }
    }
    return false;
}

// Goes through the local groups and takes what the server lists hold for each: first the group's
// status, then the states of its policies. For a single group both id and date must match. Without
// server lists nothing changes and no change is reported.
void CPolicyGroupManager::SyncServerGroups(bool oneGroupOnly, std::int32_t groupId, DWORD tradeDate)
{
    using namespace policy_group_field;
    if (m_serverLists == nullptr)
        return;
    for (const auto& group : m_groups) {
        if (!IsPolicyGroupValid(group.get()))
            continue;
        const std::int32_t id = group->Get(kGroupId);
        const DWORD date = group->Get(kTradeDate);
        if (oneGroupOnly && (id != groupId || date != tradeDate))
            continue;
        const auto record = m_serverLists->ServerGroup(id);
        if (record)
            MergeGroupStatus(group.get(), record->status);
        // A group that is not live has still taken the group status above, but takes no policy
        // states.
        if (!group->IsLive())
            continue;
        // Group ids are times of day: the same id on another date is another group.
        std::vector<STavroPolicyStatusItem> records = m_serverLists->PolicyStatuses(id);
        std::erase_if(records, [date](const STavroPolicyStatusItem& record) { return record.tradeDate != date; });
        // A group the server neither lists nor reports on for its date was never taken there: it
        // stays as it is (a sell order is not marked submitted, so it is neither shown in an
        // unknown state nor left out of its file).
        if (records.empty() && !(record && record->status.tradeDate == date))
            continue;
        ApplyPolicyStatuses(*group, records, false);
    }
    // Reported once after all the groups, so listeners do not see a half-synchronised store.
    Changed();
}

// The answer is a group status record, a four-byte little-endian count and that many policy
// elements. Everything is checked and read before the first group is touched, so an answer that is
// too short leaves the store as it was.
bool CPolicyGroupManager::UpdateGroupStatus(std::span<const BYTE> answer)
{
    using namespace policy_group_field;
    STavroGroupStatusItem status;
    if (!ReadTavroGroupStatusItem(answer, status) || answer.size() < kTavroGroupStatusItemSize + 4)
        return false;
    const std::size_t count = le::Get32(answer.data() + kTavroGroupStatusItemSize);
    const auto elements = answer.subspan(kTavroGroupStatusItemSize + 4);
    // Dividing the space instead of multiplying the count keeps a huge count from overflowing, and
    // it also bounds the vector made below. A tail of two and a half elements admits a count of 2
    // but not 3.
    if (count > elements.size() / kTavroPolicyStatusListElementSize)
        return false;
    std::vector<STavroPolicyStatusItem> records(count);
    // The bound above leaves a full element's bytes at each of these positions.
    for (std::size_t i = 0; i < count; ++i)
        (void)ReadTavroPolicyStatusItem(elements.subspan(i * kTavroPolicyStatusListElementSize), records[i]);

    // The loop does not stop at the first match: every live group with this id and date takes the
    // states.
    for (const auto& group : m_groups) {
        if (!IsPolicyGroupValid(group.get()) || !group->IsLive() || group->Get(kTradeDate) != status.tradeDate ||
            group->Get(kGroupId) != status.groupId)
            continue;
        MergeGroupStatus(group.get(), status);
        ApplyPolicyStatuses(*group, records, true);
    }
    Changed();
    // True says that the answer could be read, not that a local group matched it.
    return true;
}

// Gives the stopped status to live groups of the date that hold an item restored from the server
// but that the callback does not find listed. The callback is asked last, only for groups that
// passed the other tests.
void CPolicyGroupManager::MarkUnlistedGroups(DWORD tradeDate, const std::function<bool(std::int32_t groupId)>& listed)
{
    using namespace policy_group_field;
    constexpr DWORD kServerStopped = 30;
    bool changed = false;
    for (const auto& group : m_groups) {
        if (!IsPolicyGroupValid(group.get()) || !group->IsLive() || group->Get(kTradeDate) != tradeDate ||
            !HasServerRestoredItem(*group) || listed(group->Get(kGroupId)))
            continue;
        // A group that already has the status does not count as a change, so repeating the call
        // with the same list reports nothing.
        if (group->Get(kServerGroupStatus) == kServerStopped)
            continue;
        group->Set(kServerGroupStatus, kServerStopped);
        changed = true;
    }
    if (changed)
        Changed();
}
