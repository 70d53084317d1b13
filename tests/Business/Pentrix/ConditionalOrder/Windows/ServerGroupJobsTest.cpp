/*
 * Checks the two jobs that turn server data into policy groups: the rebuild from a group list and
 * the parsing of a downloaded history buffer. The jobs hand finished groups, refreshes and errors
 * to callbacks in a report; the fixture collects them and puts the groups into the store
 * afterwards, in a separate step. Input records are assembled byte by byte at fixed offsets, so
 * the builders here must agree with the layout the parsers read. Fakes stand in for the server's
 * order conversion, except in one test that compares the history job with the real maker's
 * restoring record by record. Most expectations concern what survives a failure and how often the
 * lists are refreshed.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/ServerGroupJobs.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupGetListAItem.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Common/Utility/LittleEndian.h"
#include "HistoryBufferKit.h"
#include "ImportSignalFixture.h"
#include "ListedGroupKit.h"
#include "support/StockSellOrder.h"
#include "support/StubPolicyGroupMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

class ServerGroupJobs : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        At(kTue, 100000);
        Open();
        // The callbacks only collect; the store stays untouched until Take runs, so a test can
        // tell what the job produced from what the store made of it.
        report.built = [this](SBuiltGroup group) { built.push_back(std::move(group)); };
        report.refresh = [this] { ++refreshes; };
        report.error = [this](const std::string& text) { errors.push_back(text); };
    }
    // A job, then what it built taken into the store as the UI thread does.
    void Rebuild(const SServerListSnapshot& snapshot, const SServerPolicyParts& server)
    {
        RebuildGroupsFromServerList(snapshot, store.ShareholderAccounts(), server, stop, report);
        Take();
    }
    // Gives the parser's own result, 1 for a buffer read to its end and 0 for one refused or
    // broken off. Groups built before a break are still taken into the store.
    int History(std::span<const BYTE> buffer, const SHistoryParts& parts)
    {
        const int result = ParseHistoryGroups(buffer, parts, stop, report);
        Take();
        return result;
    }
    void Take()
    {
        TakeBuiltGroups(store, built, nullptr, report.error);
        // Emptied so that a second job in the same test does not hand the first one's groups over
        // again.
        built.clear();
    }

    SJobReport report;
    std::vector<SBuiltGroup> built;
    int refreshes = 0;
    std::vector<std::string> errors;
    std::atomic<bool> stop{false};
};

// ---- The group-list rebuild ----

SServerListSnapshot::SGroup Listed(std::int32_t groupId, int policies, bool deletedOnServer = false)
{
    SServerListSnapshot::SGroup listed;
    listed.record = ListedBuyGroupRecord(groupId, kTue);
    // A group deleted on the server differs from a live one in these two bytes of its record.
    if (deletedOnServer) {
        listed.record[133] = 30;
        listed.record[287] = 1;
    }
    for (int i = 0; i < policies; ++i) {
        STavroPolicyItem policy;
        policy.groupId = groupId;
        policy.tradeDate = kTue;
        // Policy ids start at 1 and follow the order of the list, which lets a status record name
        // one of them.
        policy.policyId = static_cast<WORD>(i + 1);
        policy.stockCode = "600000";
        policy.qty = 100;
        listed.policies.push_back(policy);
    }
    return listed;
}

SServerPolicyParts FakeServer()
{
    // Turns a policy into a buy order numbered by its policy id, with ten times that id as signal
    // id: policy 1 gets 10 and policy 2 gets 20. The signal id is therefore nonzero from the first
    // order on, which the kDenyModify expectation relies on.
    return import_fixture::FakeServer([](const STavroPolicyItem& policy) {
        STradeSignalItem item = BuyItem(policy.stockCode.c_str(), 100000, policy.qty);
        item.Set(signal_item_field::kItemNo, DWORD{policy.policyId});
        item.Set(signal_item_field::kSignalId, std::int64_t{policy.policyId} * 10);
        return item;
    });
}

TEST_F(ServerGroupJobs, RebuildAddsNewGroupsAndNotesKnownOnes)
{
    // Same id and date as a group in the snapshot, but with 300 shares and group number 4, so a
    // replaced group would show.
    SPolicyGroup local = Group(0, 602, kTue, {BuyItem("600000", 100000, 300)});
    local.Set(policy_group_field::kGroupNo, 4);
    Add(local);
    SServerListSnapshot snapshot;
    snapshot.anyPolicy = true;
    snapshot.groups.push_back(Listed(601, 2));
    snapshot.groups.push_back(Listed(602, 1));
    snapshot.groups.push_back(Listed(603, 1, true));  // deleted on the server, nothing traded
    SServerListSnapshot::SGroup stopped = Listed(604, 2);
    CRichesOrderManagerEx::StatusElement status{};
    // A status element holds the date at 0, the group id at 4 and the policy id at 8; the 1 in
    // byte 10 marks the policy stopped. It names policy 1 of group 604, so of its two policies
    // only number 2 is rebuilt.
    le::Put32(status.data(), kTue);
    le::Put32(status.data() + 4, 604);
    le::Put16(status.data() + 8, 1);
    status[10] = 1;
    stopped.statuses.push_back(status);
    snapshot.groups.push_back(stopped);

    Rebuild(snapshot, FakeServer());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(errors.empty());
    int groupNo = 0;
    EXPECT_FALSE(store.FindGroupNo(603, kTue, groupNo));
    const auto live = LiveGroups();
    // 601 and 604 are new and 602 was there before; 603 adds nothing.
    ASSERT_EQ(live.size(), 3u);
    const SPolicyGroup* rebuilt = nullptr;
    const SPolicyGroup* partly = nullptr;
    // Found by id, so the test does not depend on the order in which the store lists its groups.
    for (const SPolicyGroup* group : live) {
        if (group->Get(policy_group_field::kGroupId) == 601)
            rebuilt = group;
        if (group->Get(policy_group_field::kGroupId) == 604)
            partly = group;
    }
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->ItemCount(), 2u);
    EXPECT_EQ(rebuilt->Get(policy_group_field::kDenyModify), 1) << "its first order carries a signal id";
    EXPECT_EQ(rebuilt->Get(policy_group_field::kSubmitDate), kTue);
    ASSERT_NE(partly, nullptr);
    EXPECT_EQ(partly->ItemCount(), 1u) << "the policy with a stopped status is left out";
    // The known group keeps its own orders; the comparison's words are its note.
    ASSERT_TRUE(store.FindGroupNo(602, kTue, groupNo));
    EXPECT_EQ(groupNo, 4);
}

TEST_F(ServerGroupJobs, RebuildRefreshesEveryHundredAndOnEveryWayOut)
{
    SServerListSnapshot snapshot;
    snapshot.anyPolicy = true;
    // Groups deleted on the server build nothing yet still count towards the refresh interval.
    for (int i = 0; i < 250; ++i)
        snapshot.groups.push_back(Listed(1000 + i, 1, true));
    Rebuild(snapshot, FakeServer());
    EXPECT_EQ(refreshes, 3) << "after 100, 200 and at the end";

    // A group that does not parse ends the job, and the lists still hear of what came before.
    refreshes = 0;
    SServerListSnapshot failing;
    failing.anyPolicy = true;
    failing.groups.push_back(Listed(701, 1));
    failing.groups.push_back(Listed(702, 1));
    // The zero quantity makes group 702 fail: 701 before it is kept and 703 after it is never
    // reached.
    failing.groups.back().policies[0].qty = 0;
    failing.groups.push_back(Listed(703, 1));
    Rebuild(failing, FakeServer());
    EXPECT_EQ(refreshes, 1);
    int groupNo = 0;
    EXPECT_TRUE(store.FindGroupNo(701, kTue, groupNo));
    EXPECT_FALSE(store.FindGroupNo(703, kTue, groupNo));

    refreshes = 0;
    // Set before the job starts, so the single refresh comes from the way out and not from any
    // group handled.
    stop = true;
    Rebuild(snapshot, FakeServer());
    EXPECT_EQ(refreshes, 1) << "a stopped job still refreshes";
}

// ---- The history download ----

struct SHistoryItem {
    WORD policyId = 1;
    // Written into the record as the announced length; the bytes that really follow are capped at
    // 64, so a huge value describes data that is not there.
    std::uint32_t optionLength = 4;
    bool withStatus = false;
};

struct SHistoryGroup {
    std::int32_t groupId = 0;
    std::vector<SHistoryItem> items;
    BYTE removed = 0;
    DWORD announcedItems = 0xFFFFFFFF;  // the items' count unless set
};

class CHistoryBuilder {
public:
    // Lays the body out in the order the parser walks it: body head, order records, then for each
    // group its record followed by its items. An item is a policy record, its option bytes and, if
    // flagged, a status record. Order records and option bytes stay zero.
    std::vector<BYTE> Build(const std::vector<SHistoryGroup>& groups, int orders = 2) const
    {
        std::vector<BYTE> body = HistoryBodyHead();
        body.resize(body.size() + orders * kHistoryOrderSize, 0);
        for (const SHistoryGroup& g : groups) {
            std::vector<BYTE> record(kHistoryGroupSize, 0);
            // Group record: date at 8, id at 12, the time window at 31 and 35, the removed flag at
            // 282 and the item count at 287.
            le::Put32(record.data() + 8, kMon);
            le::Put32(record.data() + 12, static_cast<DWORD>(g.groupId));
            record[29] = 2;
            record[30] = 1;
            le::Put32(record.data() + 31, 93000);
            le::Put32(record.data() + 35, 150000);
            record[282] = g.removed;
            le::Put32(record.data() + 287,
                      g.announcedItems == 0xFFFFFFFF ? static_cast<DWORD>(g.items.size()) : g.announcedItems);
            body.insert(body.end(), record.begin(), record.end());
            for (const SHistoryItem& item : g.items) {
                std::vector<BYTE> policy(kHistoryRecordSize, 0);
                // Policy record: date at 16, group id at 20, policy id at 25, option length at 90,
                // and at 288 the flag that a status record follows the options.
                le::Put32(policy.data() + 16, kMon);
                le::Put32(policy.data() + 20, static_cast<DWORD>(g.groupId));
                le::Put16(policy.data() + 25, item.policyId);
                le::Put32(policy.data() + 90, item.optionLength);
                policy[288] = item.withStatus ? 1 : 0;
                body.insert(body.end(), policy.begin(), policy.end());
                // An ordinary item adds its 4 announced bytes; one announcing 0x7FFFFFF0 adds just
                // 64, which keeps the test buffer small.
                body.resize(body.size() + std::min<std::uint32_t>(item.optionLength, 64), 0);
                if (item.withStatus) {
                    std::vector<BYTE> status(kHistoryStatusSize, 0);
                    le::Put32(status.data(), kMon);
                    // Unlike the list's status element, this record has the group id at 8 and the
                    // policy id at 12.
                    le::Put32(status.data() + 8, static_cast<DWORD>(g.groupId));
                    le::Put16(status.data() + 12, item.policyId);
                    body.insert(body.end(), status.begin(), status.end());
                }
            }
        }
        return SealHistory(body, static_cast<DWORD>(orders), static_cast<DWORD>(groups.size()));
    }
};

// The returned callbacks keep references to both counters, so the caller's variables must outlive
// the parts.
SHistoryParts FakeHistory(int& filled, int& withOrder)
{
    SHistoryParts parts;
    parts.restoreItems = [](SPolicyGroup& group, std::span<const CTradePolicyGroupMaker::SHistoryPolicy> records,
                            const STavroPolicyGroupItem&, std::string&) {
        for (const CTradePolicyGroupMaker::SHistoryPolicy& history : records) {
            STradeSignalItem item = BuyItem("600000", 100000, 100);
            item.Set(signal_item_field::kGroupId, group.Get(policy_group_field::kGroupId));
            item.Set(signal_item_field::kTradeDate, group.Get(policy_group_field::kTradeDate));
            // Reads the policy id back from the offset where the builder wrote it, so a record cut
            // at the wrong place would show in the item number.
            item.Set(signal_item_field::kItemNo, DWORD{le::Get16(history.record.data() + 25)});
            if (!group.AddItem(item))
                return false;
        }
        return true;
    };
    parts.fillFromPolicy = [&filled, &withOrder](STradeSignalItem&, std::span<const BYTE>,
                                                 const CRichesOrderManagerEx::ExecGateOrder* order) {
        ++filled;
        // Adds 1 when the record came with a status and 0 when the pointer is null.
        withOrder += order != nullptr;
        return true;
    };
    return parts;
}

// A stock sell group's history records are restored into its one order together and then take
// their server states: the order is the one restoring and filling them record by record gives.
TEST(ServerGroupHistory, SellGroupRecordsGiveTheOrderOfRestoringThemOneByOne)
{
    const STradeSignalItem sent = StockSellOrderOfFourRecords("1");
    const CStubPolicyGroupMaker maker(market_code_style::kDigits, "600000", "浦发银行");
    CTradePolicyGroupMaker::Records built;
    std::string error;
    // One sell order is split into several policy records here; the fourth is needed below, where
    // it alone receives a status.
    ASSERT_NE(maker.BuildSellPolicies(sent, built, error), 0u) << error;
    STavroPolicyGroupItem head;
    head.tradeDate = sent.Get(signal_item_field::kTradeDate);
    head.groupId = sent.Get(signal_item_field::kGroupId);
    head.market = '1';
    head.stockCode = "600000";
    head.buyCostPrice = 100000;
    head.timeBegin = 93000;
    head.timeEnd = 145700;

    std::vector<BYTE> body = HistoryBodyHead();
    body.resize(body.size() + kHistoryOrderSize, 0);
    std::vector<BYTE> groupRecord(kHistoryGroupSize, 0);
    // The writer fills the front part of the larger history record; the rest stays zero apart from
    // the item count set next.
    WriteTavroPolicyGroupItem(
        head, std::span<BYTE, kTavroPolicyGroupItemSize>(groupRecord.data(), kTavroPolicyGroupItemSize));
    le::Put32(groupRecord.data() + 287, static_cast<DWORD>(built.size()));
    body.insert(body.end(), groupRecord.begin(), groupRecord.end());
    struct SRecord {
        std::vector<BYTE> record;
        std::vector<BYTE> options;
        std::optional<CRichesOrderManagerEx::ExecGateOrder> order;
    };
    // Keeps each record's pieces so that the same input can be replayed one by one after the job
    // has parsed the buffer.
    std::vector<SRecord> records;
    for (std::size_t i = 0; i < built.size(); ++i) {
        SRecord r;
        // A built policy is a fixed head followed by its options. The head is padded with zeros to
        // the history record's size, and the options go behind it.
        r.record.assign(built[i].begin(), built[i].begin() + kTavroPolicyItemHeadSize);
        r.record.resize(kHistoryRecordSize, 0);
        // Gives each record its own server state: the values at 136 are 100, 200, 300 and 400 for
        // the first four, so a state filled into the wrong entry changes the bytes compared at the
        // end.
        le::Put32(r.record.data() + 120, 60);
        le::Put16(r.record.data() + 134, static_cast<WORD>(i + 1));
        le::Put64(r.record.data() + 136, 100 * (i + 1));
        r.options.assign(built[i].begin() + kTavroPolicyItemHeadSize, built[i].end());
        body.insert(body.end(), r.record.begin(), r.record.end());
        body.insert(body.end(), r.options.begin(), r.options.end());
        if (i == 3) {
            // Record and options are already in the body, so the status flag is reached by
            // counting back from its end over both. The kept copy has no flag, as the replay
            // passes the order directly.
            body[body.size() - r.options.size() - kHistoryRecordSize + 288] = 1;
            CRichesOrderManagerEx::ExecGateOrder& order = r.order.emplace();
            order.fill(0);
            le::Put32(order.data(), head.tradeDate);
            le::Put32(order.data() + 8, static_cast<DWORD>(head.groupId));
            le::Put16(order.data() + 12, le::Get16(r.record.data() + 25));
            le::Put32(order.data() + 87, 4711);
            std::vector<BYTE> status(kHistoryStatusSize, 0);
            std::copy(order.begin(), order.end(), status.begin());
            body.insert(body.end(), status.begin(), status.end());
        }
        records.push_back(std::move(r));
    }
    // The two counts match the single order record and the single group put into the body above.
    const std::vector<BYTE> buffer = SealHistory(body, 1, 1);

    SJobReport report;
    std::vector<SBuiltGroup> groups;
    report.built = [&groups](SBuiltGroup group) { groups.push_back(std::move(group)); };
    const std::atomic<bool> stop{false};
    ASSERT_EQ(ParseHistoryGroups(buffer, HistoryPartsOf(maker), stop, report), 1);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].group.ItemCount(), 1u);

    // The replay starts from the same group record, but restores and fills each record before
    // turning to the next, whereas the job restores the whole group first.
    SPolicyGroup oneByOne;
    FillHeaderFromServerHead(oneByOne, groupRecord);
    std::string text;
    for (SRecord& r : records) {
        ASSERT_TRUE(maker.RestoreSignalItem(oneByOne, r.record, r.options, head, text)) << text;
        // Later records are merged into the order already there instead of adding another.
        ASSERT_EQ(oneByOne.ItemCount(), 1u);
        (void)CTradePolicyGroupMaker::FillSignalFromPolicyItem(oneByOne.Items()[0], r.record,
                                                               r.order ? &*r.order : nullptr);
    }
    EXPECT_TRUE(std::ranges::equal(groups[0].group.Item(0)->Bytes(), oneByOne.Item(0)->Bytes()));
    // The order number written at offset 87 of the fourth record's status turns up in this entry.
    EXPECT_EQ(groups[0].group.Item(0)->Entry(ESellCondition::FallBack1, 1).Status().orderSno, 4711u);
}

TEST_F(ServerGroupJobs, HistoryRefusesBadBuffersWhole)
{
    int filled = 0, withOrder = 0;
    const SHistoryParts parts = FakeHistory(filled, withOrder);
    const CHistoryBuilder builder;
    const std::vector<BYTE> good = builder.Build({{801, {{1}, {2, 4, true}}}});

    // One byte short of the two heads together, with a matching announced length, so the size
    // limit alone is at fault.
    std::vector<BYTE> tiny(kHistoryHeadSize + kHistoryBodyHeadSize - 1, 0);
    le::Put32(tiny.data() + 16, static_cast<DWORD>(kHistoryBodyHeadSize - 1));
    std::vector<BYTE> cut = good;
    cut.pop_back();  // the body announces one byte more than arrived
    std::vector<BYTE> corrupt = good;
    // Flips one bit and leaves the length right, so the buffer gets as far as the digest check.
    corrupt.back() ^= 0x40;
    std::vector<BYTE> otherKey = good;
    otherKey[0] = 'X';
    for (const auto& [what, buffer] : {std::pair{"under 762 bytes", tiny}, std::pair{"cut", cut},
                                       std::pair{"digest", corrupt}, std::pair{"key", otherKey}}) {
        EXPECT_EQ(History(buffer, parts), 0) << what;
    }
    EXPECT_EQ(errors, std::vector<std::string>{"历史条件单内容解析失败-请重试！"}) << "only the digest is told";
    EXPECT_TRUE(LiveGroups().empty());

    // The unaltered buffer passes, which shows that the refusals came from the changes made to its
    // copies.
    EXPECT_EQ(History(good, parts), 1);
    ASSERT_EQ(LiveGroups().size(), 1u);
    EXPECT_EQ(LiveGroups()[0]->ItemCount(), 2u);
    EXPECT_EQ(LiveGroups()[0]->Get(policy_group_field::kServerGroupStatus), 30u);
    // Both records were filled, and just the second, built with a status, brought an order along.
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(withOrder, 1);
}

TEST_F(ServerGroupJobs, HistoryStructuralFaultsEndTheJobKeepingEarlierGroups)
{
    int filled = 0, withOrder = 0;
    const SHistoryParts parts = FakeHistory(filled, withOrder);
    const CHistoryBuilder builder;
    struct Case {
        const char* what;
        SHistoryGroup second;
    };
    std::vector<SHistoryItem> sixteen;
    for (WORD i = 1; i <= 16; ++i)
        sixteen.push_back({i});
    std::vector<SHistoryItem> fifteen(sixteen.begin(), sixteen.end() - 1);
    // Each faulty group 902 stands between the good groups 901 and 903. Announcing 3 items with
    // one present sends the parser into the bytes of 903, and both option cases carry 64 real
    // bytes whatever length they announce.
    const Case cases[] = {
        {"16 orders", {902, sixteen}},
        {"more items announced than there are", {902, {{1}}, 0, 3}},
        {"option data past the end", {902, {{1, 0x7FFFFFF0u}}}},
        {"option data above 1 MiB", {902, {{1, kMaxHistoryOptionBytes + 1}}}},
    };
    for (const Case& c : cases) {
        // Starts each case from a freshly loaded store; otherwise group 901 of the case before
        // would satisfy the check.
        store.Clear();
        ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
        refreshes = 0;
        const std::vector<BYTE> buffer = builder.Build({{901, {{1}}}, c.second, {903, {{1}}}});
        // The result is 0 even though group 901 was already built and is kept.
        EXPECT_EQ(History(buffer, parts), 0) << c.what;
        int groupNo = 0;
        EXPECT_TRUE(store.FindGroupNo(901, kMon, groupNo)) << c.what;
        EXPECT_FALSE(store.FindGroupNo(903, kMon, groupNo)) << c.what;
        EXPECT_EQ(refreshes, 1) << c.what;
    }
    store.Clear();
    ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
    EXPECT_EQ(History(builder.Build({{904, fifteen}}), parts), 1);
    int groupNo = 0;
    EXPECT_TRUE(store.FindGroupNo(904, kMon, groupNo)) << "15 orders are taken";
}

TEST_F(ServerGroupJobs, HistoryGroupReplacesTheLocalOne)
{
    int filled = 0, withOrder = 0;
    const SHistoryParts parts = FakeHistory(filled, withOrder);
    struct Case {
        int localNo;
        bool keepsNumber;
    };
    // A local number above zero passes to the history group, here 7. With 0 or -1 there is no
    // usable number to keep, so a new positive one is expected.
    for (const Case c : {Case{7, true}, Case{0, false}, Case{-1, false}}) {
        store.Clear();
        ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
        // Id and date equal those the builder writes, which is what makes the two the same group;
        // one order here against two in the history tells them apart.
        SPolicyGroup local = Group(0, 950, kMon, {BuyItem("600000", 100000, 300)});
        local.Set(policy_group_field::kGroupNo, c.localNo);
        Add(local);
        ASSERT_EQ(History(CHistoryBuilder().Build({{950, {{1}, {2}}}}), parts), 1);
        const auto live = LiveGroups();
        ASSERT_EQ(live.size(), 1u) << c.localNo;
        EXPECT_EQ(live[0]->ItemCount(), 2u) << "the history group, not the local one";
        const auto number = live[0]->GroupNo();
        if (c.keepsNumber)
            EXPECT_EQ(number, std::optional<int>(c.localNo));
        else
            EXPECT_TRUE(number.has_value() && *number > 0) << c.localNo;
    }
}

TEST_F(ServerGroupJobs, HistoryRefreshesEveryHundredAndSkipsRemovedGroups)
{
    int filled = 0, withOrder = 0;
    std::vector<SHistoryGroup> groups;
    for (int i = 0; i < 250; ++i)
        groups.push_back({2000 + i, {{1}}, 1});
    EXPECT_EQ(History(CHistoryBuilder().Build(groups), FakeHistory(filled, withOrder)), 1);
    // After 100, after 200 and at the end, so skipped groups count here as well.
    EXPECT_EQ(refreshes, 3);
    EXPECT_TRUE(LiveGroups().empty()) << "removed on the server";
}

}  // namespace
