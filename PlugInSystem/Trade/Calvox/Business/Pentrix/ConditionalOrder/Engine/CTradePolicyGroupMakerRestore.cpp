// Turning the server's records back into orders of a group: a policy record checked against its
// group head, an order rebuilt from a history record, the server's state taken into an order.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyClass.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>

namespace {

// The history record: a policy head extended by the server's state of the policy.
namespace history_field {
// Offsets count from the start of the whole record, not from the end of its head. The server's
// state takes four bytes: FillSignalFromPolicyItem keeps all of them on the item, but only the
// lowest one in the status.
inline constexpr std::size_t kServerState = 120;  // u32
inline constexpr std::size_t kCancelled = 133;    // u8
inline constexpr std::size_t kExecCount = 134;    // u16
inline constexpr std::size_t kTradedQty = 136;    // i64
inline constexpr std::size_t kTradedAmount = 144;
inline constexpr std::size_t kError = 152;  // 87 characters
inline constexpr std::size_t kErrorSize = 87;
inline constexpr std::size_t kSourceFile = 253;  // 24 characters
inline constexpr std::size_t kSourceFileSize = 24;
inline constexpr std::size_t kSourceLine = 278;
inline constexpr std::size_t kLastCalcTime = 280;
inline constexpr std::size_t kLastExecTime = 284;
inline constexpr std::size_t kLastErrorTime = 306;
inline constexpr std::size_t kFailCount = 310;
}  // namespace history_field

// These are offsets into an ExecGateOrder, not into the history record: the number takes bytes 87
// to 90 and the id the twelve from 91 to 102. The size of the error text, also 87, is a separate
// quantity.
constexpr std::size_t kOrderNo = 87;
constexpr std::size_t kOrderId = 91;
constexpr std::size_t kOrderIdSize = 12;

// Holds for the two classes of the extended fall-back. A cancelled record of such a class still
// counts, and its figures are added to what the entry already has, where a record of another class
// replaces them.
bool AddsUp(WORD policyClass)
{
    return policyClass == policy_class::kExtendedFallBack || policyClass == policy_class::kExtendedFallBackMarket;
}

// The class is a two-byte little-endian number at offset 86. Nothing here checks the length, so a
// caller must first have compared the record with kHistoryRecordSize.
WORD PolicyClassOf(std::span<const BYTE> record)
{
    return le::Get16(record.data() + 86);
}

// A cancelled record of a policy that is not re-posted stands for nothing the group shows.
bool PassedOver(std::span<const BYTE> record)
{
    return record[history_field::kCancelled] != 0 && !AddsUp(PolicyClassOf(record));
}

std::int64_t I64(std::span<const BYTE> bytes, std::size_t at)
{
    return static_cast<std::int64_t>(le::Get64(bytes.data() + at));
}

}  // namespace

// The checks form one chain and the first that fails gives the text, so their order decides which
// message a record with several faults gets. On success text keeps what it held.
bool CTradePolicyGroupMaker::CheckServerPolicyItem(const STavroPolicyItem* policy, const STavroPolicyGroupItem* head,
                                                   std::string& text)
{
    const char* failure = nullptr;
    // The null check has to stay first, because each later branch reads through one or both
    // pointers.
    if (policy == nullptr || head == nullptr)
        failure = "STavroPolicyGroupItem or STavroPolicyItem is NULL";
    else if (policy->options.size() > kMaxPolicyOptionBytes)
        failure = "条件单参数长度太长";
    else if (policy->blockCount == 0)
        failure = "请提供条件单参数";
    else if (policy->blockCount > kMaxPolicyOptionBlocks)
        failure = "条件单参数过多";
    else if (policy->policyId == 0)
        failure = "条件单Id为零";
    else if (policy->tradeDate != head->tradeDate || policy->groupId != head->groupId)
        failure = "条件单Date,Id不符";
    else if (policy->timeBegin >= policy->timeEnd)
        failure = "TimeBegin>=TimeEnd";
    else if (policy->isBuy != head->isBuy)
        failure = "条件单类型和条件单组冲突";
    else if (policy->secuid.empty())
        failure = "请提供股东账户";
    else if (policy->stockCode.size() <= 5)
        failure = "请提供股票代码";
    else if (head->isBuy == 0 && head->isRepo == 0 &&
             (policy->market != head->market || policy->stockCode.substr(0, 9) != head->stockCode.substr(0, 9)))
        failure = "股票代码错误，和策略组不一致";
    else if (policy->qty <= 0)
        failure = "委托数量为零";
    if (failure == nullptr)
        return true;
    text = failure;
    return false;
}

