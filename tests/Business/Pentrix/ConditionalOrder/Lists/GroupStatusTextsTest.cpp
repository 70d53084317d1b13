/*
 * Tests the short status texts and colours shown for buy and sell groups, their orders, the
 * trading window, the extended fall-back restriction and the list of stocks. Helper functions
 * build a group in a given server state, and the tests compare the text and, where there is one,
 * the colour written through a reference. The date rules depend on a calendar fed by a faked
 * server clock, which the fixture sets before each test and some tests move on. The stock list
 * tests need no clock and run without the fixture.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

namespace {

// The server clock stands at 10:00:30 of Tuesday, a trade date.
class StatusTexts : public ::testing::Test {
protected:
    void SetUp() override { At(100030); }
    // Moves the server clock on Tuesday and then refreshes the trade date, in this order because
    // the calendar reads the clock. A failed ASSERT leaves only this function, not the calling
    // test.
    void At(DWORD time)
    {
        ASSERT_TRUE(clock.SetServerTime(kTue, time));
        calendar.UpdateTradeDate();
    }

    // Members are constructed in the order declared: the fake clock is in place before the policy
    // clock exists, and the policy clock before the calendar that is given it. Destruction runs
    // the other way round.
    FakeClockScope fake;
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
};

// Works on its own copy and returns it, so the caller's item keeps its flags. With marked false,
// all flags are cleared, not just the server mark.
STradeSignalItem Marked(STradeSignalItem item, bool marked = true)
{
    item.Set(signal_item_field::kItemFlags, marked ? signal_item_field::kServerMark : 0);
    return item;
}

// A submitted buy order for 100 shares, so traded 100 is a full fill and 40 a partial one. A
// dependsOn of 0 means that the order depends on no other; otherwise it is the item number of the
// order it follows.
STradeSignalItem BuyOrder(WORD no, EPositionType position, WORD dependsOn, std::int64_t traded, DWORD state = 60)
{
    STradeSignalItem item = Marked(BuyItem("600000", 1000, 100));
    item.Set(signal_item_field::kItemNo, no);
    item.Set(signal_item_field::kPositionType, static_cast<BYTE>(position));
    item.Set(signal_item_field::kDependPolicyId, dependsOn);
    item.Set(signal_item_field::kServerState, state);
    SPolicyStatus status;
    status.tradedQty = traded;
    item.SetBuyStatus(status);
    return item;
}

struct SBuyCase {
    const char* what;
    int orders;
    // How many orders, counted from the first, carry the server mark: 3 of 4 gives the partly
    // submitted text, 0 the not submitted one.
    int submitted;
    DWORD state;
    DWORD date;
    double funds;
    std::int64_t tradedAmount;
    bool allCancelled;
    BYTE deleted;
    std::string text;
    COLORREF colour;
};

// Builds the orders first and then sets the head fields by hand, item count included, so each case
// controls exactly what the status text is worked out from.
SPolicyGroup BuyGroupOf(const SBuyCase& c)
{
    SPolicyGroup group = Group(0, 1, c.date, {});
    std::vector<STradeSignalItem> items;
    for (int i = 0; i < c.orders; ++i) {
        // State 40 is the cancelled state here and 60 an executing one. One flag sets all orders
        // alike, since the abnormal text is expected when every order is cancelled.
        STradeSignalItem item =
            BuyOrder(static_cast<WORD>(i + 1), EPositionType::First, 0, 0, c.allCancelled ? 40 : 60);
        items.push_back(Marked(item, i < c.submitted));
    }
    (void)group.SetItems(std::move(items));
    group.Set(policy_group_field::kItemCount, c.orders);
    group.Set(policy_group_field::kServerGroupStatus, c.state);
    group.Set(policy_group_field::kOccupiedFunds, c.funds);
    group.Set(policy_group_field::kTradedAmount, c.tradedAmount);
    group.Set(policy_group_field::kServerDeleted, c.deleted);
    return group;
}

TEST_F(StatusTexts, BuyListGroupTexts)
{
    constexpr COLORREF B = kStatusBlack, R = kStatusRed;
    // Occupied funds of 10,000 yuan; the traded amount is x10,000.
    const SBuyCase cases[] = {
        {"nothing submitted", 2, 0, 10, kTue, 10000, 0, false, 0, "未提交", R},
        {"three of four submitted", 4, 3, 10, kTue, 10000, 0, false, 0, "运行中[部分提交]", R},
        {"running", 2, 2, 10, kTue, 10000, 0, false, 0, "运行中", B},
        {"running, every order cancelled", 2, 2, 10, kTue, 10000, 0, true, 0, "运行中-异常", B},
        {"stopping", 1, 1, 20, kTue, 10000, 0, false, 0, "正在停止", B},
        {"stopped at 95 % of the funds", 2, 2, 30, kTue, 10000, 95'000'000, false, 0, "执行完毕", B},
        {"stopped, part traded", 2, 2, 30, kTue, 10000, 5'000'000, false, 0, "已停止-部分成交", B},
        {"stopped, nothing traded", 2, 2, 30, kTue, 10000, 0, false, 0, "已停止-未成交", B},
        {"stopped, no funds occupied", 2, 2, 30, kTue, 0, 5'000'000, false, 0, "已停止-部分成交", B},
        {"running but dated before the submit date", 2, 2, 10, kMon, 10000, 0, false, 0, "已停止-未成交", B},
        {"running but deleted on the server", 2, 2, 10, kTue, 10000, 95'000'000, false, 1, "执行完毕", B},
        {"a state of no meaning", 2, 2, 55, kTue, 10000, 0, false, 0, "未知状态", B},
    };
    // The completed text compares traded amount with occupied funds: 95,000,000 is 9,500 yuan, 95
    // % of 10,000, while 5,000,000 is 500 yuan and only a part. Funds of 0 give no ratio, and the
    // group then reads as part traded. An old date or the deleted flag makes a running group go
    // through the same stopped texts.
    for (const SBuyCase& c : cases) {
        const SPolicyGroup group = BuyGroupOf(c);
        // 77 is a marker that differs from the expected colours, so a function that forgets to
        // write the colour is caught.
        COLORREF colour = 77;
        EXPECT_EQ(GetBuyGroupStatusText(colour, &group, &calendar), c.text) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
    }
    COLORREF colour = 77;
    EXPECT_EQ(GetBuyGroupStatusText(colour, nullptr, &calendar), "");
    // Case 2 is the plain running one. Moved to Monday it would read as stopped, but without a
    // calendar the date is not judged.
    const SPolicyGroup old = BuyGroupOf(cases[2]);
    SPolicyGroup monday = old;
    monday.Set(policy_group_field::kTradeDate, kMon);
    EXPECT_EQ(GetBuyGroupStatusText(colour, &monday, nullptr), "运行中") << "no data manager, no date rule";
}

TEST_F(StatusTexts, BuyListOrderTexts)
{
    using P = EPositionType;
    const SPolicyGroup twoPositions =
        Group(0, 1, kTue, {BuyOrder(1, P::First, 0, 100), BuyOrder(2, P::Second, 1, 0, 50)});
    // The same order as the first one above, with the same state and fill, but nothing depends on
    // it: it reads as executing, whereas the one followed by a second position reads as stopped.
    const SPolicyGroup onePosition = Group(0, 1, kTue, {BuyOrder(1, P::First, 0, 100)});
    const SPolicyGroup secondDone = Group(0, 1, kTue, {BuyOrder(1, P::First, 0, 100), BuyOrder(2, P::Second, 1, 100)});
    STradeSignalItem unsent = Marked(BuyOrder(1, P::First, 0, 0), false);
    const SPolicyGroup unsentGroup = Group(0, 1, kTue, {unsent});
    const SPolicyGroup partly = Group(0, 1, kTue, {BuyOrder(1, P::First, 0, 40, 50)});
    // An unknown order state is printed with its number and a line break, while an unknown group
    // state gives the bare text, so the two can be told apart.
    const SPolicyGroup odd = Group(0, 1, kTue, {BuyOrder(1, P::First, 0, 0, 12)});
    struct Case {
        const char* what;
        const SPolicyGroup* group;
        int item;
        DWORD state;
        std::string text;
    };
    const Case cases[] = {
        {"first done, second waiting", &twoPositions, 0, 10, "已停止-全部成交"},
        {"the second waiting", &twoPositions, 1, 10, "等待执行-未成交"},
        {"the only position done", &onePosition, 0, 10, "执行中-全部成交"},
        {"a second position done", &secondDone, 1, 10, "已停止-全部成交"},
        {"not submitted", &unsentGroup, 0, 10, "未提交"},
        {"part traded", &partly, 0, 10, "等待执行-部分成交"},
        {"an order state of no meaning", &odd, 0, 10, "未知状态：12\r\n"},
        {"group stopping", &partly, 0, 20, "正在停止"},
        {"group stopped", &partly, 0, 30, "已停止-部分成交"},
        {"group state of no meaning", &partly, 0, 40, "未知状态"},
    };
    // The group state is looked at before the order state: the same partly filled order reads as
    // waiting, stopping, stopped or unknown as the group state goes from 10 to 20, 30 and 40.
    for (const Case& c : cases)
        EXPECT_EQ(GetItemStatusText(c.group, c.group->Item(c.item), c.state), c.text) << c.what;

    STradeSignalItem repo = SellItem("204001");
    repo.Set(signal_item_field::kItemKind, 1);
    repo.Set(repo_field::kSellQty, 10);
    // Kind 2 has no quantity to measure a fill by, so only a traded quantity of 0 gets a suffix.
    // For kind 1 the match must be exact: 10 of 10 is a full fill, and 11 gives no suffix.
    STradeSignalItem other = repo;
    other.Set(signal_item_field::kItemKind, 2);
    EXPECT_EQ(GetTradedSuffix(&repo, 10), "-全部成交");
    EXPECT_EQ(GetTradedSuffix(&repo, 11), "");
    EXPECT_EQ(GetTradedSuffix(&other, 3), "") << "no quantity to compare";
    EXPECT_EQ(GetTradedSuffix(&other, 0), "-未成交");
    EXPECT_EQ(GetTradedSuffix(nullptr, 0), "");
}

TEST_F(StatusTexts, WindowEndsAtTheServerMinute)
{
    // The end can come from the number or from the window text. An empty text leaves the decision
    // to the number.
    const auto group = [](DWORD date, DWORD end, const char* window) {
        SPolicyGroup g = Group(0, 1, date, {BuyItem("600000", 1000, 100)});
        g.Set(policy_group_field::kTimeEnd, end);
        g.SetText(policy_group_field::kTimeWindowText, window);
        return g;
    };
    // Now is 10:00:30: the minute is 10:00:00.
    struct Case {
        SPolicyGroup group;
        bool ended;
    };
    const Case cases[] = {
        {group(kTue, 100000, ""), true},
        {group(kTue, 100001, ""), false},
        {group(kTue, 143000, "09:30-14:30"), false},
        {group(kTue, 143000, "bad"), true},
        {group(kMon, 90000, ""), false},
    };
    // The seconds of the clock are dropped before comparing. At 10:00:30 an end of 10:00:00 has
    // been reached, but 10:00:01 has not, because the minute still counts as 10:00:00. A text that
    // cannot be read counts as ended even with 14:30 in the number, and Monday's window has not
    // ended today because it is not today's.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(HasWindowEndedToday(&cases[i].group, &calendar), cases[i].ended) << i;
    EXPECT_FALSE(HasWindowEndedToday(&cases[0].group, nullptr));
}

// A stock sell group: one order of 100 shares with one condition in the given state.
SPolicyGroup SellGroup(DWORD state, std::int64_t traded, BYTE conditionState, DWORD date = kTue)
{
    // The traded quantity goes to the group head and the state to the condition entry, so the two
    // can be varied apart. The count has to be set before the entry is taken. EXPECT is used
    // because ASSERT needs a function that returns void.
    STradeSignalItem item = Marked(SellItem("600000"));
    item.Set(stock_sell_field::kSellQty, 100);
    EXPECT_TRUE(item.SetCondCount(ESellCondition::StopLoss, 1));
    CSellConditionEntry entry = item.Entry(ESellCondition::StopLoss, 0);
    entry.Set(cond_entry_field::kEnabled, 1);
    entry.SetPolicyId(99);
    SPolicyStatus status;
    // The state is a byte written as a character: '(' is 40 and '2' is 50 in ASCII, the same
    // numbers as the cancelled and waiting states of the buy orders above.
    status.state = conditionState;
    entry.SetStatus(status);
    SPolicyGroup group = Group(1, 1, date, {item});
    group.Set(policy_group_field::kServerGroupStatus, state);
    group.Set(policy_group_field::kTradedQty, traded);
    return group;
}

// The extended fall-back entry with its restriction as on the server, and an edit pending.
void Restrict(SPolicyGroup& group, WORD mode, DWORD time, std::optional<std::pair<WORD, DWORD>> edited = {})
{
    STradeSignalItem& item = *group.Item(0);
    ASSERT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, 1));
    CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
    entry.Set(cond_entry_field::kEnabled, 1);
    entry.SetPolicyId(396);
    entry.Set(ext_fall_back_field::kTimeKind, mode);
    entry.Set(ext_fall_back_field::kTimeEnd, time);
    // The second set of fields holds the client's copy. Without an edit it repeats the server
    // values and the segment flag stays 0; with one it differs and the flag is 1, which marks the
    // change as not yet submitted.
    entry.Set(ext_fall_back_field::kSecondTimeKind, edited ? edited->first : mode);
    entry.Set(ext_fall_back_field::kSecondEnd, edited ? edited->second : time);
    entry.Set(ext_fall_back_field::kSecondSegment, edited ? 1 : 0);
    SPolicyStatus waiting;
    waiting.state = '2';
    entry.SetStatus(waiting);
}

TEST_F(StatusTexts, SellListGroupTexts)
{
    constexpr COLORREF B = kStatusBlack, R = kStatusRed;
    // A stock sell group is expected to hold a single order, so a second one makes its state
    // unknown. The repo group below holds two orders and is still read normally.
    SPolicyGroup twoOrders = SellGroup(10, 0, '2');
    (void)twoOrders.AddItem(*twoOrders.Item(0));
    twoOrders.Set(policy_group_field::kItemCount, 2);
    SPolicyGroup unsent = SellGroup(10, 0, '2');
    unsent.Item(0)->Set(signal_item_field::kItemFlags, 0);
    SPolicyGroup noCondition = SellGroup(10, 0, '2');
    (void)noCondition.Item(0)->SetCondCount(ESellCondition::StopLoss, 0);
    SPolicyGroup edited = SellGroup(10, 0, '2');
    // Only the mode changes, from 1 to 2, with the same time; that is enough to count as a pending
    // edit.
    Restrict(edited, 1, 143000, std::pair<WORD, DWORD>{2, 143000});
    STradeSignalItem repoItem = Marked(SellItem("204001"));
    repoItem.Set(signal_item_field::kItemKind, 1);
    SPolicyStatus cancelled;
    cancelled.state = '(';
    repoItem.SetRepoStatus(cancelled);
    // Dated Monday on purpose: the stock group of that date reads as stopped, but a repo group is
    // not subject to the date rule and its cancelled orders decide the text.
    SPolicyGroup repo = Group(1, 1, kMon, {repoItem, repoItem});
    repo.Set(policy_group_field::kGroupKind, 1);
    repo.Set(policy_group_field::kServerGroupStatus, 10);

    struct Case {
        const char* what;
        SPolicyGroup group;
        bool showPartial;
        std::string text;
        COLORREF colour;
    };
    const Case cases[] = {
        {"two orders in a stock group", twoOrders, true, "未知状态", R},
        {"not submitted", unsent, true, "未提交", R},
        {"running", SellGroup(10, 0, '2'), true, "运行中", B},
        {"running, its only condition cancelled", SellGroup(10, 0, '('), true, "运行中-异常", B},
        {"running without an active condition", noCondition, true, "运行中-异常", B},
        {"stopping", SellGroup(20, 0, '2'), true, "正在停止", B},
        {"stopped, all sold", SellGroup(30, 100, '2'), true, "执行完毕", B},
        {"stopped, nothing sold", SellGroup(30, 0, '2'), true, "已停止-未成交", B},
        {"stopped, 1 of 100 sold", SellGroup(30, 1, '2'), true, "已停止-部分成交", B},
        {"running but dated before the submit date", SellGroup(10, 0, '2', kMon), true, "已停止-未成交", B},
        {"a state of no meaning", SellGroup(55, 0, '2'), true, "未知状态", R},
        {"an edited restriction waits", edited, true, "运行中[部分提交]", B},
        {"the same, partial not shown", edited, false, "运行中", B},
        {"repo, every order cancelled, an old date keeps running", repo, true, "运行中-异常", B},
    };
    // An unknown state is red here, while the buy list shows it in black. Turning showPartial off
    // drops only the bracketed note; the group still reads as running.
    for (const Case& c : cases) {
        COLORREF colour = 77;
        EXPECT_EQ(GetSellGroupStatusText(&c.group, colour, c.showPartial, &calendar), c.text) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
    }
}

TEST_F(StatusTexts, GroupAgeAndTradedQuantity)
{
    const SPolicyGroup monday = SellGroup(10, 7, '2', kMon);
    const SPolicyGroup today = SellGroup(10, 7, '2');
    EXPECT_TRUE(IsPolicyGroupOutdated(&monday, &calendar));
    EXPECT_FALSE(IsPolicyGroupOutdated(&today, &calendar));
    // A missing calendar or group counts as outdated. This is the opposite of the buy status text,
    // which skips the date rule when it has no calendar.
    EXPECT_TRUE(IsPolicyGroupOutdated(&today, nullptr));
    EXPECT_TRUE(IsPolicyGroupOutdated(nullptr, &calendar));
    EXPECT_EQ(GetGroupTradedQuantity(&today), 7);
    EXPECT_EQ(GetGroupTradedQuantity(nullptr), 0);
}

TEST_F(StatusTexts, RestrictionTextAndItsColourAroundFiveMinutes)
{
    constexpr WORD kDisabledBefore = 1, kNotDisabledBefore = 2;
    SPolicyGroup group = SellGroup(10, 0, '2');
    Restrict(group, kDisabledBefore, 143000);
    struct Case {
        DWORD now;
        COLORREF colour;
    };
    // The text stays the same and only the colour follows the clock. With 14:30 as the limit, red
    // starts exactly five minutes before, at 14:25, and is over at 14:30 itself; a minute later
    // the text is grey.
    for (const Case c : {Case{142000, kStatusBlack}, Case{142500, kStatusRed}, Case{142600, kStatusRed},
                         Case{143000, kStatusBlack}, Case{143100, kStatusGrey}}) {
        At(c.now);
        COLORREF colour = 77;
        EXPECT_EQ(GetExtFallbackRestrictionText(&group, colour, &calendar), "设置，（14:30 前）禁用") << c.now;
        EXPECT_EQ(colour, c.colour) << c.now;
    }

    // The loop left the clock at 14:31, so it is set back. At 10:00 the edited limit of 9:35 has
    // passed, which gives grey, while the server's 14:30 would not have.
    At(100000);
    SPolicyGroup edited = SellGroup(10, 0, '2');
    // The edited mode and time are the ones shown, not those on the server. The hour is printed
    // without a leading zero, as 9:35.
    Restrict(edited, kDisabledBefore, 143000, std::pair<WORD, DWORD>{kNotDisabledBefore, 93500});
    SPolicyGroup whole = SellGroup(10, 0, '2');
    Restrict(whole, 0, 0);
    SPolicyGroup repo = SellGroup(10, 0, '2');
    repo.Set(policy_group_field::kGroupKind, 1);
    struct TextCase {
        const char* what;
        const SPolicyGroup* group;
        std::string text;
        COLORREF colour;
    };
    const SPolicyGroup none = SellGroup(10, 0, '2');
    const TextCase cases[] = {
        {"the edited copy while it waits", &edited, "设置，（9:35 前）不禁用", kStatusGrey},
        {"whole day", &whole, "设置并启用", kStatusBlack},
        {"no extended entry", &none, "未设置", kStatusBlack},
        {"reverse repo", &repo, "无", kStatusBlack},
    };
    for (const TextCase& c : cases) {
        COLORREF colour = 77;
        EXPECT_EQ(GetExtFallbackRestrictionText(c.group, colour, &calendar), c.text) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
    }
}

// An untraded, submitted order with its own code and name. The number and the dependency decide
// how the list groups it with other orders.
STradeSignalItem Listed(const char* code, const char* name, WORD no, EPositionType position, WORD dependsOn)
{
    STradeSignalItem item = BuyOrder(no, position, dependsOn, 0);
    item.SetText(signal_item_field::kStockCode, code);
    item.SetText(signal_item_field::kStockName, name);
    return item;
}

TEST(StockListText, PositionNotesAndABreakFromTheFourthOrder)
{
    using P = EPositionType;
    // Orders 1, 2 and 3 form a chain on one stock and share a single entry with a note for each
    // position; the lone first positions get no note. The last order is the only one without the
    // server mark.
    const SPolicyGroup positions =
        Group(0, 1, kTue,
              {Listed("600001", "甲", 1, P::First, 0), Listed("600001", "甲", 2, P::Second, 1),
               Listed("600001", "甲", 3, P::Third, 2), Listed("600005", "戊", 5, P::First, 0),
               Listed("600006", "己", 6, P::First, 0), Listed("600007", "庚", 7, P::First, 0),
               Marked(Listed("600008", "辛", 8, P::First, 0), false)});
    // Breaks are counted in stock entries, not orders: the chained orders are one entry, so the
    // fourth entry is 600007. The break stands before the slash, and each later entry gets its
    // own. The second call has no breaks and leaves out the unmarked order.
    EXPECT_EQ(GetGroupStockListText(&positions, true, false),
              "600001 甲（首仓、2仓、3仓）/600005 戊/600006 己\r\n/600007 庚\r\n/600008 辛");
    EXPECT_EQ(GetGroupStockListText(&positions, false, true),
              "600001 甲（首仓、2仓、3仓）/600005 戊/600006 己/600007 庚");

    const SPolicyGroup riseAdd = Group(0, 1, kTue,
                                       {Listed("600001", "甲", 1, P::First, 0), Listed("600001", "甲", 2, P::Second, 1),
                                        Listed("600001", "甲", 4, P::RiseAdd, 1)});
    EXPECT_EQ(GetGroupStockListText(&riseAdd, true, false), "600001 甲（首仓、2仓、上涨加仓）");
    const SPolicyGroup onlyRise =
        Group(0, 1, kTue, {Listed("600001", "甲", 1, P::First, 0), Listed("600001", "甲", 4, P::RiseAdd, 1)});
    EXPECT_EQ(GetGroupStockListText(&onlyRise, false, false), "600001 甲（首仓、上涨加仓）");
    // The chain follows the dependency and not the stock code: order 3 depends on order 2, so it
    // appears only as a note on 600002 and its own code is not listed. A second position that
    // depends on nothing starts an entry of its own.
    const SPolicyGroup standAlone =
        Group(0, 1, kTue, {Listed("600002", "乙", 2, P::Second, 0), Listed("600003", "丙", 3, P::Third, 2)});
    EXPECT_EQ(GetGroupStockListText(&standAlone, false, false), "600002 乙（2仓、3仓）");
    EXPECT_EQ(GetGroupStockListText(nullptr, true, true), "");
}

TEST(StockListText, AddOnPositionsOfBuyGroups)
{
    using P = EPositionType;
    const SPolicyGroup single = Group(0, 1, kTue, {Listed("600001", "甲", 1, P::First, 0)});
    const SPolicyGroup added = Group(0, 1, kTue,
                                     {Listed("600001", "甲", 1, P::First, 0), Listed("600001", "甲", 2, P::Second, 1),
                                      Listed("600001", "甲", 3, P::Third, 2)});
    EXPECT_EQ(GetAddOnPositionText(&single, 2), "---");
    EXPECT_EQ(GetAddOnPositionText(&added, 2), "2仓");
    EXPECT_EQ(GetAddOnPositionText(&added, 0), "首仓") << "an unset position is a first position";
    EXPECT_EQ(GetAddOnPositionText(&added, 9), "---");

    DWORD number = 77;
    // The search looks for a second position that depends on the given order: order 2 follows
    // order 1. Order 2 is followed only by a third position, so that search fails and resets the
    // number to 0.
    EXPECT_TRUE(FindSecondPosition(&added, 1, number));
    EXPECT_EQ(number, 2u);
    EXPECT_FALSE(FindSecondPosition(&added, 2, number));
    EXPECT_EQ(number, 0u);
    // A third position is found through the chain: order 3 depends on 2, which depends on 1, so
    // both 1 and 2 lead to it. Order 3 has no follower, and 42 is not in the group.
    EXPECT_TRUE(HasThirdPosition(&added, 1));
    EXPECT_TRUE(HasThirdPosition(&added, 2));
    EXPECT_FALSE(HasThirdPosition(&added, 3));
    EXPECT_FALSE(HasThirdPosition(&added, 42));
    SPolicyGroup sell = added;
    sell.Set(policy_group_field::kDirection, 1);
    // Set back to 77 because the failed search above left 0; otherwise an untouched number could
    // not be told from one reset to 0.
    number = 77;
    EXPECT_FALSE(FindSecondPosition(&sell, 1, number));
    EXPECT_EQ(number, 77u) << "a sell group leaves the number";
}

}  // namespace
