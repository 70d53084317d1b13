// The server's records turned back into orders, and stored groups into what the server holds.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"
#include "support/StockSellOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace policy_server_test;

namespace {

// Turns orders into server records and back, and checks that nothing is lost on the way. The
// client builds records from signal items, History reshapes them into what the server's history
// returns, and the restore calls add the orders to an empty group. FillSignalFromPolicyItem then
// copies the server's state into an item that already exists, so it comes after restoring. Other
// tests cover the checks made on a server policy and the statuses and records derived from a group
// in the store. The client, the store and the error text come from the fixture.
class PolicyRebuild : public PolicyServerFixture {};

// Leaves market and stock code unset; a buy policy passes its check against such a head.
STavroPolicyGroupItem BuyHead(std::int32_t groupId)
{
    STavroPolicyGroupItem head;
    head.tradeDate = kTue;
    head.groupId = groupId;
    head.isBuy = 1;
    return head;
}

// Passes CheckServerPolicyItem together with BuyHead of the same group id, so that a test can
// spoil one field and know which check answers.
STavroPolicyItem GoodPolicy(std::int32_t groupId)
{
    STavroPolicyItem policy;
    policy.tradeDate = kTue;
    policy.groupId = groupId;
    policy.isBuy = 1;
    policy.policyId = 1;
    policy.timeBegin = 93000;
    policy.timeEnd = 150000;
    policy.secuid = "A123456789";
    policy.market = '1';
    policy.stockCode = "600000";
    policy.qty = 100;
    policy.blockCount = 1;
    policy.options.assign(15, 0);
    return policy;
}

TEST_F(PolicyRebuild, ServerPolicyChecksInOrder)
{
    struct SRow {
        const char* name;
        std::function<void(STavroPolicyItem&, STavroPolicyGroupItem&)> spoil;
        const char* text;
    };
    // A window whose end equals its beginning is refused too: 93000 to 93000 is empty. The size
    // rows use 51201 option bytes and 51 blocks, and a stock code of five digits counts as
    // missing.
    const SRow rows[] = {
        {"longOptions", [](auto& p, auto&) { p.options.assign(51201, 0); }, "条件单参数长度太长"},
        {"noBlocks", [](auto& p, auto&) { p.blockCount = 0; }, "请提供条件单参数"},
        {"manyBlocks", [](auto& p, auto&) { p.blockCount = 51; }, "条件单参数过多"},
        {"noId", [](auto& p, auto&) { p.policyId = 0; }, "条件单Id为零"},
        {"otherGroup", [](auto& p, auto&) { p.groupId = 9; }, "条件单Date,Id不符"},
        {"window", [](auto& p, auto&) { p.timeEnd = 93000; }, "TimeBegin>=TimeEnd"},
        {"side", [](auto& p, auto&) { p.isBuy = 0; }, "条件单类型和条件单组冲突"},
        {"secuid", [](auto& p, auto&) { p.secuid.clear(); }, "请提供股东账户"},
        {"shortCode", [](auto& p, auto&) { p.stockCode = "60000"; }, "请提供股票代码"},
        {"otherStock",
         [](auto& p, auto& h) {
             // Both sides become sells so that the side check passes and the differing codes,
             // 600000 and 600001, are the fault that is left.
             p.isBuy = h.isBuy = 0;
             h.market = '1';
             h.stockCode = "600001";
         },
         "股票代码错误，和策略组不一致"},
        {"qty", [](auto& p, auto&) { p.qty = 0; }, "委托数量为零"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        STavroPolicyItem policy = GoodPolicy(5);
        STavroPolicyGroupItem head = BuyHead(5);
        // The untouched pair must pass first; otherwise the failure below might not come from the
        // row's change.
        ASSERT_TRUE(client.CheckServerPolicyItem(&policy, &head, text)) << text;
        row.spoil(policy, head);
        EXPECT_FALSE(client.CheckServerPolicyItem(&policy, &head, text));
        EXPECT_EQ(text, row.text);
    }
    STavroPolicyGroupItem head = BuyHead(5);
    // A null policy is reported through the text like any other fault.
    EXPECT_FALSE(client.CheckServerPolicyItem(nullptr, &head, text));
    EXPECT_EQ(text, "STavroPolicyGroupItem or STavroPolicyItem is NULL");
}

// A history record: the record's head, the server's state, then (apart) its option blocks.
struct SHistory {
    // Fixed at kHistoryRecordSize bytes: the first 120 come from the built record, and the
    // server's state follows from byte 120.
    std::vector<BYTE> record;
    // What followed byte 120 in the built record, at its full length.
    std::vector<BYTE> options;
};

// Splits a built record at byte 120, so built must be at least that long. The fields written here
// are read back as state 60 at 120, the cancelled flag at 133, the execution count at 134, the
// traded quantity at 136, the error text at 152 and the failure count at 310. The value at 144 is
// the quantity times 100000, so 300 gives 30,000,000.
SHistory History(const std::vector<BYTE>& built, BYTE cancelled, WORD execCount, std::int64_t qty)
{
    SHistory h;
    h.record.assign(built.begin(), built.begin() + 120);
    // The zero fill also ends the text copied to byte 152 below, which is written without a
    // terminator.
    h.record.resize(kHistoryRecordSize, 0);
    le::Put32(h.record.data() + 120, 60);
    h.record[133] = cancelled;
    le::Put16(h.record.data() + 134, execCount);
    le::Put64(h.record.data() + 136, static_cast<std::uint64_t>(qty));
    le::Put64(h.record.data() + 144, static_cast<std::uint64_t>(qty * 100000));
    std::copy_n("no funds", 8, h.record.begin() + 152);
    h.record[310] = 2;
    h.options.assign(built.begin() + 120, built.end());
    return h;
}

SPolicyGroup StoredBuyGroup(std::size_t n)
{
    SPolicyGroup group = Group(0, 7001, kTue, {});
    std::vector<STradeSignalItem> items;
    for (std::size_t i = 0; i < n; ++i) {
        STradeSignalItem item = BuyItem("600000", 100000, 100);
        using namespace signal_item_field;
        item.Set(kGroupId, 7001);
        item.Set(kTradeDate, kTue);
        item.Set(kItemNo, static_cast<DWORD>(i + 1));
        // Policy ids run against the item order: with n = 3, items 1, 2 and 3 get ids 3, 2 and 1.
        // Code that forgets to sort by policy id is thereby caught.
        item.Set(buy_field::kBuyPolicyId, static_cast<WORD>(n - i));
        item.Set(kTimeBegin, DWORD{93000});
        item.Set(kTimeEnd, DWORD{150000});
        item.SetText(kSecuid, "A123456789");
        item.SetText(kMarket, "1");
        item.Set(kItemFlags, kServerMark);
        items.push_back(item);
    }
    (void)group.SetItems(std::move(items));
    return group;
}

// A stock sell group's history records restored together give the group restored from them one
// by one: the same order byte for byte, records that stand for nothing passed over, and of two
// faults the earlier record's.
TEST_F(PolicyRebuild, SellHistoryRecordsRestoredTogetherAsOneByOne)
{
    const STradeSignalItem sent = StockSellOrderOfFourRecords("1");
    CTradePolicyGroupMaker::Records built;
    std::string error;
    // The return value is nonzero on success; the records arrive in built.
    ASSERT_NE(client.BuildSellPolicies(sent, built, error), 0u) << error;
    ASSERT_EQ(built.size(), 4u);
    // A sell policy is compared with its head's market and stock code, so both are filled in here,
    // unlike in BuyHead.
    STavroPolicyGroupItem head;
    head.tradeDate = 20261215;
    head.groupId = 93010515;
    head.market = '1';
    head.stockCode = "600000";
    head.buyCostPrice = 100000;
    struct SCase {
        const char* name;
        std::function<void(std::vector<SHistory>&)> alter;
    };
    // Byte 133 is the cancelled flag and byte 20 the group id; records changed there are passed
    // over without an error. Zeroing the eight bytes at 61 makes a record fail its check.
    const SCase cases[] = {
        {"every record", [](std::vector<SHistory>&) {}},
        {"a cancelled record", [](std::vector<SHistory>& h) { h[2].record[133] = 1; }},
        {"another group's record first", [](std::vector<SHistory>& h) { le::Put32(h[0].record.data() + 20, 7); }},
        {"a record that fails its check",
         [](std::vector<SHistory>& h) { le::Put64(h[3].record.data() + 61, std::uint64_t{0}); }},
        {"a cut record before it",
         [](std::vector<SHistory>& h) {
             // Record 1 is cut short and record 3 fails its check, so the error text must be the
             // one for record 1.
             h[1].options.pop_back();
             le::Put64(h[3].record.data() + 61, std::uint64_t{0});
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SHistory> history;
        for (const auto& bytes : built)
            history.push_back(History(bytes, 0, 1, 300));
        c.alter(history);
        // The first argument is 1 for the sell groups and 0 for the buy groups in these tests.
        SPolicyGroup oneByOne = Group(1, 93010515, 20261215, {});
        std::string oneByOneText;
        bool restored = true;
        for (const SHistory& h : history) {
            // Stops at the first refusal, which leaves that record's text and the items restored
            // up to then as the expected result.
            if (!client.RestoreSignalItem(oneByOne, h.record, h.options, head, oneByOneText)) {
                restored = false;
                break;
            }
        }
        std::vector<CTradePolicyGroupMaker::SHistoryPolicy> records;
        for (const SHistory& h : history)
            records.push_back({h.record, h.options});
        SPolicyGroup together = Group(1, 93010515, 20261215, {});
        std::string togetherText;
        // The joint call has to agree on success, on the error text and on the items left behind,
        // even when it fails part of the way.
        EXPECT_EQ(client.RestoreSignalItems(together, records, head, togetherText), restored);
        EXPECT_EQ(togetherText, oneByOneText);
        // An assertion rather than an expectation, because the loop below uses one group's count
        // to index both.
        ASSERT_EQ(together.ItemCount(), oneByOne.ItemCount());
        for (std::size_t i = 0; i < together.ItemCount(); ++i)
            EXPECT_TRUE(std::ranges::equal(together.Item(i)->Bytes(), oneByOne.Item(i)->Bytes())) << i;
    }
}

TEST_F(PolicyRebuild, HistoryRecordsRebuildABuyGroup)
{
    const SPolicyGroup sent = StoredBuyGroup(2);
    CTradePolicyGroupMaker::Records built;
    std::string error;
    ASSERT_NE(client.BuildBuyPolicies(sent.Items(), built, error, false, 0, false), 0u) << error;
    SPolicyGroup rebuilt = Group(0, 7001, kTue, {});
    const STavroPolicyGroupItem head = BuyHead(7001);
    for (const auto& bytes : built) {
        // The cancelled flag is 0, so the record stands for an order and adds an item.
        const SHistory h = History(bytes, 0, 1, 300);
        ASSERT_TRUE(client.RestoreSignalItem(rebuilt, h.record, h.options, head, text)) << text;
    }
    ASSERT_EQ(rebuilt.ItemCount(), 2u);

    // Another group's record and a cancelled one stand for no order.
    SHistory other = History(built[0], 0, 1, 300);
    // The head asks for group 7001. A foreign record returns true and adds nothing, so a caller
    // can pass a mixed history through without stopping.
    le::Put32(other.record.data() + 20, 7002);
    EXPECT_TRUE(client.RestoreSignalItem(rebuilt, other.record, other.options, head, text));
    const SHistory cancelled = History(built[0], 1, 1, 300);
    EXPECT_TRUE(client.RestoreSignalItem(rebuilt, cancelled.record, cancelled.options, head, text));
    EXPECT_EQ(rebuilt.ItemCount(), 2u);
    // A record whose blocks are cut is refused.
    SHistory cut = History(built[0], 0, 1, 300);
    // One missing byte in the option blocks is enough for a refusal, in contrast to the skipped
    // records above.
    cut.options.pop_back();
    EXPECT_FALSE(client.RestoreSignalItem(rebuilt, cut.record, cut.options, head, text));
    // A full group takes no more.
    SPolicyGroup full = StoredBuyGroup(15);
    EXPECT_FALSE(client.RestoreSignalItem(full, History(built[0], 0, 1, 1).record, {}, head, text));

    STradeSignalItem& item = rebuilt.Items()[0];
    // The execution count is 3 here and was 1 when the item was restored, so reading 3 below
    // proves that the fill took it from this record.
    const SHistory h = History(built[0], 0, 3, 300);
    CRichesOrderManagerEx::ExecGateOrder order{};
    // The order number is at byte 87 and the order id at 91. The array starts zeroed, which
    // terminates the five characters copied next.
    le::Put32(order.data() + 87, 4711);
    std::copy_n("ORD-1", 5, order.begin() + 91);
    ASSERT_TRUE(client.FillSignalFromPolicyItem(item, h.record, &order));
    EXPECT_TRUE(item.IsServerMarked());
    EXPECT_EQ(item.Get(signal_item_field::kServerTradedQty), 300);
    EXPECT_EQ(item.Get(signal_item_field::kServerState), 60u);
    // State, counts and error text come from the history record; the order number and order id
    // come from the order passed beside it.
    const SPolicyStatus status = item.BuyStatus();
    EXPECT_EQ(status.execCount, 3);
    EXPECT_EQ(status.state, 60);
    EXPECT_EQ(status.lastError, "no funds");
    EXPECT_EQ(status.failCount, 2);
    EXPECT_EQ(status.orderSno, 4711u);
    EXPECT_EQ(status.orderId, "ORD-1");
    // A record of another order of the group is not this item's.
    EXPECT_FALSE(client.FillSignalFromPolicyItem(item, History(built[1], 0, 1, 1).record, nullptr));
}

// Records of the extended fall-back posted under two ids of one slot add up in the entry;
// records of other conditions replace what the entry held.
TEST_F(PolicyRebuild, ExtendedFallBackRecordsAddUp)
{
    STradeSignalItem item;
    item.Set(signal_item_field::kGroupId, 7001);
    // Gives both conditions one enabled entry in slot 0, carrying the policy id that SellPolicyId
    // yields for that slot.
    for (ESellCondition condition : {ESellCondition::ExtendedFallBack, ESellCondition::TakeProfit}) {
        CSellConditionEntry e = item.Entry(condition, 0);
        e.Set(cond_entry_field::kEnabled, DWORD{1});
        e.SetPolicyId(SellPolicyId(condition, 0));
        item.SetCondCount(condition, 1);
    }
    // Sets just the group id, policy id, policy class, execution count and traded quantity. The
    // quantity is 100 per execution, so a count of 2 gives 200.
    const auto record = [](WORD policyId, WORD policyClass, WORD execCount) {
        std::vector<BYTE> bytes(kHistoryRecordSize, 0);
        le::Put32(bytes.data() + 20, 7001);
        le::Put16(bytes.data() + 25, policyId);
        le::Put16(bytes.data() + 86, policyClass);
        le::Put16(bytes.data() + 134, execCount);
        le::Put64(bytes.data() + 136, execCount * 100u);
        return bytes;
    };
    // Ids 396 and 410 both lead to entry 0 of the extended fall-back. Counts 1 and 2 make 3, and
    // quantities 100 and 200 make 300.
    ASSERT_TRUE(client.FillSignalFromPolicyItem(item, record(396, 50, 1), nullptr));
    ASSERT_TRUE(client.FillSignalFromPolicyItem(item, record(410, 50, 2), nullptr));
    EXPECT_EQ(item.Entry(ESellCondition::ExtendedFallBack, 0).Status().execCount, 3);
    EXPECT_EQ(item.Entry(ESellCondition::ExtendedFallBack, 0).Status().tradedQty, 300);
    // The take-profit entry gets the same id twice with counts 1 and 2 and ends at 2, since the
    // later record replaces the earlier one.
    ASSERT_TRUE(client.FillSignalFromPolicyItem(item, record(198, 30, 1), nullptr));
    ASSERT_TRUE(client.FillSignalFromPolicyItem(item, record(198, 30, 2), nullptr));
    EXPECT_EQ(item.Entry(ESellCondition::TakeProfit, 0).Status().execCount, 2);
    EXPECT_FALSE(client.FillSignalFromPolicyItem(item, record(297, 40, 1), nullptr)) << "no such entry";
}

TEST_F(PolicyRebuild, StoredGroupGivesStatusesAndRecords)
{
    SPolicyGroup group = StoredBuyGroup(3);
    std::string error;
    // The group must be in the store first, because the calls below name it by date and id alone.
    ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
    std::vector<CRichesOrderManagerEx::StatusElement> statuses;
    ASSERT_TRUE(client.BuildStatusFromGroup(kTue, 7001, statuses));
    ASSERT_EQ(statuses.size(), 3u);
    for (WORD i = 0; i < 3; ++i) {
        STavroPolicyStatusItem element;
        // Decodes the raw element, so the id, group and date are checked as fields and not as byte
        // offsets.
        ASSERT_TRUE(ReadTavroPolicyStatusItem(statuses[i], element));
        EXPECT_EQ(element.policyId, i + 1) << "sorted by policy id";
        EXPECT_EQ(element.groupId, 7001);
        EXPECT_EQ(element.tradeDate, kTue);
    }
    std::vector<STavroPolicyItem> records;
    ASSERT_TRUE(client.GetServerGroupSignals(kTue, 7001, records));
    EXPECT_EQ(records.size(), 3u);
    // Group id 0 is an error, whereas a day without the group, as in the next call, succeeds with
    // an empty list.
    EXPECT_FALSE(client.BuildStatusFromGroup(kTue, 0, statuses));
    ASSERT_TRUE(client.GetServerGroupSignals(kWed, 7001, records));
    // The vector held three records from the call before, so the result must be replaced and not
    // appended to.
    EXPECT_TRUE(records.empty());
}

}  // namespace