// Tells three outcomes apart. Skipped means that the record is no concern of this group, either by
// its group id or because PassedOver drops it, and a caller goes on; Failed ends the restore. A
// record that is too short fails without setting text.
CTradePolicyGroupMaker::EHistoryRead CTradePolicyGroupMaker::ReadHistoryPolicy(const SPolicyGroup& group,
                                                                               const SHistoryPolicy& history,
                                                                               const STavroPolicyGroupItem& head,
                                                                               STavroPolicyItem& policy,
                                                                               std::string& text)
{
    const std::span<const BYTE> historyRecord = history.record;
    if (historyRecord.size() < kHistoryRecordSize)
        return EHistoryRead::Failed;
    if (static_cast<std::int32_t>(le::Get32(historyRecord.data() + 20)) != group.Get(policy_group_field::kGroupId))
        return EHistoryRead::Skipped;
    if (PassedOver(historyRecord))
        return EHistoryRead::Skipped;
    // ReadTavroPolicyItem wants one continuous record, so the fixed head is cut from the history
    // record and the option blocks, which are kept apart, are put straight after it. The server's
    // state behind the head is left out.
    std::vector<BYTE> bytes(historyRecord.begin(), historyRecord.begin() + kTavroPolicyItemHeadSize);
    bytes.insert(bytes.end(), history.options.begin(), history.options.end());
    std::size_t consumed = 0;
    // The reader must use up exactly the joined bytes: if 10 bytes of options remain after the
    // last block, the record is refused rather than restored in part.
    if (!ReadTavroPolicyItem(bytes, policy, consumed) || consumed != bytes.size()) {
        text = "条件单参数数据长度错误";
        return EHistoryRead::Failed;
    }
    return CheckServerPolicyItem(&policy, &head, text) ? EHistoryRead::Read : EHistoryRead::Failed;
}

namespace {

// Such a group keeps a single order, into which the policies of its records are merged; in other
// groups each restored record becomes an order of its own.
bool IsStockSellGroup(const SPolicyGroup& group)
{
    return !group.IsBuy() && static_cast<EGroupKind>(group.Get(policy_group_field::kGroupKind)) == EGroupKind::Stock;
}

}  // namespace

// Restores one record. A skipped record counts as success and leaves the group as it was; false
// means that the record could not be taken.
bool CTradePolicyGroupMaker::RestoreSignalItem(SPolicyGroup& group, std::span<const BYTE> historyRecord,
                                               std::span<const BYTE> optionData, const STavroPolicyGroupItem& head,
                                               std::string& text) const
{
    if (historyRecord.size() < kHistoryRecordSize)
        return false;
    const bool stockSell = IsStockSellGroup(group);
    // The limit on orders does not concern a stock sell group, since its further records go into
    // the order it already has.
    if (!stockSell && group.ItemCount() >= kMaxGroupItems)
        return false;
    STavroPolicyItem policy;
    const EHistoryRead read = ReadHistoryPolicy(group, {historyRecord, optionData}, head, policy, text);
    if (read != EHistoryRead::Read)
        return read == EHistoryRead::Skipped;
    // From the second record on, the options are parsed into the existing order, so its earlier
    // conditions stay and the new one joins them.
    if (stockSell && group.ItemCount() == 1)
        return ParsePolicyOptions(group.Items()[0], &group, &head, &policy, text);
    STradeSignalItem item;
    if (!ParsePolicyOptions(item, &group, &head, &policy, text))
        return false;
    return group.AddItem(item);
}

// Gives the same result as calling RestoreSignalItem for each record in turn, but parses the later
// policies of a stock sell order in one call. For other groups the first loop takes all records
// and the rest of the method has nothing to do.
bool CTradePolicyGroupMaker::RestoreSignalItems(SPolicyGroup& group, std::span<const SHistoryPolicy> records,
                                                const STavroPolicyGroupItem& head, std::string& text) const
{
    const bool stockSell = IsStockSellGroup(group);
    std::size_t next = 0;
    // One at a time in a group of an order per record, and until a stock sell group has its order.
    for (; next < records.size() && !(stockSell && group.ItemCount() == 1); ++next) {
        if (!RestoreSignalItem(group, records[next].record, records[next].options, head, text))
            return false;
    }
    // The rest go into that order together: the records before the first that fails to read or
    // check are merged, then that failure is given, as restoring them one by one gives it.
    std::vector<STavroPolicyItem> read(records.size() - next);
    // The pointers lead into read, which has its full size from the start and must not grow while
    // they are in use.
    std::vector<const STavroPolicyItem*> policies;
    policies.reserve(read.size());
    // The reading failure is kept apart from text, because the merge below comes first and may
    // have its own error to give. With five records, of which the first makes the order and the
    // fourth fails, the second and third are merged, then the fourth's text is given, and the
    // fifth is not read.
    std::string failure = text;
    bool failed = false;
    for (std::size_t i = 0; next + i < records.size() && !failed; ++i) {
        const EHistoryRead result = ReadHistoryPolicy(group, records[next + i], head, read[i], failure);
        failed = result == EHistoryRead::Failed;
        if (result == EHistoryRead::Read)
            policies.push_back(&read[i]);
    }
    if (!policies.empty() && !ParseOrderPolicies(group.Items()[0], group, head, policies, text))
        return false;
    if (failed)
        text = std::move(failure);
    return !failed;
}

