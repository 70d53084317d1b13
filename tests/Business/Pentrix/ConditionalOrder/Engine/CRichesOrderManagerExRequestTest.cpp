// The conditional-order client's requests: their bodies byte for byte, their refusals, the
// checks before a group is submitted and the submitted bodies.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Platform/Clock.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace policy_server_test;

namespace {

class PolicyRequest : public PolicyServerFixture {};

TEST_F(PolicyRequest, BodiesByteForByte)
{
    // Numbers go little-endian: 20261215 is 0x0135295F, sent as 5f 29 35 01. This is a plain char
    // pointer, so a row that goes on with a literal wraps it in std::string first; two pointers
    // cannot be joined with +.
    const char* const tue = "5f 29 35 01";  // 20261215
    const std::string zero16 = "00000000 00000000 00000000 00000000";
    const std::string group = "5b 1d 8b 05";  // 93003099
    struct SRow {
        const char* name;
        std::function<bool(CRichesOrderManagerEx&, std::string&)> send;
        int code;
        std::string hex;
        int timeoutSeconds;
    };
    // A row sends one request and gives its whole expected body. Numbers take the width of their
    // field: 100 goes as 64000000 in four bytes, 4096 as 00100000, but policy 396 (0x018C) as 8c01
    // in two, with the 1 after it again in four. Stopping and stopping with deletion share code
    // 6113 and differ in the single byte after the sixteen zeros.
    const std::vector<SRow> rows = {
        {"policyInfo", [](auto& c, auto& t) { return c.RequestPolicyInfo(kTue, t); }, 6110, tue + zero16, 0},
        {"groupList", [](auto& c, auto& t) { return c.RequestPolicyGroupList(kTue, 7, 100, 2, t); }, 6160,
         std::string(tue) + "07000000 64000000 02000000" + zero16, 0},
        {"statusList", [](auto& c, auto& t) { return c.RequestPolicyStatusList(kTue, 0, 100, 0, t); }, 6161,
         std::string(tue) + "00000000 64000000 00000000" + zero16, 0},
        {"history", [](auto& c, auto& t) { return c.RequestHistoryPolicies(kMon, t, 4096); }, 5400,
         "5e 29 35 01 00100000" + zero16, 60},
        {"historyCancel", [](auto& c, auto& t) { return c.CancelHistoryTransfer(kMon, t); }, 5401,
         "5e 29 35 01" + zero16, 0},
        {"groupInfo", [](auto& c, auto& t) { return c.RequestPolicyGroupInfo(kTue, 93003099, t); }, 6111,
         tue + group + zero16, 0},
        {"groupStatus", [](auto& c, auto& t) { return c.RequestPolicyGroupStatus(kTue, 93003099, t); }, 6120,
         tue + group + zero16, 0},
        {"stop", [](auto& c, auto& t) { return c.StopPolicyGroup(kTue, 93003099, t, false); }, 6113,
         tue + group + zero16 + "00", 0},
        {"stopAndDelete", [](auto& c, auto& t) { return c.StopPolicyGroup(kTue, 93003099, t, true); }, 6113,
         tue + group + zero16 + "01", 0},
        {"restart", [](auto& c, auto& t) { return c.RestartPolicyGroup(kTue, 93003099, t); }, 6145,
         tue + group + zero16, 0},
        {"cancel", [](auto& c, auto& t) { return c.CancelPolicy(kTue, 93003099, 396, t, 1); }, 6143,
         tue + group + "8c01 01000000" + zero16, 0},
        {"orders", [](auto& c, auto&) { return c.RequestExecGateOrders(true); }, 6131, "00000000" + zero16, 0},
        {"holidays", [](auto& c, auto&) { return c.RequestHolidayList(); }, 6151, zero16, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        manager.sent.clear();
        // The waiting kinds are answered inside their wait.
        manager.onSend = [this](const SentRequest& r) {
            // The history request does not return before it has an answer or runs out of time, so
            // its answer must be arranged from within the send; without it the row would get
            // false.
            if (r.code == 5400)
                AnswerLater(r.id, 5400, HistoryPage(kMon, 8, 0, std::vector<BYTE>(8, 1)));
            if (r.code == 5401)
                AnswerLater(r.id, 5401, CBytes().U32(1).Take());
        };
        EXPECT_TRUE(row.send(client, text)) << text;
        ASSERT_EQ(manager.sent.size(), 1u);
        EXPECT_EQ(manager.sent[0].code, row.code);
        EXPECT_TRUE(SameBytes(manager.sent[0].body, FromHex(row.hex)));
        EXPECT_EQ(manager.sent[0].timeoutSeconds, row.timeoutSeconds);
        EXPECT_EQ(manager.sent[0].reply, Hwnd());
    }
}

// Refused calls return false with a text, while calls for a date that has nothing to fetch return
// true, send nothing and leave the text alone. A caller therefore cannot take true as proof that
// an answer will come.
TEST_F(PolicyRequest, RefusalsAndSkippedDates)
{
    struct SRow {
        const char* name;
        std::function<bool(CRichesOrderManagerEx&, std::string&)> send;
        bool result;
        const char* text;  // nullptr: untouched
    };
    // A date or key of 0 is refused and the text quotes the values given, so a mistaken argument
    // can be read from it: group 5 with policy 0 gives GroupID:5 and PolicyID:0.
    const SRow rows[] = {
        {"infoDate0", [](auto& c, auto& t) { return c.RequestPolicyInfo(0, t); }, false, "请确认交易日期 TradeDate:0"},
        {"listDate0", [](auto& c, auto& t) { return c.RequestPolicyGroupList(0, 0, 100, 0, t); }, false,
         "请确认交易日期 TradeDate:0"},
        {"historyDate0", [](auto& c, auto& t) { return c.RequestHistoryPolicies(0, t, 0); }, false,
         "请确认交易日期 TradeDate:0"},
        {"groupKey", [](auto& c, auto& t) { return c.RequestPolicyGroupInfo(kTue, 0, t); }, false,
         "请确认交易日期、组ID，TradeDate:20261215，GroupID:0"},
        {"stopKey", [](auto& c, auto& t) { return c.StopPolicyGroup(0, 5, t, true); }, false,
         "请确认交易日期、组ID，TradeDate:0，GroupID:5"},
        {"cancelKey", [](auto& c, auto& t) { return c.CancelPolicy(kTue, 5, 0, t, 1); }, false,
         "请确认交易日期、GroupID、PolicyID，TradeDate:20261215，GroupID:5，PolicyID:0"},
        {"cancelWaitKey", [](auto& c, auto& t) { return c.CancelPolicyAndWait(0, 5, 9, t, 1); }, false,
         "请确认交易日期、GroupID、PolicyID，TradeDate:0，GroupID:5，PolicyID:9"},
        // Two trading days ahead is neither today nor the submit date: nothing to do.
        {"listAhead", [](auto& c, auto& t) { return c.RequestPolicyGroupList(kThu, 0, 100, 0, t); }, true, nullptr},
        {"infoAhead", [](auto& c, auto& t) { return c.RequestPolicyInfo(kWed, t); }, true, nullptr},
        // History is for dates before the trade date only.
        {"historyToday", [](auto& c, auto& t) { return c.RequestHistoryPolicies(kTue, t, 0); }, true, nullptr},
        {"historyCancelToday", [](auto& c, auto& t) { return c.CancelHistoryTransfer(kTue, t); }, true, nullptr},
        {"addPoliciesKey",
         [](auto& c, auto& t) {
             std::vector<STradeSignalItem> items(1);
             return c.AddPolicies(kTue, 0, items, t, true);
         },
         false, "请确认交易日期、组ID，TradeDate:20261215，GroupID:0"},
        {"addPoliciesNone",
         [](auto& c, auto& t) { return c.AddPolicies(kTue, 5, std::span<STradeSignalItem>{}, t, true); }, false,
         "请检查条件单数量，一组最多15个条件单，当前0个"},
        {"addPoliciesSixteen",
         [](auto& c, auto& t) {
             std::vector<STradeSignalItem> items(16);
             return c.AddPolicies(kTue, 5, items, t, true);
         },
         false, "请检查条件单数量，一组最多15个条件单，当前16个"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A marker instead of an empty string tells a text left alone from one that was cleared.
        text = "untouched";
        EXPECT_EQ(row.send(client, text), row.result);
        EXPECT_EQ(text, row.text != nullptr ? row.text : "untouched");
    }
    EXPECT_TRUE(manager.sent.empty());

    // A send the manager refuses is a refusal with a text.
    manager.sendResult = FALSE;
    EXPECT_FALSE(client.RequestPolicyInfo(kTue, text));
    EXPECT_EQ(text, "条件单请求发送失败");
}

// The client keeps the ID of one holiday request. A second call cancels that one and puts its own
// ID in place, and answers are matched against the ID, so a late first answer cannot fill the
// holidays.
TEST_F(PolicyRequest, SecondHolidayRequestCancelsTheFirst)
{
    ASSERT_TRUE(client.RequestHolidayList());
    const unsigned first = client.m_holidaysId;
    ASSERT_TRUE(client.RequestHolidayList());
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{first});
    EXPECT_NE(client.m_holidaysId, first);
    // The first one's answer is no longer taken.
    Answer(first, 6151, CBytes().Zero(16).U32(1).U32(20261225).Take());
    EXPECT_TRUE(client.Holidays().empty());
    Answer(client.m_holidaysId, 6151, CBytes().Zero(16).U32(2).U32(20261225).U32(20270101).Take());
    EXPECT_EQ(client.Holidays(), (std::set<DWORD>{20261225, 20270101}));
    // One notification for two answers: the dropped one was not reported either.
    EXPECT_EQ(client.calls, std::vector<std::string>{"holidays"});
}

// Whatever is outstanding is cancelled when the window forgets its data or goes, so that no
// answer reaches a freed window; an answer that still comes is not taken.
TEST_F(PolicyRequest, ResetAndDestructionCancelWhatIsOutstanding)
{
    ASSERT_TRUE(client.RequestPolicyInfo(kTue, text));
    const unsigned info = Last().id;
    ASSERT_TRUE(client.RestartPolicyGroup(kTue, 5, text));
    const unsigned restart = Last().id;
    client.ResetData();
    EXPECT_EQ(manager.cancelled, (std::vector<unsigned>{info, restart}));
    Answer(restart, 6145, CBytes().U32(1).Take());
    EXPECT_TRUE(client.calls.empty());

    // Cleared so that the comparison below sees the destructor's cancellations alone.
    manager.cancelled.clear();
    {
        // This client shares the window and manager with the fixture's one and dies at the closing
        // brace with its request open. Its destructor must do the cancelling, as nothing calls
        // ResetData on it.
        LoggingOrderManager other;
        other.Init(&window, &manager);
        ASSERT_TRUE(other.RequestExecGateOrders(true));
    }
    // Cancelling adds nothing to the sent requests, so the last one is still that of the destroyed
    // client.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{Last().id});
}

// The history download's wait ends on the answer, on its 30 s and at once when the window
// goes; its cancel is sent and never waited for.
TEST_F(PolicyRequest, HistoryWaitEndsOnTimeOutAndOnAGoneWindowAndItsCancelNeverWaits)
{
    // The queued step moves the fake clock by the full 30,000 ms while the request waits, so the
    // time-out is reached without real waiting.
    manager.onSend = [this](const SentRequest&) { Later([this] { fake.Advance(30'000); }); };
    EXPECT_FALSE(client.RequestHistoryPolicies(kMon, text, 0));
    EXPECT_EQ(text, "请求条件单信息超时");
    text.clear();
    manager.onSend = nullptr;
    const std::uint64_t before = plat::GetTickCount64();
    EXPECT_TRUE(client.CancelHistoryTransfer(kMon, text)) << text;
    EXPECT_EQ(Last().code, 5401);
    EXPECT_EQ(plat::GetTickCount64(), before);

    // Here the clock stands still, so the loss of the window is what ends the wait. The caller
    // gets the same text as for a time-out and cannot tell the two apart by it.
    manager.onSend = [this](const SentRequest&) { Later([this] { window.DestroyWindow(); }); };
    text.clear();
    EXPECT_FALSE(client.RequestHistoryPolicies(kMon, text, 0));
    EXPECT_EQ(text, "请求条件单信息超时");
}

SPolicyGroup BuyGroup(std::size_t n)
{
    return SubmittableBuyGroup(n);
}

// A one-order stock sell group that passes the checks.
SPolicyGroup SellGroup()
{
    SPolicyGroup group = Group(1, 93003100, kTue, {});
    STradeSignalItem item;
    using namespace signal_item_field;
    // The ID and date repeat those of the group; the checks refuse an order with another trade
    // date.
    item.Set(kGroupId, 93003100);
    item.Set(kTradeDate, kTue);
    // Times are HHMMSS numbers, so 93000 is 9:30:00 and 150000 is 15:00:00; the begin must lie
    // before the end.
    item.Set(kTimeBegin, DWORD{93000});
    item.Set(kTimeEnd, DWORD{150000});
    item.SetText(kSecuid, "0123456789");
    item.SetText(kMarket, "0");
    item.SetText(kStockCode, "000001");
    item.Set(stock_sell_field::kSellQty, std::int64_t{500});
    // Cost, buy date and buy time must each be other than 0, or the checks refuse the order.
    item.Set(stock_sell_field::kBuyCostPrice, std::int64_t{100000});
    item.Set(stock_sell_field::kBuyDate, kMon);
    item.Set(stock_sell_field::kBuyTime, kMon);
    item.Set(stock_sell_field::kPreClose, std::int64_t{101234});
    item.Set(take_profit_method_field::kOrderType, WORD{10});
    // The entry is a handle onto the order's own data: what is set through it changes the item
    // without being written back.
    CSellConditionEntry e = item.Entry(ESellCondition::TakeProfit, 0);
    e.Set(cond_entry_field::kEnabled, DWORD{1});
    // The ID has to belong to this condition and index; another one is refused, as the row
    // anotherConditionsId shows with 297.
    e.SetPolicyId(SellPolicyId(ESellCondition::TakeProfit, 0));
    e.Set(stop_loss_field::kLine, 2500);
    // With a count of 0 the order is refused as having no condition, even though the entry is
    // filled in. The count must be set before SetItems, which is given a copy of the item.
    item.SetCondCount(ESellCondition::TakeProfit, 1);
    (void)group.SetItems(std::vector<STradeSignalItem>{item});
    group.Set(policy_group_field::kTimeBegin, DWORD{93000});
    group.Set(policy_group_field::kTimeEnd, DWORD{150000});
    return group;
}

// A row breaks one rule of a group that passes and expects that rule's text, so a changed order of
// the checks shows up where one change offends two rules.
TEST_F(PolicyRequest, GroupChecksInOrder)
{
    using namespace policy_group_field;
    namespace item = signal_item_field;
    struct SRow {
        const char* name;
        bool buy;
        std::function<void(SPolicyGroup&)> spoil;
        const char* text;
    };
    const auto first = [](SPolicyGroup& g) -> STradeSignalItem& { return g.Items()[0]; };
    // The rows run from the group's own fields to its buy orders and then to sell orders. The two
    // count rows change just the count field, while the group still holds its two orders, so the
    // check goes by that field. The row twoStocks adds the same order again: the sell group is
    // refused for holding a second order even though both name 000001.
    const SRow rows[] = {
        {"groupId", true, [](SPolicyGroup& g) { g.Set(kGroupId, 0); }, "GroupId==0"},
        {"countSixteen", true, [](SPolicyGroup& g) { g.Set(kItemCount, DWORD{16}); },
         "请检查条件单数量，一组最多15个条件单，当前16个"},
        {"countZero", true, [](SPolicyGroup& g) { g.Set(kItemCount, DWORD{0}); },
         "请检查条件单数量，一组最多15个条件单，当前0个"},
        {"tradeDate", true, [](SPolicyGroup& g) { g.Set(kTradeDate, kWed); }, "交易日期错误，与当前可提交交易日不符"},
        {"window", true, [](SPolicyGroup& g) { g.Set(kTimeEnd, DWORD{93000}); }, "TimeBegin>=TimeEnd"},
        {"period", true, [](SPolicyGroup& g) { g.Set(kSignalType, WORD{4}); }, "错误的周期类型 wSignalType=4"},
        {"funds", true, [](SPolicyGroup& g) { g.Set(kOccupiedFunds, 0.0); }, "买入资金为0"},
        {"itemGroup", true, [](SPolicyGroup& g) { g.Items()[1].Set(item::kGroupId, 7); },
         "一组买入条件单内，GroupID不一致"},
        {"itemKind", true, [&](SPolicyGroup& g) { first(g).Set(item::kIsBuy, DWORD{0}); }, "买入条件单-条件单类型冲突"},
        {"itemDate", true, [&](SPolicyGroup& g) { first(g).Set(item::kTradeDate, kWed); },
         "买入条件单-交易日期错误，与当前可提交交易日不符"},
        {"itemWindow", true, [&](SPolicyGroup& g) { first(g).Set(item::kTimeBegin, DWORD{160000}); },
         "买入条件单-TimeBegin≥TimeEnd"},
        {"itemPeriod", true, [&](SPolicyGroup& g) { first(g).Set(item::kHoldType, WORD{9}); },
         "买入条件单-错误的周期类型 wTavroHoldType=9"},
        {"secuid", true, [&](SPolicyGroup& g) { first(g).SetText(item::kSecuid, ""); }, "买入条件单-请提供股东账户"},
        {"market", true, [&](SPolicyGroup& g) { first(g).SetText(item::kMarket, ""); }, "买入条件单-请提市场代码"},
        {"code", true, [&](SPolicyGroup& g) { first(g).SetText(item::kStockCode, ""); }, "买入条件单-请提股票代码"},
        {"price", true, [&](SPolicyGroup& g) { first(g).Set(buy_field::kOrderPrice, std::int64_t{0}); },
         "买入条件单-委托价格为0"},
        {"riseAddRange", true,
         [&](SPolicyGroup& g) {
             first(g).Set(signal_item_field::kPositionType, BYTE{200});
             first(g).Set(buy_field::kRangeLowPrice, std::int64_t{1});
         },
         "买入条件单-上涨加仓价格区间错误"},
        {"qty", true, [&](SPolicyGroup& g) { first(g).Set(buy_field::kOrderQty, std::int64_t{0}); },
         "买入条件单-委托数量为0"},
        {"twoStocks", false, [&](SPolicyGroup& g) { (void)g.AddItem(g.Items()[0]); }, "卖出条件单包含了多只股票"},
        {"sellQty", false, [&](SPolicyGroup& g) { first(g).Set(stock_sell_field::kSellQty, std::int64_t{0}); },
         "卖出数量为0"},
        {"sellKind", false, [&](SPolicyGroup& g) { first(g).Set(item::kIsBuy, DWORD{1}); },
         "卖出条件单-条件单类型冲突"},
        {"sellDate", false, [&](SPolicyGroup& g) { first(g).Set(item::kTradeDate, kMon); },
         "卖出条件单-交易日期错误，与当前可提交交易日不符"},
        {"sellSecuid", false, [&](SPolicyGroup& g) { first(g).SetText(item::kSecuid, ""); },
         "卖出条件单-请提供股东账户"},
        {"cost", false, [&](SPolicyGroup& g) { first(g).Set(stock_sell_field::kBuyCostPrice, std::int64_t{0}); },
         "卖出条件单-买入成本价0"},
        {"buyDate", false, [&](SPolicyGroup& g) { first(g).Set(stock_sell_field::kBuyDate, DWORD{0}); },
         "卖出条件单-买入日期为0"},
        {"buyTime", false, [&](SPolicyGroup& g) { first(g).Set(stock_sell_field::kBuyTime, DWORD{0}); },
         "卖出条件单-买入时间为0"},
        {"noCondition", false, [&](SPolicyGroup& g) { first(g).SetCondCount(ESellCondition::TakeProfit, 0); },
         "卖出条件单-请至少选择一个卖出条件单！"},
        {"secondTakeProfit", false,
         [&](SPolicyGroup& g) {
             // The second entry is enabled, counted and given the ID that fits its index, so that
             // being the second is the only thing left to refuse.
             CSellConditionEntry second = first(g).Entry(ESellCondition::TakeProfit, 1);
             second.Set(cond_entry_field::kEnabled, DWORD{1});
             second.SetPolicyId(SellPolicyId(ESellCondition::TakeProfit, 1));
             first(g).SetCondCount(ESellCondition::TakeProfit, 2);
         },
         "卖出条件单-止盈条件只能有一个"},
        {"anotherConditionsId", false,
         [&](SPolicyGroup& g) { first(g).Entry(ESellCondition::TakeProfit, 0).SetPolicyId(297); },
         "卖出条件单-卖出条件的编号有误（重复或与条件不符）"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, since the spoiling changes it for good. Two buy orders are
        // needed because the itemGroup row changes the one at index 1.
        SPolicyGroup group = row.buy ? BuyGroup(2) : SellGroup();
        // Passing first proves that the change made next is what causes the refusal.
        ASSERT_TRUE(client.CheckPolicyGroup(group, text)) << text;
        row.spoil(group);
        EXPECT_FALSE(client.CheckPolicyGroup(group, text));
        EXPECT_EQ(text, row.text);
    }
    // Fifteen orders are the most a group may hold and still pass; the countSixteen row has the
    // first refused number.
    SPolicyGroup full = BuyGroup(15);
    EXPECT_TRUE(client.CheckPolicyGroup(full, text)) << text;

    // This client was never given a window and manager through Init, so even a good group is
    // refused, with the text for the missing interface.
    CRichesOrderManagerEx bare;
    SPolicyGroup group = BuyGroup(1);
    EXPECT_FALSE(bare.CheckPolicyGroup(group, text));
    EXPECT_EQ(text, "RichesDataManager：接口为NULL");
}

// A stock sell order the server could not tell apart goes neither whole nor as added policies;
// a withdrawal, which only asks the server to drop the group it holds, still goes.
TEST_F(PolicyRequest, SellEntriesTheServerCouldNotTellApartAreNeverSent)
{
    SPolicyGroup group = SellGroup();
    STradeSignalItem& item = group.Items()[0];
    for (int index : {0, 1}) {
        CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, index);
        entry.Set(cond_entry_field::kEnabled, DWORD{1});
        // The two entries get IDs 396 and 397, and second IDs 400 and 401; the casts are there
        // because adding an int to the constant yields an int.
        entry.SetPolicyId(static_cast<WORD>(396 + index));
        // The second segment is what makes an entry pending for AddPolicies: setting it to 0 on
        // one of them further down leaves a single policy to add.
        entry.Set(ext_fall_back_field::kSecondSegment, 1);
        entry.SetSecondPolicyId(static_cast<WORD>(400 + index));
    }
    item.SetCondCount(ESellCondition::ExtendedFallBack, 2);
    manager.sent.clear();
    EXPECT_FALSE(client.AddPolicyGroup(group, text));
    EXPECT_EQ(text, "卖出条件单-扩展回落卖出条件只能有一个");
    // A copy of the order, so that editing it later leaves the group with both entries.
    std::vector<STradeSignalItem> pending = {item};
    EXPECT_FALSE(client.AddPolicies(kTue, 93003100, pending, text, false));
    // The two paths refuse the same order with different texts: a whole group for its second entry
    // of the kind, an addition for the IDs.
    EXPECT_EQ(text, "卖出条件单-卖出条件的编号有误（重复或与条件不符）");
    EXPECT_TRUE(manager.sent.empty());

    // One of them pending goes as its added policy.
    pending[0].Entry(ESellCondition::ExtendedFallBack, 1).Set(ext_fall_back_field::kSecondSegment, 0);
    EXPECT_TRUE(client.AddPolicies(kTue, 93003100, pending, text, false)) << text;
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Last().code, 6141);

    // The group still has both entries, yet passes once the withdraw flag is set, so the checks on
    // sell entries do not hold up a withdrawal.
    group.Set(policy_group_field::kWithdrawRequest, BYTE{1});
    EXPECT_TRUE(client.CheckPolicyGroup(group, text)) << text;
}

// A withdrawn group's orders without shareholder account go with twenty zeros.
TEST_F(PolicyRequest, WithdrawFillsAnEmptyShareholderAccount)
{
    SPolicyGroup group = BuyGroup(1);
    // Without the withdraw flag this empty account is refused, as the secuid row shows.
    group.Items()[0].SetText(signal_item_field::kSecuid, "");
    group.Set(policy_group_field::kWithdrawRequest, BYTE{1});
    // The check is not read-only: it writes the zeros into the group it is given, so its argument
    // may differ afterwards.
    ASSERT_TRUE(client.CheckPolicyGroup(group, text)) << text;
    EXPECT_EQ(group.Items()[0].Text(signal_item_field::kSecuid), "00000000000000000000");
}

TEST_F(PolicyRequest, SubmittedBodyIsTheGroupHeadAndItsRecords)
{
    struct SRow {
        const char* name;
        SPolicyGroup group;
    };
    SRow rows[] = {{"buy", BuyGroup(3)}, {"sell", SellGroup()}};
    for (SRow& row : rows) {
        SCOPED_TRACE(row.name);
        manager.sent.clear();
        ASSERT_TRUE(client.AddPolicyGroup(row.group, text)) << text;
        ASSERT_EQ(manager.sent.size(), 1u);
        EXPECT_EQ(Last().code, 6112);
        const std::vector<BYTE>& body = Last().body;
        STavroPolicyGroupItem head;
        ASSERT_TRUE(ReadTavroPolicyGroupItem(body, head));
        EXPECT_EQ(head.groupId, row.group.Get(policy_group_field::kGroupId));
        EXPECT_EQ(head.tradeDate, kTue);
        EXPECT_EQ(head.fundAccount, 880001);
        EXPECT_EQ(head.branch, "0102");
        EXPECT_EQ(head.isBuy, row.group.IsBuy() ? 1 : 0);
        EXPECT_EQ(head.withdraw, 0u);
        // The expected records come from the client's own builders, so this test fixes how the
        // body is put together and not what a record contains.
        CTradePolicyGroupMaker::Records records;
        std::string error;
        if (row.group.IsBuy())
            ASSERT_NE(client.BuildBuyPolicies(row.group.Items(), records, error, false, 0, false), 0u);
        else
            ASSERT_NE(client.BuildSellPolicies(row.group.Items()[0], records, error), 0u);
        EXPECT_EQ(head.recordCount, records.size());
        // The head is copied from the sent body, as its fields were compared above, and the
        // records are appended. Equal bytes then mean that the records follow the head directly,
        // in order, with nothing after the last.
        std::vector<BYTE> expected(body.begin(), body.begin() + kTavroPolicyGroupItemSize);
        for (const auto& record : records)
            expected.insert(expected.end(), record.begin(), record.end());
        EXPECT_TRUE(SameBytes(body, expected));
        if (!row.group.IsBuy()) {
            EXPECT_EQ(head.stockCode, "000001");
            EXPECT_EQ(head.sellQty, 500);
        }
    }
    // Both submissions are held until their answers.
    Answer(manager.sent[0].id, 6112, CBytes().U32(1).Take());
    // The list was emptied for each row, so the request answered here is the sell group's; one
    // answer gives one notification.
    EXPECT_EQ(client.calls, std::vector<std::string>{"addGroup:4"});
}

// Orders added to a submitted group: a 28-byte head and the records built as additions.
TEST_F(PolicyRequest, AddedPoliciesFollowTheirHead)
{
    std::string error;
    // Added buy orders need their group in the store; the call for group 777 below is refused for
    // lack of it.
    ASSERT_TRUE(store.AddPolicyGroup(BuyGroup(2), error)) << error;
    std::vector<STradeSignalItem> added = {BuyGroup(3).Items()[2]};
    ASSERT_TRUE(client.AddPolicies(kTue, 93003099, added, text, true)) << text;
    EXPECT_EQ(Last().code, 6141);
    CTradePolicyGroupMaker::Records records;
    ASSERT_NE(client.BuildBuyPolicies(added, records, error, false, 0, true), 0u);
    // Four bytes each for the date, the group and the number of policies, here 1, then 32 zero
    // digits for sixteen bytes: 4 + 4 + 4 + 16 = 28.
    std::vector<BYTE> expected = FromHex("5f293501 5b1d8b05 01000000" + std::string(32, '0'));
    expected.insert(expected.end(), records[0].begin(), records[0].end());
    EXPECT_TRUE(SameBytes(Last().body, expected));

    // Without a stored live group, and for a sell order with nothing pending, nothing goes.
    const std::size_t sent = manager.sent.size();
    EXPECT_FALSE(client.AddPolicies(kTue, 777, added, text, true));
    EXPECT_EQ(text, "组织买入条件单错误");
    // Its one condition is take profit, which gives no policy to add, so the builder comes back
    // with nothing.
    std::vector<STradeSignalItem> sell = {SellGroup().Items()[0]};
    EXPECT_FALSE(client.AddPolicies(kTue, 93003100, sell, text, false));
    EXPECT_EQ(text, "组织卖出条件单错误");
    manager.hasAccount = false;
    // The same addition went out above; the missing account is what stops it now.
    EXPECT_FALSE(client.AddPolicies(kTue, 93003099, added, text, true));
    EXPECT_EQ(text, "TradeBusiWndManager：取不到账户信息");
    EXPECT_EQ(manager.sent.size(), sent);
}

// A group taken over from another program is sent as the body it came with, carrying the
// withdraw flag at 129.
TEST_F(PolicyRequest, ImportedGroupIsResentWithTheWithdrawFlag)
{
    SPolicyGroup group = BuyGroup(1);
    group.Set(policy_group_field::kDenyModify, BYTE{1});
    group.Set(policy_group_field::kImportVersion, DWORD{20200327});
    group.Set(policy_group_field::kWithdrawRequest, BYTE{1});
    SPolicyGroupImportRecord imported;
    // One repeated byte makes a change anywhere in the body show up in the comparison.
    imported.body.assign(145 + 120, 0x11);
    imported.head.bodyLength = static_cast<DWORD>(imported.body.size());
    // The ID and date must be those of the group, as the lookup below goes by both.
    imported.head.groupId = 93003099;
    imported.head.tradeDate = kTue;
    std::string error;
    ASSERT_TRUE(store.AddPolicyGroup(group, error, false, &imported)) << error;
    // The record has to be in the store before the send: AddPolicyGroup is not handed the imported
    // bytes, so it must find them there.
    ASSERT_NE(store.FindImportRecord(93003099, kTue), nullptr);
    ASSERT_TRUE(client.AddPolicyGroup(group, text)) << text;
    std::vector<BYTE> expected = imported.body;
    // Four bytes, 129 to 132, become the flag as a little-endian 1; the rest of the body must go
    // out as it came, with no records built from the group's order.
    PutHexAt(expected, 129, "01000000");
    EXPECT_TRUE(SameBytes(Last().body, expected));
}

}  // namespace
