/*
 * Checks how status records from the server are merged into a policy group and its orders, and
 * when a group may be deleted. Two builders supply filled group and policy records; the tests
 * merge them into groups and orders from the fixture, then read fields and raw bytes back. A merge
 * takes effect only where the keys agree: trade date and group id for a group, the order number or
 * a sell entry's policy id for an order. The deletion test sets the server time itself, because
 * the answer depends on which day counts as today.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

namespace {

// The keys, date kTue and group id 5, match the group the tests build, so a test that wants a
// mismatch changes just one of them.
STavroGroupStatusItem FullGroupStatus()
{
    STavroGroupStatusItem s;
    s.tradeDate = kTue;
    s.groupId = 5;
    s.status = 30;
    s.tradedQty = 1200;
    s.tradedAmount = 345678;
    // Longer than the group can hold: 120 characters go in and 100 must come out. The source file
    // name below is cut the same way, from 30 to 24.
    s.lastError = std::string(120, 'e');
    s.sourceFile = std::string(30, 'f');
    s.sourceLine = 77;
    s.lastCalcTime = 101500123;
    s.nextPolicyId = 3;
    s.runningPolicyId = 2;
    s.restartDenied = 1;
    s.deleted = 1;
    s.lastErrorTime = 101600000;
    s.lastStopTime = 101700;
    s.failCount = 4;
    s.stopErrorLevelCode = -2;
    return s;
}

TEST(GroupStatusMerge, EveryServerFieldOfTheHeaderAndNothingElse)
{
    using namespace policy_group_field;
    SPolicyGroup group = Group(0, 5, kTue, {BuyItem("600000", 1000, 100)});
    group.Set(kTimeEnd, 143000);
    // MergeGroupStatus changes the group in place, so the parts that must survive are compared
    // with this earlier copy.
    const SPolicyGroup before = group;
    MergeGroupStatus(&group, FullGroupStatus());

    EXPECT_EQ(group.Get(kServerGroupStatus), 30u);
    EXPECT_EQ(group.Get(kTradedQty), 1200);
    EXPECT_EQ(group.Get(kTradedAmount), 345678);
    EXPECT_EQ(group.Text(kLastError), std::string(100, 'e'));
    // The text was cut at 100 characters, and this byte must still be zero rather than hold one of
    // the surplus letters.
    EXPECT_EQ(group.Bytes()[231], 0);
    EXPECT_EQ(group.Text(kSourceFile), std::string(24, 'f'));
    EXPECT_EQ(group.Get(kSourceLine), 77);
    EXPECT_EQ(group.Get(kLastCalcTime), 101500123u);
    EXPECT_EQ(group.Get(kNextPolicyId), 3);
    EXPECT_EQ(group.Get(kRunningPolicyId), 2);
    EXPECT_EQ(group.Get(kRestartDenied), 1);
    EXPECT_EQ(group.Get(kServerDeleted), 1);
    EXPECT_EQ(group.Get(kLastErrorTime), 101600000u);
    EXPECT_EQ(group.Get(kLastStopTime), 101700u);
    EXPECT_EQ(group.Get(kFailCount), 4);
    // The code must come back as -2, so the field has to keep its sign on the way through the
    // record.
    EXPECT_EQ(group.Get(kStopErrorLevelCode), -2);
    // The local part stays.
    EXPECT_TRUE(std::equal(before.Bytes().begin(), before.Bytes().begin() + 111, group.Bytes().begin()));
    EXPECT_EQ(group.Items()[0], before.Items()[0]);
}

TEST(GroupStatusMerge, AnotherGroupOrDateLeavesTheGroup)
{
    const SPolicyGroup original = Group(0, 5, kTue, {BuyItem("600000", 1000, 100)});
    STavroGroupStatusItem otherDate = FullGroupStatus();
    otherDate.tradeDate = kMon;
    STavroGroupStatusItem otherId = FullGroupStatus();
    otherId.groupId = 6;
    // Each record has exactly one wrong key, which shows that either key blocks the merge by
    // itself. Comparing whole groups also catches a partial write.
    for (const STavroGroupStatusItem& status : {otherDate, otherId}) {
        SPolicyGroup group = original;
        MergeGroupStatus(&group, status);
        EXPECT_EQ(group, original);
    }
    // There is nothing to compare here: the test passes if the call returns with a null group.
    MergeGroupStatus(nullptr, FullGroupStatus());
}

// Belongs to group 5 on kTue like the group record; the caller picks the policy id, which decides
// the order or sell entry that takes it. The signal ids 99 and 98 lie outside the status part and
// must not reach the order.
STavroPolicyStatusItem PolicyStatus(WORD policyId)
{
    STavroPolicyStatusItem s;
    s.tradeDate = kTue;
    s.groupId = 5;
    s.policyId = policyId;
    s.status.cancelled = 1;
    s.status.state = '<';
    s.status.execCount = 2;
    s.status.tradedQty = 300;
    s.status.tradedAmount = 3000;
    s.status.lastError = "委托失败";
    s.status.orderId = "A123";
    s.status.sourceFile = "policy.cpp";
    s.status.sourceLine = 12;
    s.status.lastCalcTime = 1;
    s.status.lastExecTime = 2;
    s.status.orderSno = 3;
    s.status.lastErrorTime = 4;
    s.status.failCount = 5;
    s.signalId = 99;
    s.signalGroupId = 98;
    return s;
}

// The group id agrees with PolicyStatus. The item number is a DWORD while a policy id is a WORD,
// so the two can differ in the upper half alone.
STradeSignalItem ItemOf(STradeSignalItem item, DWORD itemNo)
{
    item.Set(signal_item_field::kGroupId, 5);
    item.Set(signal_item_field::kItemNo, itemNo);
    return item;
}

// The status block with stale reserved bytes, so a merge must clear it first.
void Soil(std::span<BYTE> block)
{
    std::fill(block.begin(), block.end(), BYTE{0xEE});
}

TEST(ItemStatusMerge, ABuyOrRepoOrderTakesTheWholeRecordButItsSignalIds)
{
    // A repo order starts as a sell item and is told apart by its kind field, so its status is
    // expected in the repo block and not in a sell entry.
    STradeSignalItem repo = ItemOf(SellItem("204001"), 7);
    repo.Set(signal_item_field::kItemKind, 1);
    struct Case {
        const char* what;
        STradeSignalItem item;
        std::size_t block;
    };
    const Case cases[] = {{"buy", ItemOf(BuyItem("600000", 1000, 100), 7), buy_field::kStatus},
                          {"repo", repo, repo_field::kStatus}};
    // Taken by value because the table is const and each pass dirties and then merges into its own
    // item.
    for (Case c : cases) {
        Soil(c.item.MutableBytes().subspan(c.block, kPolicyStatusSize));
        MergeItemStatus(&c.item, PolicyStatus(7));
        EXPECT_EQ(c.item.Get(signal_item_field::kServerTradedQty), 300) << c.what;
        EXPECT_EQ(c.item.Get(signal_item_field::kServerTradedAmount), 3000) << c.what;
        EXPECT_EQ(c.item.Get(signal_item_field::kServerState), DWORD{'<'}) << c.what;
        EXPECT_TRUE(c.item.IsServerMarked()) << c.what;
        const auto block = c.item.Bytes().subspan(c.block, kPolicyStatusSize);
        // Comparing the whole decoded status covers the fields not checked by name, such as the
        // error text and the order id.
        EXPECT_EQ(ReadPolicyStatus(block), PolicyStatus(7).status) << c.what;
        // These 16 bytes held 0xEE before the merge. Zeros show both that the block was cleared
        // and that 99 and 98 were not stored.
        EXPECT_TRUE(std::all_of(block.begin() + policy_status_field::kReserved156,
                                block.begin() + policy_status_field::kReserved156 + 16, [](BYTE b) { return b == 0; }))
            << c.what << ": no signal ids, no stale bytes";
    }
}

TEST(ItemStatusMerge, ASellOrderFindsItsEntryByPolicyId)
{
    STradeSignalItem item = ItemOf(SellItem("600000"), 300);
    ASSERT_TRUE(item.SetCondCount(ESellCondition::FallBack1, 2));
    for (int i = 0; i < 2; ++i) {
        CSellConditionEntry entry = item.Entry(ESellCondition::FallBack1, i);
        entry.Set(cond_entry_field::kEnabled, 1);
        // Gives the entries the policy ids 297 and 300. The record for 300 therefore belongs to
        // the second entry, and a merge that simply took the first enabled one would fail.
        entry.SetPolicyId(static_cast<WORD>(297 + i * 3));
    }
    MergeItemStatus(&item, PolicyStatus(300));
    EXPECT_EQ(item.Entry(ESellCondition::FallBack1, 1).Status(), PolicyStatus(300).status);
    EXPECT_EQ(item.Entry(ESellCondition::FallBack1, 0).Status(), SPolicyStatus{});

    // No entry here is given policy id 800, so the record matches the order number only and
    // everything from the variant part on must stay as it was.
    STradeSignalItem beyond = ItemOf(SellItem("600000"), 800);
    const STradeSignalItem untouched = beyond;
    MergeItemStatus(&beyond, PolicyStatus(800));
    EXPECT_EQ(beyond.Get(signal_item_field::kServerTradedQty), 300) << "the order's own fields only";
    EXPECT_TRUE(std::equal(untouched.Bytes().begin() + signal_item_field::kVariantPart, untouched.Bytes().end(),
                           beyond.Bytes().begin() + signal_item_field::kVariantPart));

    // 0x10007 is 65543, whose low 16 bits are 7. Narrowing the order number to a WORD before
    // comparing would wrongly match policy 7.
    STradeSignalItem other = ItemOf(BuyItem("600000", 1000, 100), 0x10007);
    const STradeSignalItem before = other;
    MergeItemStatus(&other, PolicyStatus(7));
    EXPECT_EQ(other, before) << "the 32-bit order number must equal the policy id";
}

TEST(GroupDeletable, OtherDaysAlwaysTodayOnlyWhenStoppedWithoutTrades)
{
    FakeClockScope fake;
    CPolicyClock clock;
    // The calendar is built on this clock, so the server time has to be set before UpdateTradeDate
    // for kTue to be today.
    ASSERT_TRUE(clock.SetServerTime(kTue, 100000));
    CTradeCalendar calendar(clock);
    calendar.UpdateTradeDate();

    const auto group = [](DWORD date, DWORD state, std::int64_t traded, BYTE deleted) {
        SPolicyGroup g = Group(1, 5, date, {SellItem("600000")});
        g.Set(policy_group_field::kServerGroupStatus, state);
        g.Set(policy_group_field::kTradedQty, traded);
        g.Set(policy_group_field::kServerDeleted, deleted);
        return g;
    };
    struct Case {
        const char* what;
        SPolicyGroup group;
        bool allowDeleted;
        bool deletable;
    };
    // Status 30 plays the stopped group and 10 the running one. For today's groups, the mark for
    // deletion on the server yields to allowDeleted, but a traded quantity of 100 or a running
    // state refuses deletion even with it.
    const Case cases[] = {
        {"three days ago, running", group(kFri, 10, 500, 0), false, true},
        {"today, stopped, nothing traded", group(kTue, 30, 0, 0), false, true},
        {"today, stopped, deleted on the server", group(kTue, 30, 0, 1), false, false},
        {"the same, deletion allowed", group(kTue, 30, 0, 1), true, true},
        {"today, stopped, traded", group(kTue, 30, 100, 0), true, false},
        {"today, running", group(kTue, 10, 0, 0), true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGroupDeletable(&c.group, &calendar, c.allowDeleted), c.deletable) << c.what;
    // With the calendar this same group was refused even when deletion was allowed, so here the
    // missing calendar alone turns the answer to true.
    const SPolicyGroup running = group(kTue, 10, 0, 0);
    EXPECT_TRUE(IsGroupDeletable(&running, nullptr, false)) << "no data manager";
    EXPECT_FALSE(IsGroupDeletable(nullptr, &calendar, true));
}

}  // namespace
