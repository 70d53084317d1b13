/*
 * Checks the list of submitted buy groups, first through the submitted_buy functions alone, then
 * through the CBuyPolicyWnd window built on them. The function cases feed hand-made groups and
 * settable lookups into listing, remark, restart and sorting. The window cases share one fixture:
 * groups go into its store and matching records into its fake server lists, then Create builds and
 * fills the window, SelectGroup and Click drive it, and Deliver hands it a server answer. Requests
 * land in the recording manager, boxes in the scripted presenter and messages in two vectors,
 * which the cases read back. Groups and records have to be in place before Create or a later
 * Reload, because that is when the rows are made.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyPolicyWnd.h"

#include "Business/Pentrix/ConditionalOrder/Engine/IPolicyServerLists.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/Lists/SubmittedBuyRows.h"
#include "Business/Pentrix/ConditionalOrder/PolicyScreenshots.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgPolicyGroupStatus.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COrderManagerDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Messages/ConditionalOrderMessages.h"
#include "Common/Utility/PluginGlobals.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace policy_server_test;
namespace head = policy_group_field;
using W = CBuyPolicyWnd;

// Stands in for the server's group list with a map by group id. An id that was not Put counts as
// absent from the server, which is different from one Put as deleted.
class FakeServerLists final : public IPolicyServerLists {
public:
    std::optional<STavroPolicyGroupGetListAItem> ServerGroup(std::int32_t groupId) const override
    {
        const auto found = records.find(groupId);
        if (found == records.end())
            return std::nullopt;
        return found->second;
    }
    std::vector<STavroPolicyStatusItem> PolicyStatuses(std::int32_t) const override { return {}; }
    // A second Put of the same id replaces the first record. The creation date and time matter
    // only to cases that read them, such as the sort by submit time.
    void Put(std::int32_t id, bool deleted = false, DWORD createDate = kTue, DWORD createTime = 93000)
    {
        STavroPolicyGroupGetListAItem item{};
        item.group.groupId = id;
        item.group.createDate = createDate;
        item.group.createTime = createTime;
        // The id is held in both the group and the status half of the record, so the two are kept
        // equal.
        item.status.groupId = id;
        item.status.deleted = deleted ? 1 : 0;
        records[id] = item;
    }
    std::map<std::int32_t, STavroPolicyGroupGetListAItem> records;
};

// Lookups whose dates and clock a case sets.
class CalendarLookupsStub final : public IBuyItemLookups {
public:
    bool IsCodeAllowed(std::string_view, bool) const override { return true; }
    bool GetCodeInfo(std::string_view, std::string&, std::uint32_t&) const override { return false; }
    float GetPreClosePrice(std::string_view, DWORD) const override { return 0; }
    DWORD CurrentDate() const override { return now.date; }
    DWORD GetSubmitTradeDate(EGroupKind) const override { return submitDate; }
    bool CanSubmitNow(EGroupKind) const override { return canSubmit; }
    SServerTime ServerNow() const override { return now; }
    bool IsTradingDay(DWORD) const override { return true; }

    // Zero stands for a holiday table that could not be had; RestartRefusal then refuses before it
    // looks at the group. Cases that need a submit date set one.
    DWORD submitDate = 0;
    bool canSubmit = true;
    SServerTime now{kTue, 100000, 0};
};

// A buy group the server took, running (state 10), of Tuesday.
SPolicyGroup Submitted(std::int32_t id, int no, DWORD date = kTue, DWORD state = 10)
{
    SPolicyGroup group = SubmittableBuyGroup(1);
    group.Set(head::kGroupId, id);
    group.Set(head::kGroupNo, no);
    group.Set(head::kTradeDate, date);
    group.Set(head::kServerGroupStatus, state);
    group.Set(head::kTimeBegin, DWORD{93000});
    group.Set(head::kTimeEnd, DWORD{150000});
    // The items carry their own group id and trade date, so they are brought in line with the
    // group's. Cases that later change only the group's date leave the items on the first one.
    for (STradeSignalItem& item : group.Items()) {
        item.Set(signal_item_field::kGroupId, id);
        item.Set(signal_item_field::kTradeDate, date);
        // This mark is what makes a group count as sent to the server. Without it the group is not
        // listed and DeleteOnline sends nothing for it.
        item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    }
    return group;
}

// Builds the 12-byte answer to a stop, delete or restart request: the date in bytes 0 to 3, the
// group id in bytes 4 to 7, the done flag in byte 8, the rest zero. Both numbers go lowest byte
// first, so id 2 becomes 02 00 00 00.
std::vector<BYTE> StopAnswer(DWORD date, std::int32_t id, bool done)
{
    std::vector<BYTE> body(12, 0);
    for (int i = 0; i < 4; ++i) {
        body[static_cast<std::size_t>(i)] = static_cast<BYTE>(date >> (8 * i));
        // The id is made unsigned before the shift, so a negative id would give its plain bit
        // pattern.
        body[static_cast<std::size_t>(4 + i)] = static_cast<BYTE>(static_cast<DWORD>(id) >> (8 * i));
    }
    body[8] = done ? 1 : 0;
    return body;
}

// Outside history a group must have the server mark, be present and undeleted on the server, and
// match the filter's dates and period. History goes by the filter's own date and does not ask for
// a server record.
TEST(SubmittedBuyRows, ListsServerMarkedLiveBuyGroupsOfTheFilterDates)
{
    FakeServerLists lists;
    // Ids 1 to 9 are on the server, with 6 deleted there. Id 44, used by two cases, is absent.
    for (std::int32_t id = 1; id <= 9; ++id)
        lists.Put(id, id == 6);
    CalendarLookupsStub lookups;
    // With the order date Monday, the current trade date Tuesday and the submit date Wednesday,
    // three different dates are accepted and Thursday is the first one outside them.
    lookups.submitDate = kWed;
    struct SCase {
        const char* name;
        std::function<void(SPolicyGroup&)> change;
        SManagerFilter filter;
        bool listed;
    } cases[] = {
        {"today's group", [](SPolicyGroup&) {}, {}, true},
        {"the submit date", [](SPolicyGroup& g) { g.Set(head::kTradeDate, kWed); }, {}, true},
        {"the order date", [](SPolicyGroup& g) { g.Set(head::kTradeDate, kMon); }, {}, true},
        {"another date", [](SPolicyGroup& g) { g.Set(head::kTradeDate, kThu); }, {}, false},
        {"not on the server", [](SPolicyGroup& g) { g.Set(head::kGroupId, 44); }, {}, false},
        {"deleted on the server", [](SPolicyGroup& g) { g.Set(head::kGroupId, 6); }, {}, false},
        {"deleted here", [](SPolicyGroup& g) { g.Set(head::kServerDeleted, BYTE{1}); }, {}, false},
        {"without the server mark",
         [](SPolicyGroup& g) { g.Item(0)->Set(signal_item_field::kItemFlags, WORD{0}); },
         {},
         false},
        {"a sell group", [](SPolicyGroup& g) { g.Set(head::kDirection, WORD{1}); }, {}, false},
        {"another period", [](SPolicyGroup& g) { g.Set(head::kSignalType, WORD{2}); }, {false, 0, 1}, false},
        {"history of its date", [](SPolicyGroup& g) { g.Set(head::kTradeDate, kMon); }, {true, kMon, 4}, true},
        {"history, not on the server",
         [](SPolicyGroup& g) {
             // Same missing id as in the case refused above; only the history filter makes the
             // difference.
             g.Set(head::kTradeDate, kMon);
             g.Set(head::kGroupId, 44);
         },
         {true, kMon, 4},
         true},
        {"history of another date", [](SPolicyGroup&) {}, {true, kMon, 4}, false},
    };
    for (const SCase& c : cases) {
        // A fresh group for each case keeps one case's change from reaching the next.
        SPolicyGroup group = Submitted(1, 1);
        c.change(group);
        submitted_buy::SListSource source;
        source.filter = c.filter;
        source.orderDate = kMon;
        source.currentTradeDate = kTue;
        source.today = kTue;
        source.lookups = &lookups;
        source.serverGroup = [&lists](std::int32_t id) { return lists.ServerGroup(id); };
        EXPECT_EQ(submitted_buy::IsListed(group, source), c.listed) << c.name;
    }
}

// The group's own part comes first and each item's error follows on a new line. A group with
// nothing to tell gives an empty remark, even when it is stopped.
TEST(SubmittedBuyRows, RemarkJoinsGroupErrorStopTimeAndItemErrors)
{
    SPolicyGroup group = Submitted(1, 1, kTue, 30);
    EXPECT_EQ(submitted_buy::RemarkText(group), "");
    group.SetText(head::kLastError, "资金不足");
    // Error times carry milliseconds and stop times do not: 93512345 is shown as 09:35:12, while
    // 100102 below is shown as 10:01:02.
    group.Set(head::kLastErrorTime, DWORD{93512345});
    group.Set(head::kFailCount, BYTE{2});
    group.Set(head::kLastStopTime, DWORD{100102});
    SPolicyStatus status = group.Item(0)->BuyStatus();
    status.lastError = "价格超限";
    status.lastErrorTime = 101500000;
    status.failCount = 3;
    // The status was edited in a local copy, so it has to be written back before the remark can
    // show it.
    group.Item(0)->SetBuyStatus(status);
    const std::string code = group.Item(0)->Text(signal_item_field::kStockCode);
    EXPECT_EQ(submitted_buy::RemarkText(group),
              "条件单：资金不足（09:35:12），失败次数：2，上次停止时间（10:01:02）；\r\n" + code +
                  ":价格超限（10:15:00），失败次数：3");
}

// The base is a stopped group of Tuesday at 10:00 on Tuesday, which may restart, and each case but
// the last spoils one thing. The first case also tests the order: a submit date of 0 differs from
// the group's date too, yet the missing holiday table is what gets reported.
TEST(SubmittedBuyRows, RestartRefusalsComeInTheirOrder)
{
    CalendarLookupsStub lookups;
    lookups.submitDate = kTue;
    lookups.now = {kTue, 100000, 0};
    struct SCase {
        const char* name;
        std::function<void(SPolicyGroup&, CalendarLookupsStub&)> change;
        std::string refusal;
    } cases[] = {
        {"no holidays", [](SPolicyGroup&, CalendarLookupsStub& l) { l.submitDate = 0; },
         "未能取到假日表，请刷新重试！"},
        {"running", [](SPolicyGroup& g, CalendarLookupsStub&) { g.Set(head::kServerGroupStatus, DWORD{10}); },
         "条件单正在运行或者正在停止！"},
        {"clearing", [](SPolicyGroup&, CalendarLookupsStub& l) { l.canSubmit = false; },
         "清算期间，暂不支持重启条件单，请稍候！"},
        {"expired", [](SPolicyGroup& g, CalendarLookupsStub&) { g.Set(head::kTradeDate, kMon); },
         "当前条件单已过期，不可重启！"},
        {"later date", [](SPolicyGroup& g, CalendarLookupsStub&) { g.Set(head::kTradeDate, kWed); },
         "当前条件单的拟交易日期和当前可提交交易日期不一致，不可重启！"},
        {"window over", [](SPolicyGroup&, CalendarLookupsStub& l) { l.now.time = 150030; },
         "交易时间段（09:30-15:00）已经结束！"},
        {"denied", [](SPolicyGroup& g, CalendarLookupsStub&) { g.Set(head::kRestartDenied, BYTE{1}); },
         "当前条件单为不可重启状态！"},
        {"fine", [](SPolicyGroup&, CalendarLookupsStub&) {}, ""},
    };
    for (const SCase& c : cases) {
        SPolicyGroup group = Submitted(1, 1, kTue, 30);
        // The case changes a copy of the lookups, so a closed market or a late clock does not leak
        // into the cases after it.
        CalendarLookupsStub l = lookups;
        c.change(group, l);
        EXPECT_EQ(submitted_buy::RestartRefusal(group, l), c.refusal) << c.name;
    }
}

// Groups that have traded rank above those that only occupy funds. The amounts are chosen to catch
// a comparison by text, in which "100000" would come before "9.5".
TEST(SubmittedBuyRows, FundsSortByTradedThenOccupiedFundsAsNumbers)
{
    SPolicyGroup small = Submitted(1, 1), large = Submitted(2, 2), traded = Submitted(3, 3);
    small.Set(head::kOccupiedFunds, 9.5);
    large.Set(head::kOccupiedFunds, 100000.0);
    // The reference funds would order them the other way if read in their place.
    small.Set(head::kReferenceFunds, 1e9);
    traded.Set(head::kTradedQty, std::int64_t{100});
    submitted_buy::SCellSource source;
    // The fourth argument asks for ascending order. Passing false, as in the last check, turns the
    // sign of the result round.
    EXPECT_LT(submitted_buy::CompareGroups(&small, &large, submitted_buy::kFundsCol, true, source), 0);
    EXPECT_LT(submitted_buy::CompareGroups(&large, &traded, submitted_buy::kFundsCol, true, source), 0);
    EXPECT_GT(submitted_buy::CompareGroups(&small, &large, submitted_buy::kFundsCol, false, source), 0);
}

// Both -1 and 10000 show as having no number, while 12 shows as it is. The tip explains a missing
// number and puts the memo on the next line; with a number and no memo it is empty.
TEST(SubmittedBuyRows, NumberCellTipAndAnswerTexts)
{
    SPolicyGroup group = Submitted(1, -1);
    EXPECT_EQ(submitted_buy::NumberText(group), "无组号");
    EXPECT_EQ(submitted_buy::NumberTip(group, "备忘"), "没有与其对应的预备条件单。\r\n备忘");
    group.Set(head::kGroupNo, 10000);
    EXPECT_EQ(submitted_buy::NumberText(group), "无组号");
    group.Set(head::kGroupNo, 12);
    EXPECT_EQ(submitted_buy::NumberText(group), "12");
    EXPECT_EQ(submitted_buy::NumberTip(group, ""), "");
    // The first flag chooses between the delete and stop texts, the second tells whether the
    // server has finished or has only taken the request.
    EXPECT_EQ(submitted_buy::StopAnswerText(false, false), "停止该组条件单请求已提交");
    EXPECT_EQ(submitted_buy::StopAnswerText(false, true), "该组条件单已停止");
    EXPECT_EQ(submitted_buy::StopAnswerText(true, false), "删除该组条件单请求已提交");
    EXPECT_EQ(submitted_buy::StopAnswerText(true, true), "该组条件单已删除");
}

// Each case makes the second group larger by one column's key, then checks both directions, so a
// column wired to another key shows up as a wrong sign.
TEST(SubmittedBuyRows, EachColumnOrdersByItsKey)
{
    FakeServerLists lists;
    // The submit-time case changes neither group, because its key is the creation time in the
    // server's record: 93000 for group 1 is before 101500 for group 2.
    lists.Put(1, false, kTue, 93000);
    lists.Put(2, false, kTue, 101500);
    submitted_buy::SCellSource source;
    source.serverGroup = [&lists](std::int32_t id) { return lists.ServerGroup(id); };
    struct SCase {
        int column;
        std::function<void(SPolicyGroup& first, SPolicyGroup& second)> change;
    } cases[] = {
        // -1 is the largest number unsigned.
        {submitted_buy::kGroupNoCol, [](SPolicyGroup&, SPolicyGroup& b) { b.Set(head::kGroupNo, -1); }},
        {submitted_buy::kFundsCol, [](SPolicyGroup& a, SPolicyGroup&) { a.Set(head::kOccupiedFunds, 1.0); }},
        {submitted_buy::kStatusCol, [](SPolicyGroup& a, SPolicyGroup&) { a.Set(head::kTimeBegin, DWORD{90000}); }},
        {submitted_buy::kSecurityCol,
         [](SPolicyGroup&, SPolicyGroup& b) { b.Item(0)->SetText(signal_item_field::kStockCode, "600001"); }},
        {submitted_buy::kTradeDateCol, [](SPolicyGroup&, SPolicyGroup& b) { b.Set(head::kTradeDate, kWed); }},
        {submitted_buy::kSubmitTimeCol, [](SPolicyGroup&, SPolicyGroup&) {}},
        {submitted_buy::kRemarkCol, [](SPolicyGroup&, SPolicyGroup& b) { b.Set(head::kLastStopTime, DWORD{93000}); }},
    };
    for (const SCase& c : cases) {
        SPolicyGroup first = Submitted(1, 1), second = Submitted(2, 2);
        // Equal funds to start with, so in the funds case the order comes only from the first
        // group's drop from 5.0 to 1.0.
        first.Set(head::kOccupiedFunds, 5.0);
        second.Set(head::kOccupiedFunds, 5.0);
        c.change(first, second);
        EXPECT_LT(submitted_buy::CompareGroups(&first, &second, c.column, true, source), 0) << c.column;
        EXPECT_GT(submitted_buy::CompareGroups(&first, &second, c.column, false, source), 0) << c.column;
    }
}

// Once a group holds an item of position type 2, the remark puts the position after the stock code
// to tell apart two orders of the same stock.
TEST(SubmittedBuyRows, RemarkNamesThePositionWhenTheGroupAddsOn)
{
    SPolicyGroup group = Submitted(1, 1);
    STradeSignalItem second = *group.Item(0);
    second.Set(signal_item_field::kPositionType, BYTE{2});
    ASSERT_TRUE(group.AddItem(second));
    SPolicyStatus status = group.Item(1)->BuyStatus();
    // Only the second item gets an error, so the expected text has no line for the first.
    status.lastError = "无行情";
    status.lastErrorTime = 93000000;
    group.Item(1)->SetBuyStatus(status);
    const std::string code = group.Item(1)->Text(signal_item_field::kStockCode);
    EXPECT_EQ(submitted_buy::RemarkText(group), code + "（2仓）:无行情（09:30:00），失败次数：0");
    // A completely traded order tells no error.
    status.tradedQty = group.Item(1)->Get(buy_field::kOrderQty);
    // The error text is still set here; the traded quantity reaching the order quantity is enough
    // to drop it from the remark.
    group.Item(1)->SetBuyStatus(status);
    EXPECT_EQ(submitted_buy::RemarkText(group), "");
}

// Runs the real list window over the store of the base fixture, with the server, manager and
// message boxes replaced by recording ones. The clock starts at 10:00 on Tuesday, and a case moves
// it with At and then reloads the list.
class SubmittedBuyList : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        At(kTue, 100000);
        Open();
        // The manager is reached through a global as well as through the parts, so both have to
        // point at the same recorder.
        SetPentrixManager(&manager);
        // The last selection is shared by the whole process. It is cleared so that a group picked
        // in an earlier test cannot affect this one.
        LastSelectedBuyGroup() = {};
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->show();
        // Keeps the mode from the message's second parameter; the one-key test expects 2 for stop
        // and 1 for restart.
        parent.OnMessage(WM_ORDERMGR_ONEKEY, [this](WPARAM, LPARAM l) {
            oneKeyModes.push_back(static_cast<int>(l));
            return LRESULT{0};
        });
        view.CreateWidgetWindow(nullptr);
        // The view receives the trade date in the first parameter and the group id in the second,
        // and they are kept as a pair in order of arrival.
        view.OnMessage(::WM_MultiRefresh_GroupStatus, [this](WPARAM w, LPARAM l) {
            refreshed.emplace_back(static_cast<DWORD>(w), static_cast<std::int32_t>(l));
            return LRESULT{0};
        });
    }
    void TearDown() override
    {
        // The list goes first, while the manager global and the windows and objects it points to
        // still exist.
        list.reset();
        SetPentrixManager(nullptr);
    }
    // Hands out plain pointers to the fixture's members, so a list made from them must not outlive
    // the fixture. Cases that need a hook change the returned copy before they build the list.
    SSubmittedListParts Parts()
    {
        SSubmittedListParts parts;
        parts.store = &store;
        parts.lookups = &lookups;
        parts.calendar = &calendar;
        parts.settings = &settings;
        parts.host = &host;
        parts.serverLists = &lists;
        parts.manager = &manager;
        // The handle exists only because SetUp has already created the view's window; refresh
        // messages go to it.
        parts.view = view.GetSafeHwnd();
        return parts;
    }
    void Create()
    {
        const SSubmittedListParts parts = Parts();
        list = std::make_unique<W>(parts);
        ASSERT_TRUE(list->Create(&parent));
        // Rows are made here from what the store and the server lists hold at this moment. Groups
        // added later need another Reload.
        list->Reload();
    }
    // Finds the row by group id, as rows count from 1 and move when the list is sorted. It clears
    // the old selection, then focuses and selects the row.
    void SelectGroup(std::int32_t id)
    {
        for (int row = 1; row <= list->RowCount(); ++row)
            if (list->GroupOfRow(row)->Get(head::kGroupId) == id) {
                CGridView* grid = list->ItemGrid()->Grid();
                grid->ClearSelection(false);
                (void)grid->SetFocusRow(row, false);
                grid->SetRowSelected(row, true);
                // Tells the list of the new selection directly, so that the buttons and commands
                // go by this row.
                list->ItemGrid()->OnSelectionChanged(row);
                return;
            }
        // This marks the test as failed but returns only from this helper, so the calling test
        // runs on.
        FAIL() << "group " << id << " not listed";
    }
    // Queues the answers for the boxes the click will raise, in their order, and returns the text
    // of the first new box. For a delete with two confirmations that is the first question. An
    // empty result means no box came up, which is also what a disabled button gives, since Qt
    // ignores click() on it.
    std::string Click(int id, std::initializer_list<int> answers)
    {
        const std::size_t before = presenter.Boxes().size();
        for (int answer : answers)
            presenter.AnswerNextBox(answer);
        qobject_cast<QPushButton*>(list->GetDlgItem(id))->click();
        return presenter.Boxes().size() > before ? presenter.Boxes()[before].text : std::string();
    }
    // Plays the server's answer to a stop or delete, matched to its request by id. Unlike Click it
    // returns the text of the latest box.
    std::string Deliver(unsigned id, std::vector<BYTE> body)
    {
        const std::size_t before = presenter.Boxes().size();
        presenter.AnswerNextBox(IDOK);
        const Event event(KyvernEventAnswer, id, list->GetSafeHwnd(), 6113, std::move(body));
        (void)list->OnTradeEvent(event.Param(), 0);
        // Lets posted messages arrive, so that the caller can check the refreshes straight away.
        QCoreApplication::processEvents();
        return presenter.Boxes().size() > before ? presenter.Boxes().back().text : std::string();
    }
    bool Enabled(int id) { return list->GetDlgItem(id)->isEnabled(); }

    ScriptedPresenter presenter;
    RecordingManager manager;
    // Holds the base fixture's calendar by reference, so a clock moved in the middle of a test is
    // seen without making new lookups.
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    FakeServerLists lists;
    CWidgetWnd parent;
    CWidgetWnd view;
    std::vector<std::pair<DWORD, std::int32_t>> refreshed;
    std::vector<int> oneKeyModes;
    std::unique_ptr<W> list;
};

// State 10 offers stop and state 30 offers restart. Delete stays enabled with no row selected and
// asks for a selection when clicked, whereas view is disabled until then.
TEST_F(SubmittedBuyList, ButtonsFollowTheSelectedGroupsState)
{
    Add(Submitted(1, 1, kTue, 10));
    Add(Submitted(2, 2, kTue, 30));
    lists.Put(1);
    lists.Put(2);
    Create();
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_TRUE(Enabled(W::kDelete));
    EXPECT_FALSE(Enabled(W::kView));
    EXPECT_EQ(Click(W::kDelete, {IDOK}), "请选择一组条件单，再点击'删除'按钮！");
    SelectGroup(1);
    EXPECT_TRUE(Enabled(W::kStop));
    EXPECT_FALSE(Enabled(W::kRestart));
    SelectGroup(2);
    EXPECT_FALSE(Enabled(W::kStop));
    EXPECT_TRUE(Enabled(W::kRestart));
    // The filter is read from the host on Reload. In a history listing even the stopped group,
    // restartable a moment ago, can be neither restarted nor deleted.
    host.filter = {true, kTue, 4};
    list->Reload();
    SelectGroup(2);
    EXPECT_FALSE(Enabled(W::kRestart));
    EXPECT_FALSE(Enabled(W::kDelete));
}

// A running group of Thursday at 23:30 that night, when groups go to Friday: the row shows it
// stopped, and the buttons and commands of the row the investor clicks go by that. At 10:00 the
// same group shows running and is stopped.
TEST_F(SubmittedBuyList, StopAndRestartFollowTheStateTheRowShows)
{
    At(kThu, 100000);
    Add(Submitted(1, 1, kThu, 10));
    lists.Put(1, false, kThu);
    Create();
    // The grid needs a real size and processed layout events before a cell has a rectangle that a
    // mouse click can hit.
    list->GetWidget()->resize(1000, 220);
    list->GetWidget()->show();
    QCoreApplication::processEvents();
    CGridView* grid = list->ItemGrid()->Grid();
    const auto clickRow = [&] {
        // A real mouse click rather than SelectGroup, so the path from the grid's own selection to
        // the buttons is covered too.
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->GetCellRect(1, 1).center());
        QCoreApplication::processEvents();
    };
    const auto status = [&] {
        QString text;
        COLORREF colour = 0;
        int format = 0;
        (void)list->ItemGrid()->GetCellText(1, submitted_buy::kStatusCol, &text, &colour, &format);
        return text.toStdString();
    };
    ASSERT_EQ(list->RowCount(), 1);
    clickRow();
    // A search from position 0 that returns 0 means the text starts with this state; the rest of
    // the cell is left open.
    EXPECT_EQ(status().rfind("运行中", 0), 0u) << status();
    EXPECT_TRUE(Enabled(W::kStop));
    EXPECT_FALSE(Enabled(W::kRestart));

    At(kThu, 233000);
    // The group in the store is unchanged and its server state is still 10. Only the clock has
    // moved, and the reload works out the shown state again.
    list->Reload();
    ASSERT_EQ(list->RowCount(), 1);
    clickRow();
    EXPECT_EQ(status(), "已停止-未成交(09:30-15:00)");
    EXPECT_FALSE(Enabled(W::kStop)) << "a group shown stopped is not stopped again";
    EXPECT_TRUE(Enabled(W::kRestart));
    const std::size_t sent = manager.sent.size();
    // The button is enabled because the row shows stopped, and the click then applies the full
    // refusal rules. The running check passes by the shown state, but the group's Thursday is
    // before the submit date, Friday, so it is refused and no request goes out.
    EXPECT_EQ(Click(W::kRestart, {IDOK}), "当前条件单已过期，不可重启！");
    EXPECT_EQ(manager.sent.size(), sent);
}

// Two requests are open at once and are answered in the opposite order. Each answer must find its
// own request by id, or a stop would be reported with the text of a delete.
TEST_F(SubmittedBuyList, StopAndDeleteOfTwoGroupsInFlightKeepTheirOwnTexts)
{
    Add(Submitted(1, 1, kTue, 10));
    Add(Submitted(2, 2, kTue, 30));
    lists.Put(1);
    lists.Put(2);
    Create();
    SelectGroup(1);
    EXPECT_EQ(Click(W::kStop, {IDYES}).rfind("确定要停止组号为1的条件单吗？\r\n占用资金：", 0), 0u);
    const unsigned stopId = manager.sent.back().id;
    // Stop and delete use the same request; byte 24 of the body tells them apart, 0 for stop and 1
    // for delete.
    EXPECT_EQ(manager.sent.back().body[24], 0);
    SelectGroup(2);
    EXPECT_EQ(Click(W::kDelete, {IDYES, IDYES})
                  .rfind("温馨提示：删除已提交条件单会同时从预备条件单列表中删除\r\n是否将组号为 2 的条件单删除？", 0),
              0u);
    const unsigned deleteId = manager.sent.back().id;
    EXPECT_EQ(manager.sent.back().body[24], 1);
    ASSERT_NE(stopId, deleteId);
    EXPECT_EQ(list->PendingStops(), 2u);

    EXPECT_EQ(Deliver(deleteId, StopAnswer(kTue, 2, true)), "该组条件单已删除");
    // A finished delete also removes the group from the local store.
    EXPECT_EQ(store.FindActiveGroup(2, kTue, 0), nullptr);
    EXPECT_EQ(Deliver(stopId, StopAnswer(kTue, 1, false)), "停止该组条件单请求已提交");
    // Only the stop posted a refresh to the view; the delete answered before it posted none.
    EXPECT_EQ(refreshed, (std::vector<std::pair<DWORD, std::int32_t>>{{kTue, 1}}));
    EXPECT_EQ(list->PendingStops(), 0u);
}

TEST_F(SubmittedBuyList, RefusedRequestsShowTheClientsTextAndOnlyStoppedSubmittedCopiesAreDeleted)
{
    Add(Submitted(1, 1, kTue, 10));
    Add(Submitted(2, 2, kTue, 30));
    // Stopped like group 2 but without the server mark, so only the missing mark can keep it from
    // being deleted online.
    SPolicyGroup unsent = Submitted(3, 3, kTue, 30);
    unsent.Item(0)->Set(signal_item_field::kItemFlags, WORD{0});
    Add(unsent);
    lists.Put(1);
    lists.Put(2);
    Create();
    manager.sendResult = FALSE;
    SelectGroup(1);
    // Answers the confirmation; the IDOK that Click queues next is for the error box that follows
    // the failed send.
    presenter.AnswerNextBox(IDYES);
    EXPECT_NE(Click(W::kStop, {IDOK}), "");
    EXPECT_EQ(presenter.Boxes().back().caption, "错误");
    // A request that was not sent leaves no pending entry, as no answer will come to clear it.
    EXPECT_EQ(list->PendingStops(), 0u);
    manager.sendResult = TRUE;

    const std::size_t sent = manager.sent.size();
    list->DeleteOnline(kTue, 1);  // running
    list->DeleteOnline(kTue, 3);  // never on the server
    EXPECT_EQ(manager.sent.size(), sent);
    // Only group 2 passes both conditions, stopped and marked as sent, so exactly one request is
    // added.
    list->DeleteOnline(kTue, 2);
    ASSERT_EQ(manager.sent.size(), sent + 1);
    EXPECT_EQ(manager.sent.back().code, 6113);
    EXPECT_EQ(manager.sent.back().body[24], 1);
    EXPECT_EQ(Deliver(manager.sent.back().id, StopAnswer(kTue, 2, false)), "删除该组条件单请求已提交");
    EXPECT_NE(store.FindActiveGroup(2, kTue, 0), nullptr) << "kept until the server has deleted it";
    EXPECT_TRUE(refreshed.empty());
}

TEST_F(SubmittedBuyList, RestartAnswerPostsTheRefreshAndOneKeyGoesToTheManager)
{
    Add(Submitted(2, 2, kTue, 30));
    lists.Put(2);
    Create();
    SelectGroup(2);
    EXPECT_EQ(Click(W::kRestart, {IDYES}).rfind("是否将组号为2中的条件单重启吗？", 0), 0u);
    ASSERT_EQ(manager.sent.back().code, 6145);
    presenter.AnswerNextBox(IDOK);
    // Built by hand because a restart has its own code, 6145, while Deliver sends its answers
    // under 6113.
    const Event event(KyvernEventAnswer, manager.sent.back().id, list->GetSafeHwnd(), 6145, StopAnswer(kTue, 2, true));
    (void)list->OnTradeEvent(event.Param(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(presenter.Boxes().back().text, "重启成功！");
    EXPECT_EQ(refreshed, (std::vector<std::pair<DWORD, std::int32_t>>{{kTue, 2}}));

    ASSERT_TRUE(Enabled(W::kOneKeyStop));
    qobject_cast<QPushButton*>(list->GetDlgItem(W::kOneKeyStop))->click();
    qobject_cast<QPushButton*>(list->GetDlgItem(W::kOneKeyRestart))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(oneKeyModes, (std::vector<int>{2, 1}));
}

TEST_F(SubmittedBuyList, HostedInTheManagersSubmittedBuySlot)
{
    Add(Submitted(1, 1));
    lists.Put(1);
    COrderManagerDlg dialog;
    const SSubmittedListParts parts = Parts();
    // The maker keeps its own copy of the parts, but the pointers inside still lead to the
    // fixture, so the dialog is closed before the test ends.
    dialog.SetPaneMaker(EOrderManagerPane::SubmittedBuy, [parts](CWnd* p) { return MakeSubmittedBuyPane(parts, p); });
    ASSERT_TRUE(dialog.Create(&parent));
    IOrderManagerPane* pane = dialog.Pane(EOrderManagerPane::SubmittedBuy);
    ASSERT_NE(pane, nullptr);
    pane->Reload();
    EXPECT_EQ(pane->RowCount(), 1);
    dialog.DestroyWindow();
}

}  // namespace

namespace {

// The first click on a column sorts descending and the next one on the same column ascending. With
// several rows selected, those rows form a block on top and both blocks are sorted separately.
TEST_F(SubmittedBuyList, HeaderClicksSortDescendingFirstAndKeepSeveralSelectedRowsOnTop)
{
    for (std::int32_t id = 1; id <= 4; ++id) {
        SPolicyGroup group = Submitted(id, id);
        group.Set(head::kOccupiedFunds, 1000.0 * id);
        Add(group);
        lists.Put(id);
    }
    Create();
    const auto ids = [this] {
        std::vector<std::int32_t> listed;
        for (int row = 1; row <= list->RowCount(); ++row)
            listed.push_back(list->GroupOfRow(row)->Get(head::kGroupId));
        return listed;
    };
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    list->ItemGrid()->OnHeaderClick(submitted_buy::kFundsCol, true);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{4, 3, 2, 1}));
    list->ItemGrid()->OnHeaderClick(submitted_buy::kFundsCol, true);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3, 4}));

    // Groups 1 and 3 selected: they go first, each part in the column's order.
    CGridView* grid = list->ItemGrid()->Grid();
    grid->ClearSelection(false);
    grid->SetRowSelected(1, true);
    grid->SetRowSelected(3, true);
    // Rows 1 and 3 hold groups 1 and 3. Descending by number, the selected block gives 3, 1 and
    // the rest 4, 2. The selection moves with its groups, so rows 1 and 2 are selected afterwards
    // and row 3 is not.
    list->ItemGrid()->OnHeaderClick(submitted_buy::kGroupNoCol, true);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{3, 1, 4, 2}));
    EXPECT_TRUE(grid->IsRowSelected(1));
    EXPECT_TRUE(grid->IsRowSelected(2));
    EXPECT_FALSE(grid->IsRowSelected(3));
}

TEST_F(SubmittedBuyList, ViewAndSaveAsOpenTheBuyGroupDialogOnCopies)
{
    Add(Submitted(1, 1));
    lists.Put(1);
    std::vector<std::pair<int, std::int32_t>> opened;
    SSubmittedListParts parts = Parts();
    // Takes the place of the dialog and records what it would be opened with: mode 3 for view,
    // mode 0 for save as.
    parts.openCommitDialog = [&opened](SPolicyGroup& group, int mode) {
        opened.emplace_back(mode, group.Get(head::kGroupId));
    };
    // Built here instead of through Create, because the hook has to be in the parts when the
    // window is constructed.
    list = std::make_unique<W>(parts);
    ASSERT_TRUE(list->Create(&parent));
    list->Reload();
    SelectGroup(1);
    EXPECT_EQ(Click(W::kView, {}), "");
    EXPECT_EQ(Click(W::kSaveAs, {}), "");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (std::pair<int, std::int32_t>{3, 1}));
    EXPECT_EQ(opened[1].first, 0);
    EXPECT_NE(opened[1].second, 1);  // the clone has an id of its own
}

// The status window opens only on a click made while A, Ctrl, Shift and Alt are held together. The
// steps try no keys, the keys without Alt, all of them, and all released again.
TEST_F(SubmittedBuyList, CtrlShiftAltAClickOpensTheStatusWindow)
{
    Add(Submitted(1, 1));
    lists.Put(1);
    std::vector<std::int32_t> shown;
    SSubmittedListParts parts = Parts();
    parts.showGroupStatus = [&shown](const SPolicyGroup& group) { shown.push_back(group.Get(head::kGroupId)); };
    list = std::make_unique<W>(parts);
    ASSERT_TRUE(list->Create(&parent));
    list->Reload();
    QWidget* grid = list->ItemGrid()->Grid();
    list->ItemGrid()->OnCellClick(1, 0);
    EXPECT_TRUE(shown.empty());
    QTest::keyPress(grid, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    list->ItemGrid()->OnCellClick(1, 0);
    EXPECT_TRUE(shown.empty());
    // A is released before the full combination is pressed, so the key state from the try without
    // Alt does not carry over.
    QTest::keyRelease(grid, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyPress(grid, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    list->ItemGrid()->OnCellClick(1, 0);
    EXPECT_EQ(shown, (std::vector<std::int32_t>{1}));
    QTest::keyRelease(grid, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    list->ItemGrid()->OnCellClick(1, 0);
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace

namespace {

// Makes pictures for people to look at and is skipped unless a screenshot directory is set. Its
// three groups show a running row, a stopped one with an error remark, and a running one without a
// number.
TEST_F(SubmittedBuyList, Screens)
{
    if (!ScreenshotsWanted())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    // Hides the fixture's member of the same name inside this test only; Parts still hands the
    // member to the list.
    PentrixTestHost host;
    host.dpi = ScreenshotDpi();
    SetPluginHost(&host);
    SetPentrixHost(&host);
    for (std::int32_t id = 1; id <= 3; ++id) {
        SPolicyGroup group = Submitted(id, id == 3 ? -1 : id, kTue, id == 2 ? 30 : 10);
        group.Set(head::kOccupiedFunds, 10010.0 * id);
        group.Item(0)->SetText(signal_item_field::kStockName, "浦发银行");
        // Numbers the items' policies 1, 2 and so on within each group.
        WORD policy = 0;
        for (STradeSignalItem& item : group.Items())
            item.Set(buy_field::kBuyPolicyId, ++policy);
        if (id == 2) {
            group.SetText(head::kLastError, "可用资金不足");
            group.Set(head::kLastErrorTime, DWORD{93512345});
            group.Set(head::kFailCount, BYTE{1});
            group.Set(head::kLastStopTime, DWORD{93513});
        }
        Add(group);
        lists.Put(id);
    }
    Create();
    // Sizes are given for 96 dpi and scaled up: at 144 dpi, 1000 by 220 becomes 1500 by 330.
    parent.GetWidget()->resize(MulDivRound(1000, host.dpi, 96), MulDivRound(220, host.dpi, 96));
    list->GetWidget()->resize(parent.GetWidget()->size());
    list->GetWidget()->show();
    SelectGroup(1);
    EXPECT_TRUE(SaveWindowShot(parent, "submitted-buy-list", host.dpi));

    CDlgPolicyGroupStatus dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    dialog.SetGroup(store.FindActiveGroup(2, kTue, 0), list.get(),
                    {[](const SPolicyGroup&) { return false; },
                     [](const SPolicyGroup&) { return std::string("已停止"); }, std::string("3.2.1")});
    dialog.GetWidget()->show();
    EXPECT_TRUE(SaveWindowShot(dialog, "group-status", host.dpi));
    dialog.DestroyWindow();
    // Both globals point at a host local to this test, so they are cleared before it goes out of
    // scope.
    SetPentrixHost(nullptr);
    SetPluginHost(nullptr);
}

}  // namespace
