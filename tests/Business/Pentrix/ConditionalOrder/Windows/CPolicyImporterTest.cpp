/*
 * Feeds the importer hand-built packets and checks what reaches the message window, the import
 * dialog and the policy group store. Two formats are covered: trade signals, which carry whole
 * order records, and server groups, whose policies are turned into orders by a replaceable server
 * part. In both, faulty entries are listed in one message, the rest are offered in the dialog, and
 * a confirmed offer is stored. Helpers write the packet bytes, and the fixture replaces every
 * window with a lambda that records the call. The last test leaves the importer out and checks how
 * the policies of a sell group merge into one order.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImporter.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellEntryIds.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Common/Utility/LittleEndian.h"
#include "ImportSignalFixture.h"
#include "support/StockSellOrder.h"
#include "support/StubPolicyGroupMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

// Gives a sample order its dates and identity. Orders with the same signal group id belong to one
// group; a sell order also needs a buy date, which is put one day before its trade date.
STradeSignalItem Dated(STradeSignalItem item, std::int64_t signalId, std::int64_t signalGroupId)
{
    item.Set(signal_item_field::kTradeDate, kTue);
    if (!item.IsBuy())
        item.Set(stock_sell_field::kBuyDate, kMon);
    item.Set(signal_item_field::kSignalId, signalId);
    item.Set(signal_item_field::kSignalGroupId, signalGroupId);
    return item;
}

// Lays out a signal import: a zeroed head with little-endian numbers at fixed offsets, then the
// order records back to back. The head carries the kind at 0, the total size at 4, two marks at 8
// and 12, the record layout at 16 and the number of records at 32.
std::vector<BYTE> SignalPacket(const std::vector<STradeSignalItem>& items, DWORD layout = kCurrentSignalLayout)
{
    std::vector<BYTE> packet(kImportPacketHeadSize, 0);
    le::Put32(packet.data(), kSignalImportKind);
    // The marks 41 and 42 are arbitrary but differ, so a test can find them again in the settings
    // and notice if they were swapped.
    le::Put32(packet.data() + 8, 41);
    le::Put32(packet.data() + 12, 42);
    le::Put32(packet.data() + 16, layout);
    le::Put32(packet.data() + 32, static_cast<DWORD>(items.size()));
    for (const STradeSignalItem& item : items)
        packet.insert(packet.end(), item.Bytes().begin(), item.Bytes().end());
    // Written last because the size covers the head and all records, and is known only once they
    // are appended.
    le::Put32(packet.data() + 4, static_cast<DWORD>(packet.size()));
    return packet;
}

class PolicyImporterTest : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        // The clock stands at ten on Tuesday, the trade date that Dated gives its orders, before
        // the store is opened.
        At(kTue, 100000);
        Open();
    }

    // Wires the importer to the fixture's store, settings and calendar and replaces its windows.
    // The lambdas capture the fixture, so a test can change confirm or duringDialog after the
    // importer is built and still have an effect.
    CPolicyImporter::SDependencies Parts()
    {
        CPolicyImporter::SDependencies parts;
        parts.store = &store;
        parts.settings = &settings;
        parts.lookups = import_fixture::Lookups();
        parts.lookups.isTradingDay = [this](DWORD date) { return calendar.IsTradingDay(date); };
        // Title and text are joined with a colon, which is why the expected messages begin with
        // the title.
        parts.showRequestMessage = [this](const std::string& text, const std::string& title) {
            messages.push_back(title + ":" + text);
        };
        parts.showErrorBox = [this](const std::string& text) { boxes.push_back(text); };
        // Stands for the modal dialog: it notes how many orders were offered, lets a test act
        // while the dialog is open, and then gives the chosen answer.
        parts.runImportDialog = [this](const std::vector<STradeSignalItem>& orders) {
            offered.push_back(orders.size());
            if (duringDialog)
                duringDialog();
            return confirm;
        };
        parts.checkPreCloses = [](std::string&) { return true; };
        parts.reloadPreparedLists = [this] { ++reloads; };
        parts.tickCount = [] { return DWORD{5000}; };
        return parts;
    }

    std::vector<std::string> messages;
    std::vector<std::string> boxes;
    // One number per dialog opened, so its length tells how often the dialog came up.
    std::vector<std::size_t> offered;
    std::function<void()> duringDialog;
    bool confirm = true;
    int reloads = 0;
};

TEST_F(PolicyImporterTest, ConfirmedBuySignalsBecomePreparedGroups)
{
    CPolicyImporter importer(Parts());
    // Different signal group ids, 10 and 20, make two groups of one order each.
    importer.ImportTradeSignals(SignalPacket(
        {Dated(import_fixture::BuySignal("600000"), 1, 10), Dated(import_fixture::BuySignal("600036"), 2, 20)}));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(offered, std::vector<std::size_t>{2});
    const auto groups = LiveGroups();
    ASSERT_EQ(groups.size(), 2u);
    for (const SPolicyGroup* group : groups) {
        EXPECT_TRUE(group->IsBuy());
        // 1,000 x 10.005 x 1.001 = 10,015.005, up to the cent.
        EXPECT_DOUBLE_EQ(group->Get(policy_group_field::kOccupiedFunds), 10015.01);
        EXPECT_EQ(group->Item(0)->Get(buy_field::kPreClose), 100100);
        // An order must carry the id of the group that holds it, not one of its own.
        EXPECT_EQ(group->Item(0)->Get(signal_item_field::kGroupId), group->Get(policy_group_field::kGroupId));
    }
    // The marks from the packet head are kept in the settings after the import.
    EXPECT_EQ(settings.Get(settings_field::kImportMark1), 41u);
    EXPECT_EQ(settings.Get(settings_field::kImportMark2), 42u);
    EXPECT_EQ(reloads, 1);

    // The same signals again are refused by the store's check, in one box.
    importer.ImportTradeSignals(SignalPacket({Dated(import_fixture::BuySignal("600000"), 1, 10)}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "买条件单已导入过，请删除后再导入-600000 浦发银行 周期：小时线 \r\n");
    EXPECT_EQ(LiveGroups().size(), 2u);
}

TEST_F(PolicyImporterTest, RefusalsListedAndTheRestOffered)
{
    // A buy order without a price is the one fault that keeps an order out of the dialog here.
    STradeSignalItem bad = Dated(import_fixture::BuySignal("600016"), 3, 30);
    bad.Set(buy_field::kOrderPrice, 0);
    confirm = false;
    CPolicyImporter importer(Parts());
    // Orders 1 and 2 share stock and signal group, which is reported but does not remove them. The
    // order without a price is both reported and left out, so two of three are offered.
    importer.ImportTradeSignals(SignalPacket(
        {Dated(import_fixture::BuySignal("600000"), 1, 10), Dated(import_fixture::BuySignal("600000"), 2, 10), bad}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "错误:买入条件单-周期：小时线 600000 浦发银行 同组条件单不能存在重复股票！\r\n"
                           "买入条件单-周期：小时线 600016 浦发银行 请输入买入价格！\r\n");
    EXPECT_EQ(offered, std::vector<std::size_t>{2}) << "both duplicates are offered";
    EXPECT_TRUE(LiveGroups().empty()) << "cancelled";
    EXPECT_EQ(settings.Get(settings_field::kImportMark1), 41u) << "kept whatever the answer";
    EXPECT_EQ(reloads, 0);
}

TEST_F(PolicyImporterTest, SecondImportWhileTheDialogIsOpenIsDropped)
{
    CPolicyImporter importer(Parts());
    const std::vector<BYTE> packet = SignalPacket({Dated(import_fixture::BuySignal("600000"), 1, 10)});
    // Runs while the first import waits for its dialog, as a second packet arriving then would.
    // Both entry points must return without opening another dialog; otherwise the stub would call
    // this lambda again and again.
    duringDialog = [&] {
        EXPECT_TRUE(importer.Busy());
        importer.ImportTradeSignals(packet);
        importer.ImportPolicyGroups(packet);
    };
    importer.ImportTradeSignals(packet);
    EXPECT_EQ(offered.size(), 1u);
    // The busy state ends with the import, so a later packet is accepted again.
    EXPECT_FALSE(importer.Busy());
    EXPECT_EQ(LiveGroups().size(), 1u);
}

TEST_F(PolicyImporterTest, NewSellGroupGetsItsWindowAndEntryIds)
{
    STradeSignalItem sell = Dated(import_fixture::SellSignal("000001"), 7, 70);
    // The buy time is one second past a half hour and its second form is left at zero, so the
    // import has to work out both ends of the window.
    sell.Set(signal_item_field::kHoldType, 3);
    sell.Set(stock_sell_field::kBuyTime, 133001);
    sell.Set(stock_sell_field::kBuyTimeHhmmss, 0);
    sell.Set(stock_sell_field::kPreClose, 123449);
    CPolicyImporter importer(Parts());
    importer.ImportTradeSignals(SignalPacket({sell}));
    const auto groups = LiveGroups();
    ASSERT_EQ(groups.size(), 1u) << (boxes.empty() ? "" : boxes[0]);
    const STradeSignalItem& stored = *groups[0]->Item(0);
    EXPECT_FALSE(groups[0]->IsBuy());
    // 133001 is brought back to 133000, and the zero is filled with 140000, half an hour later.
    EXPECT_EQ(stored.Get(stock_sell_field::kBuyTime), 133000u);
    EXPECT_EQ(stored.Get(stock_sell_field::kBuyTimeHhmmss), 140000u);
    // The price is kept in whole hundreds: 123449 becomes 123400.
    EXPECT_EQ(stored.Get(stock_sell_field::kPreClose), 123400);
    // The ids depend on both the condition and the entry's place in its table; the highest place,
    // 4, is checked for two of the fall-backs.
    EXPECT_EQ(stored.Entry(ESellCondition::StopLoss, 0).PolicyId(), 99);
    EXPECT_EQ(stored.Entry(ESellCondition::FallBack1, 4).PolicyId(), 373);
    EXPECT_EQ(stored.Entry(ESellCondition::FallBack3, 4).PolicyId(), 769);
}

// A sell order with every condition at its most entries (the fall-backs five, the others one),
// each entry valid for import and numbered id.
STradeSignalItem LargestSellSignal(std::int64_t signalId, const std::function<WORD(ESellCondition, int)>& id)
{
    STradeSignalItem item = Dated(import_fixture::SellSignal("000001"), signalId, 70);
    item.Set(stock_sell_field::kBaseRangeHighPrice, std::int64_t{130000});
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        // Numbers from 1 to kSellConditionKinds all name a condition, so the result may be
        // dereferenced without a check.
        const ESellCondition condition = *SellConditionFromNumber(number);
        const int entries = HoldsOneEntry(condition) ? 1 : kCondEntriesPerTable;
        for (int i = 0; i < entries; ++i) {
            CSellConditionEntry entry = item.Entry(condition, i);
            entry.Set(cond_entry_field::kEnabled, DWORD{1});
            // The four 32-bit values are reached by their offset in the entry, so one loop can
            // fill entries of every condition.
            for (std::size_t at : {4u, 8u, 12u, 16u})
                entry.Set(RecordField<std::int32_t>{at}, 100);
            entry.SetPolicyId(id(condition, i));
        }
        (void)item.SetCondCount(condition, entries);
    }
    return item;
}

// Fills the second place of a condition and raises its count to 2, also for conditions that may
// hold just one entry. Everything else about the entry is valid, so the count is the only thing
// left to refuse.
void AddSecondEntry(STradeSignalItem& item, ESellCondition condition)
{
    CSellConditionEntry entry = item.Entry(condition, 1);
    entry.Set(cond_entry_field::kEnabled, DWORD{1});
    for (std::size_t at : {4u, 8u, 12u, 16u})
        entry.Set(RecordField<std::int32_t>{at}, 100);
    entry.SetPolicyId(SellPolicyId(condition, 1));
    (void)item.SetCondCount(condition, 2);
}

// Every entry of a stored order numbered inside its own condition and no two alike.
void ExpectEntriesNamedApart(const STradeSignalItem& item, int entries)
{
    // The set drops repeated ids. It reaches the expected size only if no two entries share one,
    // while seen makes sure that none was skipped.
    std::set<WORD> ids;
    int seen = 0;
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        const ESellCondition condition = *SellConditionFromNumber(number);
        for (int i = 0; i < item.CondCount(condition); ++i, ++seen) {
            const WORD id = item.Entry(condition, i).PolicyId();
            EXPECT_EQ(ConditionOfPolicyId(id), condition) << id;
            ids.insert(id);
        }
    }
    EXPECT_EQ(seen, entries);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(entries));
}

// The market-data client's sell orders: the largest one is stored with its entries numbered
// apart, whatever ids it came with; one with a second stop-loss, take-profit, extended fall-back
// or overtime entry is refused in the import's box and never offered.
TEST_F(PolicyImporterTest, SellSignalsWithASecondOneEntryConditionAreRefused)
{
    // All entries of this order arrive with the id 7. It can be stored with distinct ids only
    // because a signal import numbers the entries itself.
    std::vector<STradeSignalItem> orders = {LargestSellSignal(1, [](ESellCondition, int) { return WORD{7}; })};
    std::string expected = "错误:";
    std::int64_t signalId = 2;
    for (const ESellCondition condition : {ESellCondition::StopLoss, ESellCondition::TakeProfit,
                                           ESellCondition::ExtendedFallBack, ESellCondition::Overtime}) {
        // These orders have proper ids, so the added second entry is their only fault. The
        // expected text grows in the same order as the packet, which is the order the importer
        // reports in.
        STradeSignalItem twice = LargestSellSignal(signalId++, SellPolicyId);
        AddSecondEntry(twice, condition);
        orders.push_back(twice);
        expected += "卖出条件单-周期：小时线 000001 平安银行 " + SecondEntryText(condition) + "\r\n ";
    }
    CPolicyImporter importer(Parts());
    importer.ImportTradeSignals(SignalPacket(orders));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], expected);
    EXPECT_EQ(offered, std::vector<std::size_t>{1});
    const auto groups = LiveGroups();
    ASSERT_EQ(groups.size(), 1u) << (boxes.empty() ? "" : boxes[0]);
    // Three fall-backs with five entries and four conditions with one make 3 x 5 + 4 = 19.
    ExpectEntriesNamedApart(*groups[0]->Item(0), 19);
}

// A sell order the store holds with another time limit on its one extended fall-back entry:
// importing it again moves the limit into the stored group; a second buy order of a held
// signal group joins that group with a growing order number.
TEST_F(PolicyImporterTest, HeldSignalsUpdateOrJoinTheirGroups)
{
    using namespace ext_fall_back_field;
    // Builds the same order each time except for the limit, so a difference in the store can come
    // only from the limit. The stop-loss is emptied to leave the extended fall-back as the order's
    // one condition.
    auto sellWithLimit = [](DWORD limit) {
        STradeSignalItem item = Dated(import_fixture::SellSignal("000001"), 30, 3);
        (void)item.SetCondCount(ESellCondition::StopLoss, 0);
        (void)item.SetCondCount(ESellCondition::ExtendedFallBack, 1);
        CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
        entry.Set(cond_entry_field::kEnabled, 1);
        entry.SetPolicyId(396);
        entry.Set(kTimeKind, static_cast<WORD>(ETimeKind::DisabledBefore));
        entry.Set(kTimeEnd, limit);
        return item;
    };
    // The first argument is the direction, 1 for sell and 0 for buy. Ids 41 and 42 tell the two
    // groups apart when they are looked up again below.
    SPolicyGroup held = Group(1, 41, kTue, {sellWithLimit(143000)});
    held.Set(policy_group_field::kSignalType, 2);
    Add(held);
    SPolicyGroup buyGroup = Group(0, 42, kTue, {Dated(import_fixture::BuySignal("600000"), 1, 10)});
    buyGroup.Set(policy_group_field::kSignalType, 2);
    Add(buyGroup);

    CPolicyImporter importer(Parts());
    // Signal group 10 is the one the held buy group's order has, while signal and stock are new,
    // so this order joins instead of updating.
    STradeSignalItem second = Dated(import_fixture::BuySignal("600036"), 2, 10);
    second.Set(signal_item_field::kPositionType, 2);
    // Called directly, past the packet reading and the dialog, because only the storing is under
    // test.
    importer.StoreImportedSignals({sellWithLimit(100000), second});
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    const SPolicyGroup* updated = nullptr;
    const SPolicyGroup* joined = nullptr;
    // The groups are fetched from the store again and found by id, so the check does not depend on
    // their order.
    for (const SPolicyGroup* group : LiveGroups()) {
        if (group->Get(policy_group_field::kGroupId) == 41)
            updated = group;
        if (group->Get(policy_group_field::kGroupId) == 42)
            joined = group;
    }
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->Item(0)->Entry(ESellCondition::ExtendedFallBack, 0).Get(kTimeEnd), 100000u);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->ItemCount(), 2u) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(LiveGroups().size(), 2u) << "no new group";
}

// Server-format groups: each policy becomes one buy order of its code.
SServerPolicyParts FakeServer()
{
    // The policy id becomes the signal id, and all orders share signal group 900.
    return import_fixture::FakeServer([](const STavroPolicyItem& policy) {
        return Dated(import_fixture::BuySignal(policy.stockCode.c_str()), policy.policyId, 900);
    });
}

// Appends a group as the packet holds it: the fixed-size head, then its policies directly behind.
// The count in the head must match the policies that follow, as the reader has nothing else here
// to find the next group by.
void AppendGroup(std::vector<BYTE>& packet, std::int32_t groupId, int policies, std::int64_t qty = 100)
{
    STavroPolicyGroupItem head;
    head.groupId = groupId;
    head.tradeDate = kTue;
    head.isBuy = 1;
    head.signalType = 2;
    head.timeBegin = 93000;
    head.timeEnd = 150000;
    head.funds = 250000000;
    head.recordCount = static_cast<DWORD>(policies);
    std::array<BYTE, kTavroPolicyGroupItemSize> bytes{};
    WriteTavroPolicyGroupItem(head, bytes);
    packet.insert(packet.end(), bytes.begin(), bytes.end());
    for (int i = 0; i < policies; ++i) {
        STavroPolicyItem policy;
        policy.groupId = groupId;
        policy.tradeDate = kTue;
        policy.policyId = static_cast<WORD>(i + 1);
        // The remainder keeps the code at six digits for larger groups; from the eleventh policy
        // on the codes repeat.
        policy.stockCode = "60000" + std::to_string(i % 10);
        policy.qty = qty;
        policy.blockCount = 1;
        policy.options.assign(8, 1);
        // ASSERT leaves the function with a bare return, so this helper has to return void.
        ASSERT_TRUE(AppendTavroPolicyItem(policy, packet));
    }
}

// The callback appends the groups between writing the head and filling in the total size, which
// has to count them.
std::vector<BYTE> GroupPacket(const std::function<void(std::vector<BYTE>&)>& groups)
{
    std::vector<BYTE> packet(kImportPacketHeadSize, 0);
    le::Put32(packet.data(), kGroupImportKind);
    le::Put32(packet.data() + 16, 777);
    groups(packet);
    le::Put32(packet.data() + 4, static_cast<DWORD>(packet.size()));
    return packet;
}

TEST_F(PolicyImporterTest, ServerGroupsCheckedAndStoredWithTheirBodies)
{
    auto parts = Parts();
    parts.server = FakeServer();
    CPolicyImporter importer(parts);
    // Group 501 is in order, 502 has 16 policies, which is over the limit, and 503 orders a
    // quantity of zero.
    const std::vector<BYTE> packet = GroupPacket([](std::vector<BYTE>& p) {
        AppendGroup(p, 501, 2);
        AppendGroup(p, 502, 16);
        AppendGroup(p, 503, 1, 0);
    });
    importer.ImportPolicyGroups(packet);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "错误:策略组内策略个数超限\r\n委托数量为零\r\n");
    // The dialog is offered orders, not groups: the 2 are the two policies of group 501.
    EXPECT_EQ(offered, std::vector<std::size_t>{2});
    const auto groups = LiveGroups();
    ASSERT_EQ(groups.size(), 1u);
    const SPolicyGroup& group = *groups[0];
    EXPECT_EQ(group.Get(policy_group_field::kGroupId), 501);
    EXPECT_EQ(group.ItemCount(), 2u);
    // The number at offset 16 of the packet head, 777, ends up as the group's import version.
    EXPECT_EQ(group.Get(policy_group_field::kImportVersion), 777u);
    EXPECT_EQ(group.Get(policy_group_field::kDenyModify), 1);
    // The head gave funds of 250000000. At ten thousand units to one that is 25000.
    EXPECT_DOUBLE_EQ(group.Get(policy_group_field::kOccupiedFunds), 25000.0);
    const SPolicyGroupImportRecord* record = store.FindImportRecord(501, kTue);
    ASSERT_NE(record, nullptr);
    // The body is the group exactly as received: its head and two policies, each with a fixed part
    // and 8 option bytes.
    const std::size_t bodyLength = kTavroPolicyGroupItemSize + 2 * (kTavroPolicyItemHeadSize + 8);
    EXPECT_EQ(record->head.bodyLength, bodyLength);
    // Group 501 comes first, so its bytes begin right behind the packet head.
    EXPECT_TRUE(std::equal(record->body.begin(), record->body.end(), packet.begin() + kImportPacketHeadSize));
    EXPECT_EQ(record->body.size(), bodyLength);
}

// A server-format sell group keeps the ids it came with: a second entry of a one-entry
// condition, or two ids naming one entry, is refused in the import's box; the largest group
// whose ids name its entries apart is stored with its body.
TEST_F(PolicyImporterTest, ServerSellGroupsWhoseIdsClashAreRefused)
{
    // The group id picks the fault: 601 gets a second stop-loss entry, 602 gives the third entry
    // of a fall-back the id of the second, and 603 stays as built.
    const auto makeItem = [](const STavroPolicyItem& policy) {
        STradeSignalItem item = LargestSellSignal(policy.groupId, SellPolicyId);
        if (policy.groupId == 601)
            AddSecondEntry(item, ESellCondition::StopLoss);
        if (policy.groupId == 602)
            item.Entry(ESellCondition::FallBack2, 2).SetPolicyId(SellPolicyId(ESellCondition::FallBack2, 1));
        return item;
    };
    auto parts = Parts();
    parts.server = import_fixture::FakeServer(makeItem);
    CPolicyImporter importer(parts);
    const std::vector<BYTE> packet = GroupPacket([](std::vector<BYTE>& p) {
        for (const std::int32_t groupId : {601, 602, 603}) {
            STavroPolicyGroupItem head;
            head.groupId = groupId;
            head.tradeDate = kTue;
            // The direction is left at its default, which makes this a sell group; AppendGroup
            // sets it for buys.
            head.signalType = 2;
            head.timeBegin = 93000;
            head.timeEnd = 150000;
            head.recordCount = 1;
            std::array<BYTE, kTavroPolicyGroupItemSize> bytes{};
            WriteTavroPolicyGroupItem(head, bytes);
            p.insert(p.end(), bytes.begin(), bytes.end());
            STavroPolicyItem policy;
            policy.groupId = groupId;
            policy.tradeDate = kTue;
            policy.policyId = 99;
            policy.stockCode = "000001";
            policy.qty = 500;
            policy.blockCount = 1;
            policy.options.assign(8, 1);
            ASSERT_TRUE(AppendTavroPolicyItem(policy, p));
        }
    });
    // Unlike signals, these orders keep their ids, so a clash cannot be numbered away and the
    // whole group is refused.
    importer.ImportPolicyGroups(packet);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "错误:卖出条件单-周期：小时线 000001 平安银行 止损条件只能有一个\r\n \r\n"
                           "卖出条件单-周期：小时线 000001 平安银行 卖出条件的编号有误（重复或与条件不符）\r\n \r\n");
    EXPECT_EQ(offered, std::vector<std::size_t>{1});
    const auto groups = LiveGroups();
    ASSERT_EQ(groups.size(), 1u) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(groups[0]->Get(policy_group_field::kGroupId), 603);
    ExpectEntriesNamedApart(*groups[0]->Item(0), 19);
    EXPECT_NE(store.FindImportRecord(603, kTue), nullptr);
}

TEST_F(PolicyImporterTest, MalformedGroupPacketChangesNothing)
{
    auto parts = Parts();
    parts.server = FakeServer();
    CPolicyImporter importer(parts);
    // Just one byte is cut off. The size in the head still counts it, and the last policy is no
    // longer whole.
    std::vector<BYTE> packet = GroupPacket([](std::vector<BYTE>& p) { AppendGroup(p, 501, 2); });
    packet.resize(packet.size() - 1);  // the last option byte is missing
    importer.ImportPolicyGroups(packet);
    // A packet that cannot be read is dropped as a whole, without a message and without offering
    // the part that could be read.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(settings.Get(settings_field::kImportMark1), 0u) << "an import that never reached its dialog";
}

TEST_F(PolicyImporterTest, GroupImportRefusals)
{
    CPolicyImporter importer(Parts());
    STavroPolicyGroupItem head;
    head.groupId = 5;
    STavroPolicyItem mine;
    mine.groupId = 5;
    STavroPolicyItem other;
    other.groupId = 6;
    // Each case breaks one rule and names the text that must come back with the null group.
    struct Case {
        const STavroPolicyGroupItem* head;
        std::vector<const STavroPolicyItem*> policies;
        const char* text;
    };
    // The case of 16 repeats one matching policy, so only the number is wrong. In the two cases
    // after it the first policy is good and the second is not, which shows that the check goes
    // beyond the first.
    const Case cases[] = {
        {nullptr, {&mine}, "策略组或者策略为空"},
        {&head, {}, "策略组或者策略为空"},
        {&head, std::vector<const STavroPolicyItem*>(16, &mine), "策略组内策略个数超限"},
        {&head, {&mine, nullptr}, "策略为空"},
        {&head, {&mine, &other}, "策略组与策略不匹配"},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(importer.PolicyGroupImport2Local(c.head, c.policies, text), nullptr) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

// A stock sell group's policies go into its one order together, through the maker's own check
// and merge: the order equals merging them one by one, and of two faults the earlier policy's
// is the one given.
TEST(ImportedSellGroup, PoliciesMergeIntoOneOrderAndTheFirstFaultIsGiven)
{
    // Splits a finished order into server records and reads them back, which gives the policies
    // the same form they would have on arrival.
    const STradeSignalItem sent = StockSellOrderOfFourRecords("1");
    const CStubPolicyGroupMaker maker(market_code_style::kDigits, "600000", "浦发银行");
    CTradePolicyGroupMaker::Records records;
    std::string error;
    // Joins two checks: a failed build counts as 0 records, so it cannot pass by leaving four
    // behind.
    ASSERT_EQ(maker.BuildSellPolicies(sent, records, error) != 0 ? records.size() : 0, 4u) << error;
    std::vector<STavroPolicyItem> read(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::size_t consumed = 0;
        ASSERT_TRUE(ReadTavroPolicyItem(records[i], read[i], consumed));
    }
    // The group head takes its identity from the first policy. The buy cost price is taken from
    // the original order.
    STavroPolicyGroupItem head;
    head.groupId = read[0].groupId;
    head.tradeDate = read[0].tradeDate;
    head.market = read[0].market;
    head.stockCode = read[0].stockCode;
    head.buyCostPrice = sent.Get(stock_sell_field::kBuyCostPrice);
    head.createDate = kTue;
    // Imports a list of policies into a fresh sell group and gives nothing when that fails, with
    // the reason in text. The pointers refer to the caller's policies, which outlive the call.
    const auto import = [&](const std::vector<STavroPolicyItem>& policies, std::string& text) {
        SPolicyGroup group;
        group.Set(policy_group_field::kDirection, WORD{1});
        std::vector<const STavroPolicyItem*> pointers;
        for (const STavroPolicyItem& policy : policies)
            pointers.push_back(&policy);
        const bool filled = FillImportedGroupItems(group, head, pointers, {}, PolicyPartsOf(maker), text);
        return filled ? std::optional<SPolicyGroup>(std::move(group)) : std::nullopt;
    };

    std::string text;
    const std::optional<SPolicyGroup> whole = import(read, text);
    ASSERT_TRUE(whole) << text;
    // Four policies, yet one order.
    ASSERT_EQ(whole->ItemCount(), 1u);
    SPolicyGroup group;
    group.Set(policy_group_field::kDirection, WORD{1});
    STradeSignalItem oneByOne;
    // The same order object is passed each time, so every policy adds to what the earlier ones
    // left in it.
    for (const STavroPolicyItem& policy : read)
        ASSERT_TRUE(maker.ParsePolicyOptions(oneByOne, &group, &head, &policy, error));
    // Compared byte by byte, so a difference in any field of the record counts, not just in those
    // a test would think to name.
    EXPECT_TRUE(std::ranges::equal(whole->Item(0)->Bytes(), oneByOne.Bytes()));

    std::vector<STavroPolicyItem> faults = read;
    faults[3].qty = 0;  // fails its check
    // Cleared before each attempt, so the text checked next can come only from that attempt.
    text.clear();
    EXPECT_FALSE(import(faults, text));
    EXPECT_EQ(text, "委托数量为零");
    // Policy 3 keeps its zero quantity, so two are now at fault. The text must be that of policy
    // 1, whose options are one byte short, although it fails at merging and the other at its
    // check.
    faults[1].options.pop_back();  // an earlier policy that does not merge
    text.clear();
    EXPECT_FALSE(import(faults, text));
    EXPECT_EQ(text, "条件单参数数据长度错误");
}

}  // namespace
