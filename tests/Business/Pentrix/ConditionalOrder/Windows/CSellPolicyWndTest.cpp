/*
 * Drives the window that lists submitted sell groups and its stop, restart and delete commands. A
 * confirmed command sends a request through the manager; the test then plays the server by passing
 * an answer to OnTradeEvent, and checks the box text, the store and the refresh messages. The
 * selected row decides which buttons are enabled, and a global key remembers which group a reload
 * selects again. The closing tests cover the button layout at two resolutions, real mouse clicks
 * on a row, and widgets that outlive their window object.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CSellPolicyWnd.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellListTestKit.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Messages/ConditionalOrderMessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace sell_list_test;
using W = CSellPolicyWnd;
namespace head = policy_group_field;

// A failure reported into a condition entry's status block.
void Fail(SPolicyGroup& group, ESellCondition condition, int count, const char* message, DWORD time, BYTE fails)
{
    // The error goes into the last of count entries, so count 2 writes index 1 and leaves index 0
    // without an error. The count has to be set first, for that entry to exist.
    STradeSignalItem& item = *group.Item(0);
    ASSERT_TRUE(item.SetCondCount(condition, count));
    SPolicyStatus status;
    status.lastError = message;
    status.lastErrorTime = time;
    status.failCount = fails;
    item.Entry(condition, count - 1).SetStatus(status);
}

class SubmittedSellGrid : public SellListFixture {
protected:
    void SetUp() override
    {
        SellListFixture::SetUp();
        // Stands in for the status view: the window under test gets its handle through a seam and
        // posts status refreshes to it.
        view.CreateWidgetWindow(nullptr);
        // The trade date travels in the WPARAM and the group id in the LPARAM, so a refresh needs
        // no record of its own.
        view.OnMessage(::WM_MultiRefresh_GroupStatus, [this](WPARAM w, LPARAM l) {
            refreshes.push_back({static_cast<DWORD>(w), static_cast<std::int32_t>(l)});
            return LRESULT{0};
        });
        parent.OnMessage(WM_ORDERMGR_LOCATE_SELLGROUP, [this](WPARAM w, LPARAM l) {
            locates.push_back({static_cast<int>(w), UnpackGroupKey(l).groupId});
            return LRESULT{0};
        });
        // The grid is null until Create and again after TearDown has reset it.
        host.onReload = [this] {
            if (grid != nullptr)
                grid->Reload();
        };
    }
    void TearDown() override
    {
        // The window is destroyed while the parent and the parts it was built from still exist.
        grid.reset();
        SellListFixture::TearDown();
    }
    SSubmittedSellSeams Seams()
    {
        SSubmittedSellSeams seams;
        seams.viewWindow = [this] { return view.GetSafeHwnd(); };
        // Keeps the group id only; the date passed along is dropped.
        seams.showGroupStatus = [this](DWORD, std::int32_t id) { statusShown.push_back(id); };
        seams.editors.runSellEditor = [this](SPolicyGroup&, int mode, int, CWnd*, BYTE) {
            editorModes.push_back(mode);
            return IDCANCEL;
        };
        return seams;
    }
    void Create()
    {
        // Tests add their groups before calling this, so the first listing already shows them.
        grid = std::make_unique<W>(Parts(), Seams());
        ASSERT_TRUE(grid->Create(&parent));
    }
    std::vector<std::int32_t> ListedIds() const
    {
        std::vector<std::int32_t> ids;
        // Row 0 holds the headings, hence the count from 1.
        for (int row = 1; row <= grid->RowCount(); ++row)
            ids.push_back(grid->GroupOfRow(row)->Get(head::kGroupId));
        return ids;
    }
    std::string Cell(int row, int col) { return SellListFixture::Cell(*grid->GroupGrid(), row, col); }
    bool Enabled(int id) { return grid->GetDlgItem(id)->isEnabled(); }
    // Returns the texts of all boxes in order, since some commands ask more than one question.
    std::vector<std::string> Click(int id, std::initializer_list<int> answers = {IDOK})
    {
        return SellListFixture::Click(*grid, id, answers);
    }
    // The server's answer to the last request to window: trade date, group id, completion byte.
    std::string Answer(CRichesOrderManagerEx& window, HWND hwnd, std::int32_t groupId, BYTE done)
    {
        // The answer borrows id and code from the latest request, so at least one must have been
        // sent. When two are outstanding, only the later one can be answered here.
        const SentRequest& request = manager.sent.back();
        // The body is 4 + 4 + 1 + 3 = 12 bytes, and its date is always Tuesday, so this helper
        // suits groups of that day only.
        std::vector<BYTE> body = CBytes().U32(kTue).U32(static_cast<DWORD>(groupId)).U8(done).Zero(3).Take();
        const Event event(KyvernEventAnswer, request.id, hwnd, static_cast<WORD>(request.code), std::move(body));
        // Comparing the number of boxes before and after tells a new box from an old one; with no
        // new box the result is an empty string.
        const std::size_t before = presenter.Boxes().size();
        // The reply has to be queued first, because the box opens while the event is being
        // handled.
        presenter.AnswerNextBox(IDOK);
        (void)window.OnTradeEvent(event.Param(), 0);
        // Lets refresh messages posted by the handler reach the recorder before the caller checks
        // them.
        QCoreApplication::processEvents();
        return presenter.Boxes().size() > before ? presenter.Boxes().back().text : std::string();
    }
    std::string Answer(std::int32_t groupId, BYTE done) { return Answer(*grid, grid->GetSafeHwnd(), groupId, done); }

    CWidgetWnd view;
    std::vector<std::pair<DWORD, std::int32_t>> refreshes;
    std::vector<std::pair<int, std::int32_t>> locates;
    std::vector<std::int32_t> statusShown;
    std::vector<int> editorModes;
    std::unique_ptr<W> grid;
};

TEST_F(SubmittedSellGrid, ListsSubmittedSellGroupsWithQuantitiesAndRemarks)
{
    Add(Submitted(1, 10, 300));
    Add(Submitted(2, 30, 1000));
    SPolicyGroup prepared = Submitted(3);
    // Clearing the flags removes the server mark, so group 3 is not listed and group 4 moves up to
    // row 3.
    prepared.Item(0)->Set(signal_item_field::kItemFlags, WORD{0});
    Add(prepared);
    SPolicyGroup failing = Submitted(4);
    // The time is HHMMSS followed by milliseconds: 93512123 is 09:35:12.123, and the remark shows
    // it as 09:35:12.
    Fail(failing, ESellCondition::StopLoss, 1, "价格无效", 93512123, 2);
    Fail(failing, ESellCondition::FallBack1, 2, "资金不足", 101000456, 1);
    Add(failing);
    Create();

    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2, 4}));
    // Ordered, traded and share: 300 of 1000 is 30.0%.
    EXPECT_EQ(Cell(1, 2), "1000/300/30.0%");
    EXPECT_EQ(Cell(2, 2), "1000/1000/100.0%");
    EXPECT_EQ(Cell(2, 7), "");  // fully traded: no remark
    EXPECT_EQ(Cell(3, 7), "止损：价格无效（09:35:12），失败次数：2；\r\n"
                          "回落卖出1：资金不足（10:10:00），失败次数：1；\r\n");
    // The tip repeats the remark, which has several lines and may not fit its cell.
    grid->GroupGrid()->OnCellHoverTip(3, 7, 10, 10);
    EXPECT_TRUE(grid->GroupGrid()->Grid()->toolTip().contains(QString::fromUtf8("资金不足")));
    grid->GroupGrid()->OnCellHoverTip(2, 7, 10, 10);
    EXPECT_TRUE(grid->GroupGrid()->Grid()->toolTip().isEmpty()) << "a fully traded group has no remark";

    grid->LocateGroup(kTue, 1);
    (void)Click(W::kView);
    EXPECT_EQ(editorModes, std::vector<int>{sell_editor_mode::kView});
}

TEST_F(SubmittedSellGrid, ButtonsFollowTheSelectedGroupsState)
{
    Add(Submitted(1, 10));
    Add(Submitted(2, 30, 300));
    Add(Submitted(3, 30, 1000));
    Create();
    struct SRow {
        std::int32_t id;
        bool stop, restart;
    };
    // Status 10 can be stopped. Status 30 can be restarted while something is left to sell, as
    // with 300 of 1000; at 1000 of 1000 neither applies. Viewing and deleting stay possible in all
    // three cases.
    for (const SRow& row : {SRow{1, true, false}, SRow{2, false, true}, SRow{3, false, false}}) {
        grid->LocateGroup(kTue, row.id);
        EXPECT_TRUE(Enabled(W::kView)) << row.id;
        EXPECT_EQ(Enabled(W::kStop), row.stop) << row.id;
        EXPECT_EQ(Enabled(W::kRestart), row.restart) << row.id;
        EXPECT_TRUE(Enabled(W::kDelete)) << row.id;
    }
}

TEST_F(SubmittedSellGrid, StopRefusesAStoppingGroupAndAnswersTellCompletion)
{
    Add(Submitted(1, 10));
    Add(Submitted(2, 10));
    Create();
    // The server moved the group on after the buttons were set (a merge without a reload).
    grid->LocateGroup(kTue, 1);
    // Changes the store behind the window's back: the stop button is still enabled from status 10,
    // so the command itself has to look at the status again and refuse 20.
    store.FindActiveGroup(1, kTue, 1)->Set(head::kServerGroupStatus, DWORD{20});
    EXPECT_EQ(Click(W::kStop), std::vector<std::string>{"条件单已经停止或撤单！"});
    EXPECT_TRUE(manager.sent.empty());
    // Only the reload brings the button in line with the new status.
    grid->Reload();
    grid->LocateGroup(kTue, 1);
    EXPECT_FALSE(Enabled(W::kStop));

    grid->LocateGroup(kTue, 2);
    EXPECT_EQ(Click(W::kStop, {IDCANCEL}), std::vector<std::string>{"是否停止 600000 浦发银行 的卖出条件单？"});
    EXPECT_TRUE(manager.sent.empty());
    (void)Click(W::kStop, {IDOK});
    ASSERT_EQ(manager.sent.size(), 1u);
    // Completion byte 0 means the stop was merely accepted, 1 that the group has stopped. Both
    // lead to a refresh, hence the two equal entries below.
    EXPECT_EQ(Answer(2, 0), "停止该组条件单请求已提交");
    (void)Click(W::kStop, {IDOK});
    EXPECT_EQ(Answer(2, 1), "该组条件单已停止");
    EXPECT_EQ(refreshes, (std::vector<std::pair<DWORD, std::int32_t>>{{kTue, 2}, {kTue, 2}}));
    // A plain stop leaves the group in the store, unlike a stop sent with the delete flag.
    EXPECT_NE(store.FindActiveGroup(2, kTue, 1), nullptr);
}

TEST_F(SubmittedSellGrid, RestartRefusalsComeInTheirOrder)
{
    SPolicyGroup denied = Submitted(1, 30);
    denied.Set(head::kRestartDenied, BYTE{1});
    Add(denied);
    Add(Submitted(2, 30));
    SPolicyGroup endsAt1459 = Submitted(3, 30);
    endsAt1459.Set(head::kTimeEnd, DWORD{145900});
    // The end time is kept in the group's head and in its item, and both are set so that they
    // agree.
    endsAt1459.Item(0)->Set(signal_item_field::kTimeEnd, DWORD{145900});
    Add(endsAt1459);
    Create();
    struct SRow {
        const char* name;
        std::int32_t id;
        DWORD time;
        std::string text;
    };
    // Group 2 appears twice: at 16:00 it is refused, at 10:00 the question comes up, so the clock
    // alone makes the difference.
    const SRow rows[] = {
        {"not restartable", 1, 100000, "当前条件单为不可重启状态！"},
        {"clearing", 2, 160000, "清算期间，暂不支持重启条件单，请稍候！"},
        {"window ended", 3, 145900, "交易时间段（09:30-14:59）已经结束！"},
        {"asks", 2, 100000, "是否重启 600000 浦发银行 的卖出条件单？"},
    };
    for (const SRow& row : rows) {
        At(kTue, row.time);
        grid->LocateGroup(kTue, row.id);
        // IDCANCEL turns down the one question in the table, so no row may send a request.
        const std::vector<std::string> texts = Click(W::kRestart, {IDCANCEL});
        ASSERT_FALSE(texts.empty()) << row.name;
        EXPECT_EQ(texts.front(), row.text) << row.name;
    }
    EXPECT_TRUE(manager.sent.empty());
    (void)Click(W::kRestart, {IDOK});
    ASSERT_EQ(manager.sent.size(), 1u);
    // For a restart, byte 0 already reports success, whereas for a stop it only reports the
    // request as submitted.
    EXPECT_EQ(Answer(2, 0), "重启成功！");
    EXPECT_EQ(refreshes, (std::vector<std::pair<DWORD, std::int32_t>>{{kTue, 2}}));
}

TEST_F(SubmittedSellGrid, DeleteAsksTwiceThenStopsWithTheDeleteFlag)
{
    Add(Submitted(1, 30));
    Create();
    grid->LocateGroup(kTue, 1);
    // Agreeing to the first question is not enough; cancelling the second sends nothing.
    EXPECT_EQ(Click(W::kDelete, {IDOK, IDCANCEL}).size(), 2u);
    EXPECT_TRUE(manager.sent.empty());
    const std::vector<std::string> texts = Click(W::kDelete, {IDOK, IDOK});
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "温馨提示：删除已提交条件单会同时从预备条件单列表中删除\r\n,是否删除 600000 浦发银行 的卖出条件单？");
    EXPECT_EQ(texts[1], "温馨提示：请再次确认\r\n1、删除后无法恢复\r\n2、删除同时将清除对应预备条件单\r\n,"
                        "是否删除 600000 浦发银行  的卖出条件单？");
    ASSERT_EQ(manager.sent.size(), 1u);
    ASSERT_TRUE(grid->PendingDelete().has_value());
    EXPECT_EQ(store.FindActiveGroup(1, kTue, 1) != nullptr, true) << "the store waits for the answer";
    // Byte 0 is enough here: the group leaves the store and the pending delete is cleared with
    // this answer.
    EXPECT_EQ(Answer(1, 0), "删除该组条件单请求已提交");
    EXPECT_EQ(store.FindActiveGroup(1, kTue, 1), nullptr);
    EXPECT_FALSE(grid->PendingDelete().has_value());
    // With the group gone there is no status left to refresh, so the view is not told.
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(SubmittedSellGrid, AStopAnswerForAnotherGroupDoesNotTakeAPendingDelete)
{
    Add(Submitted(1, 10));
    Add(Submitted(2, 30));
    Create();
    // Leaves a delete for group 2 unanswered, so two requests are under way once group 1 is
    // stopped.
    grid->DeleteOnline(kTue, 2);
    ASSERT_TRUE(grid->PendingDelete().has_value());
    grid->LocateGroup(kTue, 1);
    (void)Click(W::kStop, {IDOK});
    // Answers the stop, which was sent last. The pending delete is matched by group, so group 1
    // must stay in the store and group 2 must go on waiting.
    EXPECT_EQ(Answer(1, 1), "该组条件单已停止");
    EXPECT_NE(store.FindActiveGroup(1, kTue, 1), nullptr);
    EXPECT_EQ(grid->PendingDelete()->groupId, 2);
}

TEST_F(SubmittedSellGrid, LocatingAGroupARemovedGroupSelectsNothingAndReloadReselects)
{
    Add(Submitted(1));
    Add(Submitted(2));
    Create();
    // No group has id 99, so the selection is cleared instead of staying on the previous row, and
    // the view button goes off.
    grid->LocateGroup(kTue, 99);
    EXPECT_FALSE(Enabled(W::kView));
    EXPECT_TRUE(locates.empty()) << "locating on request posts nothing back";

    // Set by hand to play another list's choice; Reload takes the selection from this key, and
    // group 2 stands in row 2.
    g_LastSellGroupKey = {2, kTue};
    grid->Reload();
    EXPECT_TRUE(Enabled(W::kView));
    EXPECT_TRUE(Enabled(W::kStop));
    EXPECT_EQ(grid->GroupGrid()->Grid()->GetFocusRow(), 2);
}

TEST_F(SubmittedSellGrid, PressWithTheStatusChordOpensTheStatusWindow)
{
    Add(Submitted(1));
    Create();
    grid->OnRowPressed(1, false);
    EXPECT_TRUE(statusShown.empty());
    // The second argument says whether the chord was held; the same press without it opened
    // nothing.
    grid->OnRowPressed(1, true);
    EXPECT_EQ(statusShown, std::vector<std::int32_t>{1});
    // The locate message to the parent is posted, so it arrives only now.
    QCoreApplication::processEvents();
    ASSERT_FALSE(locates.empty());
    EXPECT_EQ(locates.back(), (std::pair<int, std::int32_t>{0, 1}));
}

TEST(SellPolicyWndLayout, ButtonsStandWhereTheWindowPutsThem)
{
    const SSellPolicyWndLayout at96 = LayOutSellPolicyWnd(QRect(0, 0, 800, 300), 96);
    EXPECT_EQ(at96.left[0], QRect(85, 2, 57, 21));
    // Buttons are 57 wide and start 67 apart, leaving gaps of 10: the fifth begins at 85 + 4 * 67
    // = 353.
    EXPECT_EQ(at96.left[4].left(), 85 + 4 * 67);
    EXPECT_EQ(at96.right[0], QRect(800 - 10 - 73, 2, 73, 21));
    // QRect::right() is left + width - 1, which explains the extra 1: 717 - 10 - 1 = 706.
    EXPECT_EQ(at96.right[1].right(), at96.right[0].left() - 10 - 1);
    EXPECT_EQ(at96.grid, QRect(0, 25, 800, 275));
    const SSellPolicyWndLayout at120 = LayOutSellPolicyWnd(QRect(0, 0, 1000, 300), 120);
    // The top edge scales with the resolution: 25 * 120 / 96 = 31.25, which becomes 31.
    EXPECT_EQ(at120.grid.top(), 31);
}

// A running sell group of Thursday at 23:30 that night, when stock groups go to Friday: the row
// shows it stopped, and the buttons and commands of the row the investor clicks go by that. At
// 10:00 the same group shows running and is stopped.
TEST_F(SubmittedSellGrid, StopAndRestartFollowTheStateTheRowShows)
{
    At(kThu, 100000);
    SPolicyGroup group = SellGroup(1, kThu, 10);
    group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    Add(group);
    Create();
    // The grid needs a real size and must be shown, so that the cell has a rectangle the mouse
    // click can hit.
    grid->GetWidget()->resize(1000, 220);
    grid->GetWidget()->show();
    QCoreApplication::processEvents();
    CGridView* cells = grid->GroupGrid()->Grid();
    const auto clickRow = [&] {
        QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, cells->GetCellRect(1, 1).center());
        QCoreApplication::processEvents();
    };
    ASSERT_EQ(grid->RowCount(), 1);
    clickRow();
    // rfind with position 0 tests for a prefix: it gives 0 only if the text starts with these
    // words.
    EXPECT_EQ(Cell(1, submitted_sell::kStatusCol).rfind("运行中", 0), 0u) << Cell(1, submitted_sell::kStatusCol);
    EXPECT_TRUE(Enabled(W::kStop));
    EXPECT_FALSE(Enabled(W::kRestart));

    At(kThu, 233000);
    // Moving the clock changes nothing on screen by itself; the row takes its state from the time
    // of the reload.
    grid->Reload();
    ASSERT_EQ(grid->RowCount(), 1);
    clickRow();
    EXPECT_EQ(Cell(1, submitted_sell::kStatusCol), "已停止-未成交（9:30-15:00）");
    EXPECT_FALSE(Enabled(W::kStop)) << "a group shown stopped is not stopped again";
    EXPECT_TRUE(Enabled(W::kRestart));
    const std::size_t sent = manager.sent.size();
    // The button follows the state shown, but the command checks further and refuses the expired
    // group without sending anything.
    EXPECT_EQ(Click(W::kRestart), std::vector<std::string>{"当前条件单已过期，不可重启！"});
    EXPECT_EQ(manager.sent.size(), sent);
}

// The window's widget and grid are deleted later than the window object. A resize still pending
// on them is delivered when the manager dialog's window is grabbed; it must reach nothing of the
// window. The object lives in storage filled with garbage once it is destroyed, so that a call
// into it fails at once in any build, as it would on freed memory reused by then.
TEST_F(SubmittedSellGrid, PendingResizeAfterTheWindowIsGoneReachesNothing)
{
    // The byte array comes from plain new, which guarantees no more than this alignment; a
    // stricter W could not be built in it.
    static_assert(alignof(W) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    auto storage = std::make_unique<std::byte[]>(sizeof(W));
    auto* window = new (storage.get()) W(Parts(), Seams());
    ASSERT_TRUE(window->Create(&parent));
    // A QPointer turns null when its widget is deleted, so the test can tell when that happens.
    QPointer<QWidget> canvas = window->GetWidget();
    QPointer<QWidget> itemGrid = window->GroupGrid();
    ASSERT_TRUE(canvas && itemGrid);
    // Resized while hidden: Qt keeps the resize event until the widget is shown or grabbed.
    canvas->resize(canvas->width() + 40, canvas->height() + 30);
    itemGrid->resize(itemGrid->width() + 40, itemGrid->height() + 30);
    // Placement new calls for an explicit destructor call. The memory stays with storage, so it
    // can be overwritten and is released only at the end of the test.
    window->~W();
    std::fill_n(storage.get(), sizeof(W), std::byte{0xA5});
    // The widget has to survive the destructor, or the grab below would have no pending resize to
    // deliver.
    ASSERT_TRUE(canvas);

    (void)parent.GetWidget()->grab();
    // Deferred deletions are sent explicitly by type, since no event loop runs here to carry them
    // out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(canvas);
}

}  // namespace
