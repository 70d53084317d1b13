/*
 * Drives the one-key dialog through its modes (submit, restart, stop, delete, and stop with
 * delete) against a store, a recording manager and a fake clock. A test stores groups in a chosen
 * server state, creates the dialog in a mode, ticks rows and clicks the confirm button. The click
 * runs the whole batch and waits inside for answers, so replies and clock jumps must be arranged
 * beforehand, through manager.onSend or the later queue. Outcomes are read from the result texts,
 * the requests sent and the message boxes. The stop with delete mode can go on after the click, so
 * its tests pump events until the phase is idle.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PreCloseCheck.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyGrid.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Common/Controls/CProcessDlg.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Platform/Wait.h"
#include "support/Waits.h"

#include <QLabel>

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace policy_server_test;
namespace head = policy_group_field;
using M = EOneKeyMode;

constexpr DWORD kRunning = 10;
constexpr DWORD kStopped = 30;

// A numbered buy group of Tuesday with one unsubmitted order that passes the submit checks.
SPolicyGroup Listed(std::int32_t id)
{
    // One order, so callers may use Item(0) without a check.
    SPolicyGroup group = SubmittableBuyGroup(1);
    group.Set(head::kGroupId, id);
    group.Set(head::kGroupNo, id);
    // The orders carry the group's id too and have to agree with the head.
    for (STradeSignalItem& item : group.Items())
        item.Set(signal_item_field::kGroupId, id);
    return group;
}

// A buy group a signal made, on hour bars: stop and delete concerns it.
SPolicyGroup Signalled(std::int32_t id)
{
    SPolicyGroup group = Listed(id);
    group.Set(head::kSignalType, WORD{2});
    group.Set(head::kTimeEnd, DWORD{145500});
    // The group id doubles as signal id and signal group id, which keeps them distinct between
    // groups.
    group.Item(0)->Set(signal_item_field::kSignalId, std::int64_t{id});
    group.Item(0)->Set(signal_item_field::kSignalGroupId, std::int64_t{id});
    return group;
}

// The entry starts with the old id, and its second segment waits under the new one; after a
// successful update the entry itself carries the new id.
constexpr WORD kOldPolicyId = 396;
constexpr WORD kNewPolicyId = 415;

// A submitted, running stock sell group whose extended fall-back limit was changed to
// 09:30-10:00 and waits as a second segment.
SPolicyGroup ChangedSellGroup(std::int32_t id)
{
    STradeSignalItem item = SellItem("600000");
    item.SetText(signal_item_field::kMarket, "1");
    item.SetText(signal_item_field::kSecuid, "A123456789");
    item.Set(stock_sell_field::kSellQty, std::int64_t{500});
    // 10.1234 times 10000, the same previous close the fixture's lookups give for 600000.
    item.Set(stock_sell_field::kPreClose, std::int64_t{101234});
    item.Set(signal_item_field::kTimeBegin, DWORD{93000});
    item.Set(signal_item_field::kTimeEnd, DWORD{150000});
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, 1));
    CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
    entry.Set(cond_entry_field::kEnabled, DWORD{1});
    entry.SetPolicyId(kOldPolicyId);
    // Marks the change as still waiting. The update test expects this to be 0 again once the
    // second segment has become the entry's own limit.
    entry.Set(ext_fall_back_field::kSecondSegment, std::int32_t{1});
    entry.Set(ext_fall_back_field::kSecondTimeKind, WORD{1});
    entry.Set(ext_fall_back_field::kSecondBegin, DWORD{93000});
    entry.Set(ext_fall_back_field::kSecondEnd, DWORD{100000});
    entry.SetSecondPolicyId(kNewPolicyId);
    // The braces copy the item, so every change to it and its entry has to be made before this
    // line.
    SPolicyGroup group = Group(1, id, kTue, {item});
    group.Set(head::kGroupNo, id);
    group.Set(head::kTimeBegin, DWORD{93000});
    group.Set(head::kTimeEnd, DWORD{150000});
    return group;
}

std::vector<BYTE> GroupAnswer(std::int32_t id, DWORD done = 0)
{
    // Three 32-bit fields: trade date, group id and the done mark. The stop tests pass 1 for a
    // group that was stopped; the answers to add and restart leave it 0.
    return CBytes().U32(kTue).U32(static_cast<DWORD>(id)).U32(done).Take();
}

class OneKeyDialog : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        At(kTue, 100000);
        Open();
        lookups.preCloses = {{"600000", 10.1234f}};
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->show();
        // As the manager dialog does: its reload lets the open one-key dialog check again.
        parent.OnMessage(WM_ORDERMGR_RELOAD, [this](WPARAM, LPARAM) {
            // The message can arrive while no dialog exists, before Create or after a reset.
            if (dialog != nullptr)
                dialog->ReloadHook();
            return LRESULT{0};
        });
    }
    // The dialog holds pointers to the fixture's store, host and manager, so it is destroyed while
    // they still exist.
    void TearDown() override { dialog.reset(); }

    // Stores the group and gives it the server's state: its status, its orders marked.
    SPolicyGroup* Store(SPolicyGroup group, DWORD status = 0, bool marked = false)
    {
        Add(group);
        SPolicyGroup* stored = nullptr;
        // Storing makes a copy, so the group is looked up again by its id. Tests change the
        // returned copy to play the server; changing the group they passed in would have no effect
        // on the dialog. The cast is needed because the store lists its groups as const.
        for (const SPolicyGroup* g : store.Groups())
            if (g->Get(head::kGroupId) == group.Get(head::kGroupId))
                stored = const_cast<SPolicyGroup*>(g);
        stored->Set(head::kServerGroupStatus, status);
        // Replaces the whole flags word: an unmarked order ends with 0, whatever it held before.
        for (STradeSignalItem& item : stored->Items())
            item.Set(signal_item_field::kItemFlags, WORD{marked ? signal_item_field::kServerMark : WORD{0}});
        return stored;
    }
    void Create(M mode)
    {
        // The new dialog is built before the assignment destroys an old one, so a test that needs
        // a second dialog calls dialog.reset() first. The lambda reads viewAlive each time it is
        // called, so a test can end the view in the middle of a wait.
        dialog = std::make_unique<COneKeyCommitDlg>(
            static_cast<int>(mode), &parent,
            SOneKeyParts{&store, &lookups, &calendar, &settings, &host, &manager, [this] { return viewAlive; }});
        ASSERT_TRUE(dialog->Create());
    }
    std::vector<std::int32_t> ListedIds() const
    {
        // Keeps the order of the rows, so the result shows sorting as well as selection.
        std::vector<std::int32_t> ids;
        for (const SPolicyGroup* g : dialog->Listed())
            ids.push_back(g->Get(head::kGroupId));
        return ids;
    }
    void Tick(std::int32_t id)
    {
        const auto& list = dialog->Listed();
        const auto at =
            std::ranges::find_if(list, [id](const SPolicyGroup* g) { return g->Get(head::kGroupId) == id; });
        ASSERT_NE(at, list.end());
        // Row 0 is the header, so the group at index 0 sits in row 1. The click toggles: a second
        // Tick of the same group takes its mark away.
        dialog->ClickCheckBox(static_cast<int>(at - list.begin()) + 1);
    }
    std::string Result(std::int32_t id) const
    {
        for (const SPolicyGroup* g : dialog->Listed())
            if (g->Get(head::kGroupId) == id)
                return dialog->ResultText(*g);
        // Differs from the empty text, which means the group is listed but has no result yet.
        return "(not listed)";
    }
    QPushButton* Confirm() const { return qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK)); }
    // Delivers an answer to the last request once the dialog waits, as the channel does.
    void AnswerLater(WORD code, std::vector<BYTE> body)
    {
        // Takes the latest request, so something must have been sent. Calling this from onSend
        // works because the manager records a request before it calls onSend.
        const unsigned id = manager.sent.back().id;
        // Shared, so the event stays alive until the posted call has run.
        auto event =
            std::make_shared<reqdata_test::Event>(KyvernEventAnswer, id, dialog->GetSafeHwnd(), code, std::move(body));
        later.Post([this, event] { (void)dialog->OnTradeEvent(event->Param(), 0); });
    }

    ScriptedPresenter presenter;
    RecordingManager manager;
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    CWidgetWnd parent;
    LaterQueue later;
    bool viewAlive = true;
    // Declared last and therefore destroyed first, ahead of the parts it points to.
    std::unique_ptr<COneKeyCommitDlg> dialog;
};

struct ListCase {
    const char* name;
    M mode;
    // The expected ids in row order, not just as a set.
    std::vector<std::int32_t> listed;
};

// 1 new, 2 running and submitted, 3 stopped and submitted without trades, 4 new but deleted.
const ListCase kListCases[] = {
    {"submitTakesGroupsWithUnsubmittedOrders", M::Submit, {1}},
    {"restartTakesStoppedUnfinishedGroups", M::Restart, {3}},
    {"stopTakesRunningGroups", M::Stop, {2}},
    {"deleteTakesLocalAndStoppedUntradedGroups", M::Delete, {1, 3}},
};

class OneKeyDialogLists : public OneKeyDialog, public ::testing::WithParamInterface<ListCase> {};

TEST_P(OneKeyDialogLists, ListsTheGroupsTheModeConcerns)
{
    (void)Store(Listed(1));
    (void)Store(Listed(2), kRunning, true);
    (void)Store(Listed(3), kStopped, true);
    // Equal to group 1 but for the deleted mark, so a mode that lists 1 and leaves out 4 does so
    // because of that mark.
    SPolicyGroup deleted = Listed(4);
    deleted.Set(head::kDeleted, BYTE{1});
    (void)Store(deleted);
    Create(GetParam().mode);
    EXPECT_EQ(ListedIds(), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(OneKey, OneKeyDialogLists, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OneKeyDialog, HeaderMarkFollowsTheSelectableRowsAndTheConfirmButtonTheTickedOnes)
{
    (void)Store(Listed(1), kStopped, true);
    SPolicyGroup ended = Listed(2);
    ended.Set(head::kTimeEnd, DWORD{93500});  // its window ended before 10:00: listed, not selectable
    (void)Store(ended, kStopped, true);
    Create(M::Restart);
    ASSERT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(dialog->GetWidget()->windowTitle().toStdString(), "一键重启");
    EXPECT_EQ(Confirm()->text().toStdString(), "确认重启");
    EXPECT_FALSE(dialog->HeaderMark());
    EXPECT_FALSE(Confirm()->isEnabled());

    dialog->ClickCheckBox(0);
    // The header counts selectable rows alone, so it is marked although row 2 stays unticked.
    EXPECT_TRUE(dialog->HeaderMark());
    EXPECT_TRUE(dialog->IsTicked(*dialog->Listed()[0]));
    EXPECT_FALSE(dialog->IsTicked(*dialog->Listed()[1])) << "not even through the header";
    EXPECT_TRUE(Confirm()->isEnabled());

    Tick(1);
    EXPECT_FALSE(dialog->HeaderMark()) << "some selectable row unticked";
    EXPECT_FALSE(Confirm()->isEnabled());
    // A click on a row that cannot be selected changes nothing, and the button stays disabled.
    Tick(2);
    EXPECT_FALSE(dialog->IsTicked(*dialog->Listed()[1]));
    Tick(1);
    EXPECT_TRUE(dialog->HeaderMark()) << "every selectable row ticked one by one";
}

// The investor's mouse on the header's box ticks every row of the stop and the restart dialog
// and unticks them again; a row's own box ticks that row alone.
TEST_F(OneKeyDialog, TheHeadersBoxTicksEveryRowUnderTheMouse)
{
    // Each pass uses its own ids, as the groups of the first pass stay in the store. They are
    // still running, so the restart list does not show them.
    for (const auto& [mode, status, ids] : {std::tuple{M::Stop, kRunning, std::vector<std::int32_t>{1, 2}},
                                            std::tuple{M::Restart, kStopped, std::vector<std::int32_t>{3, 4}}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        for (const std::int32_t id : ids)
            (void)Store(Listed(id), status, true);
        Create(mode);
        dialog->ShowWindow(SW_SHOW);
        ASSERT_EQ(ListedIds(), ids);
        CGridView* grid = dialog->Grid()->Grid();
        // Sends a real mouse click to the middle of the cell, so the grid's own mouse handling is
        // tested too, which ClickCheckBox would bypass.
        const auto click = [grid](int row) {
            QTest::mouseClick(grid, Qt::LeftButton, {},
                              grid->GetCellRect(row, COneKeyCommitDlg::kCheckColumn).center());
        };
        const auto ticked = [this] {
            std::vector<bool> marks;
            for (const SPolicyGroup* group : dialog->Listed())
                marks.push_back(dialog->IsTicked(*group));
            return marks;
        };
        click(0);
        EXPECT_TRUE(dialog->HeaderMark());
        EXPECT_EQ(ticked(), (std::vector<bool>{true, true}));
        click(0);
        EXPECT_FALSE(dialog->HeaderMark());
        EXPECT_EQ(ticked(), (std::vector<bool>{false, false}));
        click(2);
        EXPECT_EQ(ticked(), (std::vector<bool>{false, true}));
        // Ends this dialog before the next pass creates its own.
        dialog.reset();
    }
}

// Header clicks sort: a new column starts descending, the same column flips, the check-box
// column does not sort. The one selected group stays the only selected row through every sort:
// a row left selected behind it would be kept apart on top by the next sort.
TEST_F(OneKeyDialog, HeaderClicksSortAndKeepTheSelectedGroup)
{
    // Occupied funds (the description's head) in another order than the numbers.
    for (const auto& [id, funds] : {std::pair{1, 20000.0}, std::pair{2, 3000.0}, std::pair{3, 10000.0}}) {
        // Set on the stored copy: storing numbers the group and works out its funds.
        SPolicyGroup* stored = Store(Listed(id), kStopped, true);
        stored->Set(head::kGroupNo, id);
        stored->Set(head::kOccupiedFunds, funds);
    }
    Create(M::Restart);
    ASSERT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2, 3}));
    CGridView* grid = dialog->Grid()->Grid();
    // Selects group 1, which the loop below has to find selected after each sort.
    ASSERT_TRUE(grid->SetFocusRow(1, true));

    // The clicks build on each other. The number column goes down, then up; the description column
    // starts down again, by funds 20000, 10000, 3000, which is 1, 3, 2. Returning to the number
    // column starts down once more, and the check-box column leaves both order and direction
    // alone.
    const struct {
        int column;
        std::vector<std::int32_t> order;
        bool ascending;
    } clicks[] = {
        {COneKeyCommitDlg::kNumberColumn, {3, 2, 1}, false},
        {COneKeyCommitDlg::kNumberColumn, {1, 2, 3}, true},
        {COneKeyCommitDlg::kDescriptionColumn, {1, 3, 2}, false},
        {COneKeyCommitDlg::kDescriptionColumn, {2, 3, 1}, true},
        {COneKeyCommitDlg::kNumberColumn, {3, 2, 1}, false},
        {COneKeyCommitDlg::kCheckColumn, {3, 2, 1}, false},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(testing::Message() << "column " << click.column << (click.ascending ? " up" : " down"));
        dialog->Grid()->OnHeaderClick(click.column, true);
        const std::vector<std::int32_t> ids = ListedIds();
        EXPECT_EQ(ids, click.order);
        EXPECT_EQ(dialog->Sort().ascending, click.ascending);
        EXPECT_EQ(grid->GetSelectedRowCount(), 1);
        const auto at = std::ranges::find(ids, 1);
        ASSERT_NE(at, ids.end());
        // The row to look at moves with group 1: in the order 3, 2, 1 its index is 2 and its row
        // 3.
        EXPECT_TRUE(grid->IsRowSelected(static_cast<int>(at - ids.begin()) + 1));
    }
}

// Several selected groups stay together on top, each part sorted on its own.
TEST_F(OneKeyDialog, SortKeepsSeveralSelectedGroupsOnTop)
{
    for (std::int32_t id : {1, 2, 3, 4})
        (void)Store(Listed(id), kStopped, true);
    Create(M::Restart);
    CGridView* grid = dialog->Grid()->Grid();
    ASSERT_TRUE(grid->SetFocusRow(2, true));
    // Rows 2 and 4 hold groups 2 and 4 here, as nothing has been sorted yet.
    grid->SetRowSelected(4, true);
    dialog->Grid()->OnHeaderClick(COneKeyCommitDlg::kNumberColumn, true);
    // Descending within each part: the selected 4 and 2 first, then the unselected 3 and 1.
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{4, 2, 3, 1}));
    EXPECT_EQ(grid->GetSelectedRowCount(), 2);
    EXPECT_TRUE(grid->IsRowSelected(1) && grid->IsRowSelected(2));
}

TEST_F(OneKeyDialog, StopAndDeleteTicksEveryCandidateAndIgnoresClicks)
{
    (void)Store(Signalled(1));
    (void)Store(Listed(2));  // made by hand: not concerned
    Create(M::StopAndDelete);
    ASSERT_EQ(ListedIds(), std::vector<std::int32_t>{1});
    EXPECT_TRUE(dialog->IsTicked(*dialog->Listed()[0]));
    EXPECT_TRUE(dialog->HeaderMark());
    // The ticks are fixed in this mode; neither the row's box nor the header's takes them away.
    dialog->ClickCheckBox(1);
    dialog->ClickCheckBox(0);
    EXPECT_TRUE(dialog->IsTicked(*dialog->Listed()[0]));
    EXPECT_TRUE(dialog->HeaderMark());
}

TEST_F(OneKeyDialog, StopAndDeleteStopsDeletesThenRemovesAndWithdrawsAndCloses)
{
    SPolicyGroup* running = Store(Signalled(1), kRunning, true);
    SPolicyGroup imported = Signalled(2);
    // With this mark the group needs a request of its own to be withdrawn, the third step below.
    imported.Set(head::kDenyModify, BYTE{1});
    (void)Store(imported);
    Create(M::StopAndDelete);
    ASSERT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2}));
    std::vector<std::string> steps;
    // The server stops, then deletes group 1; the next reload shows it.
    manager.onSend = [&](const SentRequest& r) {
        // The phase is noted with the code because stopping and deleting use the same request
        // code.
        steps.push_back(std::to_string(r.code) + " phase " + std::to_string(static_cast<int>(dialog->Phase())));
        if (r.code == policy_request::kStopGroup) {
            // Plays the server. The dialog moves on by the group's state in the store, so each
            // request changes that state before its answer is posted.
            if (dialog->Phase() == COneKeyCommitDlg::EPhase::Stopping)
                running->Set(head::kServerGroupStatus, kStopped);
            else
                running->Set(head::kServerDeleted, BYTE{1});
            AnswerLater(r.code, GroupAnswer(1, 1));
        } else {
            AnswerLater(r.code, GroupAnswer(2));
        }
    };
    // The box has to have its answer waiting, since it opens during the run.
    presenter.AnswerNextBox(IDOK);
    Confirm()->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return dialog->Phase() == COneKeyCommitDlg::EPhase::Idle; }));
    // Group 1 is stopped in phase 0 and deleted in phase 2, both with 6113; then group 2 is
    // withdrawn with 6112 in phase 4.
    EXPECT_EQ(steps, (std::vector<std::string>{"6113 phase 0", "6113 phase 2", "6112 phase 4"}));
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, "延长买入信号失效时间前导入的非日线条件单已被删除，延长后需重新导入。");
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    EXPECT_TRUE(std::ranges::none_of(store.Groups(), [](const SPolicyGroup* g) { return g->IsLive(); }));
}

TEST_F(OneKeyDialog, StopAndDeleteGivesUpWhenTheServerTakesOverAMinutePerGroup)
{
    SPolicyGroup* running = Store(Signalled(1), kRunning, true);
    Create(M::StopAndDelete);
    // The stop is answered, but the group's status in the store stays running, and that status is
    // what the dialog waits for.
    manager.onSend = [this](const SentRequest& r) { AnswerLater(r.code, GroupAnswer(1, 0)); };
    ASSERT_TRUE(Confirm()->isEnabled());
    Confirm()->click();
    ASSERT_EQ(manager.sent.size(), 1u) << Result(1) << presenter.Boxes().size();
    ASSERT_EQ(dialog->Phase(), COneKeyCommitDlg::EPhase::Stopped);
    // The server shows the group running for over a minute; the dialog keeps looking.
    for (int i = 0; i < 3; ++i) {
        // The division drops at most 2 ms and the three steps add 3, so together they pass the
        // limit by at least 1 ms.
        fake.Advance(COneKeyCommitDlg::kStopAndDeleteMsPerGroup / 3 + 1);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(dialog->Phase(), COneKeyCommitDlg::EPhase::Stopped);
    // The limit takes effect at the look that finds the group stopped: the run then ends with the
    // time-out text and does not go on to delete.
    running->Set(head::kServerGroupStatus, kStopped);
    fake.Advance(COneKeyCommitDlg::kPhaseRecheckMs);
    ASSERT_TRUE(PumpUntilOrCap([&] { return dialog->Phase() == COneKeyCommitDlg::EPhase::Idle; }));
    // The progress window shows its latest step within a frame.
    auto* text = qobject_cast<QLabel*>(dialog->Progress()->GetDlgItem(CProcessDlg::kTextId));
    EXPECT_TRUE(PumpUntilOrCap([&] { return text->text().toStdString() == "停止且删除条件单请求超时，请重试！"; }))
        << text->text().toStdString();
    EXPECT_EQ(manager.sent.size(), 1u) << "nothing deleted";
}

TEST_F(OneKeyDialog, SubmitStopsAtTheFirstRefusalAndLeavesTheSecondGroupUntouched)
{
    SPolicyGroup wrong = Listed(1);
    // Prices are stored times 10000, so 90000 is 9.00.
    wrong.Item(0)->Set(buy_field::kPreClose, std::int64_t{90000});  // 9.00 against the market's 10.12
    (void)Store(wrong);
    (void)Store(Listed(2));
    Create(M::Submit);
    dialog->ClickCheckBox(0);
    Confirm()->click();
    EXPECT_EQ(Result(1), kWrongPreCloseText);
    // Empty, as the run ended at group 1 and never came to group 2.
    EXPECT_EQ(Result(2), "");
    EXPECT_TRUE(manager.sent.empty());
}

// A sell group the submit cannot send as it stands (number 3, beside buy group 1) is named in a
// box before anything goes.
class OneKeySubmitRefusal : public OneKeyDialog {
protected:
    // Stores a good buy group and a sell group damaged by spoil, ticks both and expects the given
    // box text with nothing sent, not even for the good group. The damage is done before storing,
    // since the store keeps a copy.
    void ExpectRefused(const std::function<void(SPolicyGroup&)>& spoil, const char* box)
    {
        STradeSignalItem item = SellItem("600000");
        item.SetText(signal_item_field::kMarket, "1");
        SPolicyGroup sell = Group(1, 3, kTue, {item});
        sell.Set(head::kGroupNo, 3);
        spoil(sell);
        (void)Store(Listed(1));
        (void)Store(sell);
        Create(M::Submit);
        ASSERT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 3}));
        // Were anything sent, the wait would end at once.
        manager.onSend = [this](const SentRequest&) {
            later.Post([this] { fake.Advance(COneKeyCommitDlg::kAnswerWaitMs + 1); });
        };
        dialog->ClickCheckBox(0);
        presenter.AnswerNextBox(IDOK);
        Confirm()->click();
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, box);
        EXPECT_TRUE(manager.sent.empty());
    }
};

TEST_F(OneKeySubmitRefusal, AWarnedGroup)
{
    // The price-range mark lives on a sell group's first order.
    ExpectRefused([](SPolicyGroup& g) { g.SetWarningMark(1); },
                  "以下组号：3 的条件单暂不提供\"限制提交条件\"功能，请重新保存后再提交。");
}

// A reopened group with a second stop-loss entry would reach the server with an id of the
// take-profit's.
TEST_F(OneKeySubmitRefusal, AGroupWithASecondOneEntryCondition)
{
    ExpectRefused(
        [](SPolicyGroup& g) {
            // Both entries are enabled and get the ids that belong to their index; the count of 2
            // then makes the second one part of the order.
            for (int index : {0, 1}) {
                CSellConditionEntry entry = g.Item(0)->Entry(ESellCondition::StopLoss, index);
                entry.Set(cond_entry_field::kEnabled, DWORD{1});
                entry.SetPolicyId(SellPolicyId(ESellCondition::StopLoss, index));
            }
            (void)g.Item(0)->SetCondCount(ESellCondition::StopLoss, 2);
        },
        "以下条件单不能提交，请修改后重新保存再提交：\r\n组号3：止损条件只能有一个\r\n");
}

TEST_F(OneKeyDialog, SubmitSendsEachGroupAfterTheLastOneWasAnswered)
{
    (void)Store(Listed(1));
    (void)Store(Listed(2));
    Create(M::Submit);
    manager.onSend = [this](const SentRequest& r) {
        EXPECT_EQ(r.code, policy_request::kAddGroup);
        // The number of requests so far serves as group id: the first request is for group 1, the
        // second for group 2.
        AnswerLater(policy_request::kAddGroup, GroupAnswer(static_cast<std::int32_t>(manager.sent.size())));
    };
    dialog->ClickCheckBox(0);
    Confirm()->click();
    // No pumping is needed: the click returns after both groups have been answered.
    EXPECT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(Result(1), "条件单提交完成");
    EXPECT_EQ(Result(2), "条件单提交完成");
    EXPECT_TRUE(
        std::ranges::all_of(dialog->Listed(), [](const SPolicyGroup* g) { return g->Item(0)->IsServerMarked(); }));
    EXPECT_FALSE(dialog->Progress()->IsWindowVisible());
    EXPECT_FALSE(dialog->IsTicked(*dialog->Listed()[0])) << "marks cleared after the run";
    SPolicyGroup* first = dialog->Listed()[0];
    // Without the server mark the order counts as unsubmitted again, so the result text is the one
    // thing left that can keep the button disabled.
    first->Item(0)->Set(signal_item_field::kItemFlags, WORD{0});  // would qualify again
    Tick(1);
    EXPECT_FALSE(Confirm()->isEnabled()) << "a group with a result does not enable the button";
}

TEST_F(OneKeyDialog, AnErrorAnswerEndsTheRunWithoutAResultText)
{
    (void)Store(Listed(1));
    (void)Store(Listed(2));
    Create(M::Submit);
    manager.onSend = [this](const SentRequest&) {
        // An error answer has its own layout: eight zero bytes, the message text and a closing
        // byte. It names no group, and its text goes to a box instead of a row.
        AnswerLater(policy_request::kErrorAnswer, CBytes().Zero(8).Text("busy").U8(0).Take());
    };
    presenter.AnswerNextBox(IDOK);
    dialog->ClickCheckBox(0);
    Confirm()->click();
    // Group 2 is ticked as well but is not sent after the error.
    EXPECT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Result(1), "");
    EXPECT_EQ(Result(2), "");
}

TEST_F(OneKeyDialog, ALateAnswerDoesNotEndTheNextGroupsWait)
{
    (void)Store(Listed(1));
    (void)Store(Listed(2));
    Create(M::Submit);
    // Group 1 is never answered in time: the wait gives up after 5 s.
    manager.onSend = [this](const SentRequest&) {
        // Posted, so the clock moves once the dialog is waiting; one millisecond past the limit
        // ends the wait.
        later.Post([this] { fake.Advance(COneKeyCommitDlg::kAnswerWaitMs + 1); });
    };
    Tick(1);
    Confirm()->click();
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Result(1), COneKeyCommitDlg::kTimeOutText);

    // Group 1's answer arrives while group 2 waits; group 2's own never does.
    manager.onSend = [this](const SentRequest&) {
        // AnswerLater stamps the id of group 2's request on it, so the group id in the body is
        // what tells the dialog that this belongs to group 1.
        AnswerLater(policy_request::kAddGroup, GroupAnswer(1));
        later.Post([this] { fake.Advance(COneKeyCommitDlg::kAnswerWaitMs + 1); });
    };
    Tick(2);
    Confirm()->click();
    EXPECT_EQ(Result(1), "条件单提交完成") << "a late answer still tells its group's outcome";
    EXPECT_EQ(Result(2), COneKeyCommitDlg::kTimeOutText);
}

TEST_F(OneKeyDialog, AWaitEndsAtOnceWhenTheViewGoes)
{
    (void)Store(Listed(1));
    (void)Store(Listed(2));
    Create(M::Submit);
    manager.onSend = [this](const SentRequest&) {
        later.Post([this] {
            viewAlive = false;
            // The clock stands still here, so the waiter has to be woken to look at viewAlive
            // again.
            plat::WakeWaiters();
        });
    };
    dialog->ClickCheckBox(0);
    Confirm()->click();
    // Group 2 is ticked too, but the run does not go on without the view.
    EXPECT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Result(1), "") << "not a time-out";
}

TEST_F(OneKeyDialog, StopAndRestartWriteTheServersAnswers)
{
    (void)Store(Listed(1), kRunning, true);
    Create(M::Stop);
    manager.onSend = [this](const SentRequest& r) {
        EXPECT_EQ(r.code, policy_request::kStopGroup);
        // The done mark of 1 is what makes the stop count as carried out.
        AnswerLater(policy_request::kStopGroup, GroupAnswer(1, 1));
    };
    Tick(1);
    Confirm()->click();
    EXPECT_EQ(Result(1), "该组条件单已停止");

    // The stop dialog goes first; then the stored group is set to stopped, so that the restart
    // dialog lists it.
    dialog.reset();
    SPolicyGroup* stopped = const_cast<SPolicyGroup*>(store.Groups().front());
    stopped->Set(head::kServerGroupStatus, kStopped);
    Create(M::Restart);
    manager.onSend = [this](const SentRequest& r) {
        EXPECT_EQ(r.code, policy_request::kRestartGroup);
        AnswerLater(policy_request::kRestartGroup, GroupAnswer(1));
    };
    Tick(1);
    Confirm()->click();
    EXPECT_EQ(Result(1), "重启成功！");
}

TEST_F(OneKeyDialog, AChangedExtendedLimitIsCancelledThenAddedAgainAndBecomesTheEntrysOwn)
{
    // The group is already submitted and running; the waiting second segment is what brings it
    // into the submit list.
    SPolicyGroup* group = Store(ChangedSellGroup(1), kRunning, true);
    Create(M::Submit);
    ASSERT_EQ(ListedIds(), std::vector<std::int32_t>{1});
    // Two answers are needed in turn: the old policy is cancelled first, and the add request
    // follows when that has gone through.
    manager.onSend = [this](const SentRequest& r) {
        if (r.code == policy_request::kCancelPolicy)
            AnswerLater(r.code, CBytes().U32(kTue).U32(1).U16(kOldPolicyId).Zero(6).Take());
        else
            AnswerLater(r.code, GroupAnswer(1));
    };
    // The first look at the order's state comes a second into the wait.
    later.Post([this] { fake.Advance(COneKeyCommitDlg::kStatusLookMs); });
    Tick(1);
    Confirm()->click();
    EXPECT_EQ(manager.Codes(), (std::vector<int>{policy_request::kCancelPolicy, policy_request::kAddPolicies}));
    EXPECT_EQ(Result(1), "更新条件单完成");
    // The as_const picks the read-only entry, as the test only reads here.
    const CConstSellConditionEntry entry = std::as_const(*group->Item(0)).Entry(ESellCondition::ExtendedFallBack, 0);
    // The second segment has replaced the first: its id and its end of 10:00 are now the entry's
    // own, and nothing waits any more.
    EXPECT_EQ(entry.PolicyId(), kNewPolicyId);
    EXPECT_EQ(entry.Get(ext_fall_back_field::kSecondSegment), 0);
    EXPECT_EQ(entry.Get(ext_fall_back_field::kTimeEnd), DWORD{100000});
}

TEST_F(OneKeyDialog, AnExtendedChangeThatIsNeverAnsweredGivesUpAfterThirtySeconds)
{
    (void)Store(ChangedSellGroup(1), kRunning, true);
    Create(M::Submit);
    manager.onSend = [this](const SentRequest& r) {
        // The cancel goes through, so the time runs out during the add: its request gets no
        // answer, just a clock moved on by the full limit.
        if (r.code == policy_request::kCancelPolicy)
            AnswerLater(r.code, CBytes().U32(kTue).U32(1).U16(kOldPolicyId).Zero(6).Take());
        else
            later.Post([this] { fake.Advance(COneKeyCommitDlg::kExtendedChangeMs); });
    };
    later.Post([this] { fake.Advance(COneKeyCommitDlg::kStatusLookMs); });
    Tick(1);
    Confirm()->click();
    EXPECT_EQ(manager.Codes(), (std::vector<int>{policy_request::kCancelPolicy, policy_request::kAddPolicies}));
    EXPECT_EQ(Result(1), "停止扩展回落条件单请求超时");
}

TEST_F(OneKeyDialog, ACancelAnswerAsksToCancelAgainOrToAddTheOrderAgain)
{
    (void)Store(ChangedSellGroup(1), kRunning, true);
    Create(M::Submit);
    // The body is 4 + 4 + 2 bytes followed by six zeros, so offsets 10 and 11 are the first two of
    // those zeros. A 1 in the first asks for the cancel again, in the second for the add.
    for (const auto& [flagAt, code] :
         {std::pair{10, policy_request::kCancelPolicy}, std::pair{11, policy_request::kAddPolicies}}) {
        std::string text;
        // Called directly instead of through the button, so that each pass has a fresh request
        // whose id the event can carry.
        ASSERT_TRUE(dialog->CancelPolicy(kTue, 1, kOldPolicyId, text, 1)) << text;
        std::vector<BYTE> body = CBytes().U32(kTue).U32(1).U16(kOldPolicyId).Zero(6).Take();
        body[static_cast<std::size_t>(flagAt)] = 1;
        const reqdata_test::Event event(KyvernEventAnswer, manager.sent.back().id, dialog->GetSafeHwnd(),
                                        policy_request::kCancelPolicy, std::move(body));
        const std::size_t before = manager.sent.size();
        (void)dialog->OnTradeEvent(event.Param(), 0);
        // The event is handed over directly, so the follow-up request has already been sent when
        // the call returns.
        ASSERT_EQ(manager.sent.size(), before + 1) << "flag at " << flagAt;
        EXPECT_EQ(manager.sent.back().code, code);
    }
}

TEST_F(OneKeyDialog, DeleteRunsBottomUpAndWithdrawsImportedGroups)
{
    (void)Store(Listed(1));
    (void)Store(Listed(2));
    SPolicyGroup imported = Listed(3);
    imported.Set(head::kDenyModify, BYTE{1});
    (void)Store(imported);
    Create(M::Delete);
    ASSERT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2, 3}));
    std::vector<std::int32_t> listedAtWithdrawal;
    manager.onSend = [&](const SentRequest& r) {
        EXPECT_EQ(r.code, policy_request::kAddGroup);
        // Taken at the moment of the one request. Groups 1 and 2 are local and go without one; had
        // the run started at the top, they would be missing from this list.
        listedAtWithdrawal = ListedIds();
        AnswerLater(policy_request::kAddGroup, GroupAnswer(3));
    };
    dialog->ClickCheckBox(0);
    Confirm()->click();
    EXPECT_EQ(listedAtWithdrawal, (std::vector<std::int32_t>{1, 2, 3})) << "the bottom group goes first";
    EXPECT_TRUE(ListedIds().empty());
    // Deleting sets a mark on the groups; the dialog's list drops them because of it.
    EXPECT_TRUE(std::ranges::all_of(store.Groups(), [](const SPolicyGroup* g) { return g->Get(head::kDeleted) != 0; }));
}

TEST_F(OneKeyDialog, CloseReloadsTheListsAndTheOpenDialogIsKnownWhileItExists)
{
    Create(M::Submit);
    EXPECT_EQ(COneKeyCommitDlg::Open(), dialog.get());
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDCANCEL))->click();
    // The close button ends the dialog with IDOK, not with its own IDCANCEL.
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    EXPECT_NE(std::ranges::find(host.calls, "reload"), host.calls.end());
    dialog.reset();
    EXPECT_EQ(COneKeyCommitDlg::Open(), nullptr);
}

}  // namespace
