/*
 * Turns import packets into groups of the policy store in three stages: read and check, confirm in
 * the dialog, store. ImportTradeSignals refuses single orders, while ImportPolicyGroups refuses a
 * whole group when one of its orders fails. A confirmed order passes CheckSignalAgainstStore and
 * then founds a group, joins one or updates a stored sell entry; server-format groups are built by
 * PolicyGroupImport2Local before the dialog and added whole. Refusals found before the dialog go
 * to showRequestMessage, those met while storing to showErrorBox. Changes are made on copies,
 * which the store receives through AddPolicyGroup, InsertSignal or ModifyPolicyGroup.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImporter.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr const char* kErrorTitle = "错误";

std::string CodeNamePeriod(const STradeSignalItem& item, const char* separator)
{
    return item.Text(signal_item_field::kStockCode) + " " + item.Text(signal_item_field::kStockName) + separator +
           std::string(GetSignalPeriodName(item.Get(signal_item_field::kHoldType)));
}

// The store's refusals of one order: "<reason><code> <name>  周期：<period>".
std::string Ignored(const char* reason, const STradeSignalItem& item)
{
    return std::string(reason) + CodeNamePeriod(item, "  周期：") + "\r\n";
}

// Rounds a price x10,000 to the nearest cent, halves upwards: 123449 becomes 123499 / 100 * 100 =
// 123400, and 123450 becomes 123500.
std::int64_t RoundToHundred(std::int64_t price)
{
    return (price + 50) / 100 * 100;
}

// Quantity x price (x10,000) x 1.001, rounded up to the cent, in whole numbers: a product
// that lies on a cent must not be pushed to the next one by a binary fraction.
double FundsWithMargin(std::int64_t qty, std::int64_t price)
{
    // The product is formed in 128 bits because quantity x price x 1001 can exceed 64 bits. 100
    // shares at 123400 (12.34 yuan) give 12,352,340,000.
    const __int128 scaled = static_cast<__int128>(qty) * price * 1001;  // yuan x 10^7
    constexpr __int128 kPerCent = 100000;
    // Adding kPerCent - 1 before the division rounds a positive amount up: 12,352,340,000 /
    // 100,000 is 123,523.4, so 123,524 cents or 1235.24 yuan come out. With 1000 shares the
    // quotient is exactly 1,235,234 and stays so. A negative product needs no addition, since
    // integer division already truncates towards zero, which is upwards there.
    const __int128 cents = scaled >= 0 ? (scaled + kPerCent - 1) / kPerCent : scaled / kPerCent;
    return static_cast<double>(cents) / 100.0;
}

// Numbers every entry slot of a sell order, used or not, through SellPolicyId. The entry counts in
// the table are the loop bounds, so a condition that gains or loses slots must be changed here
// too.
void PresetSellEntryIds(STradeSignalItem& item)
{
    struct Preset {
        ESellCondition condition;
        int entries;
    };
    constexpr Preset kPresets[] = {{ESellCondition::StopLoss, 1},  {ESellCondition::TakeProfit, 1},
                                   {ESellCondition::FallBack1, 5}, {ESellCondition::ExtendedFallBack, 1},
                                   {ESellCondition::Overtime, 1},  {ESellCondition::FallBack2, 5},
                                   {ESellCondition::FallBack3, 5}};
    for (const Preset& preset : kPresets) {
        for (int i = 0; i < preset.entries; ++i)
            item.Entry(preset.condition, i).SetPolicyId(SellPolicyId(preset.condition, i));
    }
}

}  // namespace

// The parse callback keeps a reference to the maker, not a copy, so the maker must outlive the
// returned parts. The check calls a static function and needs no maker.
SServerPolicyParts PolicyPartsOf(const CTradePolicyGroupMaker& maker)
{
    SServerPolicyParts parts;
    parts.checkPolicy = [](const STavroPolicyItem& policy, const STavroPolicyGroupItem& head, std::string& text) {
        return CTradePolicyGroupMaker::CheckServerPolicyItem(&policy, &head, text);
    };
    parts.parseOptions = [&maker](STradeSignalItem& item, SPolicyGroup& group, const STavroPolicyGroupItem& head,
                                  std::span<const STavroPolicyItem* const> policies, std::string& text) {
        return maker.ParseOrderPolicies(item, group, head, policies, text);
    };
    return parts;
}

// The caller must pass an empty text: it is not cleared here, and any text left at the end counts
// as failure. The group gets its orders only in the last step, but parseOptions is handed the
// group itself and may have changed it before a later policy fails, so a group that comes back
// with false should be discarded.
bool FillImportedGroupItems(SPolicyGroup& group, const STavroPolicyGroupItem& head,
                            std::span<const STavroPolicyItem* const> policies,
                            std::span<const SShareholderAccount> accounts, const SServerPolicyParts& server,
                            std::string& text)
{
    if (policies.empty() || policies.size() > kMaxGroupItems || !server.checkPolicy || !server.parseOptions)
        return false;
    // A stock sell group keeps every condition in its one order.
    const bool orderPerPolicy = group.IsBuy() || group.Get(policy_group_field::kGroupKind) == 1;
    std::vector<STradeSignalItem> items;
    // The policies are copied because FillImportSecuid changes them and the sources are const.
    // Pointers into this vector are taken below only after it is full, so no growth can invalidate
    // them.
    std::vector<STavroPolicyItem> ofGroup;
    ofGroup.reserve(policies.size());
    for (const STavroPolicyItem* source : policies) {
        if (source == nullptr || source->groupId != head.groupId)
            continue;
        STavroPolicyItem& policy = ofGroup.emplace_back(*source);
        if (head.createDate == 0)
            CPolicyGroupManager::FillImportSecuid(policy, accounts);
    }
    if (orderPerPolicy) {
        for (const STavroPolicyItem& policy : ofGroup) {
            const STavroPolicyItem* one = &policy;
            // The check stands first so that a refused policy never gets an order appended. The
            // parser takes a span, so a single policy is passed as a span of length one over a
            // local pointer.
            if (!server.checkPolicy(policy, head, text) ||
                !server.parseOptions(items.emplace_back(), group, head, std::span(&one, 1), text))
                return false;
        }
    } else {
        // The order takes the policies before the first that fails its check (none fails with
        // a text), then that check's failure is given, as merging them one by one gives it.
        std::vector<const STavroPolicyItem*> checked;
        // The check writes to its own copy of the text so that its failure does not mix with the
        // parser's. With policies A, B, C where B fails its check, C is not looked at and A alone
        // is parsed; if A fails to parse, the parser's text is returned, otherwise B's check text.
        std::string checkText = text;
        bool allChecked = true;
        for (const STavroPolicyItem& policy : ofGroup) {
            if (!server.checkPolicy(policy, head, checkText)) {
                allChecked = false;
                break;
            }
            checked.push_back(&policy);
        }
        items.emplace_back();
        if (!checked.empty() && !server.parseOptions(items.back(), group, head, checked, text))
            return false;
        if (!allChecked) {
            text = std::move(checkText);
            return false;
        }
    }
    // A callback may return true and still leave a text; that is treated as a refusal as well.
    if (!text.empty())
        return false;
    return group.SetItems(std::move(items));
}

// Raises the flag for one scope and lowers it on every way out, including an exception from the
// dialog or the store. It holds only a reference, so the flag must live longer than the guard.
struct CPolicyImporter::SBusy {
    explicit SBusy(bool& flag) : flag(flag) { flag = true; }
    ~SBusy() { flag = false; }
    bool& flag;
};

CPolicyImporter::CPolicyImporter(SDependencies dependencies) : m_deps(std::move(dependencies)) {}

// Collects the acceptable orders and one joined error text, then offers the orders together.
// Nothing reaches the store before the dialog has returned true.
void CPolicyImporter::ImportTradeSignals(std::span<const BYTE> packet)
{
    if (m_busy || m_deps.store == nullptr)
        return;
    const auto read = ReadSignalPacket(packet);
    if (!read)
        return;
    std::string errors;
    std::vector<STradeSignalItem> accepted;
    bool duplicateReported = false;
    for (const std::span<const BYTE> slot : read->orders) {
        STradeSignalItem item;
        if (read->layoutVersion < kCurrentSignalLayout) {
            // A slot of an older layout cannot be read directly and is converted. A failed
            // conversion is reported, whereas a current-layout slot that does not read is passed
            // over without a message.
            if (!CPolicyGroupManager::ConvertImportedSignal(item, slot)) {
                errors += "老版本信号转换失败，跳过。";
                continue;
            }
        } else if (!item.Read(slot)) {
            continue;
        }
        // A buy order is compared with the orders accepted so far by stock code and signal group.
        // The message is given at most once per packet, and the match does not end the pass: the
        // order still goes on to CheckImportedSignal, which alone decides whether it is accepted.
        if (item.IsBuy() && !duplicateReported) {
            const auto same = std::find_if(accepted.begin(), accepted.end(), [&](const STradeSignalItem& other) {
                return other.Text(signal_item_field::kStockCode) == item.Text(signal_item_field::kStockCode) &&
                       other.Get(signal_item_field::kSignalGroupId) == item.Get(signal_item_field::kSignalGroupId);
            });
            if (same != accepted.end()) {
                errors += "买入条件单-" + signal_import::PeriodPrefix(item) + item.Text(signal_item_field::kStockCode) +
                          " " + item.Text(signal_item_field::kStockName) + " 同组条件单不能存在重复股票！\r\n";
                duplicateReported = true;
            }
        }
        std::string text;
        if (signal_import::CheckImportedSignal(item, m_deps.lookups, text))
            accepted.push_back(item);
        else
            errors += text;
    }
    if (!errors.empty() && m_deps.showRequestMessage)
        m_deps.showRequestMessage(errors, kErrorTitle);
    // With no acceptable order the dialog is not opened and the import values in the settings stay
    // as they were.
    if (accepted.empty())
        return;
    {
        // The flag covers the dialog and the storing after it, so a packet arriving in between is
        // dropped at the top of either import method, not queued.
        const SBusy busy(m_busy);
        if (m_deps.runImportDialog && m_deps.runImportDialog(accepted)) {
            StoreImportedSignals(accepted);
            AfterImportCheck();
        }
    }
    // Reached whether the user confirmed or cancelled, so the packet's import values are recorded
    // in both cases.
    FinishImport(read->importValue1, read->importValue2);
}

void CPolicyImporter::ImportPolicyGroups(std::span<const BYTE> packet)
{
    if (m_busy)
        return;
    const auto read = ReadGroupPacket(packet);
    if (!read)
        return;
    std::string errors;
    std::vector<std::unique_ptr<SPolicyGroup>> kept;
    std::vector<SPolicyGroupImportRecord> records;
    for (const SImportedGroup& received : read->groups) {
        std::vector<const STavroPolicyItem*> policies;
        // An unreadable policy is kept as a null pointer instead of being left out, so that
        // PolicyGroupImport2Local refuses the whole group rather than building it with a policy
        // short.
        for (const SImportedPolicy& policy : received.policies)
            policies.push_back(policy.readable ? &policy.policy : nullptr);
        std::string text;
        std::unique_ptr<SPolicyGroup> group = PolicyGroupImport2Local(&received.head, policies, text);
        // A null group with an empty text, as when there is no store, is dropped without adding a
        // line to the message.
        if (!group || !text.empty()) {
            if (!text.empty())
                errors += text + "\r\n";
            continue;
        }
        bool passed = true;
        // One refused order refuses its group; the loop stops there, so only the first reason is
        // listed.
        for (const STradeSignalItem& item : group->Items()) {
            if (!signal_import::CheckImportedSignal(item, m_deps.lookups, text, true)) {
                errors += text + "\r\n";
                passed = false;
                break;
            }
        }
        if (!passed)
            continue;
        group->Set(policy_group_field::kImportVersion, read->importKey);
        // The record keeps the group's bytes as received, next to the id and date that identify
        // it. StoreImportedGroups pairs groups and records by index, so both vectors must grow
        // together, as they do here.
        SPolicyGroupImportRecord record;
        record.head.groupId = received.head.groupId;
        record.head.tradeDate = received.head.tradeDate;
        record.head.bodyLength = static_cast<DWORD>(received.bytes.size());
        record.body.assign(received.bytes.begin(), received.bytes.end());
        kept.push_back(std::move(group));
        records.push_back(std::move(record));
    }
    if (!errors.empty() && m_deps.showRequestMessage)
        m_deps.showRequestMessage(errors, kErrorTitle);
    if (kept.empty())
        return;
    {
        const SBusy busy(m_busy);
        // This flat list of orders only serves the dialog. What is stored afterwards are the
        // groups in kept, with their records.
        std::vector<STradeSignalItem> items;
        for (const auto& group : kept)
            items.insert(items.end(), group->Items().begin(), group->Items().end());
        if (m_deps.runImportDialog && m_deps.runImportDialog(items)) {
            StoreImportedGroups(kept, records);
            AfterImportCheck();
        }
    }
    FinishImport(read->importValue1, read->importValue2);
}

void CPolicyImporter::FinishImport(DWORD value1, DWORD value2)
{
    if (m_deps.settings)
        m_deps.settings->SetImportInfo(static_cast<int>(value1), static_cast<int>(value2));
}

// Checks the input first and builds the group only when text is still empty. Without a store it
// returns null with an empty text, so callers have to test the pointer as well as the text.
std::unique_ptr<SPolicyGroup>
CPolicyImporter::PolicyGroupImport2Local(const STavroPolicyGroupItem* head,
                                         std::span<const STavroPolicyItem* const> policies, std::string& text)
{
    using namespace policy_group_field;
    text.clear();
    if (head == nullptr || policies.empty())
        text = "策略组或者策略为空";
    else if (policies.size() > kMaxGroupItems)
        text = "策略组内策略个数超限";
    // The first error wins. The early break also protects the comparison below, because a null
    // head has already set the text before the loop starts.
    for (const STavroPolicyItem* policy : policies) {
        if (!text.empty())
            break;
        if (policy == nullptr)
            text = "策略为空";
        else if (policy->groupId != head->groupId)
            text = "策略组与策略不匹配";
    }
    if (!text.empty() || m_deps.store == nullptr)
        return nullptr;
    auto group = std::make_unique<SPolicyGroup>();
    const bool buy = head->isBuy != 0;
    const CRichesManagerSetting& settings = m_deps.store->Settings();
    // The group number is drawn from the store per direction and trade date, while the group id is
    // taken over from the head. AddNewGroup differs in this: it asks the store for a new id.
    group->Set(kGroupNo, m_deps.store->NewGroupNo(buy ? 0 : 1, head->tradeDate));
    group->Set(kGroupId, head->groupId);
    group->Set(kSignalType, WORD{head->signalType});
    // Only a buy group takes the submit restriction from the settings; a sell group keeps whatever
    // SPolicyGroup starts with.
    if (buy) {
        BYTE on = 0;
        float percent = 0;
        settings.GetSubmitRestriction(on, percent);
        group->Set(kCheckDrawDown, on);
        group->Set(kDrawDownPercent, percent);
    }
    // The head carries funds x10,000: 123,523,400 becomes 12352.34 yuan.
    const double funds = static_cast<double>(head->funds) * 0.0001;
    group->Set(kOccupiedFunds, funds);
    group->Set(kReferenceFunds, funds);
    group->Set(kTradeDate, head->tradeDate);
    group->Set(kTimeBegin, head->timeBegin);
    group->Set(kTimeEnd, head->timeEnd);
    group->Set(kDirection, WORD{buy ? WORD{0} : WORD{1}});
    group->Set(kMaxOrderFailedCount, settings.GetResubmitCount());
    group->Set(kDenyModify, BYTE{1});
    // Must be set before FillImportedGroupItems, which reads the kind to choose between one order
    // per policy and one order for all. Only the value 1 in the head gives kind 1.
    group->Set(kGroupKind, BYTE{head->isRepo == 1 ? BYTE{1} : BYTE{0}});
    if (!FillImportedGroupItems(*group, *head, policies, m_deps.store->ShareholderAccounts(), m_deps.server, text) ||
        !text.empty())
        return nullptr;
    return group;
}

// Decides whether an order may be stored, given what the store holds now. A held buy order is
// refused; a sell order that is not held, or whose group is no longer found as active, passes; a
// sell order in an active group has to match its stored counterpart.
bool CPolicyImporter::CheckSignalAgainstStore(const STradeSignalItem& item, std::string& text)
{
    text.clear();
    if (m_deps.store == nullptr) {
        text = "读本地条件单错误";
        return false;
    }
    const std::int64_t signalId = item.Get(signal_item_field::kSignalId);
    const std::int64_t signalGroupId = item.Get(signal_item_field::kSignalGroupId);
    if (signalId <= 0 || signalGroupId <= 0) {
        text = "条件单号或者组号为空 条件单号:" + std::to_string(signalId) + " 组号:" + std::to_string(signalGroupId) +
               " \r\n";
        return false;
    }
    // The line end is part of the refusal, which is why StoreImportedSignals appends these texts
    // without adding one.
    const std::string what = CodeNamePeriod(item, " 周期：") + " \r\n";
    std::int32_t groupId = 0;
    const bool held = m_deps.store->FindGroupOfSignal(item, groupId);
    if (item.IsBuy()) {
        if (held)
            text = "买条件单已导入过，请删除后再导入-" + what;
        return text.empty();
    }
    const SPolicyGroup* group =
        held ? m_deps.store->FindActiveGroup(groupId, item.Get(signal_item_field::kTradeDate), 1) : nullptr;
    if (group == nullptr)
        return true;
    const auto items = group->Items();
    // The counterpart is found by signal id. If the group has none, same is the end iterator and
    // the update is refused like one with changed key data; the end test must therefore stay first
    // in the condition below, before same is dereferenced.
    const auto same = std::find_if(items.begin(), items.end(), [&](const STradeSignalItem& stored) {
        return stored.Get(signal_item_field::kSignalId) == signalId;
    });
    // The update may only narrow the order: same security, day and period, a window inside
    // the new one and no more shares.
    const bool keeps = same != items.end() &&
                       same->Text(signal_item_field::kStockCode) == item.Text(signal_item_field::kStockCode) &&
                       same->Get(signal_item_field::kTradeDate) == item.Get(signal_item_field::kTradeDate) &&
                       same->Get(signal_item_field::kHoldType) == item.Get(signal_item_field::kHoldType) &&
                       same->Get(signal_item_field::kTimeBegin) >= item.Get(signal_item_field::kTimeBegin) &&
                       same->Get(signal_item_field::kTimeEnd) <= item.Get(signal_item_field::kTimeEnd) &&
                       same->Get(stock_sell_field::kSellQty) <= item.Get(stock_sell_field::kSellQty);
    if (!keeps)
        text = "卖条件单更新时，关键信息发生变化，无法实现-" + what;
    return text.empty();
}

DWORD CPolicyImporter::NextItemNumber()
{
    const DWORD tick = m_deps.tickCount ? m_deps.tickCount() : 0;
    // Keeps the numbers growing even when two orders fall on one tick: after 5000, a tick of 5000
    // gives 5001 and a tick of 7000 gives 7000. Without a tick source the numbers run 1, 2, 3.
    m_lastItemNumber = std::max(tick, m_lastItemNumber + 1);
    return m_lastItemNumber;
}

// Takes the vector by value because it sorts it. Each order is checked and stored before the next
// is checked, so a later order sees the groups made by the earlier ones.
void CPolicyImporter::StoreImportedSignals(std::vector<STradeSignalItem> items)
{
    if (items.empty() || m_deps.store == nullptr)
        return;
    std::stable_sort(items.begin(), items.end(), [](const STradeSignalItem& a, const STradeSignalItem& b) {
        auto key = [](const STradeSignalItem& i) {
            // The hold type is read here as a DWORD at its offset, so the order depends on all
            // four bytes from there on. Orders with equal keys keep the sequence in which they
            // were given.
            return std::tuple(i.Get(signal_item_field::kIsBuy),
                              i.Get(RecordField<DWORD>{signal_item_field::kHoldType.offset}),
                              i.Get(signal_item_field::kSignalId), i.Get(signal_item_field::kSignalGroupId));
        };
        return key(a) < key(b);
    });
    std::string errors;
    for (const STradeSignalItem& item : items) {
        // Orders of another item kind are left out without a message.
        if (item.Get(signal_item_field::kItemKind) != 0)
            continue;
        std::string text;
        if (!CheckSignalAgainstStore(item, text)) {
            errors += text;
            continue;
        }
        if (item.IsBuy())
            StoreBuySignal(item, errors);
        else
            StoreSellSignal(item, errors);
    }
    if (!errors.empty() && m_deps.showErrorBox)
        m_deps.showErrorBox(errors);
}

void CPolicyImporter::StoreBuySignal(const STradeSignalItem& item, std::string& errors)
{
    // CheckSignalAgainstStore has already refused a buy order that is held, so the result of the
    // lookup says nothing new. What counts is the group id it leaves behind: 0 founds a new group,
    // any other value names the group to join.
    std::int32_t groupId = 0;
    (void)m_deps.store->FindGroupOfSignal(item, groupId);
    if (groupId == 0)
        AddNewGroup(item, errors);
    else
        InsertIntoGroup(item, groupId, "已提交的买入条件单中只有一只股票时，禁止追加，忽略 ", errors);
}

// Tries the cases in a fixed order: unknown to the store, a new group; a stored entry slot to
// update, a modified copy of its group; otherwise a removed entry, an insertion into the known
// group, or a refusal with its reason.
void CPolicyImporter::StoreSellSignal(const STradeSignalItem& item, std::string& errors)
{
    using namespace ext_fall_back_field;
    std::int32_t groupId = 0;
    if (!m_deps.store->FindGroupOfSignal(item, groupId)) {
        AddNewGroup(item, errors);
        return;
    }
    SPolicyGroup* group = nullptr;
    int slot = -1;
    if (m_deps.store->FindSellGroupSlot(item, group, slot)) {
        if (group == nullptr || slot < 0 || group->Item(0) == nullptr)
            return;
        // The edits go to a copy, and ModifyPolicyGroup decides whether they take effect; if it
        // refuses, this method has not touched the stored group.
        SPolicyGroup copy = *group;
        const CConstSellConditionEntry from = item.Entry(ESellCondition::ExtendedFallBack, slot);
        // The entry is a view into the copy's first order, so the Set calls below change copy
        // itself.
        CSellConditionEntry to = copy.Item(0)->Entry(ESellCondition::ExtendedFallBack, slot);
        if (copy.Item(0)->IsServerMarked()) {
            // The server runs the entry already: the new restriction goes out as its second segment.
            to.Set(kSecondTimeKind, from.Get(kTimeKind));
            to.Set(kSecondBegin, from.Get(kTimeBegin));
            to.Set(kSecondEnd, from.Get(kTimeEnd));
            to.Set(kSecondSegment, 1);
            // The second segment takes the id after the first one's, for example 302 after 301;
            // the first segment's id and times are left alone.
            to.SetSecondPolicyId(static_cast<WORD>(to.PolicyId() + 1));
        } else {
            to.Set(kTimeKind, from.Get(kTimeKind));
            to.Set(kTimeBegin, from.Get(kTimeBegin));
            to.Set(kTimeEnd, from.Get(kTimeEnd));
        }
        std::string text;
        if (!m_deps.store->ModifyPolicyGroup(copy, text))
            errors += text + "\r\n";
        return;
    }
    // Asked before the insertion, so that an order whose extended entry is gone is reported as
    // cancelled and not added again.
    if (m_deps.store->HasExtendedSellEntry(item.Get(signal_item_field::kSignalId),
                                           item.Get(signal_item_field::kSignalGroupId))) {
        errors += Ignored("卖出条件单,扩展回落卖出条件被用户取消了，忽略 ", item);
    } else if (groupId != 0) {
        InsertIntoGroup(item, groupId, "已提交的国债逆回购条件单中只有一个品种时，禁止追加，忽略 ", errors);
    } else {
        // Only chooses the wording of the refusal. FindSellGroupSlot may return false and still
        // have set group, hence the null tests before its first order is looked at.
        const bool oneRestriction =
            item.RawCondCount(ESellCondition::ExtendedFallBack) == 1 ||
            (group && group->Item(0) && group->Item(0)->RawCondCount(ESellCondition::ExtendedFallBack) == 1);
        errors += Ignored(
            oneRestriction ? "卖出条件单未更新扩展回落卖出的限制条件，忽略 " : "卖出条件单已经导入过，忽略 ", item);
    }
}

// Adds the order to an existing group. The caller supplies the refusal text because the same
// conflict check serves buy orders and reverse-repo sell orders.
void CPolicyImporter::InsertIntoGroup(const STradeSignalItem& item, std::int32_t groupId, const char* refusal,
                                      std::string& errors)
{
    if (!m_deps.store->CheckSignalConflict(item)) {
        errors += Ignored(refusal, item);
        return;
    }
    STradeSignalItem copy = item;
    // The item number, group id and security account belong to the local store, not to the
    // received order, so they are filled into a copy before it is inserted.
    copy.Set(signal_item_field::kItemNo, NextItemNumber());
    copy.Set(signal_item_field::kGroupId, groupId);
    m_deps.store->FillSignalSecuid(copy);
    std::string text;
    if (!m_deps.store->InsertSignal(copy, groupId, text, true))
        errors += text + "\r\n";
}

// Builds a group around one order. The order's copy has to be complete before AddItem, because the
// group is passed to the store straight after that and the copy is not touched again.
void CPolicyImporter::AddNewGroup(const STradeSignalItem& item, std::string& errors)
{
    using namespace policy_group_field;
    CPolicyGroupManager& store = *m_deps.store;
    STradeSignalItem copy = item;
    SPolicyGroup group;
    const DWORD tradeDate = item.Get(signal_item_field::kTradeDate);
    const bool buy = item.IsBuy();
    if (buy) {
        copy.Set(buy_field::kPreClose, RoundToHundred(copy.Get(buy_field::kPreClose)));
    } else {
        copy.Set(stock_sell_field::kPreClose, RoundToHundred(copy.Get(stock_sell_field::kPreClose)));
        // The two times are both input and output of GetPeriodWindow, so both are read before
        // either is written back.
        DWORD barStart = copy.Get(stock_sell_field::kBuyTime);
        DWORD barEnd = copy.Get(stock_sell_field::kBuyTimeHhmmss);
        signal_import::GetPeriodWindow(copy.Get(signal_item_field::kHoldType), barStart, barEnd);
        copy.Set(stock_sell_field::kBuyTime, barStart);
        copy.Set(stock_sell_field::kBuyTimeHhmmss, barEnd);
    }
    // The same new id goes into the group and, further down, into its order, which ties the two
    // together.
    const std::int32_t groupId = store.NewGroupId();
    group.Set(kGroupNo, store.NewGroupNo(buy ? 0 : 1, tradeDate));
    group.Set(kGroupId, groupId);
    group.Set(kSignalType, copy.Get(signal_item_field::kHoldType));
    // Only a buy order occupies funds, its amount plus the 0.1 percent margin; a sell group starts
    // with 0.
    const double funds = buy ? FundsWithMargin(copy.Get(buy_field::kOrderQty), copy.Get(buy_field::kOrderPrice)) : 0.0;
    group.Set(kOccupiedFunds, funds);
    group.Set(kReferenceFunds, funds);
    group.Set(kTradeDate, tradeDate);
    group.Set(kTimeBegin, copy.Get(signal_item_field::kTimeBegin));
    group.Set(kTimeEnd, copy.Get(signal_item_field::kTimeEnd));
    group.Set(kDirection, WORD{buy ? WORD{0} : WORD{1}});
    copy.Set(signal_item_field::kGroupId, groupId);
    // Buy groups can gain orders later through InsertIntoGroup, so their numbers come from the
    // growing counter. A sell order starts its group as number 1.
    copy.Set(signal_item_field::kItemNo, buy ? NextItemNumber() : DWORD{1});
    if (!buy)
        PresetSellEntryIds(copy);
    store.FillSignalSecuid(copy);
    (void)group.AddItem(copy);
    std::string text;
    if (!store.AddPolicyGroup(group, text, true))
        errors += text + "\r\n";
}

// Adds the confirmed groups one by one; a group that fails leaves its text and the loop goes on
// with the next.
void CPolicyImporter::StoreImportedGroups(std::span<const std::unique_ptr<SPolicyGroup>> groups,
                                          std::span<const SPolicyGroupImportRecord> records)
{
    if (m_deps.store == nullptr) {
        if (m_deps.showErrorBox)
            m_deps.showErrorBox("程序异常-PolicyGroupManager=NULL");
        return;
    }
    std::string errors;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const SPolicyGroup& group = *groups[i];
        int groupNo = 0;
        // A group the store will not import, or whose id and trade date it already holds, is
        // skipped without a message, so sending the same packet twice adds nothing the second
        // time.
        if (!m_deps.store->CanImportGroup(group) ||
            m_deps.store->FindGroupNo(group.Get(policy_group_field::kGroupId),
                                      group.Get(policy_group_field::kTradeDate), groupNo))
            continue;
        std::string text;
        // The record at the same index goes along with the group; a group beyond the end of
        // records is stored without one.
        if (!m_deps.store->AddPolicyGroup(group, text, true, i < records.size() ? &records[i] : nullptr))
            errors += text + "\r\n";
    }
    if (!errors.empty() && m_deps.showErrorBox)
        m_deps.showErrorBox(errors);
}

// Runs after storing and still under the busy flag. A failed previous-close check is shown only if
// it gives a text.
void CPolicyImporter::AfterImportCheck()
{
    std::string text;
    if (m_deps.checkPreCloses && !m_deps.checkPreCloses(text) && !text.empty() && m_deps.showRequestMessage)
        m_deps.showRequestMessage(text, "请确认昨收价");
    // The lists are reloaded whatever the check said, since the store has changed by then; it
    // comes last so that the message is answered first.
    if (m_deps.reloadPreparedLists)
        m_deps.reloadPreparedLists();
}
