/*
 * Checks how the group store reconciles its own groups with what the server reports. Some tests
 * compare a server copy of a group with the stored one and expect the exact message for the one
 * thing changed. Others merge status records, either fetched from FakeServerLists by
 * SyncServerGroups or handed over as bytes to UpdateGroupStatus. The fixture sets the clock, opens
 * the store and then connects the lists, which tests may change between merges because the store
 * asks them again.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/IPolicyServerLists.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Groups are filed under the first date, where the clock stands. The second is for records that
// share an id with a group but belong to another day.
constexpr DWORD kSyncTue = 20261215, kSyncWed = 20261216;

// Serves copies of whatever a test puts in. PolicyStatuses filters by group id alone and keeps the
// order of insertion, so telling dates apart is left to the store, and the test decides which
// record is merged last.
class FakeServerLists : public IPolicyServerLists {
public:
    std::optional<STavroPolicyGroupGetListAItem> ServerGroup(std::int32_t groupId) const override
    {
        const auto found = groups.find(groupId);
        return found == groups.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<STavroPolicyStatusItem> PolicyStatuses(std::int32_t groupId) const override
    {
        std::vector<STavroPolicyStatusItem> list;
        for (const STavroPolicyStatusItem& status : statuses)
            if (status.groupId == groupId)
                list.push_back(status);
        return list;
    }

    std::map<std::int32_t, STavroPolicyGroupGetListAItem> groups;
    std::vector<STavroPolicyStatusItem> statuses;
};

// Gives the condition a single enabled entry with its policy id. The returned entry writes through
// to the item, so callers set further parameters on it and the item must outlive it. EXPECT is
// used because ASSERT cannot stand in a function that returns a value.
CSellConditionEntry Use(STradeSignalItem& item, ESellCondition condition, WORD policyId)
{
    EXPECT_TRUE(item.SetCondCount(condition, 1));
    CSellConditionEntry entry = item.Entry(condition, 0);
    entry.Set(cond_entry_field::kEnabled, 1);
    entry.SetPolicyId(policyId);
    return entry;
}

// A submitted stock sell group with a stop loss, an extended fall-back and an overtime entry.
SPolicyGroup SubmittedSellGroup()
{
    STradeSignalItem item = SellItem("600000");
    item.SetText(signal_item_field::kStockName, "浦发银行");
    // Without this mark the order counts as not submitted, and CheckServerGroupMatch has nothing
    // to compare.
    item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    item.Set(stock_sell_field::kPreClose, 105000);
    Use(item, ESellCondition::StopLoss, 99).Set(stop_loss_field::kLine, -500);
    CSellConditionEntry ext = Use(item, ESellCondition::ExtendedFallBack, 396);
    ext.Set(ext_fall_back_field::kFallBack, 300);
    ext.Set(ext_fall_back_field::kTimeKind, 1);
    ext.Set(ext_fall_back_field::kTimeEnd, 143000);
    CSellConditionEntry overtime = Use(item, ESellCondition::Overtime, 495);
    overtime.Set(overtime_field::kHoldPeriods, 3);
    overtime.Set(overtime_field::kRise, 200);
    // Group copies the item, so the entries have to be filled in before this line; later writes
    // through ext or overtime would not reach the group.
    SPolicyGroup group = Group(1, 1, kSyncTue, {item});
    group.Set(policy_group_field::kTimeEnd, 150000);
    return group;
}

class ServerReconciliation : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        At(kSyncTue, 100000);
        Open();
        store.SetServerLists(&lists);
    }
    SPolicyGroup* Live(std::int32_t id, WORD direction) { return store.FindActiveGroup(id, kSyncTue, direction); }

    FakeServerLists lists;
};

TEST_F(ServerReconciliation, CheckServerGroupMatchToleratesOneOnlyWhereAllowed)
{
    Add(SubmittedSellGroup());
    using Change = std::function<void(SPolicyGroup&)>;
    const auto entry = [](SPolicyGroup& g, ESellCondition condition) { return g.Item(0)->Entry(condition, 0); };
    // Shifts a 32-bit parameter found by its byte offset in the entry. Offset 4 is the line of a
    // stop loss but the holding period of an overtime entry; in the extended fall-back 12 is the
    // fall-back and 26 the end of the time limit.
    const auto add = [](CSellConditionEntry e, std::size_t offset, std::int32_t by) {
        const RecordField<std::int32_t> field{offset};
        e.Set(field, e.Get(field) + by);
    };
    // Differences inside an order end with its code and name; those of the group as a whole do
    // not.
    const std::string item = "（600000 浦发银行）！";
    const std::string sell = "线上条件单与本地条件单卖出条件：";
    struct Case {
        const char* what;
        Change change;
        std::string text;  // empty: the groups match
    };
    // Stop line, fall-back and overtime rise may be one unit apart: -499 matches a stop line of
    // -500, -498 does not. Limit time, limit kind, holding period and previous close have no such
    // slack, so 105001 against 105000 is already a difference.
    const Case cases[] = {
        {"the same", [](SPolicyGroup&) {}, ""},
        {"stop line 1 up", [&](SPolicyGroup& g) { add(entry(g, ESellCondition::StopLoss), 4, 1); }, ""},
        {"stop line 2 up", [&](SPolicyGroup& g) { add(entry(g, ESellCondition::StopLoss), 4, 2); },
         sell + "止损线不一致" + item},
        {"fall-back 1 down", [&](SPolicyGroup& g) { add(entry(g, ESellCondition::ExtendedFallBack), 12, -1); }, ""},
        {"fall-back 2 down", [&](SPolicyGroup& g) { add(entry(g, ESellCondition::ExtendedFallBack), 12, -2); },
         sell + "扩展回落卖出-回落幅度不一致" + item},
        {"limit time 1 later", [&](SPolicyGroup& g) { add(entry(g, ESellCondition::ExtendedFallBack), 26, 1); },
         sell + "扩展回落卖出-限制时间不一致" + item},
        {"limit kind",
         [&](SPolicyGroup& g) { entry(g, ESellCondition::ExtendedFallBack).Set(ext_fall_back_field::kTimeKind, 2); },
         sell + "扩展回落卖出-限制类型不一致" + item},
        {"holding period 1 longer", [&](SPolicyGroup& g) { add(entry(g, ESellCondition::Overtime), 4, 1); },
         sell + "超时卖出-持股周期不一致" + item},
        {"overtime rise 1 up", [&](SPolicyGroup& g) { add(entry(g, ESellCondition::Overtime), 8, 1); }, ""},
        {"another condition chosen",
         [](SPolicyGroup& g) { (void)g.Item(0)->SetCondCount(ESellCondition::TakeProfit, 1); },
         "线上条件单与本地条件单所选卖出条件不一致" + item},
        {"previous close", [](SPolicyGroup& g) { g.Item(0)->Set(stock_sell_field::kPreClose, 105001); },
         "线上条件单与本地条件单昨收价不一致" + item},
        {"order window", [](SPolicyGroup& g) { g.Item(0)->Set(signal_item_field::kTimeEnd, 1); },
         "线上条件单与本地条件单条件生效时间不一致" + item},
        {"group window", [](SPolicyGroup& g) { g.Set(policy_group_field::kTimeEnd, 145000); },
         "线上条件单与本地条件单挂单生效时间不一致！"},
        {"period", [](SPolicyGroup& g) { g.Set(policy_group_field::kSignalType, 1); },
         "线上条件单与本地条件单周期不一致！"},
        {"resubmit count", [](SPolicyGroup& g) { g.Set(policy_group_field::kMaxOrderFailedCount, 9); },
         "线上条件单与本地条件单允许服务器重复提交次数不一致！"},
        {"nothing submitted on the server: nothing to compare",
         [](SPolicyGroup& g) {
             // Takes the server mark off the sole order. The previous close of 1 would otherwise
             // be reported, so a match shows that an unmarked order is not compared.
             g.Item(0)->Set(signal_item_field::kItemFlags, 0);
             g.Item(0)->Set(stock_sell_field::kPreClose, 1);
         },
         ""},
        {"deleted on the server",
         [](SPolicyGroup& g) {
             // The changed end time would be reported for a group still on the server, so a match
             // shows that the deletion decides.
             g.Set(policy_group_field::kServerDeleted, 1);
             g.Set(policy_group_field::kTimeEnd, 1);
         },
         ""},
        {"unknown here", [](SPolicyGroup& g) { g.Set(policy_group_field::kGroupId, 2); },
         "线上条件单在本地没有与之匹配的记录！"},
        {"no orders", [](SPolicyGroup& g) { (void)g.SetItems(std::vector<STradeSignalItem>{}); }, "线上条件单为空！"},
    };
    for (const Case& c : cases) {
        SPolicyGroup server = SubmittedSellGroup();
        // Takes over the stored group's resubmit count, so that it is no difference of its own.
        // This has to come before the change, or the case that sets 9 would be undone.
        server.Set(policy_group_field::kMaxOrderFailedCount, Live(1, 1)->Get(policy_group_field::kMaxOrderFailedCount));
        c.change(server);
        std::string text;
        EXPECT_EQ(store.CheckServerGroupMatch(server, text), c.text.empty()) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

// Every parameter of every condition: one apart matches unless it must be exact, two apart
// never does, each with its own words.
TEST_F(ServerReconciliation, CheckServerGroupMatchNamesEveryConditionParameter)
{
    SPolicyGroup local = SubmittedSellGroup();
    STradeSignalItem& item = *local.Item(0);
    // Adds the conditions SubmittedSellGroup lacks, so that each row of the table finds an entry 0
    // to alter. It happens before the group goes into the store, so both sides start out with the
    // same conditions.
    for (const auto& [condition, id] :
         {std::pair{ESellCondition::TakeProfit, WORD{198}}, std::pair{ESellCondition::FallBack1, WORD{297}},
          std::pair{ESellCondition::FallBack2, WORD{594}}, std::pair{ESellCondition::FallBack3, WORD{693}}})
        (void)Use(item, condition, id);
    Add(local);
    const BYTE resubmit = Live(1, 1)->Get(policy_group_field::kMaxOrderFailedCount);

    const std::string head = "线上条件单与本地条件单卖出条件：";
    const std::string tail = "不一致（600000 浦发银行）！";
    struct Case {
        ESellCondition condition;
        std::size_t offset;
        bool exact;
        std::string words;
    };
    // Offsets recur with other meanings from one condition to the next, so the words prove that
    // the right parameter was named: at 12, FallBack2 has the low end of a range and FallBack3 a
    // drop.
    const Case cases[] = {
        {ESellCondition::StopLoss, 4, false, "止损线"},
        {ESellCondition::TakeProfit, 4, false, "止盈线"},
        {ESellCondition::FallBack1, 4, false, "回落卖出1-最大涨幅(区间-低)"},
        {ESellCondition::FallBack1, 8, false, "回落卖出1-最大涨幅(区间-高)"},
        {ESellCondition::FallBack1, 12, false, "回落卖出1-回落幅度"},
        {ESellCondition::FallBack1, 16, false, "回落卖出1-涨幅"},
        {ESellCondition::FallBack2, 4, false, "回落卖出2-最大涨幅(区间-低)"},
        {ESellCondition::FallBack2, 8, false, "回落卖出2-最大涨幅(区间-高)"},
        {ESellCondition::FallBack2, 12, false, "回落卖出2-区间涨幅(区间-低)"},
        {ESellCondition::FallBack2, 16, false, "回落卖出2-区间涨幅(区间-高)"},
        {ESellCondition::FallBack3, 4, false, "回落卖出3-最大涨幅(区间-低)"},
        {ESellCondition::FallBack3, 8, false, "回落卖出3-最大涨幅(区间-高)"},
        {ESellCondition::FallBack3, 12, false, "回落卖出3-跌幅"},
        {ESellCondition::FallBack3, 16, false, "回落卖出3-区间涨幅"},
        {ESellCondition::ExtendedFallBack, 4, false, "扩展回落卖出-最大涨幅(区间-低)"},
        {ESellCondition::ExtendedFallBack, 8, false, "扩展回落卖出-最大涨幅(区间-高)"},
        {ESellCondition::ExtendedFallBack, 12, false, "扩展回落卖出-回落幅度"},
        {ESellCondition::ExtendedFallBack, 16, false, "扩展回落卖出-涨幅"},
        {ESellCondition::ExtendedFallBack, 26, true, "扩展回落卖出-限制时间"},
        {ESellCondition::Overtime, 4, true, "超时卖出-持股周期"},
        {ESellCondition::Overtime, 8, false, "超时卖出-涨幅"},
    };
    for (const Case& c : cases) {
        for (const std::int32_t by : {1, -1, 2, -2}) {
            SPolicyGroup server = local;
            server.Set(policy_group_field::kMaxOrderFailedCount, resubmit);
            CSellConditionEntry entry = server.Item(0)->Entry(c.condition, 0);
            const RecordField<std::int32_t> field{c.offset};
            entry.Set(field, entry.Get(field) + by);
            // The slack is checked on both sides. A stop line of -500 accepts -499 and -501 and
            // rejects -498 and -502, while limit time and holding period reject all four steps.
            const bool differs = c.exact || by == 2 || by == -2;
            std::string text;
            EXPECT_EQ(store.CheckServerGroupMatch(server, text), !differs) << c.words << " " << by;
            EXPECT_EQ(text, differs ? head + c.words + tail : "") << c.words << " " << by;
        }
    }
}

TEST_F(ServerReconciliation, CheckServerGroupMatchComparesFundsAndCountsOfBuyGroups)
{
    STradeSignalItem submitted = BuyItem("600000", 1000, 100);
    submitted.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    SPolicyGroup local = Group(0, 1, kSyncTue, {submitted, submitted});
    local.Set(policy_group_field::kOccupiedFunds, 1000.0);
    Add(local);
    const BYTE resubmit = Live(1, 0)->Get(policy_group_field::kMaxOrderFailedCount);

    const auto check = [&](double funds, int marked, std::int64_t qty) {
        SPolicyGroup server = local;
        server.Set(policy_group_field::kMaxOrderFailedCount, resubmit);
        server.Set(policy_group_field::kOccupiedFunds, funds);
        // Clears the mark from index marked onwards: with 1 the second order loses it, with 2
        // neither does.
        for (int i = marked; i < 2; ++i)
            server.Item(i)->Set(signal_item_field::kItemFlags, 0);
        server.Item(0)->Set(buy_field::kOrderQty, qty);
        std::string text;
        (void)store.CheckServerGroupMatch(server, text);
        return text;
    };
    EXPECT_EQ(check(1000.0005, 2, 100), "");
    // Funds are floating point and get a small tolerance: 0.0005 apart matches, 0.002 apart does
    // not.
    EXPECT_EQ(check(1000.002, 2, 100), "线上条件单与本地条件单占用资金不一致！");
    EXPECT_EQ(check(1000, 1, 100), "线上条件单与本地条件单条件个数不一致！");
    // Quantities must be equal. BuyItem sets no stock name, which leaves the blank after the code.
    EXPECT_EQ(check(1000, 2, 101), "线上条件单与本地条件单股数不一致（600000 ）！");
}

// The values let a merged result show its origin: one execution per record counts the records, the
// amount is ten times the quantity, and the error text names the policy.
STavroPolicyStatusItem Status(std::int32_t group, WORD policy, std::int64_t qty, BYTE state = '<',
                              DWORD date = kSyncTue)
{
    STavroPolicyStatusItem status;
    status.tradeDate = date;
    status.groupId = group;
    status.policyId = policy;
    status.status.state = state;
    status.status.execCount = 1;
    status.status.tradedQty = qty;
    status.status.tradedAmount = qty * 10;
    status.status.lastError = "policy " + std::to_string(policy);
    status.signalId = 77;
    return status;
}

STavroPolicyGroupGetListAItem ServerGroupRecord(std::int32_t id, DWORD date, BYTE state, std::int64_t traded)
{
    STavroPolicyGroupGetListAItem record;
    record.status.groupId = id;
    record.status.tradeDate = date;
    record.status.status = state;
    record.status.tradedQty = traded;
    return record;
}

TEST_F(ServerReconciliation, SyncSumsAnExtendedSlotAndKeepsOtherConditionsApart)
{
    Add(SubmittedSellGroup());
    // The Wednesday record below has the same group and policy but 9000 traded, so taking it in by
    // mistake would stand out in the sums.
    lists.groups[1] = ServerGroupRecord(1, kSyncTue, 10, 350);
    // 396 was cancelled and posted again as 410: one slot. 495 is the overtime entry; merged
    // first, it leaves the extended block to be started again by the sums' reset alone.
    lists.statuses = {Status(1, 495, 50), Status(1, 396, 100, '('), Status(1, 410, 200),
                      Status(1, 410, 9000, '<', kSyncWed)};

    // The second pass merges the same records again. The extended slot must stay at 100 + 200 =
    // 300; sums that carried on from the first pass would give 600.
    for (int pass = 0; pass < 2; ++pass) {
        store.SyncServerGroups(false, 0, 0);
        const STradeSignalItem& item = *Live(1, 1)->Item(0);
        const SPolicyStatus ext = item.Entry(ESellCondition::ExtendedFallBack, 0).Status();
        EXPECT_EQ(ext.tradedQty, 300) << "pass " << pass;
        EXPECT_EQ(ext.tradedAmount, 3000);
        EXPECT_EQ(ext.execCount, 2);
        EXPECT_EQ(ext.state, '<') << "the record merged last";
        EXPECT_EQ(ext.lastError, "policy 410");
        const SPolicyStatus overtime = item.Entry(ESellCondition::Overtime, 0).Status();
        EXPECT_EQ(overtime.tradedQty, 50);
        EXPECT_EQ(overtime.execCount, 1);
        EXPECT_EQ(item.Entry(ESellCondition::StopLoss, 0).Status(), SPolicyStatus{});
        // The total in the server's group record, which is also what the Tuesday records add up
        // to: 50 + 100 + 200.
        EXPECT_EQ(Live(1, 1)->Get(policy_group_field::kTradedQty), 350);
        EXPECT_EQ(Live(1, 1)->Get(policy_group_field::kServerGroupStatus), 10u);
    }
}

// A sell group the server neither lists for its date nor reports on was never taken there: a
// merge leaves it unsubmitted (marked, it would show an unknown state and leave its file).
TEST_F(ServerReconciliation, SyncLeavesASellGroupTheServerDoesNotKnowUnsubmitted)
{
    Add(Group(1, 1, kSyncTue, {SellItem("600000")}));
    const auto marked = [this] { return Live(1, 1)->Item(0)->IsServerMarked(); };
    store.SyncServerGroups(false, 0, 0);
    EXPECT_FALSE(marked()) << "nothing listed";
    // Replacing the entry is enough, without connecting the lists again, because the merge looks
    // the group up anew.
    lists.groups[1] = ServerGroupRecord(1, kSyncWed, 10, 0);
    store.SyncServerGroups(false, 0, 0);
    EXPECT_FALSE(marked()) << "the same id on another date";
    lists.groups[1] = ServerGroupRecord(1, kSyncTue, 10, 0);
    store.SyncServerGroups(false, 0, 0);
    EXPECT_TRUE(marked()) << "listed for its date";
}

TEST_F(ServerReconciliation, SyncGivesBuyOrdersTheirOwnRecordsAndNeedsTheView)
{
    // A buy order is matched by its item number, which the status records carry as their policy
    // id: 7 is the first order and 8 the second.
    STradeSignalItem first = BuyItem("600000", 1000, 100);
    first.Set(signal_item_field::kItemNo, 7);
    STradeSignalItem second = first;
    second.Set(signal_item_field::kItemNo, 8);
    Add(Group(0, 1, kSyncTue, {first, second}));
    // No group record is listed, so the status record alone has to get its order marked. The first
    // order has none and must stay unmarked.
    lists.statuses = {Status(1, 8, 60, '2')};

    store.SetServerLists(nullptr);
    store.SyncServerGroups(true, 1, kSyncTue);
    EXPECT_FALSE(Live(1, 0)->Item(1)->IsServerMarked()) << "no view, no merge";

    store.SetServerLists(&lists);
    store.SyncServerGroups(true, 1, kSyncTue);
    const STradeSignalItem& merged = *Live(1, 0)->Item(1);
    EXPECT_TRUE(merged.IsServerMarked());
    EXPECT_EQ(merged.BuyStatus().tradedQty, 60);
    EXPECT_EQ(merged.Get(signal_item_field::kServerState), DWORD{'2'});
    EXPECT_FALSE(Live(1, 0)->Item(0)->IsServerMarked());
    STavroPolicyStatusItem record;
    EXPECT_TRUE(store.GetPolicyStatusItem(1, 8, record));
    EXPECT_FALSE(store.GetPolicyStatusItem(1, 7, record));
}

// Lays out an answer as UpdateGroupStatus takes it: the group status, a 4-byte little-endian
// count, then the records at a fixed element size. The vector gets its full size first, because
// the writers fill spans of it and cannot make it grow.
std::vector<BYTE> GroupStatusAnswer(const STavroGroupStatusItem& group, std::span<const STavroPolicyStatusItem> records)
{
    std::vector<BYTE> answer(kTavroGroupStatusItemSize + 4 + records.size() * kTavroPolicyStatusListElementSize);
    WriteTavroGroupStatusItem(group,
                              std::span<BYTE, kTavroGroupStatusItemSize>(answer.data(), kTavroGroupStatusItemSize));
    le::Put32(answer.data() + kTavroGroupStatusItemSize, static_cast<std::uint32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        WriteTavroPolicyStatusItem(
            records[i],
            std::span<BYTE>(answer).subspan(kTavroGroupStatusItemSize + 4 + i * kTavroPolicyStatusListElementSize,
                                            kTavroPolicyStatusListElementSize));
    return answer;
}

TEST_F(ServerReconciliation, UpdateGroupStatusPassesOverCancelledSellRecords)
{
    Add(SubmittedSellGroup());
    // Recognisable by its cancelled field and not by its state, which is '<' as in the other
    // record.
    STavroPolicyStatusItem cancelled = Status(1, 410, 200);
    cancelled.status.cancelled = 1;
    const STavroPolicyStatusItem records[] = {Status(1, 396, 100), cancelled};
    std::vector<BYTE> answer = GroupStatusAnswer(ServerGroupRecord(1, kSyncTue, 30, 100).status, records);

    // With one byte gone, the count of 2 promises more than is there. The answer is refused as a
    // whole: the group status stays 0 although its own bytes are intact.
    std::vector<BYTE> cut(answer.begin(), answer.end() - 1);
    EXPECT_FALSE(store.UpdateGroupStatus(cut)) << "a count the bytes cannot hold";
    EXPECT_EQ(Live(1, 1)->Get(policy_group_field::kServerGroupStatus), 0u);

    EXPECT_TRUE(store.UpdateGroupStatus(answer));
    EXPECT_EQ(Live(1, 1)->Get(policy_group_field::kServerGroupStatus), 30u);
    // Both records belong to the extended slot, so counting the cancelled one would give 300
    // instead of 100.
    EXPECT_EQ(Live(1, 1)->Item(0)->Entry(ESellCondition::ExtendedFallBack, 0).Status().tradedQty, 100);
}

}  // namespace
