/*
 * Turns server bytes into local groups on a worker thread and takes the results into the store on
 * the UI thread. TakeServerListSnapshot copies the server client's lists first;
 * RebuildGroupsFromServerList and ParseHistoryGroups then work on plain data, share
 * FillHeaderFromServerHead for the group head, and hand each finished group to the report's built
 * function. TakeBuiltGroups later decides by a group's origin, and by whether the store holds its
 * id and date, what becomes of it. Both jobs look at the stop flag between groups, so groups
 * already handed over stay when a job ends early.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/ServerGroupJobs.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupGetListAItem.h"
#include "Common/Utility/LittleEndian.h"
#include "Services/Settings/Md5.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr const char* kCorruptHistory = "历史条件单内容解析失败-请重试！";

// Group-list record: the head's first 125 bytes, then the group's status.
constexpr std::size_t kListStateAt = 133;
// Read as 64 bits, so it covers bytes 134 to 141, directly behind the state byte at 133.
constexpr std::size_t kListTradedAt = 134;
constexpr std::size_t kListDeletedAt = 287;
// Status element of a policy.
constexpr std::size_t kStatusStateAt = 10;

// History group record.
namespace history_group {
// Offsets count from the start of the 307-byte record and follow no alignment, so fields are read
// through the little-endian helpers or copied bytewise. This count takes bytes 287 to 290,
// directly before the error time at 291.
constexpr std::size_t kItemCount = 287;
constexpr std::size_t kTradedQty = 133;
constexpr std::size_t kTradedAmount = 141;
constexpr std::size_t kMessage = 149;
constexpr std::size_t kMessageLength = 100;
constexpr std::size_t kSourceText = 250;
constexpr std::size_t kSourceTextLength = 24;
}  // namespace history_group

// History policy record and the status record that may follow it.
namespace history_item {
constexpr std::size_t kTradeDate = 16;
constexpr std::size_t kGroupId = 20;
constexpr std::size_t kPolicyId = 25;
constexpr std::size_t kOptionLength = 90;
constexpr std::size_t kStatusFollows = 288;
}  // namespace history_item

// Spaces out the refresh calls: with 250 records Done posts after the 100th and the 200th, and the
// job's closing Post covers the last 50. It keeps a reference to the report, which must outlive
// it.
class CRefreshCounter {
public:
    explicit CRefreshCounter(const SJobReport& report) : m_report(report) {}
    void Done()
    {
        if (++m_count % kRefreshEveryRecords == 0)
            Post();
    }
    void Post() const
    {
        if (m_report.refresh)
            m_report.refresh();
    }

private:
    const SJobReport& m_report;
    int m_count = 0;
};

void ReportError(const SJobReport& report, const std::string& text)
{
    if (report.error && !text.empty())
        report.error(text);
}

// Bounds of the received bytes: every read checks first.
class CHistoryReader {
public:
    explicit CHistoryReader(std::span<const BYTE> bytes) : m_bytes(bytes) {}
    // The sum is 64-bit, so a 32-bit length taken from the data cannot wrap it. At does no check
    // of its own, and a range beyond the span is undefined there, so Fits must have said yes for
    // the same range.
    [[nodiscard]] bool Fits(std::uint64_t at, std::uint64_t length) const { return at + length <= m_bytes.size(); }
    [[nodiscard]] std::span<const BYTE> At(std::uint64_t at, std::uint64_t length) const
    {
        return m_bytes.subspan(at, length);
    }

private:
    std::span<const BYTE> m_bytes;
};

// A status element starts with its key: date at 0, group id at 4, policy id at 8. A policy is
// stopped when an element with the same three values has a non-zero state byte; a policy without
// an element counts as running.
bool StatusStopsPolicy(const STavroPolicyItem& policy, std::span<const CRichesOrderManagerEx::StatusElement> statuses)
{
    return std::any_of(statuses.begin(), statuses.end(), [&](const CRichesOrderManagerEx::StatusElement& status) {
        return le::Get32(status.data()) == policy.tradeDate &&
               static_cast<std::int32_t>(le::Get32(status.data() + 4)) == policy.groupId &&
               le::Get16(status.data() + 8) == policy.policyId && status[kStatusStateAt] != 0;
    });
}

void MarkImported(SPolicyGroup& group)
{
    // Looks at the first order alone, so it has to run after the orders are filled in; a group
    // without orders is left unmarked.
    const STradeSignalItem* first = group.Item(0);
    if (first != nullptr && first->Get(signal_item_field::kSignalId) > 0)
        group.Set(policy_group_field::kDenyModify, BYTE{1});
}

// One history group record and its items at at; false when it does not fit or check.
bool ParseHistoryGroupRecord(const CHistoryReader& reader, std::uint64_t& at, SPolicyGroup& group,
                             const SHistoryParts& server)
{
    using namespace policy_group_field;
    if (!reader.Fits(at, kHistoryGroupSize))
        return false;
    const std::span<const BYTE> record = reader.At(at, kHistoryGroupSize);
    // The position belongs to the caller and moves past each piece as it is read. After a false
    // return it may stand in the middle of a group, so the caller cannot go on from it.
    at += kHistoryGroupSize;
    // Comes before the items because it sets the trade date and group id that each policy record
    // is compared with below.
    FillHeaderFromServerHead(group, record);
    (void)group.SetItems(std::vector<STradeSignalItem>{});
    group.Set(kServerGroupStatus, DWORD{30});
    group.Set(kTradedQty, static_cast<std::int64_t>(le::Get64(record.data() + history_group::kTradedQty)));
    group.Set(kTradedAmount, static_cast<std::int64_t>(le::Get64(record.data() + history_group::kTradedAmount)));
    const auto head = group.MutableBytes();
    std::memcpy(head.data() + kLastError.offset, record.data() + history_group::kMessage,
                history_group::kMessageLength);
    // The 100 copied bytes need not contain a zero, so one is written right behind them; the field
    // must have room for 101 bytes.
    head[kLastError.offset + history_group::kMessageLength] = 0;
    std::memcpy(head.data() + kSourceFile.offset, record.data() + history_group::kSourceText,
                history_group::kSourceTextLength);
    head[kSourceFile.offset + history_group::kSourceTextLength] = 0;
    group.Set(kSourceLine, le::Get16(record.data() + 275));
    group.Set(kLastCalcTime, le::Get32(record.data() + 277));
    group.Set(kNextPolicyId, le::Get16(record.data() + 285));
    group.Set(kRunningPolicyId, le::Get16(record.data() + 285));
    group.Set(kRestartDenied, record[281]);
    group.Set(kServerDeleted, record[282]);
    group.Set(kLastErrorTime, le::Get32(record.data() + 291));
    group.Set(kLastStopTime, le::Get32(record.data() + 295));
    group.Set(kFailCount, record[299]);
    group.Set(kStopErrorLevelCode, static_cast<std::int16_t>(le::Get16(record.data() + 300)));
    const DWORD items = le::Get32(record.data() + history_group::kItemCount);
    if (items > kMaxGroupItems)
        return false;
    STavroPolicyGroupItem serverHead;
    // FillHeaderFromServerHead returns silently on a head it cannot read, so this second read is
    // what refuses such a record. It also supplies the head that restoreItems needs.
    if (!ReadTavroPolicyGroupItem(record.first(tavro_group_field::kListedPart), serverHead))
        return false;
    // Buy groups and groups of kind 1 get one order per record. With three records, such a group
    // calls restoreItems three times with one record each; a stock sell group calls it once with
    // all three.
    const bool orderPerPolicy = group.IsBuy() || group.Get(kGroupKind) == 1;
    // A stock sell group's records are restored into its one order together once all are read,
    // then each takes its server state into it in turn; a record with a counter order has it
    // beside it.
    std::vector<CTradePolicyGroupMaker::SHistoryPolicy> ofOrder;
    // Runs parallel to ofOrder: each policy record adds an entry, empty when no status record
    // follows, so one index serves both lists.
    std::vector<std::optional<CRichesOrderManagerEx::ExecGateOrder>> counters;
    const auto restore = [&] {
        // Nothing is waiting when the group has no records, or at the final call for a group whose
        // orders were restored one by one.
        if (ofOrder.empty())
            return true;
        std::string text;
        if (!server.restoreItems(group, ofOrder, serverHead, text))
            return false;
        for (std::size_t i = 0; i < ofOrder.size() && group.ItemCount() > 0; ++i) {
            // With an order per record, the one just restored is taken to be the last in the
            // group; otherwise all records go into the first order, in the sequence they were
            // read.
            STradeSignalItem& target = orderPerPolicy ? group.Items().back() : group.Items().front();
            (void)server.fillFromPolicy(target, ofOrder[i].record, counters[i] ? &*counters[i] : nullptr);
        }
        // Both lists are emptied together, or the next record's counter order would be paired with
        // the wrong policy.
        ofOrder.clear();
        counters.clear();
        return true;
    };
    for (DWORD i = 0; i < items; ++i) {
        if (!reader.Fits(at, kHistoryRecordSize))
            return false;
        const std::span<const BYTE> policy = reader.At(at, kHistoryRecordSize);
        // A policy takes up a variable length: the fixed record, then as many option bytes as it
        // announces, then a status record if its flag byte is set.
        const DWORD optionLength = le::Get32(policy.data() + history_item::kOptionLength);
        // The cap of 1048576 bytes applies even when the buffer holds more; exactly that many are
        // still accepted.
        if (optionLength > kMaxHistoryOptionBytes || !reader.Fits(at + kHistoryRecordSize, optionLength))
            return false;
        const std::span<const BYTE> options = reader.At(at + kHistoryRecordSize, optionLength);
        at += kHistoryRecordSize + optionLength;
        // A record with another date or group id refuses the whole group, since the bytes are then
        // not the items this head announced.
        if (le::Get32(policy.data() + history_item::kTradeDate) != group.Get(kTradeDate) ||
            static_cast<std::int32_t>(le::Get32(policy.data() + history_item::kGroupId)) != group.Get(kGroupId))
            return false;
        ofOrder.push_back({policy, options});
        std::optional<CRichesOrderManagerEx::ExecGateOrder>& counter = counters.emplace_back();
        if (policy[history_item::kStatusFollows] != 0) {
            if (!reader.Fits(at, kHistoryStatusSize))
                return false;
            const std::span<const BYTE> status = reader.At(at, kHistoryStatusSize);
            at += kHistoryStatusSize;
            // The same three key values lie at 0, 8 and 12 here, unlike the 0, 4 and 8 of the
            // group list's status elements.
            if (le::Get32(status.data()) != le::Get32(policy.data() + history_item::kTradeDate) ||
                le::Get32(status.data() + 8) != le::Get32(policy.data() + history_item::kGroupId) ||
                le::Get16(status.data() + 12) != le::Get16(policy.data() + history_item::kPolicyId))
                return false;
            std::copy_n(status.begin(), counter.emplace().size(), counter->begin());
        }
        if (orderPerPolicy && !restore())
            return false;
    }
    // Restores what a stock sell group has gathered; for the other groups the list is already
    // empty.
    if (!restore())
        return false;
    MarkImported(group);
    return true;
}

// The orders' stock names from the code table, as the server records' parse gives them.
void NameOrders(SPolicyGroup& group, const CTradePolicyGroupMaker& names)
{
    for (STradeSignalItem& item : group.Items()) {
        std::string name;
        // When the code table has no entry the order keeps the name it has.
        if (names.GetStockName(item.Text(signal_item_field::kStockCode), item.Text(signal_item_field::kMarket), name))
            item.SetText(signal_item_field::kStockName, name);
    }
}

}  // namespace

void TakeBuiltGroups(CPolicyGroupManager& store, std::span<SBuiltGroup> groups, const CTradePolicyGroupMaker* names,
                     const std::function<void(const std::string& text)>& error)
{
    // Lives until the function returns and holds the store's saves back over the whole loop, so
    // many groups cost one save.
    const CPolicyGroupManager::CHeldSaves once(store);
    for (SBuiltGroup& built : groups) {
        SPolicyGroup& group = built.group;
        if (names != nullptr)
            NameOrders(group, *names);
        const std::int32_t groupId = group.Get(policy_group_field::kGroupId);
        const DWORD tradeDate = group.Get(policy_group_field::kTradeDate);
        int localNo = 0;
        const bool held = store.FindGroupNo(groupId, tradeDate, localNo);
        bool renumber = true;
        // The store's copy wins over a group from the list: the built one is dropped and the note
        // is set anew from the comparison, even when it comes out empty.
        if (built.from == SBuiltGroup::EFrom::GroupList && held) {
            std::string note;
            (void)store.CheckServerGroupMatch(group, note);
            store.SetGroupNote(groupId, tradeDate, note);
            continue;
        }
        if (built.from == SBuiltGroup::EFrom::History && held) {
            store.MarkGroupDeleted(groupId, tradeDate);
            // 0 and -1 are not usable numbers. A copy held as number 12 hands 12 to its
            // replacement and turns renumbering off; one held as -1 leaves the replacement to be
            // numbered like a new group.
            if (localNo != 0 && localNo != -1) {
                group.Set(policy_group_field::kGroupNo, localNo);
                renumber = false;
            }
        }
        std::string text;
        // A group the store did not hold is the server's: it stays listed even when its file
        // cannot be written. A history group that replaces the store's copy goes back with it.
        const bool added =
            held ? store.AddPolicyGroup(group, text, renumber) : store.AddServerGroup(group, text, renumber);
        if (!added && error && !text.empty())
            error(text);
    }
}

SServerListSnapshot TakeServerListSnapshot(const CRichesOrderManagerEx& server)
{
    SServerListSnapshot snapshot;
    for (const auto& [groupId, record] : server.GroupList()) {
        SServerListSnapshot::SGroup group;
        group.record = record;
        std::vector<const STavroPolicyItem*> policies;
        // The client gives pointers into its own lists, so the policies are copied by value; the
        // worker must not follow those pointers while new answers arrive.
        if (server.GetServerPolicyItems(groupId, policies)) {
            for (const STavroPolicyItem* policy : policies)
                group.policies.push_back(*policy);
        }
        (void)server.GetPolicyStatusList(groupId, group.statuses);
        snapshot.anyPolicy = snapshot.anyPolicy || !group.policies.empty();
        snapshot.groups.push_back(std::move(group));
    }
    return snapshot;
}

void FillHeaderFromServerHead(SPolicyGroup& group, std::span<const BYTE> head)
{
    using namespace policy_group_field;
    STavroPolicyGroupItem item;
    // The span is cut to the listed part, and a shorter one is passed on as it is instead of being
    // cut out of range. If the head cannot be read the group stays untouched.
    if (!ReadTavroPolicyGroupItem(head.first(std::min(head.size(), tavro_group_field::kListedPart)), item))
        return;
    group.Set(kGroupNo, -1);
    group.Set(kGroupId, item.groupId);
    group.Set(kSignalType, WORD{item.signalType});
    // The server sends funds in ten-thousandths: 12345000 becomes 1234.5. The same amount serves
    // as occupied and as reference funds.
    const double funds = static_cast<double>(item.funds) * 0.0001;
    group.Set(kOccupiedFunds, funds);
    group.Set(kReferenceFunds, funds);
    group.Set(kTradeDate, item.tradeDate);
    group.Set(kTimeBegin, item.timeBegin);
    group.Set(kTimeEnd, item.timeEnd);
    // The flag is turned round: a server value of 0 gives direction 1, and any other value gives
    // 0.
    group.Set(kDirection, WORD{item.isBuy == 0 ? WORD{1} : WORD{0}});
    group.Set(kMaxOrderFailedCount, item.maxOrderFailedCount);
    group.Set(kSubmitDate, item.createDate);
    group.Set(kSubmitTime, item.createTime);
    group.Set(kGroupKind, BYTE{item.isRepo == 1 ? BYTE{1} : BYTE{0}});
}

void RebuildGroupsFromServerList(const SServerListSnapshot& snapshot, std::span<const SShareholderAccount> accounts,
                                 const SServerPolicyParts& server, const std::atomic<bool>& stop,
                                 const SJobReport& report)
{
    // Without a single policy in the snapshot nothing can be rebuilt, and no refresh is posted
    // either.
    if (!snapshot.anyPolicy)
        return;
    // Every way out posts the refresh, so the lists show what was added before a failure.
    CRefreshCounter refresh(report);
    for (const SServerListSnapshot::SGroup& listed : snapshot.groups) {
        if (stop.load())
            break;
        const std::span<const BYTE> record = listed.record;
        // All three must hold: the delete flag, state 30 and nothing traded. A deleted group that
        // has trades is still rebuilt.
        const bool deletedOnServer =
            record[kListDeletedAt] != 0 && record[kListStateAt] == 30 && le::Get64(record.data() + kListTradedAt) == 0;
        if (!deletedOnServer) {
            SPolicyGroup group;
            FillHeaderFromServerHead(group, record);
            STavroPolicyGroupItem head;
            (void)ReadTavroPolicyGroupItem(record.first(tavro_group_field::kListedPart), head);
            std::vector<const STavroPolicyItem*> policies;
            for (const STavroPolicyItem& policy : listed.policies) {
                if (policy.groupId == head.groupId && !StatusStopsPolicy(policy, listed.statuses))
                    policies.push_back(&policy);
            }
            // A group whose policies are all stopped, or that has more than the limit, is passed
            // over, yet still counts towards the next refresh.
            if (!policies.empty() && policies.size() <= kMaxGroupItems) {
                std::string text;
                // A refusal, or any text handed back, ends the loop and not just this group; the
                // groups built before it have already been reported.
                if (!FillImportedGroupItems(group, head, policies, accounts, server, text) || !text.empty())
                    break;
                if (group.ItemCount() > 0) {
                    MarkImported(group);
                    STavroGroupStatusItem status;
                    // The status part begins right behind the 125 head bytes. If it cannot be read
                    // the group is still handed over, without the server's state merged in.
                    if (ReadTavroGroupStatusItem(record.subspan(tavro_group_field::kListedPart), status))
                        MergeGroupStatus(&group, status);
                    if (report.built)
                        report.built({SBuiltGroup::EFrom::GroupList, std::move(group)});
                }
            }
        }
        refresh.Done();
    }
    refresh.Post();
}

SHistoryParts HistoryPartsOf(const CTradePolicyGroupMaker& maker)
{
    SHistoryParts parts;
    // Captures the maker by reference, so the maker must outlive the returned parts and any job
    // using them.
    parts.restoreItems = [&maker](SPolicyGroup& group, std::span<const CTradePolicyGroupMaker::SHistoryPolicy> records,
                                  const STavroPolicyGroupItem& head,
                                  std::string& text) { return maker.RestoreSignalItems(group, records, head, text); };
    parts.fillFromPolicy = [](STradeSignalItem& item, std::span<const BYTE> record,
                              const CRichesOrderManagerEx::ExecGateOrder* order) {
        return CTradePolicyGroupMaker::FillSignalFromPolicyItem(item, record, order);
    };
    return parts;
}

int ParseHistoryGroups(std::span<const BYTE> buffer, const SHistoryParts& server, const std::atomic<bool>& stop,
                       const SJobReport& report)
{
    if (buffer.size() < kHistoryHeadSize)
        return 0;
    // The head holds the body length at 16, the body's MD5 digest at 20 to 35, the order count at
    // 36 and the group count at 40.
    const std::uint64_t bodyLength = le::Get32(buffer.data() + 16);
    // Added in 64 bits, so a length near the 32-bit limit stays large and fails the check below
    // instead of wrapping to a small one. The smallest accepted end is 44 + 718 = 762.
    const std::uint64_t end = kHistoryHeadSize + bodyLength;
    // A body announced longer than what arrived is refused like a short one.
    if (end < kHistoryHeadSize + kHistoryBodyHeadSize || end > buffer.size())
        return 0;
    // Ends at the announced body, so bytes received beyond it are never read as records.
    const CHistoryReader reader(buffer.first(end));
    const std::span<const BYTE> body = reader.At(kHistoryHeadSize, bodyLength);
    CMd5 md5;
    md5.Update(body.data(), body.size());
    const Md5Digest digest = md5.Final();
    // A digest mismatch is the one refusal that reports a text; the others just return 0.
    if (!std::equal(digest.begin(), digest.end(), buffer.begin() + 20)) {
        ReportError(report, kCorruptHistory);
        return 0;
    }
    // The body has to repeat the first 8 bytes of the head.
    if (!std::equal(buffer.begin(), buffer.begin() + 8, body.begin()))
        return 0;
    const std::uint64_t orders = le::Get32(buffer.data() + 36);
    const std::uint64_t groups = le::Get32(buffer.data() + 40);
    std::uint64_t at = kHistoryHeadSize + kHistoryBodyHeadSize;
    // Order records are stepped over, not used: with two of them the first group starts at 762 + 2
    // * 136 = 1034. The bounds check ends the loop early when the count is larger than the data.
    for (std::uint64_t i = 0; i < orders; ++i) {
        if (stop.load())
            return 1;
        if (!reader.Fits(at, kHistoryOrderSize))
            return 0;
        at += kHistoryOrderSize;
    }
    if (stop.load())
        return 1;
    CRefreshCounter refresh(report);
    for (std::uint64_t i = 0; i < groups && !stop.load(); ++i) {
        SPolicyGroup group;
        // Records vary in length, so after a bad one the start of the next is unknown and the rest
        // is given up. The refresh still goes out for the groups before it.
        if (!ParseHistoryGroupRecord(reader, at, group, server)) {
            refresh.Post();
            return 0;
        }
        // Groups without orders and those marked deleted on the server are read to move the
        // position on, but not handed over.
        if (group.ItemCount() > 0 && group.Get(policy_group_field::kServerDeleted) == 0 && report.built)
            report.built({SBuiltGroup::EFrom::History, std::move(group)});
        refresh.Done();
    }
    refresh.Post();
    return 1;
}
