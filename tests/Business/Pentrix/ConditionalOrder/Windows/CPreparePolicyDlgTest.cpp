/*
 * Drives the prepared buy-group list over a real group store, while a recording manager, a fake
 * host and a scripted presenter stand in for the server link, the surrounding window and the
 * user's answers. A test adds groups, creates the list, selects rows and clicks buttons; requests
 * then pile up in manager.sent and messages to the parent in posted. Server answers are fed back
 * by Deliver, which replies to the latest request. Answers to boxes and dialogs must be queued
 * before the action that opens them, and posted messages arrive only once PumpPosted has run. The
 * manager pointer and the last selected group live outside the fixture, so SetUp sets them afresh
 * for each test.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedBuyRows.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ManagerMessages.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/Grid/CGridView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace policy_server_test;
using L = CPreparePolicyDlg;
namespace head = policy_group_field;

// One message as the parent window received it. The defaulted comparison lets a test compare whole
// vectors, which checks the order and the number of messages as well as their contents.
struct SPosted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const SPosted&) const = default;
};

// A listed stock buy group of Tuesday with orders of 600000, numbered and of period 0.
SPolicyGroup ListedGroup(std::int32_t id, int no, std::size_t orders = 1, DWORD date = kTue)
{
    SPolicyGroup group = SubmittableBuyGroup(orders);
    group.Set(head::kGroupId, id);
    group.Set(head::kGroupNo, no);
    group.Set(head::kTradeDate, date);
    group.SetText(head::kTimeWindowText, "09:30-15:00");
    // Every order carries its own group id and trade date, so they are rewritten together with the
    // head; otherwise the orders would disagree with the group that holds them.
    for (STradeSignalItem& item : group.Items()) {
        item.Set(signal_item_field::kGroupId, id);
        item.Set(signal_item_field::kTradeDate, date);
    }
    return group;
}

// Marks the first count orders as known to the server and leaves the rest unsubmitted: 2 of 3
// leaves one to send. It overwrites the whole flags field. The count must not exceed the group's
// orders, because the item pointer is used unchecked.
void MarkSubmitted(SPolicyGroup& group, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        group.Item(i)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
}

class PreparedBuyList : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        // Times are written as HHMMSS, so each test starts on Tuesday at 10:00:00 unless it moves
        // the clock.
        At(kTue, 100000);
        Open();
        SetPentrixManager(&manager);
        // The remembered selection outlives a test, so without this reset a list could start with
        // a group chosen by an earlier test.
        LastSelectedBuyGroup() = {};
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->show();
        // The parent only records these messages and acts on none of them. A deletion handed to
        // the manager window therefore leaves the store as it was, and tests can check both facts.
        for (UINT message : {WM_ORDERMGR_DELETE_ONLINE, WM_ORDERMGR_LOCATE_BUYGROUP, WM_ORDERMGR_ONEKEY})
            parent.OnMessage(message, [this, message](WPARAM w, LPARAM l) {
                posted.push_back({message, w, l});
                return LRESULT{0};
            });
        // The host may ask for a reload before Create has made the list or after TearDown has
        // dropped it, hence the null check.
        host.onReload = [this] {
            if (list != nullptr)
                list->Reload();
        };
    }
    void TearDown() override
    {
        // The list goes first, while the manager and the other objects it was given are still
        // alive. Only then is the global pointer cleared, so that it does not outlast the
        // fixture's manager.
        list.reset();
        SetPentrixManager(nullptr);
    }
    void Create()
    {
        list = std::make_unique<L>(SPreparedListParts{&store, &lookups, &calendar, &settings, &host, &manager});
        ASSERT_TRUE(list->Create(&parent));
        // Requests sent during creation are dropped, so tests count only what their own actions
        // send.
        manager.sent.clear();
    }
    // Gives one id per grid row, not per group: a group of two orders contributes its id twice.
    std::vector<std::int32_t> ListedIds() const
    {
        std::vector<std::int32_t> ids;
        // Row 0 is the header, so data rows run from 1 to RowCount inclusive.
        for (int row = 1; row <= static_cast<int>(list->RowCount()); ++row)
            ids.push_back(list->GroupOfRow(row)->Get(head::kGroupId));
        return ids;
    }
    // Selects exactly one row and then calls the selection handler directly, so the list has
    // already reacted when this returns. The row counts from 1.
    void SelectRow(int row)
    {
        CGridView* grid = list->ItemGrid()->Grid();
        grid->ClearSelection(false);
        (void)grid->SetFocusRow(row, false);
        grid->SetRowSelected(row, true);
        list->ItemGrid()->OnSelectionChanged(row);
    }
    // One group per row, ids and numbers 1, 2, ... in row order, dated and changed by the row.
    template <class Row, std::size_t N> void CreateWithGroupPerRow(const Row (&rows)[N])
    {
        std::int32_t id = 0;
        for (const Row& row : rows) {
            ++id;
            SPolicyGroup group = ListedGroup(id, id, 1, row.date);
            // Runs after ListedGroup has filled the group, so a table row can override any of its
            // values, and before the group enters the store.
            row.change(group);
            Add(group);
        }
        Create();
    }
    // Selects the first row of the group, as a click does.
    bool SelectGroup(std::int32_t id)
    {
        // The search works on row ids, so it finds the group's first row. With ids 1, 2, 2, group
        // 2 is at index 1, which is grid row 2 because of the header. A group hidden by the filter
        // gives false.
        const std::vector<std::int32_t> ids = ListedIds();
        const auto at = std::ranges::find(ids, id);
        if (at == ids.end())
            return false;
        SelectRow(static_cast<int>(at - ids.begin()) + 1);
        return true;
    }
    // At the time on Tuesday, the list shows the group's date (an earlier one as history) and
    // the group is selected.
    bool ShowAndSelect(std::int32_t id, DWORD date, DWORD serverTime)
    {
        At(kTue, serverTime);
        // A date before Tuesday needs the history filter for that day, since the default filter
        // leaves out past groups. The clock and the filter are both set before the reload so that
        // the rows reflect them.
        host.filter = date < kTue ? SManagerFilter{true, date, 4} : SManagerFilter{};
        list->Reload();
        return SelectGroup(id);
    }
    QPushButton* Button(int id) { return qobject_cast<QPushButton*>(list->GetDlgItem(id)); }
    // Returns the text of the first box the click raised, or an empty string if there was none.
    // Pass an empty list of answers when no box is expected, so that no unused answer stays queued
    // for a later one.
    std::string Click(int id, std::initializer_list<int> answers = {IDOK})
    {
        // Boxes accumulate over the whole test, so the count before the click is also the index of
        // the first new box.
        const std::size_t before = presenter.Boxes().size();
        for (int answer : answers)
            presenter.AnswerNextBox(answer);
        Button(id)->click();
        return presenter.Boxes().size() > before ? presenter.Boxes()[before].text : std::string();
    }
    // The next buy-group dialog records its caption and ends with result.
    void ExpectDialog(std::string* caption, int result = IDCANCEL)
    {
        // The handler runs later, when the dialog opens, and writes through the pointer, so the
        // caption string must still exist then.
        presenter.RunNextDialog([caption, result](CDialog& dialog) {
            *caption = dialog.GetWidget()->windowTitle().toStdString();
            dialog.EndDialog(result);
            return result;
        });
    }
    // Answers the latest recorded request by reusing its id, so at least one request must have
    // been sent. The code is not taken from that request; the caller has to pass the matching one.
    void Deliver(WORD code, std::vector<BYTE> body)
    {
        const Event event(KyvernEventAnswer, manager.sent.back().id, list->GetSafeHwnd(), code, std::move(body));
        (void)list->OnTradeEvent(event.Param(), 0);
    }
    // Runs the waiting events, which lets posted messages reach the parent's handlers.
    void PumpPosted() { QCoreApplication::processEvents(); }

    ScriptedPresenter presenter;
    RecordingManager manager;
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    CWidgetWnd parent;
    std::vector<SPosted> posted;
    // Declared last and so destroyed first, before the members whose addresses it was given.
    std::unique_ptr<L> list;
};

// Each group differs from the plain group 1 in one respect that the filter looks at. Groups 5
// (number -1), 6 (a sell) and 7 (deleted) must not turn up under any filter.
TEST_F(PreparedBuyList, FilterTakesLiveNumberedBuyGroupsOfTheChosenDatesAndPeriod)
{
    Add(ListedGroup(1, 1));
    Add(ListedGroup(2, 2, 2, kThu));  // two trading days ahead
    Add(ListedGroup(3, 3, 1, kMon));  // yesterday
    SPolicyGroup period2 = ListedGroup(4, 4);
    period2.Set(head::kSignalType, WORD{2});
    Add(period2);
    Add(ListedGroup(5, -1));
    SPolicyGroup sell = ListedGroup(6, 6);
    // The direction is changed in the head and in the order, so that the group is consistently a
    // sell.
    sell.Set(head::kDirection, WORD{1});
    sell.Item(0)->Set(signal_item_field::kIsBuy, DWORD{0});
    Add(sell);
    Add(ListedGroup(7, 7));
    store.MarkGroupDeleted(7, kTue);
    SPolicyGroup abnormal = ListedGroup(8, 8);
    abnormal.Set(head::kServerGroupStatus, DWORD{30});
    abnormal.Set(head::kStopErrorLevelCode, std::int16_t{5});
    Add(abnormal);

    struct SRow {
        const char* name;
        SManagerFilter filter;
        bool abnormalOnly;
        std::vector<std::int32_t> ids;  // by row, in store order (numbers ascending)
    };
    // Group 2 has two orders and so fills two rows. Its date lies ahead, yet it is listed under
    // today; Monday's group 3 shows only in history.
    const SRow rows[] = {
        {"today, all periods", {}, false, {1, 2, 2, 4, 8}},
        {"today, period 0", {false, 0, 0}, false, {1, 2, 2, 8}},
        {"today, period 2", {false, 0, 2}, false, {4}},
        {"history of Monday", {true, kMon, 4}, false, {3}},
        {"abnormal only", {}, true, {8}},
    };
    Create();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Changing the host has no effect on the rows by itself; the new filter is taken up by the
        // reload below.
        host.filter = row.filter;
        host.abnormalOnly = row.abnormalOnly;
        list->Reload();
        EXPECT_EQ(ListedIds(), row.ids);
    }
}

// Covers the sort function on its own first, then the list's header clicks and the selection that
// has to survive a new order.
TEST_F(PreparedBuyList, GroupsSortAsWholesAndFundsCompareAsNumbers)
{
    SPolicyGroup a = ListedGroup(1, 1), b = ListedGroup(2, 2, 2), c = ListedGroup(3, 3);
    a.Set(head::kOccupiedFunds, 5000.0);
    b.Set(head::kOccupiedFunds, 200.0);
    c.Set(head::kOccupiedFunds, 900000.0);
    c.Set(head::kTradedQty, std::int64_t{100});
    // The lower code puts group 3 first in the security column, while groups 1 and 2 share a code
    // and keep their number order.
    c.Item(0)->SetText(signal_item_field::kStockCode, "000001");
    for (const SPolicyGroup& group : {a, b, c})
        Add(group);
    Create();

    struct SRow {
        int column;
        bool ascending;
        std::vector<std::int32_t> ids;
    };
    // Equal traded quantities (a, b) order by funds; c traded more.
    const SRow rows[] = {
        {prepared_buy::kFundsCol, true, {2, 2, 1, 3}},
        {prepared_buy::kFundsCol, false, {3, 1, 2, 2}},
        {prepared_buy::kGroupNoCol, false, {3, 2, 2, 1}},
        {prepared_buy::kSecurityCol, true, {3, 1, 2, 2}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.column);
        std::vector<const SPolicyGroup*> groups;
        for (const SPolicyGroup* group : store.Groups())
            groups.push_back(group);
        std::vector<std::int32_t> ids;
        // Groups are sorted and only then spread into one id per order, so the orders of a group
        // stay together. Funds of 200, 5000 and 900000 ascending give groups 2, 1, 3 and thus rows
        // 2, 2, 1, 3.
        for (const SPolicyGroup* group : prepared_buy::SortGroups(groups, row.column, row.ascending, &calendar))
            for (std::size_t i = 0; i < group->ItemCount(); ++i)
                ids.push_back(group->Get(head::kGroupId));
        EXPECT_EQ(ids, row.ids);
    }

    // Header clicks: another column starts descending, the same one flips; a reload keeps both.
    const auto header = [&] {
        // The top left cell is the group number caption. It carries an arrow only while that
        // column decides the order, so its text tells both the column and the direction.
        QString text;
        COLORREF colour = 0;
        int format = 0;
        (void)list->ItemGrid()->GetCellText(0, 0, &text, &colour, &format);
        return text.toStdString();
    };
    EXPECT_EQ(header(), "组号↑");
    list->ItemGrid()->OnHeaderClick(prepared_buy::kFundsCol, true);
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{3, 1, 2, 2}));
    EXPECT_EQ(header(), "组号");
    // The flag passed is true for every click, yet the arrow alternates: the direction follows
    // from the list's current state, not from this argument.
    list->ItemGrid()->OnHeaderClick(prepared_buy::kGroupNoCol, true);
    EXPECT_EQ(header(), "组号↓");
    list->ItemGrid()->OnHeaderClick(prepared_buy::kGroupNoCol, true);
    EXPECT_EQ(header(), "组号↑");
    // A click on the date column changes neither the sort column nor the direction, so the rows
    // stay in ascending group number order after the reload.
    list->ItemGrid()->OnHeaderClick(prepared_buy::kDateCol, true);
    list->Reload();
    EXPECT_EQ(header(), "组号↑");
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2, 2, 3}));

    // The group selected last is selected again, whole, where the sort puts it.
    ASSERT_TRUE(SelectGroup(2));
    // Funds descending moves group 2 from rows 2 and 3 to rows 3 and 4. Both must come back
    // selected, though the test picked only the first of them.
    list->ItemGrid()->OnHeaderClick(prepared_buy::kFundsCol, true);
    ASSERT_EQ(ListedIds(), (std::vector<std::int32_t>{3, 1, 2, 2}));
    CGridView* grid = list->ItemGrid()->Grid();
    EXPECT_EQ((std::vector<bool>{grid->IsRowSelected(1), grid->IsRowSelected(2), grid->IsRowSelected(3),
                                 grid->IsRowSelected(4)}),
              (std::vector<bool>{false, false, true, true}));
}

// A group that was never submitted stays editable even after its window. Once submitted, it opens
// locked if it is finished, its window is over or its date has passed; an imported group is locked
// in any case.
TEST_F(PreparedBuyList, ModifyOpensModeOneOrLockedModeWithItsReason)
{
    struct SRow {
        const char* name;
        std::function<void(SPolicyGroup&)> change;
        DWORD date;
        DWORD serverTime;
        const char* tip;  // null: none
        int mode;
    };
    const auto submitted = [](SPolicyGroup& g) { MarkSubmitted(g, 1); };
    const SRow rows[] = {
        {"never submitted", [](SPolicyGroup&) {}, kTue, 100000, nullptr, commit_policy::kModifyMode},
        {"never submitted, window over", [](SPolicyGroup& g) { g.Set(head::kTimeEnd, DWORD{113000}); }, kTue, 120000,
         nullptr, commit_policy::kModifyMode},
        {"imported", [](SPolicyGroup& g) { g.Set(head::kDenyModify, BYTE{1}); }, kTue, 100000,
         "外部导入条件单无法修改。", commit_policy::kLockedMode},
        {"finished",
         [](SPolicyGroup& g) {
             MarkSubmitted(g, 1);
             // The traded amount alone makes this group finished: the last row is submitted at the
             // same time without it and remains editable.
             g.Set(head::kTradedAmount, std::int64_t{10'000'000'000});
         },
         kTue, 100000, "该条件单已经执行完毕，即使修改后亦不可提交，将无法修改。", commit_policy::kLockedMode},
        {"submitted, window over",
         [](SPolicyGroup& g) {
             MarkSubmitted(g, 1);
             g.Set(head::kTimeEnd, DWORD{113000});
         },
         kTue, 120000, "根据条件单的生效时间判断，该条件单即使修改后亦不可提交，将无法修改。",
         commit_policy::kLockedMode},
        {"submitted, yesterday's", submitted, kMon, 100000,
         "根据条件单的拟交易日期判断，该条件单即使修改后亦不可提交，将无法修改。", commit_policy::kLockedMode},
        {"submitted, today's", submitted, kTue, 100000, nullptr, commit_policy::kModifyMode},
    };
    CreateWithGroupPerRow(rows);
    std::int32_t id = 0;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowAndSelect(++id, row.date, row.serverTime));
        // The row is looked up before the dialog opens and is used again for the double click
        // below.
        const std::vector<std::int32_t> ids = ListedIds();
        const auto found = std::ranges::find(ids, id);
        std::string caption;
        ExpectDialog(&caption);
        const std::size_t before = presenter.Boxes().size();
        if (row.tip != nullptr)
            presenter.AnswerNextBox(IDOK);
        list->ModifySelectedGroup(true);
        // Exactly one box when a reason is expected and none otherwise, so a needless message
        // fails the test too.
        ASSERT_EQ(presenter.Boxes().size(), before + (row.tip != nullptr ? 1 : 0));
        if (row.tip != nullptr) {
            EXPECT_EQ(presenter.Boxes().back().text, row.tip);
        }
        // The caption is built from the mode and the group number. The id can be passed here
        // because CreateWithGroupPerRow gives both the same value.
        EXPECT_EQ(caption, commit_policy::Caption(row.mode, id));

        // A double click opens the same mode without a message.
        ExpectDialog(&caption);
        list->ItemGrid()->OnRowActivate(static_cast<int>(found - ids.begin()) + 1);
        EXPECT_EQ(presenter.Boxes().size(), before + (row.tip != nullptr ? 1 : 0));
        EXPECT_EQ(caption, commit_policy::Caption(row.mode, id));
    }
}

TEST_F(PreparedBuyList, SubmitSendsTheNewGroupOrItsUnsubmittedOrdersAndMarksTheAnswer)
{
    // The quoted previous close has to agree with the one stored in the order; a mismatch makes
    // the list refuse the submission.
    lookups.preCloses["600000"] = 10.1234f;
    Add(ListedGroup(1, 1));
    SPolicyGroup partly = ListedGroup(2, 2, 3);
    MarkSubmitted(partly, 2);
    Add(partly);
    Create();
    // Queues one confirmation: it checks the button's label, clicks it and hands back the dialog's
    // own result. It must be called again before each submission.
    const auto confirm = [this] {
        presenter.RunNextDialog([](CDialog& dialog) {
            EXPECT_EQ(qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->text(), QString::fromUtf8("确认提交"));
            qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
            return dialog.GetModalResult();
        });
    };

    ASSERT_TRUE(SelectGroup(1));
    confirm();
    // The empty result means that sending shows no message; the completion box appears only when
    // the server's answer is delivered.
    EXPECT_EQ(Click(L::kSubmit, {}), "");
    ASSERT_EQ(manager.Codes(), (std::vector<int>{policy_request::kAddGroup}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"server lists 0"}));
    presenter.AnswerNextBox(IDOK);
    // The answer starts with the trade date and the group id, which tell the list whose orders to
    // mark as submitted.
    Deliver(policy_request::kAddGroup, CBytes().U32(kTue).U32(1).U32(1).Zero(12).Take());
    EXPECT_EQ(presenter.Boxes().back().text, "条件单提交完成");
    EXPECT_TRUE(store.FindActiveGroup(1, kTue, 0)->Item(0)->IsServerMarked());

    ASSERT_TRUE(SelectGroup(2));
    confirm();
    EXPECT_EQ(Click(L::kSubmit, {}), "");
    // Two of the three orders are already on the server, so the remaining one goes out as an
    // addition to the group and not as a new group.
    ASSERT_EQ(manager.sent.back().code, policy_request::kAddPolicies);
    // The order count follows two four-byte values, hence offset 8: 3 orders less 2 marked leaves
    // 1.
    EXPECT_EQ(le::Get32(manager.sent.back().body.data() + 8), 1u) << "one order left to send";
    presenter.AnswerNextBox(IDOK);
    Deliver(policy_request::kAddPolicies, CBytes().U32(kTue).U32(2).U32(1).Zero(12).Take());
    const SPolicyGroup& done = *store.FindActiveGroup(2, kTue, 0);
    EXPECT_TRUE(std::ranges::all_of(done.Items(), [](const auto& item) { return item.IsServerMarked(); }));

    list->Reload();
    ASSERT_TRUE(SelectGroup(1));
    EXPECT_FALSE(Button(L::kSubmit)->isEnabled());
    // Enabled by force to show that the click handler checks for itself and does not rely on the
    // button's state.
    Button(L::kSubmit)->setEnabled(true);
    EXPECT_EQ(Click(L::kSubmit), "本组中条件单均已提交！");
}

TEST_F(PreparedBuyList, SubmitRefusalsComeBeforeTheDialog)
{
    lookups.preCloses["600000"] = 10.1234f;
    struct SRow {
        const char* name;
        std::function<void(SPolicyGroup&)> change;
        DWORD date;
        DWORD serverTime;
        const char* text;
    };
    // The first row sets the window's end equal to the server time: 10:00:00 already counts as
    // over. Its message says 10:00 although the group's window text says 15:00, so it is built
    // from the time fields.
    const SRow rows[] = {
        {"window over", [](SPolicyGroup& g) { g.Set(head::kTimeEnd, DWORD{100000}); }, kTue, 100000,
         "交易时间段（09:30-10:00）已经结束"},
        {"stopped", [](SPolicyGroup& g) { g.Set(head::kServerGroupStatus, DWORD{30}); }, kTue, 100000,
         "该条件单已经停止,请重启后再点提交。如果重启不成功，说明该单无法再提交。"},
        {"previous close changed", [](SPolicyGroup& g) { g.Item(0)->Set(buy_field::kPreClose, std::int64_t{102000}); },
         kTue, 100000, "请输入正确的昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！"},
        {"clearing", [](SPolicyGroup&) {}, kTue, 150500, "清算期间，暂不支持提交新的条件单，请稍候！"},
    };
    CreateWithGroupPerRow(rows);
    std::int32_t id = 0;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowAndSelect(++id, row.date, row.serverTime));
        EXPECT_EQ(Click(L::kSubmit), row.text);
    }
    // Checked after all rows: none of the refusals let a request out.
    EXPECT_TRUE(manager.sent.empty());
}

TEST_F(PreparedBuyList, GroupDeletedElsewhereIsAskedAboutInsteadOfSent)
{
    lookups.preCloses["600000"] = 10.1234f;
    Add(ListedGroup(1, 1));
    host.deletedOnServer = {1};
    Create();
    // The refusal comes first because it keeps the group, which the second round needs in order to
    // select it again. Only the yes removes it from the store.
    for (const int answer : {IDNO, IDYES}) {
        ASSERT_TRUE(SelectGroup(1));
        presenter.RunNextDialog([](CDialog& dialog) {
            qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
            return dialog.GetModalResult();
        });
        EXPECT_EQ(Click(L::kSubmit, {answer}),
                  "系统检测到您可能在其他客户端删除过相同的条件单，在本客户端需删除后重新导入才能提交，是否删除？");
        EXPECT_EQ(store.FindActiveGroup(1, kTue, 0) == nullptr, answer == IDYES);
    }
    // The dialog is scripted to be confirmed in both rounds, and still nothing is sent.
    EXPECT_TRUE(manager.sent.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"server lists 0", "reload", "server lists 0"}));
}

// Four groups take four paths: 1 was submitted and has stopped, so the manager window deletes it;
// 2 is imported and is withdrawn by a request; 3 was never submitted and goes locally; 4 is still
// running and is refused.
TEST_F(PreparedBuyList, DeleteGoesOnlineWithdrawsAnImportOrMarksLocally)
{
    SPolicyGroup stopped = ListedGroup(1, 1);
    MarkSubmitted(stopped, 1);
    stopped.Set(head::kServerGroupStatus, DWORD{30});
    Add(stopped);
    SPolicyGroup imported = ListedGroup(2, 2);
    imported.Set(head::kDenyModify, BYTE{1});
    Add(imported);
    Add(ListedGroup(3, 3));
    SPolicyGroup running = ListedGroup(4, 4);
    MarkSubmitted(running, 1);
    running.Set(head::kServerGroupStatus, DWORD{10});
    Add(running);
    Create();

    ASSERT_TRUE(SelectGroup(4));
    EXPECT_EQ(Click(L::kDelete), "相关项目仍在线上运行或已经成交，不允许删除！");

    // Flushes and drops what the earlier selection posted, so that the next comparison sees group
    // 1's message alone.
    PumpPosted();
    posted.clear();
    ASSERT_TRUE(SelectGroup(1));
    PumpPosted();
    EXPECT_EQ(posted, (std::vector<SPosted>{{WM_ORDERMGR_LOCATE_BUYGROUP, 1, PackGroupKey({kTue, 1})}}));
    posted.clear();
    EXPECT_EQ(Click(L::kDelete, {IDYES}), "确定要删除选中组中的全部条件单吗？");
    PumpPosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_ORDERMGR_DELETE_ONLINE);
    EXPECT_EQ(UnpackGroupKey(posted[0].lParam), (SGroupKey{kTue, 1}));
    EXPECT_EQ(LastSelectedBuyGroup(), (SGroupKey{kTue, 2})) << "the next group";
    EXPECT_NE(store.FindActiveGroup(1, kTue, 0), nullptr) << "the manager deletes it on the server";

    ASSERT_TRUE(SelectGroup(2));
    EXPECT_EQ(Click(L::kDelete, {IDYES}), "确定要删除选中组中的全部条件单吗？");
    // This is the only request so far: deleting group 1 merely posted a message to the parent.
    ASSERT_EQ(manager.Codes(), (std::vector<int>{policy_request::kAddGroup}));
    // Sending sets the withdraw mark but keeps the group; it leaves the store only after the
    // answer below.
    EXPECT_EQ(store.FindActiveGroup(2, kTue, 0)->Get(head::kWithdrawRequest), 1);
    presenter.AnswerNextBox(IDOK);
    Deliver(policy_request::kAddGroup, CBytes().U32(kTue).U32(2).U32(1).Zero(12).Take());
    EXPECT_EQ(presenter.Boxes().back().text, "该组条件单已删除");
    EXPECT_EQ(store.FindActiveGroup(2, kTue, 0), nullptr);

    ASSERT_TRUE(SelectGroup(3));
    // Two boxes appear in a row, the question and then the completion notice, so two answers are
    // queued. The button is clicked directly because the text checked is that of the last box, not
    // the first.
    presenter.AnswerNextBox(IDYES);
    presenter.AnswerNextBox(IDOK);
    Button(L::kDelete)->click();
    EXPECT_EQ(presenter.Boxes().back().text, "该组条件单已删除");
    EXPECT_EQ(store.FindActiveGroup(3, kTue, 0), nullptr);
    // Group 1 is still listed because the parent only recorded its deletion, and group 4 because
    // its deletion was refused.
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 4}));
}

TEST_F(PreparedBuyList, AddTakesTheOrderDateAndANewNumberSaveAsACopy)
{
    Add(ListedGroup(1, 1));
    Create();
    std::string caption;
    ExpectDialog(&caption);
    Button(L::kAdd)->click();
    // Number 1 is taken, so the new group is offered 2. The scripted dialog ends with cancel and
    // stores nothing, which is why the copy below is offered 2 again.
    EXPECT_EQ(caption, commit_policy::Caption(commit_policy::kAddMode, 2));

    ASSERT_TRUE(SelectGroup(1));
    ExpectDialog(&caption);
    Button(L::kSaveAs)->click();
    EXPECT_EQ(caption, commit_policy::Caption(commit_policy::kAddMode, 2));
    EXPECT_EQ(store.Groups().size(), 1u) << "a copy is stored only by its dialog";
}

TEST_F(PreparedBuyList, SavedGroupOfAnotherPeriodSwitchesTheFilter)
{
    Create();
    struct SRow {
        WORD filter;
        LPARAM saved;
        std::vector<std::string> calls;
    };
    // A saved period that differs from the filter, 2 against 0, switches the period and then goes
    // to today, in that order. When both are equal, the host is not called.
    const SRow rows[] = {{0, 2, {"period 2", "today"}}, {2, 2, {}}, {4, 4, {}}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.saved);
        host.filter.period = row.filter;
        host.calls.clear();
        (void)plat::SendMessage(list->GetSafeHwnd(), WM_PREPARED_GROUP_SAVED, 0, row.saved);
        EXPECT_EQ(host.calls, row.calls);
    }
}

TEST_F(PreparedBuyList, OneKeyButtonsAndGroupSettings)
{
    settings.SetServerClock(&clock);
    Create();
    Button(L::kOneKeySubmit)->click();
    Button(L::kOneKeyDelete)->click();
    PumpPosted();
    // The two clicks together send one request, while each of them posts its own message: 0 for
    // submit and 4 for delete in the last parameter.
    EXPECT_EQ(manager.Codes(), (std::vector<int>{policy_request::kExecGateOrders}));
    EXPECT_EQ(posted, (std::vector<SPosted>{{WM_ORDERMGR_ONEKEY, 0, 0}, {WM_ORDERMGR_ONEKEY, 0, 4}}));

    // Fills the settings dialog as a user would and confirms it. The values are read back from the
    // settings object, which shows that OK carried them out of the dialog.
    presenter.RunNextDialog([](CDialog& dialog) {
        qobject_cast<QCheckBox*>(dialog.GetDlgItem(CDlgGroupSet::kRestrictionId))->setChecked(true);
        auto* percent = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDlgGroupSet::kPercentId));
        percent->setText("4.5");
        auto* count = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDlgGroupSet::kCountId));
        count->setText("7");
        qobject_cast<QRadioButton*>(dialog.GetDlgItem(CDlgGroupSet::kBoundLowerId))->click();
        qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
        return dialog.GetModalResult();
    });
    Button(L::kSettings)->click();
    BYTE on = 0;
    float percent = 0;
    settings.GetSubmitRestriction(on, percent);
    EXPECT_EQ(on, 1);
    EXPECT_FLOAT_EQ(percent, 4.5f);
    EXPECT_EQ(settings.GetResubmitCount(), 7);
    EXPECT_EQ(settings.GetSellDefaults()[4], 1);
}

}  // namespace
