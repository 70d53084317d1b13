/*
 * Checks the rules that link outside signals to the policy groups in a store: which group holds a
 * signal, whether a new signal or a whole group may come in, and when a group counts as finished,
 * submittable or active. Small builders make signals and groups that agree on date and period, and
 * each test then changes the one property it is about. The SignalChecks fixture fixes the server
 * clock and opens the store before each test. The GroupFinished tests need no store, as they call
 * static functions of the manager.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"

#include <gtest/gtest.h>

namespace {

// Signals carry this as their hold type and groups as their signal type, so both sides agree in
// the tests.
constexpr WORD kPeriod = 2;

// A signal as the outside source delivers it, and the order a group holds for one.
STradeSignalItem Signal(bool buy, std::int64_t signalId, std::int64_t signalGroupId,
                        EPositionType position = EPositionType::First, DWORD date = kTue)
{
    STradeSignalItem item = buy ? BuyItem("600000", 1000, 100) : SellItem("600000");
    // Only sell items get their quantity here; a buy item receives its figures from BuyItem.
    if (!buy)
        item.Set(stock_sell_field::kSellQty, 100);
    item.Set(signal_item_field::kTradeDate, date);
    item.Set(signal_item_field::kSignalId, signalId);
    item.Set(signal_item_field::kSignalGroupId, signalGroupId);
    item.Set(signal_item_field::kHoldType, kPeriod);
    item.Set(signal_item_field::kPositionType, static_cast<BYTE>(position));
    return item;
}

SPolicyGroup SignalGroup(WORD direction, std::int32_t id, std::initializer_list<STradeSignalItem> items)
{
    SPolicyGroup group = Group(direction, id, kTue, items);
    group.Set(policy_group_field::kSignalType, kPeriod);
    return group;
}

// Nothing traded and no restart allowed: together these make a group dead, so that its orders can
// give up their signals.
void FinishForGood(SPolicyGroup& group)
{
    group.Set(policy_group_field::kTradedQty, 0);
    group.Set(policy_group_field::kRestartDenied, 1);
}

// A sell order with one extended fall-back entry limited by time kind and time.
STradeSignalItem ExtendedSell(std::int64_t signalId, std::int64_t signalGroupId, WORD timeKind, DWORD limit,
                              DWORD switchedOff = 0)
{
    STradeSignalItem item = Signal(false, signalId, signalGroupId);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns an item.
    EXPECT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, 1));
    CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
    entry.Set(cond_entry_field::kEnabled, 1);
    // One fixed policy id is enough, since the slot tests tell entries apart by signal, time limit
    // and switch.
    entry.SetPolicyId(396);
    entry.Set(ext_fall_back_field::kTimeKind, timeKind);
    entry.Set(ext_fall_back_field::kTimeEnd, limit);
    entry.Set(ext_fall_back_field::kSwitchedOff, switchedOff);
    return item;
}

class SignalChecks : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        // The time is set first, so that the store opens with kTue, 10:00:00 as its present.
        At(kTue, 100000);
        Open();
    }
    // Gives null for an unknown id, and a pointer to the store's own group otherwise. The test
    // below calls it only after Reload, so it sees what was kept and not the group it added.
    const SPolicyGroup* Stored(std::int32_t id) const
    {
        for (const SPolicyGroup* group : store.Groups())
            if (group->Get(policy_group_field::kGroupId) == id)
                return group;
        return nullptr;
    }
};

TEST_F(SignalChecks, FindGroupOfSignalTellsHeldSignalsAndTheirGroup)
{
    SPolicyGroup soldOut = SignalGroup(1, 4, {Signal(false, 70, 7)});
    // 300 to sell and 300 traded, so this group is finished and must no longer answer for its
    // signal.
    soldOut.Item(0)->Set(stock_sell_field::kSellQty, 300);
    soldOut.Set(policy_group_field::kTradedQty, 300);
    Add(SignalGroup(0, 1, {Signal(true, 10, 5), Signal(true, 11, 5, EPositionType::Second)}));
    Add(SignalGroup(0, 2, {Signal(true, 20, 6)}));
    Add(soldOut);

    struct Case {
        const char* what;
        STradeSignalItem signal;
        bool held;
        std::int32_t group;
    };
    const Case cases[] = {
        {"the same signal and position", Signal(true, 10, 5), true, 1},
        {"another signal of the signal group", Signal(true, 12, 5), false, 1},
        {"the same signal at another position", Signal(true, 20, 6, EPositionType::Third), false, 0},
        {"another trade date", Signal(true, 10, 5, EPositionType::First, kWed), false, 0},
        {"a sell signal of a sold-out group", Signal(false, 70, 7), false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, so an expected 0 shows that the call itself resets the output when no
        // group matches.
        std::int32_t group = -1;
        EXPECT_EQ(store.FindGroupOfSignal(c.signal, group), c.held) << c.what;
        EXPECT_EQ(group, c.group) << c.what;
    }
}

TEST_F(SignalChecks, ADeadOrderLetsGoOfItsSignalAndTheStoreKeepsThat)
{
    SPolicyGroup dead = SignalGroup(0, 1, {Signal(true, 10, 5)});
    FinishForGood(dead);
    SPolicyGroup tradedThenStopped = SignalGroup(0, 2, {Signal(true, 20, 6)});
    FinishForGood(tradedThenStopped);
    // FinishForGood cleared the traded quantity of the group, but the order still records 100
    // traded. That alone must keep its signal ids.
    SPolicyStatus traded;
    traded.tradedQty = 100;
    tradedThenStopped.Item(0)->SetBuyStatus(traded);
    Add(dead);
    Add(tradedThenStopped);

    std::int32_t group = 0;
    // Neither signal is found any more, though for different reasons: the first order lets go of
    // its ids, while the second keeps them, as the check after the reload shows.
    EXPECT_FALSE(store.FindGroupOfSignal(Signal(true, 10, 5), group));
    EXPECT_FALSE(store.FindGroupOfSignal(Signal(true, 20, 6), group));
    ASSERT_TRUE(store.Reload());
    EXPECT_EQ(Stored(1)->Item(0)->Get(signal_item_field::kSignalId), 0);
    EXPECT_EQ(Stored(1)->Item(0)->Get(signal_item_field::kSignalGroupId), 0);
    EXPECT_EQ(Stored(2)->Item(0)->Get(signal_item_field::kSignalId), 20) << "it traded: not dead";
}

TEST_F(SignalChecks, ASellSignalFindsAFreeExtendedSlot)
{
    using ext_fall_back_field::ETimeKind;
    constexpr auto kBefore = static_cast<WORD>(ETimeKind::DisabledBefore);
    Add(SignalGroup(1, 1, {ExtendedSell(30, 3, kBefore, 143000)}));
    // Differs from the first group only in its signal id and in being switched off; both belong to
    // signal group 3.
    Add(SignalGroup(1, 2, {ExtendedSell(31, 3, kBefore, 143000, 1)}));

    SPolicyGroup* group = nullptr;
    int slot = -1;
    // The signal brings the limit 140000 while the stored entry has 143000, so they are two
    // different conditions and the entry in slot 0 is offered. An equal limit, checked below,
    // finds nothing.
    EXPECT_TRUE(store.FindSellGroupSlot(ExtendedSell(30, 3, kBefore, 140000), group, slot));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Get(policy_group_field::kGroupId), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_FALSE(store.FindSellGroupSlot(ExtendedSell(30, 3, kBefore, 143000), group, slot)) << "same limit";
    EXPECT_FALSE(store.FindSellGroupSlot(ExtendedSell(31, 3, kBefore, 140000), group, slot)) << "switched off";
    // The incoming order must carry exactly one extended entry; with two, the lookup fails
    // although signal and limit would fit.
    STradeSignalItem twoEntries = ExtendedSell(30, 3, kBefore, 140000);
    ASSERT_TRUE(twoEntries.SetCondCount(ESellCondition::ExtendedFallBack, 2));
    EXPECT_FALSE(store.FindSellGroupSlot(twoEntries, group, slot));

    // The answer follows the switch: true for signal 31, whose entry is switched off, and false
    // for signal 30, whose entry is on.
    EXPECT_TRUE(store.HasExtendedSellEntry(31, 3));
    EXPECT_FALSE(store.HasExtendedSellEntry(30, 3));
}

TEST_F(SignalChecks, CheckSignalConflictAndCanImportGroup)
{
    STradeSignalItem submitted = Signal(true, 40, 9);
    // The server mark on the order is what makes its group count as submitted.
    submitted.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    Add(SignalGroup(0, 1, {Signal(true, 10, 5)}));  // holds signal 10 of signal group 5
    Add(SignalGroup(0, 2, {submitted}));            // one code, submitted: signal group 9 is taken
    STradeSignalItem otherCode = Signal(true, 51, 8);
    // A second stock code in the same signal group, which puts this group under the rule for
    // several codes.
    otherCode.SetText(signal_item_field::kStockCode, "000001");
    Add(SignalGroup(0, 3, {Signal(true, 50, 8), otherCode}));  // several codes

    EXPECT_FALSE(store.CheckSignalConflict(Signal(true, 10, 5))) << "held";
    EXPECT_TRUE(store.CheckSignalConflict(Signal(true, 11, 5))) << "one code, not submitted";
    EXPECT_FALSE(store.CheckSignalConflict(Signal(true, 41, 9))) << "one code, submitted";
    EXPECT_TRUE(store.CheckSignalConflict(Signal(true, 52, 8))) << "several codes";
    EXPECT_TRUE(store.CheckSignalConflict(Signal(true, 60, 10))) << "a new signal group";
    EXPECT_FALSE(store.CheckSignalConflict(Signal(false, 60, 10))) << "a stock sell signal is not considered";

    // Each buy signal in the group has to pass CheckSignalConflict. Signal 60 is fine in both
    // groups, so the held signal 10 is what refuses the second one.
    EXPECT_TRUE(store.CanImportGroup(SignalGroup(0, 7, {Signal(true, 60, 10), Signal(true, 11, 5)})));
    EXPECT_FALSE(store.CanImportGroup(SignalGroup(0, 7, {Signal(true, 60, 10), Signal(true, 10, 5)})));
    EXPECT_FALSE(store.CanImportGroup(SignalGroup(0, 7, {Signal(true, 41, 9)})));
    // CheckSignalConflict turns every stock sell signal in this test down, yet the import passes,
    // so sell signals are judged by another rule.
    EXPECT_TRUE(store.CanImportGroup(SignalGroup(1, 7, {Signal(false, 99, 99)}))) << "a sell signal nobody holds";
}

TEST_F(SignalChecks, ASellSignalHeldPassesTheImportOnlyWithAFreeSlot)
{
    using ext_fall_back_field::ETimeKind;
    constexpr auto kBefore = static_cast<WORD>(ETimeKind::DisabledBefore);
    Add(SignalGroup(1, 1, {ExtendedSell(30, 3, kBefore, 143000)}));
    // The stored group holds signal 30 already. The import passes because the limits differ,
    // 140000 against 143000, and fails below where they are equal.
    EXPECT_TRUE(store.CanImportGroup(SignalGroup(1, 7, {ExtendedSell(30, 3, kBefore, 140000)})));
    EXPECT_FALSE(store.CanImportGroup(SignalGroup(1, 7, {ExtendedSell(30, 3, kBefore, 143000)})));
}

// Occupied funds 10,000 yuan; amounts are x10,000.
SPolicyGroup FundedBuyGroup(double funds, std::int64_t tradedAmount, std::initializer_list<STradeSignalItem> items)
{
    SPolicyGroup group = Group(0, 1, kTue, items);
    group.Set(policy_group_field::kOccupiedFunds, funds);
    group.Set(policy_group_field::kTradedAmount, tradedAmount);
    return group;
}

// An order quantity of 100 is assumed by the cases below: traded 100 means fully traded and 0
// means still waiting. dependsOn names the policy id of the position that has to come first, with
// 0 for none.
STradeSignalItem Position(WORD no, EPositionType position, WORD dependsOn, std::int64_t traded)
{
    STradeSignalItem item = BuyItem("600000", 1000, 100);
    item.Set(signal_item_field::kItemNo, no);
    item.Set(signal_item_field::kPositionType, static_cast<BYTE>(position));
    item.Set(signal_item_field::kDependPolicyId, dependsOn);
    SPolicyStatus status;
    status.tradedQty = traded;
    item.SetBuyStatus(status);
    return item;
}

TEST(GroupFinished, BuyGroupsByShareOfFundsOrByTheirLastPosition)
{
    using P = EPositionType;
    struct Case {
        const char* what;
        SPolicyGroup group;
        bool finished;
    };
    // 95'000'000 / 10,000 is 9,500 yuan, exactly 95 % of 10,000, so the threshold is inclusive.
    // With zero or negative funds there is no share to work out and the positions decide. Then a
    // waiting second or rise-add position keeps the group open, while a fully traded rise-add
    // closes it even if the first position has only 50.
    const Case cases[] = {
        {"95 % of the funds traded", FundedBuyGroup(10000, 95'000'000, {Position(1, P::First, 0, 0)}), true},
        {"94 % traded", FundedBuyGroup(10000, 94'000'000, {Position(1, P::First, 0, 0)}), false},
        {"no funds: a traded amount is no share", FundedBuyGroup(0, 1, {Position(1, P::First, 0, 0)}), false},
        {"negative funds", FundedBuyGroup(-5, 1, {Position(1, P::First, 0, 0)}), false},
        {"the only position fully traded", FundedBuyGroup(0, 0, {Position(1, P::First, 0, 100)}), true},
        {"a first position with a second waiting",
         FundedBuyGroup(0, 0, {Position(1, P::First, 0, 100), Position(2, P::Second, 1, 0)}), false},
        {"the second position fully traded",
         FundedBuyGroup(0, 0, {Position(1, P::First, 0, 100), Position(2, P::Second, 1, 100)}), true},
        {"a rise-add position waiting",
         FundedBuyGroup(0, 0, {Position(1, P::First, 0, 100), Position(2, P::RiseAdd, 0, 0)}), false},
        {"the rise-add position fully traded",
         FundedBuyGroup(0, 0, {Position(1, P::First, 0, 50), Position(2, P::RiseAdd, 0, 100)}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPolicyGroupManager::IsGroupFinished(c.group), c.finished) << c.what;

    // A sell group is measured by quantity: 300 of 300 finishes it, and one share less does not.
    SPolicyGroup sell = Group(1, 1, kTue, {SellItem("600000")});
    sell.Item(0)->Set(stock_sell_field::kSellQty, 300);
    sell.Set(policy_group_field::kTradedQty, 300);
    EXPECT_TRUE(CPolicyGroupManager::IsGroupFinished(sell));
    sell.Set(policy_group_field::kTradedQty, 299);
    EXPECT_FALSE(CPolicyGroupManager::IsGroupFinished(sell));
}

TEST(GroupFinished, AbnormalStopTextSaysWhyTheServerStopped)
{
    SPolicyGroup group = Group(0, 1, kTue, {Position(1, EPositionType::First, 0, 0)});
    std::string text;
    // The text says the funds are insufficient. With a non-zero stop code it is handed out
    // unchanged.
    group.SetText(policy_group_field::kLastError, "资金不足");
    group.Set(policy_group_field::kStopErrorLevelCode, 3);
    EXPECT_TRUE(CPolicyGroupManager::GetAbnormalStopText(&group, text));
    EXPECT_EQ(text, "资金不足");
    // The error text is still set, so these two codes alone are enough to make a stop count as
    // normal.
    for (const std::int16_t code : {0, 999}) {
        group.Set(policy_group_field::kStopErrorLevelCode, code);
        EXPECT_FALSE(CPolicyGroupManager::GetAbnormalStopText(&group, text)) << code;
    }
    // Puts the code back to one that reports, so that the next refusal is due to the text, which
    // says the user asked for the stop.
    group.Set(policy_group_field::kStopErrorLevelCode, 3);
    group.SetText(policy_group_field::kLastError, "用户要求停止");
    EXPECT_FALSE(CPolicyGroupManager::GetAbnormalStopText(&group, text));
    EXPECT_FALSE(CPolicyGroupManager::GetAbnormalStopText(nullptr, text));
}

TEST_F(SignalChecks, SubmittableAndActiveBuyGroupsOnTheServerClock)
{
    // Only the end time, the traded quantity and the restart flag vary; date, signal and direction
    // stay valid for submission.
    const auto group = [](DWORD end, std::int64_t traded, BYTE restartDenied) {
        SPolicyGroup g = SignalGroup(0, 1, {Signal(true, 10, 5)});
        g.Set(policy_group_field::kTimeEnd, end);
        g.Set(policy_group_field::kTradedQty, traded);
        g.Set(policy_group_field::kRestartDenied, restartDenied);
        return g;
    };
    // Now is 10:00:00 of the trade date.
    struct Case {
        SPolicyGroup group;
        bool submittable;
        bool active;
    };
    // A window to 14:30 with nothing traded can be submitted; a trade or a denied restart makes
    // the group active instead. An end at 15:00 counts as active even without either, and an end
    // at 09:30 is past, so neither holds.
    const Case cases[] = {
        {group(143000, 0, 0), true, false},  // nothing traded, restart allowed: not active
        {group(143000, 0, 1), false, true}, {group(143000, 100, 0), false, true},
        {group(93000, 0, 0), false, false},  // its window is over
        {group(150000, 0, 0), false, true},  // runs to the close
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(store.IsBuyGroupSubmittable(cases[i].group), cases[i].submittable) << i;
        EXPECT_EQ(store.IsBuyGroupActive(cases[i].group), cases[i].active) << i;
    }
    // Starts from the submittable case and takes away the signal id, which alone must block
    // submission.
    SPolicyGroup noSignal = group(143000, 0, 0);
    noSignal.Item(0)->Set(signal_item_field::kSignalId, 0);
    EXPECT_FALSE(store.IsBuyGroupSubmittable(noSignal));
    SPolicyGroup tomorrow = group(143000, 0, 0);
    tomorrow.Set(policy_group_field::kTradeDate, kWed);
    EXPECT_FALSE(store.IsBuyGroupSubmittable(tomorrow)) << "not the submit date";
}

}  // namespace
