/*
 * Exercises the store of conditional-order groups: its refusals, the ids and numbers it gives, the
 * funds it works out, and the files it keeps, one per trade date, under an account folder. A test
 * that looks at files first sets the moment with At and then calls Open, because the moment
 * decides which dates are in use. A change outside CHeldSaves is saved at once; when that save
 * fails, adds, edits and deletions are taken back. Reload, or a direct read of the file bytes,
 * then shows what reached the disk. In Group and in the store's calls, direction 0 is buy and 1 is
 * sell.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/RecordFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "support/FakeClockScope.h"
#include "support/FileSizeLimit.h"
#include "support/LocalTimes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace {

// December 2026: Monday 14, Tuesday 15, Wednesday 16, Saturday 19.
constexpr DWORD kNextSat = 20261219, kJan4 = 20270104;

// A failed read is recorded as a test failure but does not stop the test, so the caller goes on
// with whatever bytes came back.
std::vector<BYTE> FileBytes(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(plat::ReadWholeFile(path, text)) << path;
    return {text.begin(), text.end()};
}

bool WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    return plat::WriteFileAtomic(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Groups() also hands out groups marked deleted, so a test that asks what is left must filter
// them. The set drops order and repeats: two live groups with one id count once.
std::set<std::int32_t> LiveIds(const CPolicyGroupManager& store)
{
    std::set<std::int32_t> ids;
    for (const SPolicyGroup* group : store.Groups())
        if (group->IsLive())
            ids.insert(group->Get(policy_group_field::kGroupId));
    return ids;
}

TEST_F(PolicyGroupStore, RefusesWithItsTexts)
{
    std::string error;
    const SPolicyGroup buy = Group(0, 1, kTue, {BuyItem("600000", 1, 1)});
    // Adding does not refuse an id and date the store already holds, so one group added 10,000
    // times is enough to fill it.
    for (int i = 0; i < 10'000; ++i)
        ASSERT_TRUE(store.AddPolicyGroup(buy, error)) << i;
    EXPECT_FALSE(store.AddPolicyGroup(buy, error));
    EXPECT_EQ(error, "添加一组条件单失败，最多只支持10000条件单！");
    EXPECT_EQ(store.Groups().size(), 10'000u);
}

TEST_F(PolicyGroupStore, HoldsFifteenOrdersAGroupAndNoMore)
{
    // Both ways to fill a group stop at 15: AddItem refuses one more, and SetItems refuses a list
    // of 16. The store still accepts the group afterwards.
    SPolicyGroup fifteen = Group(1, 1, kTue, {});
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(fifteen.AddItem(SellItem("600000")));
    EXPECT_FALSE(fifteen.AddItem(SellItem("600000")));
    EXPECT_FALSE(fifteen.SetItems(std::vector<STradeSignalItem>(16, SellItem("600000"))));

    std::string error;
    EXPECT_TRUE(store.AddPolicyGroup(fifteen, error)) << error;
    STradeSignalItem sixteenth = SellItem("600000");
    // The order names the group it goes into, so the refusal can only come from the limit and not
    // from a group id that does not match.
    sixteenth.Set(signal_item_field::kGroupId, 1);
    EXPECT_FALSE(store.InsertSignal(sixteenth, 1, error, false));
    EXPECT_EQ(error, "插入条件单失败，每组条件单最多只支持15个条件单！");

    // A header that counts 16 orders, as a damaged or foreign caller hands it over.
    SPolicyGroup sixteen = fifteen;
    // Only the count in the header is raised; 15 real orders stand behind it. The id and date are
    // those of the stored group, so ModifyPolicyGroup also refuses for the count and not because
    // it finds no group.
    sixteen.Set(policy_group_field::kItemCount, 16);
    EXPECT_FALSE(store.AddPolicyGroup(sixteen, error));
    EXPECT_EQ(error, "添加一组条件单失败，每组条件单最多只支持15个条件单！");
    EXPECT_FALSE(store.ModifyPolicyGroup(sixteen, error));
    EXPECT_EQ(error, "修改条件单失败，每组条件单最多只支持15个条件单！");
    EXPECT_EQ(store.Groups().size(), 1u);
}

TEST_F(PolicyGroupStore, RefusesMixedDirectionsAndForeignInserts)
{
    std::string error;
    // This group was not stored, yet ModifyPolicyGroup answers with the direction text: the orders
    // are checked before the lack of a stored group is reported.
    const SPolicyGroup mixed = Group(0, 1, kTue, {BuyItem("600000", 1, 1), SellItem("000001")});
    EXPECT_FALSE(store.AddPolicyGroup(mixed, error));
    EXPECT_EQ(error, "同一组条件单，交易方向不一致！");
    EXPECT_FALSE(store.ModifyPolicyGroup(mixed, error));
    EXPECT_EQ(error, "同一组条件单，交易方向不一致！");

    SPolicyGroup buy = Group(0, 1, kTue, {BuyItem("600000", 1, 1)});
    // An insert matches the group's kSignalType with the order's kHoldType. The group has 2 and
    // the order does not yet, so the right id alone does not find the group.
    buy.Set(policy_group_field::kSignalType, 2);
    Add(buy);
    STradeSignalItem item = BuyItem("000001", 1, 1);
    item.Set(signal_item_field::kGroupId, 1);
    // The refusals are walked one by one, each call clearing the cause of the one before: foreign
    // id, other period, other direction, code already in the group. Only then does the insert
    // succeed.
    EXPECT_FALSE(store.InsertSignal(item, 2, error, false));
    EXPECT_EQ(error, "信号GroupId和要插入的GroupId不在同一组，不允许插入！");
    EXPECT_FALSE(store.InsertSignal(item, 1, error, false));
    EXPECT_EQ(error, "添加条件单失败，未能找到条件单组1。") << "same id, another period";
    item.Set(signal_item_field::kHoldType, 2);
    STradeSignalItem sell = SellItem("000001");
    sell.Set(signal_item_field::kGroupId, 1);
    sell.Set(signal_item_field::kHoldType, 2);
    EXPECT_FALSE(store.InsertSignal(sell, 1, error, false));
    EXPECT_EQ(error, "插入的条件单交易方向和条件单组交易方向不一致！");
    item.SetText(signal_item_field::kStockCode, "600000");
    EXPECT_FALSE(store.InsertSignal(item, 1, error, false));
    EXPECT_EQ(error, "同组条件单不能存在重复股票 600000   周期：小时线！");
    item.SetText(signal_item_field::kStockCode, "000001");
    EXPECT_TRUE(store.InsertSignal(item, 1, error, false)) << error;
    // The inserted order is numbered by its place: second in the group, so 2.
    EXPECT_EQ(store.Groups()[0]->Item(1)->ItemNo(), 2);
}

TEST_F(PolicyGroupStore, AddTakesTheSettingsUnlessRebuiltFromTheServer)
{
    // A group added by the user takes these two values over: the stored group below shows check 1
    // and 3.5 percent.
    settings.SetSubmitRestriction(1, 3.5f);
    store.SetShareholderAccounts({{'1', "A123456789"}, {'2', "0123456789ABCDEF"}});
    STavroPolicyItem policy;
    // The market character picks the account. The one for '2' has 16 characters and only its first
    // 12 are taken: 0123456789ABCDEF becomes 0123456789AB.
    policy.market = '2';
    store.FillImportSecuid(policy);
    EXPECT_EQ(policy.secuid, "0123456789AB");
    // An account that is already filled in is kept, so filling in twice does no harm to an
    // imported value.
    policy.secuid = "kept";
    store.FillImportSecuid(policy);
    EXPECT_EQ(policy.secuid, "kept");
    STradeSignalItem buy = BuyItem("600000", 1, 1);
    // Market 1 leads to account A123456789 although the order carries none, and the blanks before
    // the name are stripped when the group is stored.
    buy.SetText(signal_item_field::kMarket, "1");
    buy.SetText(signal_item_field::kStockName, "  浦发银");
    Add(Group(0, 1, kTue, {buy}));
    const SPolicyGroup& stored = *store.Groups()[0];
    EXPECT_EQ(stored.Get(policy_group_field::kMaxOrderFailedCount), 5);
    EXPECT_EQ(stored.Get(policy_group_field::kCheckDrawDown), 1);
    EXPECT_EQ(stored.Get(policy_group_field::kDrawDownPercent), 3.5f);
    EXPECT_EQ(stored.Item(0)->Text(signal_item_field::kSecuid), "A123456789");
    EXPECT_EQ(stored.Item(0)->Text(signal_item_field::kStockName), "浦发银");

    STradeSignalItem rebuilt = BuyItem("600000", 1, 1);
    // The server mark on the order is what tells a rebuilt group from a new one. Its own
    // failed-order count of 9 stands, and the draw-down check stays 0 instead of taking the 1 from
    // the settings.
    rebuilt.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    SPolicyGroup fromServer = Group(0, 2, kTue, {rebuilt});
    fromServer.Set(policy_group_field::kMaxOrderFailedCount, 9);
    Add(fromServer);
    EXPECT_EQ(store.Groups()[1]->Get(policy_group_field::kMaxOrderFailedCount), 9);
    EXPECT_EQ(store.Groups()[1]->Get(policy_group_field::kCheckDrawDown), 0);
}

TEST_F(PolicyGroupStore, SettersReachTheFirstGroupThatTradedOrMayRestart)
{
    // Group 1 twice: a stopped copy that may not restart and has not traded, then a live one.
    SPolicyGroup stopped = Group(0, 1, kTue, {BuyItem("600000", 1, 1)});
    // With restart denied and nothing traded, this copy is passed over, and the search for id 1
    // goes on to the next group.
    stopped.Set(policy_group_field::kRestartDenied, 1);
    Add(stopped);
    Add(Group(0, 1, kTue, {BuyItem("600000", 1, 1)}));
    SPolicyGroup traded = Group(1, 2, kTue, {SellItem("600000")});
    traded.Set(policy_group_field::kRestartDenied, 1);
    // A traded quantity makes the group reachable although its restart is denied: either condition
    // is enough.
    traded.Set(policy_group_field::kTradedQty, 100);
    Add(traded);

    // The setters look a group up by id, date and direction together; the last arguments are the
    // new values.
    store.SetGroupResubmitCount(1, kTue, 0, 11);
    store.SetGroupDrawDown(1, kTue, 0, 1, 2.0f);
    store.SetGroupResubmitCount(2, kTue, 1, 12);
    store.SetGroupDrawDown(2, kTue, 1, 1, 2.0f);  // sell groups have no draw-down
    store.SetGroupResubmitCount(1, kMon, 0, 13);  // no such group: nothing changes
    const auto groups = store.Groups();
    // The passed-over copy keeps the 5 it was given when added. A search that stopped at the first
    // matching id would have put 11 here.
    EXPECT_EQ(groups[0]->Get(policy_group_field::kMaxOrderFailedCount), 5);
    EXPECT_EQ(groups[1]->Get(policy_group_field::kMaxOrderFailedCount), 11);
    EXPECT_EQ(groups[1]->Get(policy_group_field::kCheckDrawDown), 1);
    EXPECT_EQ(groups[2]->Get(policy_group_field::kMaxOrderFailedCount), 12);
    EXPECT_EQ(groups[2]->Get(policy_group_field::kCheckDrawDown), 0);
}

TEST(PolicyGroupIds, MoveToPositionsWithTheirDependants)
{
    SPolicyGroup group = Group(0, 1, kTue, {BuyItem("A", 1, 1), BuyItem("B", 1, 1), BuyItem("C", 1, 1)});
    // The numbers are out of order and none equals its position, so a number left as it was would
    // show.
    const WORD numbers[] = {7, 3, 5};
    for (std::size_t i = 0; i < 3; ++i)
        group.Item(i)->Set(signal_item_field::kItemNo, numbers[i]);
    group.Item(0)->Set(signal_item_field::kDependPolicyId, 3);  // on B
    group.Item(2)->Set(signal_item_field::kDependPolicyId, 7);  // on A
    // A depends on number 3, which is B at position 2, so its link becomes 2; C depends on 7,
    // which is A, so its link becomes 1. Links must be resolved against the old numbers: once C
    // has been renumbered to 3, A's link to 3 would point at C instead of B.
    CPolicyGroupManager::AssignPolicyIds(group);
    EXPECT_EQ(group.Item(0)->ItemNo(), 1);
    EXPECT_EQ(group.Item(1)->ItemNo(), 2);
    EXPECT_EQ(group.Item(2)->ItemNo(), 3);
    EXPECT_EQ(group.Item(0)->Get(signal_item_field::kDependPolicyId), 2);
    EXPECT_EQ(group.Item(2)->Get(signal_item_field::kDependPolicyId), 1);

    // Server-rebuilt groups keep the server's numbers.
    group.Item(1)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    group.Item(1)->Set(signal_item_field::kItemNo, 9);
    // The marked order keeps 9 although it stands second; without the mark this call would set it
    // back to 2.
    CPolicyGroupManager::AssignPolicyIds(group);
    EXPECT_EQ(group.Item(1)->ItemNo(), 9);
}

TEST(PolicyGroupFunds, BuyGroupsTakeTheLargestCodeAndRepoGroupsRoundUp)
{
    // 10.00 x 100 twice on one code (case aside) and 20.00 x 100 on another: 2,000 each.
    SPolicyGroup buy =
        Group(0, 1, kTue,
              {BuyItem("sh600000", 100000, 100), BuyItem("SH600000", 100000, 100), BuyItem("000001", 200000, 100)});
    // Prices are held in units of 0.0001, so 100000 is 10.00. The two spellings of 600000 are
    // summed as one code, 1,000 + 1,000 = 2,000, and 000001 also comes to 2,000. The group needs
    // the larger of the codes, not their sum of 4,000, and 0.1 percent on top gives 2,002.
    CPolicyGroupManager::CalcOccupiedFunds(buy);
    EXPECT_DOUBLE_EQ(buy.Get(policy_group_field::kOccupiedFunds), 2002.0);
    EXPECT_DOUBLE_EQ(buy.Get(policy_group_field::kReferenceFunds), 2002.0);

    // A rise-add order at the range's high price less its float: 30.00 - 1.00.
    STradeSignalItem riseAdd = BuyItem("000002", 0, 100);
    // The order's own price is 0, so its funds must come from the range: (300000 - 10000) x 0.0001
    // x 100 = 2,900. That beats the 2,000 of 000001 and so decides for the group; direction 1 is
    // the case where the float is subtracted.
    riseAdd.Set(signal_item_field::kPositionType, static_cast<BYTE>(EPositionType::RiseAdd));
    riseAdd.Set(buy_field::kRangeHighPrice, 300000);
    riseAdd.Set(buy_field::kPriceFloat, 10000);
    riseAdd.Set(buy_field::kPriceFloatDir, 1);
    SPolicyGroup withRiseAdd = Group(0, 1, kTue, {BuyItem("000001", 200000, 100), riseAdd});
    CPolicyGroupManager::CalcOccupiedFunds(withRiseAdd);
    EXPECT_DOUBLE_EQ(withRiseAdd.Get(policy_group_field::kOccupiedFunds), 2900 * 1.001);

    // A lot counts 100, and a small surcharge is rounded up to a whole unit: 1 lot is 100 and
    // gives 101, 3 lots give 301, 1,000 lots give 100,001. No lots give 0, not 1.
    for (const auto& [lots, funds] : {std::pair<std::int64_t, double>{1000, 100001}, {1, 101}, {3, 301}, {0, 0}}) {
        STradeSignalItem repo;
        repo.Set(signal_item_field::kItemKind, 1);
        repo.Set(repo_field::kSellQty, lots);
        SPolicyGroup group = Group(1, 1, kTue, {repo});
        group.Set(policy_group_field::kGroupKind, static_cast<BYTE>(EGroupKind::Repo));
        CPolicyGroupManager::CalcOccupiedFundsMax(group);
        EXPECT_EQ(group.Get(policy_group_field::kOccupiedFunds), funds) << lots;
    }
}

TEST_F(PolicyGroupStore, ClonesASellGroupWithFreshIdsAndNoServerState)
{
    At(kTue, 100000);
    // The new group id is read off the local time, so it is fixed here: 10:00:00.000 gives
    // 100000000, hours to seconds followed by three digits of milliseconds.
    fake.Clock().SetLocalTime(LocalTimeAt(2026, 12, 15, 10, 0, 0));
    store.SetDataManager(&calendar, &clock);
    STradeSignalItem sell = SellItem("600000");
    // From here on the original gets a value in each field that a clone has to reset; a field left
    // at its default would pass the checks below without proving anything.
    sell.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    sell.Set(signal_item_field::kSignalId, 77);
    sell.Set(stock_sell_field::kSellQty, 500);
    // The entry filled in is the second of two, so the copy has to keep the number of entries as
    // well as their parameters.
    ASSERT_TRUE(sell.SetCondCount(ESellCondition::FallBack1, 2));
    CSellConditionEntry entry = sell.Entry(ESellCondition::FallBack1, 1);
    entry.Set(cond_entry_field::kEnabled, 1);
    entry.Set(fall_back1_field::kFallBack, 150);
    entry.SetPolicyId(999);
    SPolicyStatus status;
    status.cancelled = 1;
    entry.SetStatus(status);
    // The original is dated Monday while the clock says Tuesday; the copy must take its date from
    // the clock and calendar, on the group and on its orders alike.
    SPolicyGroup group = Group(1, 5, kMon, {sell});
    group.Set(policy_group_field::kGroupNo, 4);
    group.Set(policy_group_field::kServerGroupStatus, 10);
    group.Set(policy_group_field::kDenyModify, 1);
    Add(group);

    // The copy belongs to the caller, who must test the pointer: a deleted group gives null, as
    // the end of the test shows.
    const std::unique_ptr<SPolicyGroup> copy = store.CloneGroup(*store.Groups()[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get(policy_group_field::kTradeDate), kTue);
    EXPECT_EQ(copy->Get(policy_group_field::kGroupId), 100000000);
    // The original's 4 was given for Monday. Numbers run separately for each direction and date,
    // and Tuesday has no sell group yet, so the copy starts at 1.
    EXPECT_EQ(copy->Get(policy_group_field::kGroupNo), 1);
    EXPECT_EQ(copy->Get(policy_group_field::kServerGroupStatus), 0u);
    EXPECT_EQ(copy->Get(policy_group_field::kDenyModify), 0);
    const STradeSignalItem& item = *copy->Item(0);
    EXPECT_FALSE(item.IsServerMarked());
    EXPECT_EQ(item.Get(signal_item_field::kSignalId), 0);
    EXPECT_EQ(item.Get(stock_sell_field::kSellQty), 0);
    EXPECT_EQ(item.Get(signal_item_field::kGroupId), 100000000);
    EXPECT_EQ(item.Get(signal_item_field::kTradeDate), kTue);
    const CConstSellConditionEntry copied = item.Entry(ESellCondition::FallBack1, 1);
    EXPECT_EQ(copied.Get(fall_back1_field::kFallBack), 150) << "conditions and parameters stay";
    // Policy ids are worked out anew from the condition and the entry's index: the 999 set above
    // gives way to 3 * 99 + 19 = 316, while the first stop-loss entry gets 99.
    EXPECT_EQ(copied.PolicyId(), 3 * 99 + 19);
    EXPECT_EQ(copied.Status(), SPolicyStatus{});
    EXPECT_EQ(item.Entry(ESellCondition::StopLoss, 0).PolicyId(), 99);

    SPolicyGroup deleted = group;
    // The copy of the original made here is deleted only outside the store, so the refusal rests
    // on the flag of the group passed in.
    deleted.Set(policy_group_field::kDeleted, 1);
    EXPECT_EQ(store.CloneGroup(deleted), nullptr);
}

TEST_F(PolicyGroupStore, GivesDistinctGroupIdsWithinOneMillisecond)
{
    At(kTue, 100000);
    store.SetDataManager(&calendar, &clock);
    fake.Clock().SetLocalTime(LocalTimeAt(2026, 12, 15, 9, 30, 0));
    // The time stands still, so the clock alone would give 93000000 twice; the store has to
    // remember what it handed out. With 93000002 held by a group added below, the third call
    // arrives at 93000003.
    const std::int32_t first = store.NewGroupId();
    const std::int32_t second = store.NewGroupId();
    EXPECT_EQ(first, 93000000);
    EXPECT_NE(first, second);
    Add(Group(1, 93000002, kTue, {SellItem("600000")}));
    EXPECT_EQ(store.NewGroupId(), 93000003) << "an id a live group holds is passed over";
}

TEST_F(PolicyGroupStore, NumbersGroupsPerDirectionAndDate)
{
    At(kTue, 100000);
    Open();
    SPolicyGroup sell = Group(1, 1, kTue, {SellItem("600000")});
    sell.Set(policy_group_field::kGroupNo, 6);
    Add(sell);
    SPolicyGroup ignored = Group(1, 2, kTue, {SellItem("600000")});
    // A number above 10,000 is left out of the count. Were it taken in, the next sell number would
    // be 10,002 and not 7.
    ignored.Set(policy_group_field::kGroupNo, 10'001);
    Add(ignored);
    EXPECT_EQ(store.NewGroupNo(1, kTue), 7);
    // Tuesday's buy groups and Monday's sell groups each have a run of their own, still empty, so
    // both begin at 1.
    EXPECT_EQ(store.NewGroupNo(0, kTue), 1);
    EXPECT_EQ(store.NewGroupNo(1, kMon), 1);
    std::string error;
    // The third argument asks the store to number the group itself. It gives 7 again, because
    // NewGroupNo only looks for the next number and reserves nothing.
    ASSERT_TRUE(store.AddPolicyGroup(Group(1, 3, kTue, {SellItem("600000")}), error, true));
    EXPECT_EQ(store.Groups().back()->Get(policy_group_field::kGroupNo), 7);
}

// A buy group whose every order is at the server: the group files do not keep it, the server's
// list brings it back at the next opening.
SPolicyGroup AtTheServer(std::int32_t id)
{
    STradeSignalItem item = BuyItem("600000", 100000, 100);
    // With a single order, marking it is enough to make the whole group one that the server holds.
    item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    return Group(0, id, kTue, {item});
}

TEST_F(PolicyGroupStore, AGroupRebuiltFromTheServerTakesTheNumberItWasShownUnder)
{
    At(kTue, 100000);
    Open();
    const std::string numbers = folders.Account() + "PolicyGroupNumbers.ini";
    std::string error;
    {
        // The larger id is added first, so 93000001 is shown as 1 and 91500000 as 2, against the
        // order of the ids. Without that twist, numbers dealt out afresh in id order would look
        // the same as numbers remembered.
        const CPolicyGroupManager::CHeldSaves once(store);
        for (const std::int32_t id : {93000001, 91500000})
            ASSERT_TRUE(store.AddPolicyGroup(AtTheServer(id), error, true)) << error;
        EXPECT_FALSE(std::filesystem::exists(numbers)) << "written with the groups, when the hold ends";
    }
    EXPECT_TRUE(std::filesystem::exists(numbers));
    // The reload drops both groups from memory and the date file does not bring them back, so from
    // here on only the numbers file knows about 1 and 2.
    ASSERT_TRUE(store.Reload());
    EXPECT_TRUE(LiveIds(store).empty());

    // A group made meanwhile does not take a number shown before.
    ASSERT_TRUE(store.AddPolicyGroup(Group(0, 7, kTue, {BuyItem("000001", 100000, 100)}), error, true));
    int no = 0;
    ASSERT_TRUE(store.FindGroupNo(7, kTue, no));
    EXPECT_EQ(no, 3);
    // The server lists them in the order of their ids; each takes its own number again.
    for (const std::int32_t id : {91500000, 93000001})
        ASSERT_TRUE(store.AddPolicyGroup(AtTheServer(id), error, true)) << error;
    ASSERT_TRUE(store.FindGroupNo(93000001, kTue, no));
    EXPECT_EQ(no, 1);
    ASSERT_TRUE(store.FindGroupNo(91500000, kTue, no));
    EXPECT_EQ(no, 2);

    // A deleted group gives its number up for good: after a reload the next group takes it.
    store.MarkGroupDeleted(91500000, kTue);
    // Number 3 has to be given up as well: the count goes on from the highest number held, so a 3
    // still in use would make the next group 4 and hide that 2 is free again.
    store.MarkGroupDeleted(7, kTue);
    ASSERT_TRUE(store.Reload());
    ASSERT_TRUE(store.AddPolicyGroup(Group(0, 8, kTue, {BuyItem("000001", 100000, 100)}), error, true));
    ASSERT_TRUE(store.FindGroupNo(8, kTue, no));
    EXPECT_EQ(no, 2);
}

// A numbers file that cannot be read whole is never written over; the numbers then live in
// memory only.
TEST_F(PolicyGroupStore, AShownNumbersFileThatCannotBeReadWholeIsLeftAlone)
{
    At(kTue, 100000);
    Open();
    const std::string numbers = folders.Account() + "PolicyGroupNumbers.ini";
    // One byte more than 4 MiB, 4,194,305 bytes, which is more than the store takes in from this
    // file.
    const std::vector<BYTE> tooLarge((4u << 20) + 1, '1');
    ASSERT_TRUE(WriteBytes(numbers, tooLarge));
    // The reload is where the store meets the oversized file. The add and the save after it are
    // the steps that could write over it.
    ASSERT_TRUE(store.Reload());
    std::string error;
    ASSERT_TRUE(store.AddPolicyGroup(AtTheServer(93000001), error, true)) << error;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FileBytes(numbers), tooLarge);
    // The first group still holds 1 in memory, so the second gets 2 without help from the file.
    ASSERT_TRUE(store.AddPolicyGroup(AtTheServer(91500000), error, true)) << error;
    int no = 0;
    ASSERT_TRUE(store.FindGroupNo(91500000, kTue, no));
    EXPECT_EQ(no, 2);
}

TEST_F(PolicyGroupStore, ReplacedGroupsStayDeletedUntilTheNextLoad)
{
    At(kTue, 100000);
    Open();
    Add(Group(1, 1, kTue, {SellItem("600000")}));
    std::string error;
    // Same id and date with another code. A change does not edit the stored group in place: the
    // old one is marked deleted and the new one is appended, which makes two entries.
    SPolicyGroup edited = Group(1, 1, kTue, {SellItem("000001")});
    ASSERT_TRUE(store.ModifyPolicyGroup(edited, error)) << error;
    ASSERT_EQ(store.Groups().size(), 2u);
    EXPECT_EQ(store.Groups()[0]->Get(policy_group_field::kDeleted), 1);
    int no = 0;
    // The id is still found because its second entry is live.
    ASSERT_TRUE(store.FindGroupNo(1, kTue, no));
    EXPECT_EQ(store.Groups()[1]->Item(0)->Text(signal_item_field::kStockCode), "000001");

    // Now both entries of id 1 are deleted, so the lookup fails, and the reload brings neither
    // back.
    store.MarkGroupDeleted(1, kTue);
    EXPECT_FALSE(store.FindGroupNo(1, kTue, no));
    ASSERT_TRUE(store.Reload());
    EXPECT_TRUE(store.Groups().empty());
}

TEST_F(PolicyGroupStore, SavesOneFilePerDateIntoItsMonthFolder)
{
    At(kTue, 100000);
    Open();
    // Each add outside a hold writes its date file at once; the test never calls Save.
    Add(Group(1, 1, kTue, {SellItem("600000")}));
    Add(Group(1, 2, kWed, {SellItem("600000")}));
    Add(Group(1, 3, kJan4, {SellItem("600000")}));
    SPolicyGroupImportRecord import;
    import.head = {3, kJan4, 2, {}};
    import.body = {0xAB, 0xCD};
    std::string error;
    // The import record travels with the add and goes into a file of its own beside the group file
    // of its date. Tuesday has no record and therefore gets no import file.
    ASSERT_TRUE(store.AddPolicyGroup(Group(1, 4, kJan4, {SellItem("600000")}), error, false, &import));

    const std::string account = folders.Account();
    EXPECT_TRUE(FileExists(account + "202612/PolicyGroup-20261215.dat"));
    EXPECT_TRUE(FileExists(account + "202612/PolicyGroup-20261216.dat"));
    EXPECT_FALSE(FileExists(account + "202612/PolicyGroupImport-20261215.dat"));
    const std::vector<BYTE> january = FileBytes(account + "202701/PolicyGroup-20270104.dat");
    // The expected bytes are built from the stored groups and not from those passed in, because
    // adding fills in settings and accounts.
    std::vector<const SPolicyGroup*> expected{store.Groups()[2], store.Groups()[3]};
    EXPECT_EQ(january, GroupFileBytes(expected));
    const std::vector<const SPolicyGroupImportRecord*> records{&import};
    EXPECT_EQ(FileBytes(account + "202701/PolicyGroupImport-20270104.dat"), ImportFileBytes(records));
}

TEST_F(PolicyGroupStore, LoadsTheSubmitDatesTodayAndHistory)
{
    // Tuesday 15:10: stock and any-kind groups go to Wednesday, today is Tuesday.
    At(kTue, 151000);
    // The view brings Monday in as history, beside the dates that the clock and calendar put in
    // use.
    Open(SManagerFilter{true, kMon, 4});
    for (const DWORD date : {kMon, kTue, kWed, kNextSat})
        Add(Group(1, static_cast<std::int32_t>(date % 100), date, {SellItem("600000")}));
    SPolicyGroupImportRecord import;
    import.head = {16, kWed, 1, {}};
    import.body = {1};
    std::string error;
    // The group added is 116 but the record names 16. A record is found by the id and date in its
    // own head, not by the group it came in with.
    ASSERT_TRUE(store.AddPolicyGroup(Group(1, 116, kWed, {SellItem("600000")}), error, false, &import));

    ASSERT_TRUE(store.Reload());
    // 19 is absent: Saturday's file was written, but its date is not in use at this moment.
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{14, 15, 16, 116}));
    EXPECT_NE(store.FindImportRecord(16, kWed), nullptr);

    // Saturday: no trading day to add; no history.
    At(kNextSat, 100000);
    // The default filter asks for no history, so Monday drops out of each load from here on.
    store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
    ASSERT_TRUE(store.Reload());
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{}));
    // At 10:00 new orders still go to Tuesday itself, so Wednesday's 16 and 116 are not loaded as
    // they were at 15:10.
    At(kTue, 100000);
    ASSERT_TRUE(store.Reload());
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{15}));

    store.SetView(nullptr);
    EXPECT_FALSE(store.LoadForAccount(AccountFolderScope::kFund)) << "no view, no load";
}

// An import file that holds two records of one group: the later replaces the earlier, and the
// store writes the later back.
TEST_F(PolicyGroupStore, TheLaterImportRecordOfAGroupReplacesTheEarlier)
{
    At(kTue, 100000);
    Open();
    Add(Group(1, 16, kTue, {SellItem("600000")}));
    // Clearing the store first makes the reload take its records from the file written by hand
    // below.
    store.Clear();
    SPolicyGroupImportRecord first;
    first.head = {16, kTue, 1, {}};
    first.body = {1};
    SPolicyGroupImportRecord later = first;
    later.head.bodyLength = 2;
    later.body = {2, 3};
    // A record of another group lies between the two of group 16, so the replacement is shown to
    // go by id and not by neighbouring place.
    SPolicyGroupImportRecord other = first;
    other.head.groupId = 17;
    const std::string path = ImportFilePath(folders.Account(), kTue);
    ASSERT_TRUE(WriteBytes(path, ImportFileBytes(std::vector{&first, &other, &later})));

    ASSERT_TRUE(store.Reload());
    ASSERT_NE(store.FindImportRecord(16, kTue), nullptr);
    EXPECT_EQ(store.FindImportRecord(16, kTue)->body, later.body);
    ASSERT_NE(store.FindImportRecord(17, kTue), nullptr);
    EXPECT_EQ(store.FindImportRecord(17, kTue)->body, other.body);
    ASSERT_TRUE(store.Save());
    // The later record takes the place of the first, so the file reads 16 and then 17. Dropping
    // the first and keeping the rest in order would give 17 and then 16.
    EXPECT_EQ(FileBytes(path), ImportFileBytes(std::vector{&later, &other}));
}

// A write that fails leaves the old file whole; the add or change it saved reports the failure
// with the file and the reason and is taken back, so the store holds what the file holds. A
// change made for the store's own sake is told through the notice, once until a save succeeds.
TEST_F(PolicyGroupStore, AFailedWriteLeavesTheOldFileWholeAndIsTold)
{
    At(kTue, 100000);
    Open();
    SPolicyGroupImportRecord import;
    import.head = {1, kTue, 1, {}};
    import.body = {7};
    std::string error;
    ASSERT_TRUE(store.AddPolicyGroup(Group(1, 1, kTue, {SellItem("600000")}), error, false, &import)) << error;
    const std::string path = GroupFilePath(folders.Account(), kTue);
    const std::vector<BYTE> before = FileBytes(path);
    std::vector<std::string> told;
    store.SetSaveFailureNotice([&told](const std::string& text) { told.push_back(text); });
    // The hook runs when the new file is complete but has not yet taken the place of the old one.
    // Returning false stops each save at that point, with the reason text looked for below.
    store.SetWriteOptions({.beforeRename = [] { return false; }});

    SPolicyGroupImportRecord other = import;
    // This record is for group 1 too, so the refused add would replace the stored body 7 by 8;
    // taking the add back has to restore 7 as well as drop group 2.
    other.body = {8};
    EXPECT_FALSE(store.AddPolicyGroup(Group(1, 2, kTue, {SellItem("000001")}), error, false, &other));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("写入被中止"), std::string::npos) << error;
    SPolicyGroup changed = Group(1, 1, kTue, {SellItem("600001")});
    // A change marks the old group deleted and appends a new one, so taking it back means undoing
    // both.
    EXPECT_FALSE(store.ModifyPolicyGroup(changed, error));
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{1}));
    ASSERT_EQ(LiveGroups().size(), 1u);
    EXPECT_EQ(LiveGroups()[0]->Item(0)->Text(signal_item_field::kStockCode), "600000");
    ASSERT_NE(store.FindImportRecord(1, kTue), nullptr);
    EXPECT_EQ(store.FindImportRecord(1, kTue)->body, import.body);
    EXPECT_TRUE(told.empty()) << "the window that made the change tells it";

    // A deletion not saved is taken back, and its notice says the group stays.
    EXPECT_FALSE(store.MarkGroupDeleted(1, kTue));
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{1}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("该组条件单未能删除"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
    EXPECT_FALSE(store.MarkGroupDeleted(1, kTue, &error));
    EXPECT_NE(error.find("该组条件单未能删除"), std::string::npos) << error;
    EXPECT_EQ(told.size(), 1u) << "the caller that takes the text tells it";
    // This call returns no result that could carry the failure, so it is the notice that tells it.
    store.MarkItemsSubmitted(1, kTue);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find(path), std::string::npos) << told[1];
    EXPECT_EQ(FileBytes(path), before);
    // The file still holds group 1 as first saved, so the reload brings it back whatever was
    // marked in memory.
    ASSERT_TRUE(store.Reload());
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{1}));

    // Default options remove the hook, so this one save goes through; the hook is then set again
    // to make the next one fail.
    store.SetWriteOptions({});
    EXPECT_TRUE(store.Save());
    store.SetWriteOptions({.beforeRename = [] { return false; }});
    store.MarkItemsSubmitted(1, kTue);
    EXPECT_EQ(told.size(), 3u) << "told again after a save that succeeded";
}

// A run of changes under CHeldSaves whose one save fails is taken back whole, the last change
// first: the group added is gone, the changed one as it was, the deleted ones live; one notice
// names them by their numbers with the file and why.
TEST_F(PolicyGroupStore, AHeldRunWhoseSaveFailsTakesBackEveryChange)
{
    At(kTue, 100000);
    Open();
    // The group number is set equal to the id, so the numbers in the notice can be matched to the
    // groups below.
    const auto numbered = [](std::int32_t id, const char* code) {
        SPolicyGroup group = Group(1, id, kTue, {SellItem(code)});
        group.Set(policy_group_field::kGroupNo, id);
        return group;
    };
    Add(numbered(1, "600000"));
    Add(numbered(2, "600001"));
    const std::string path = GroupFilePath(folders.Account(), kTue);
    const std::vector<BYTE> before = FileBytes(path);
    std::vector<std::string> told;
    store.SetSaveFailureNotice([&told](const std::string& text) { told.push_back(text); });
    store.SetWriteOptions({.beforeRename = [] { return false; }});
    {
        // Inside the hold each change reports success, since nothing has been written yet. The one
        // save runs when the hold ends at the closing brace, too late for a return value, so the
        // notice has to carry the failure.
        const CPolicyGroupManager::CHeldSaves run(store);
        Add(numbered(3, "600002"));
        std::string error;
        EXPECT_TRUE(store.ModifyPolicyGroup(numbered(2, "000001"), error)) << error;
        EXPECT_TRUE(store.MarkGroupDeleted(1, kTue));
        // Group 3 is added and deleted in the same run and so appears in two lists of the notice.
        // Undone from the last change back, its deletion goes first and then its add, which leaves
        // it gone; the other way round it could end up live.
        EXPECT_TRUE(store.MarkGroupDeleted(3, kTue));
    }
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{1, 2}));
    ASSERT_EQ(LiveGroups().size(), 2u);
    // The second live group is 2 with its old code 600001; the edit to 000001 is undone.
    EXPECT_EQ(LiveGroups()[1]->Item(0)->Text(signal_item_field::kStockCode), "600001");
    EXPECT_EQ(FileBytes(path), before);
    ASSERT_EQ(told.size(), 1u);
    for (const char* line : {"未能删除，仍然保留：组号1、组号3", "未能添加：组号3", "未能修改，仍为修改前的内容：组号2",
                             path.c_str(), "写入被中止"})
        EXPECT_NE(told[0].find(line), std::string::npos) << line << "\n" << told[0];
    // The store outlives told: its closing save tells nobody.
    store.SetSaveFailureNotice({});
}

// Forty sell groups of 1 to 15 orders, every fifth sent whole (the server's to rebuild, so not
// written): a file of several pieces, whose count is not the number of groups held.
void AddGroupsOfManyPieces(CPolicyGroupManager& store, DWORD date)
{
    // One hold covers 40 adds and 8 marks, so the date file is written once at the end and not
    // after each change.
    const CPolicyGroupManager::CHeldSaves once(store);
    for (std::int32_t id = 100; id < 140; ++id) {
        SPolicyGroup group = Group(1, id, date, {});
        // A group gets id % 15 + 1 orders: 105 has one, 100 has 11 and 119 has the full 15.
        for (int order = 0; order <= id % 15; ++order)
            ASSERT_TRUE(group.AddItem(SellItem(std::to_string(600000 + order).c_str())));
        std::string error;
        ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
        // Ids 100, 105 and so on to 135 are marked, 8 of the 40, which leaves 32 groups in the
        // file.
        if (id % 5 == 0)
            store.MarkItemsSubmitted(id, date);
    }
}

// Reads the number of groups from its place in the file head, the same place WithCount overwrites
// to make damaged files.
DWORD CountInHead(const std::vector<BYTE>& file)
{
    return GetField(std::span<const BYTE>(file), RecordField<DWORD>{15});
}

// A group file written a piece at a time holds exactly the bytes made in one buffer: the count
// of the groups written at its head and every record once, in order; a smaller file written next
// holds nothing of the one before.
TEST_F(PolicyGroupStore, AFileOfManyPiecesHoldsTheBytesMadeAtOnce)
{
    At(kTue, 100000);
    Open();
    AddGroupsOfManyPieces(store, kTue);
    const std::string path = GroupFilePath(folders.Account(), kTue);
    // All 40 groups are passed in, so GroupFileBytes itself leaves out those marked as submitted;
    // the count of 32 checks that it does.
    const std::vector<BYTE> expected = GroupFileBytes(store.Groups());
    // A file that fitted into one piece would not show whether records that cross from one piece
    // to the next come out whole.
    ASSERT_GT(expected.size(), 3 * kGroupFilePieceBytes);
    ASSERT_EQ(CountInHead(expected), 32u);
    EXPECT_TRUE(SameBytes(FileBytes(path), expected));

    // 119 is not a multiple of 5, so it was still in the file, and marking it leaves 31. The new
    // file is shorter by a large record, so bytes left over from the old one would show.
    store.MarkItemsSubmitted(119, kTue);  // one of the largest groups, 15 orders
    const std::vector<BYTE> smaller = GroupFileBytes(store.Groups());
    ASSERT_EQ(CountInHead(smaller), 31u);
    EXPECT_TRUE(SameBytes(FileBytes(path), smaller));
}

// A write that fails part way, after pieces went to the file beside, leaves the old file as it
// was and nothing beside it, and the failure is told with the file and why.
TEST_F(PolicyGroupStore, AWriteFailingPartWayLeavesTheOldFileAndNothingBesideIt)
{
    At(kTue, 100000);
    Open();
    // A small file is saved first, so that there is an old one to keep.
    Add(Group(1, 1, kTue, {SellItem("600000")}));
    const std::string path = GroupFilePath(folders.Account(), kTue);
    const std::vector<BYTE> before = FileBytes(path);
    std::vector<std::string> told;
    store.SetSaveFailureNotice([&told](const std::string& text) { told.push_back(text); });
    {
        // The groups need more than three pieces, so a limit of two lets the write begin and stops
        // it part way. The hold inside the helper ends within this scope, so the save that fails
        // runs under the limit.
        const FileSizeLimit limit(2 * kGroupFilePieceBytes);
        AddGroupsOfManyPieces(store, kTue);
    }
    EXPECT_TRUE(SameBytes(FileBytes(path), before));
    std::vector<std::string> month;
    // Listing the whole folder, and not asking for one name, catches a leftover file whatever it
    // is called.
    for (const auto& entry : std::filesystem::directory_iterator(MonthFolder(folders.Account(), kTue)))
        month.push_back(entry.path().filename().string());
    EXPECT_EQ(month, std::vector<std::string>{"PolicyGroup-20261215.dat"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
    EXPECT_NE(store.LastSaveError().find("cannot write"), std::string::npos) << store.LastSaveError();

    // With the limit gone the store saves again, and the file matches what the store holds after
    // the failure.
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(SameBytes(FileBytes(path), GroupFileBytes(store.Groups())));
}

TEST_F(PolicyGroupStore, ConvertsTheOlderSingleFileOnceWithoutOverwritingDateFiles)
{
    At(kTue, 100000);
    const std::string account = folders.Account();
    // The store is not open yet, so the test makes the month folder itself before it puts a date
    // file there.
    ASSERT_TRUE(CreateFolderTree(account + "202612/"));
    // The date file already holds group 1 with number 77; the old file has another copy of
    // group 1, group 2 of the same date and group 3 of Monday.
    SPolicyGroup stored = Group(1, 1, kTue, {SellItem("600000")});
    stored.Set(policy_group_field::kGroupNo, 77);
    std::vector<const SPolicyGroup*> dateFile{&stored};
    const std::vector<BYTE> dateBytes = GroupFileBytes(dateFile);
    ASSERT_TRUE(WriteBytes(GroupFilePath(account, kTue), dateBytes));
    const SPolicyGroup oldOne = Group(1, 1, kTue, {SellItem("000001")});
    const SPolicyGroup oldTwo = Group(1, 2, kTue, {SellItem("000002")});
    const SPolicyGroup oldThree = Group(1, 3, kMon, {SellItem("000003")});
    std::vector<const SPolicyGroup*> legacy{&oldOne, &oldTwo, &oldThree};
    const std::vector<BYTE> legacyBytes = GroupFileBytes(legacy);
    ASSERT_TRUE(WriteBytes(LegacyGroupFilePath(account), legacyBytes));

    // Opening runs the conversion. Group 1 is already in Tuesday's file and is skipped, group 2
    // joins it there, and group 3 goes into a new file for Monday.
    Open();
    EXPECT_EQ(settings.GetLegacyConverted(), 1);
    std::vector<SPolicyGroup> tuesday;
    ASSERT_TRUE(ReadGroupFile(FileBytes(GroupFilePath(account, kTue)), tuesday, false));
    ASSERT_EQ(tuesday.size(), 2u);
    EXPECT_EQ(tuesday[0].Get(policy_group_field::kGroupNo), 77) << "the date file's group wins";
    EXPECT_EQ(tuesday[1].Get(policy_group_field::kGroupId), 2);
    std::vector<SPolicyGroup> monday;
    ASSERT_TRUE(ReadGroupFile(FileBytes(GroupFilePath(account, kMon)), monday, false));
    ASSERT_EQ(monday.size(), 1u);
    // Group 3 was converted into Monday's file but is not loaded, because Monday is not among the
    // dates in use.
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{1, 2}));

    // Converted once: a changed old file is not read again.
    const SPolicyGroup later = Group(1, 9, kTue, {SellItem("000009")});
    std::vector<const SPolicyGroup*> laterFile{&later};
    const std::vector<BYTE> laterBytes = GroupFileBytes(laterFile);
    ASSERT_TRUE(WriteBytes(LegacyGroupFilePath(account), laterBytes));
    ASSERT_TRUE(store.Reload());
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{1, 2}));
}

// ---- Files that cannot be read whole ----

struct DamagedFileCase {
    const char* name;
    bool importFile;  // else Wednesday's group file
    // Takes the good file's bytes and returns the damaged ones, so each row starts from a file the
    // store wrote itself.
    std::function<std::vector<BYTE>(std::vector<BYTE> whole)> damage;
    // The damage the load must report. It also gives the kept copy its suffix.
    EFileDamage found;
    // The groups whose records can still be read. Damage to the import file costs no group, so
    // those rows expect both.
    std::set<std::int32_t> wednesdayGroupsLoaded;
};

std::vector<BYTE> WithCount(std::vector<BYTE> file, DWORD count)
{
    SetField(std::span(file), RecordField<DWORD>{15}, count);
    return file;
}

// Wednesday's file holds groups 31 and 32. A count of 10,001 is past the cap and no record is
// taken. A count of 3 is within it, so the two whole records load and only the third, past the
// end, is reported.
const DamagedFileCase kDamagedFiles[] = {
    {"badHead",
     false,
     [](std::vector<BYTE>) { return std::vector<BYTE>{'d', 'a', 'm', 'a', 'g', 'e', 'd'}; },
     EFileDamage::BadHead,
     {}},
    {"countPastTheCap",
     false,
     [](std::vector<BYTE> file) { return WithCount(std::move(file), 10'001); },
     EFileDamage::TooManyGroups,
     {}},
    {"countPastTheEnd",
     false,
     [](std::vector<BYTE> file) { return WithCount(std::move(file), 3); },
     EFileDamage::CutShort,
     {31, 32}},
    {"cutShort",
     false,
     [](std::vector<BYTE> file) {
         // Removing 100 bytes cuts into the last record: group 32 is lost, while 31 before it is
         // whole and loads.
         file.resize(file.size() - 100);
         return file;
     },
     EFileDamage::CutShort,
     {31}},
    {"overTheSizeCap",
     false,
     [](std::vector<BYTE> file) {
         // The test sets a cap of 100,000 bytes, so 200,000 is refused for its size alone and no
         // group loads, although the records at the front are unchanged.
         file.resize(200'000, 0x5A);
         return file;
     },
     EFileDamage::TooLarge,
     {}},
    {"importFileOverTheSizeCap",
     true,
     [](std::vector<BYTE> file) {
         // The same size in the import file costs only the import records; the groups come from
         // their own file.
         file.resize(200'000, 0x5A);
         return file;
     },
     EFileDamage::TooLarge,
     {31, 32}},
    {"importFileBadHead",
     true,
     [](std::vector<BYTE> file) {
         // One changed byte in the head is enough for the whole import file to be set aside.
         file[4] = 'X';
         return file;
     },
     EFileDamage::BadHead,
     {31, 32}},
};

class PolicyGroupStoreDamagedFiles : public PolicyGroupStore, public ::testing::WithParamInterface<DamagedFileCase> {};

// Tuesday 15:10 with Monday's history shown: Monday, Tuesday and Wednesday are read. One of
// Wednesday's files is damaged: it is kept aside byte for byte before anything is saved for
// Wednesday, reported by one load only, and every other group is loaded and saved again whole.
TEST_P(PolicyGroupStoreDamagedFiles, AreKeptAsideAndEveryOtherGroupLoads)
{
    const DamagedFileCase& c = GetParam();
    At(kTue, 151000);
    Open(SManagerFilter{true, kMon, 4});
    Add(Group(1, 11, kMon, {SellItem("600000")}));
    Add(Group(1, 21, kTue, {SellItem("600000")}));
    Add(Group(1, 31, kWed, {SellItem("600000")}));
    SPolicyGroupImportRecord import;
    import.head = {32, kWed, 1, {}};
    import.body = {7};
    std::string error;
    ASSERT_TRUE(store.AddPolicyGroup(Group(1, 32, kWed, {SellItem("600001")}), error, false, &import));
    // Clearing the store makes sure that the groups found later come from the files and not from
    // memory.
    store.Clear();

    const std::string path =
        c.importFile ? ImportFilePath(folders.Account(), kWed) : GroupFilePath(folders.Account(), kWed);
    const std::vector<BYTE> damaged = c.damage(FileBytes(path));
    ASSERT_TRUE(WriteBytes(path, damaged));
    // The caps are lowered only after the good files are written. They must lie below the 200,000
    // bytes of the oversized rows and above the size of the ordinary files.
    store.SetFileCaps(100'000, 100'000);
    const std::vector<BYTE> tuesday = FileBytes(GroupFilePath(folders.Account(), kTue));

    // The result is false as soon as one file was kept aside, even though other groups were
    // loaded, so false does not mean an empty store.
    const SStoreLoad load = store.Reload();
    EXPECT_FALSE(load);
    ASSERT_EQ(load.keptAside.size(), 1u);
    const SKeptAsideFile& kept = load.keptAside[0];
    EXPECT_EQ(kept.path, path);
    EXPECT_EQ(kept.damage, c.found);
    EXPECT_EQ(kept.keptAs, path + "." + DamageSuffix(c.found));
    EXPECT_EQ(FileBytes(kept.keptAs), damaged);
    EXPECT_NE(load.Message().find(path), std::string::npos) << load.Message();
    EXPECT_NE(load.Message().find(kept.keptAs), std::string::npos) << load.Message();

    std::set<std::int32_t> expected = c.wednesdayGroupsLoaded;
    // Monday's 11 and Tuesday's 21 are expected in each row, since damage to one date must not
    // touch another.
    expected.insert({11, 21});
    EXPECT_EQ(LiveIds(store), expected);
    EXPECT_EQ(FileBytes(GroupFilePath(folders.Account(), kTue)), tuesday) << "nothing changed, nothing written";

    // Saving Wednesday again writes a new file beside the kept one and changes nothing of it.
    Add(Group(1, 33, kWed, {SellItem("000001")}));
    Add(Group(1, 22, kTue, {SellItem("000002")}));
    EXPECT_EQ(FileBytes(kept.keptAs), damaged);
    const SStoreLoad again = store.Reload();
    EXPECT_TRUE(again) << again.Message();
    expected.insert({22, 33});
    EXPECT_EQ(LiveIds(store), expected);
    // The record of group 32 is lost only where the import file was the damaged one. Where the
    // group file was cut, the record is still found although group 32 itself is gone.
    EXPECT_EQ(store.FindImportRecord(32, kWed) != nullptr, !c.importFile);
}

// The row's name becomes the end of the test name, so names must differ and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Store, PolicyGroupStoreDamagedFiles, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A date the store never read (here Friday, no date in use) is read before it is written, so a
// group added for it joins the groups its file holds.
TEST_F(PolicyGroupStore, ReadsADateItNeverLoadedBeforeWritingIt)
{
    constexpr DWORD kNextFri = 20261218;
    At(kTue, 100000);
    Open();
    // This puts 41 into Friday's file. After the clear and the reload the store no longer knows
    // it, because Friday is not among the dates read.
    Add(Group(1, 41, kNextFri, {SellItem("600000")}));
    store.Clear();
    ASSERT_TRUE(store.Reload());
    EXPECT_EQ(LiveIds(store), (std::set<std::int32_t>{}));
    // A save made only from memory would write 42 alone and wipe out 41.
    Add(Group(1, 42, kNextFri, {SellItem("600000")}));
    std::vector<SPolicyGroup> friday;
    ASSERT_TRUE(ReadGroupFile(FileBytes(GroupFilePath(folders.Account(), kNextFri)), friday, false));
    std::set<std::int32_t> ids;
    for (const SPolicyGroup& group : friday)
        ids.insert(group.Get(policy_group_field::kGroupId));
    EXPECT_EQ(ids, (std::set<std::int32_t>{41, 42}));
}

// The store writes when something changed, once for changes made under CHeldSaves, and never
// into an account folder that is gone; a save that fails says why.
TEST_F(PolicyGroupStore, SavesWhatChangedOnceAndNeverIntoAMissingFolder)
{
    At(kTue, 100000);
    Open();
    int renames = 0;
    store.SetWriteOptions({.beforeRename = [&renames] {
        // The hook counts files about to take their place and returns true to let each one
        // through.
        ++renames;
        return true;
    }});
    {
        const CPolicyGroupManager::CHeldSaves once(store);
        Add(Group(1, 1, kTue, {SellItem("600000")}));
        Add(Group(1, 2, kTue, {SellItem("600001")}));
        // The third change to the same date; with the two adds it makes a single rename when the
        // hold ends.
        store.MarkGroupDeleted(1, kTue);
        EXPECT_EQ(renames, 0);
    }
    EXPECT_EQ(renames, 1);
    std::string error;
    // An empty group is refused before anything changes, so there is nothing to save.
    EXPECT_FALSE(store.AddPolicyGroup(SPolicyGroup{}, error));
    store.Clear();
    EXPECT_EQ(renames, 1) << "a refusal and a clear without changes write nothing";

    ASSERT_TRUE(store.Reload());
    Add(Group(1, 3, kTue, {SellItem("600002")}));
    // The folder goes while group 3 is in memory, and the deletion after it gives the store a
    // change to write. Save must fail and not build the folder anew.
    std::filesystem::remove_all(folders.Account());
    store.MarkGroupDeleted(3, kTue);
    EXPECT_FALSE(store.Save());
    EXPECT_NE(store.LastSaveError().find("is not there"), std::string::npos) << store.LastSaveError();
    store.Clear();
    EXPECT_FALSE(FolderExists(folders.Account())) << "the folder is not made again";
}

}  // namespace