// Takes the server's progress into an order that already exists. False means that the record is
// too short, belongs to another group or order, or names a sell policy that the order lacks; a
// record that is passed over gives true and changes nothing.
bool CTradePolicyGroupMaker::FillSignalFromPolicyItem(STradeSignalItem& item, std::span<const BYTE> record,
                                                      const ExecGateOrder* order)
{
    using namespace signal_item_field;
    if (record.size() < kHistoryRecordSize)
        return false;
    if (PassedOver(record))
        return true;
    const bool buy = record[24] != 0;
    const WORD policyId = le::Get16(record.data() + 25);
    // A buy order has one policy, whose id is the order's own number. For a sell the id names one
    // of several conditions and is looked up further down.
    if (static_cast<std::int32_t>(le::Get32(record.data() + 20)) != item.Get(kGroupId) ||
        (buy && policyId != item.ItemNo()))
        return false;
    item.Set(kServerTradedAmount, I64(record, history_field::kTradedAmount));
    item.Set(kServerTradedQty, I64(record, history_field::kTradedQty));
    item.Set(kServerState, le::Get32(record.data() + history_field::kServerState));
    item.Set(kItemFlags, static_cast<WORD>(item.Get(kItemFlags) | kServerMark));

    const WORD policyClass = PolicyClassOf(record);
    const bool addsUp = AddsUp(policyClass);
    SPolicyStatus status;
    std::optional<CSellConditionEntry> entry;
    if (buy) {
        status = item.BuyStatus();
    } else if (item.IsRepo()) {
        status = item.RepoStatus();
    } else {
        const auto condition = ConditionOfPolicyId(policyId);
        const auto index = item.FindEntryIndex(policyId);
        if (!condition || !index)
            return false;
        entry = item.Entry(*condition, *index);
        status = entry->Status();
    }
    // Other classes start from an empty status, so nothing from an earlier record survives, the
    // order number and id included. The two adding classes keep the old status as the base for the
    // sums.
    if (!addsUp)
        status = {};
    using namespace history_field;
    status.cancelled = record[kCancelled];
    // The name is qualified because signal_item_field, also in scope here, has a kServerState of
    // its own.
    status.state = record[history_field::kServerState];
    const WORD execCount = le::Get16(record.data() + kExecCount);
    const bool add = addsUp && entry && entry->Condition() == ESellCondition::ExtendedFallBack;
    // An extended fall-back entry that holds 2 executions and gets a record with 3 ends at 5, and
    // quantity and amount follow the same way. Every call adds, so a record handed in twice counts
    // twice.
    status.execCount = add ? static_cast<WORD>(status.execCount + execCount) : execCount;
    status.tradedQty = add ? status.tradedQty + I64(record, kTradedQty) : I64(record, kTradedQty);
    status.tradedAmount = add ? status.tradedAmount + I64(record, kTradedAmount) : I64(record, kTradedAmount);
    status.lastError = GetRecordText(record.subspan(kError, kErrorSize));
    status.sourceFile = GetRecordText(record.subspan(kSourceFile, kSourceFileSize));
    status.sourceLine = le::Get16(record.data() + kSourceLine);
    status.lastCalcTime = le::Get32(record.data() + kLastCalcTime);
    status.lastExecTime = le::Get32(record.data() + kLastExecTime);
    status.lastErrorTime = le::Get32(record.data() + kLastErrorTime);
    status.failCount = record[kFailCount];
    // Without an order the number and id stay as the status had them: empty after the reset above,
    // or those of the earlier record for an adding class.
    if (order != nullptr) {
        status.orderSno = le::Get32(order->data() + kOrderNo);
        status.orderId = GetRecordText(std::span<const BYTE>(*order).subspan(kOrderId, kOrderIdSize));
    }
    if (buy)
        item.SetBuyStatus(status);
    else if (item.IsRepo())
        item.SetRepoStatus(status);
    else
        entry->SetStatus(status);
    return true;
}
