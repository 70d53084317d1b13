/*
 * Drives the dialog that lists prepared sell groups, with both editors replaced by lambdas that
 * record how they were opened. A test puts groups into the store, creates the dialog, selects a
 * row by group id, and then clicks a button or reads cells. The effects are read back from the
 * message boxes, the recorded editor runs, the store, and the requests and messages sent on.
 * Messages to the parent may arrive late, so events are pumped before they are checked.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPrepareSellPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellListTestKit.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Messages/ConditionalOrderMessages.h"
#include "Platform/PostedRecord.h"

#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sell_list_test;
using SellDlg = CPrepareSellPolicyDlg;
namespace head = policy_group_field;

struct SEditorRun {
    int mode = -1;
    int step = -1;
    BYTE saveAs = 0;
};

// Set gets the mark alone, not combined with the flags an item already has, so call this before
// giving an item other flags.
void MarkGroupSubmitted(SPolicyGroup& group)
{
    for (STradeSignalItem& item : group.Items())
        item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
}

class PreparedSellList : public SellListFixture {
protected:
    // The dialog is not created here: tests first fill the store and then call Create themselves.
    void SetUp() override
    {
        SellListFixture::SetUp();
        // Only records the key and removes nothing, so a group deleted online is still in the
        // store afterwards.
        parent.OnMessage(WM_ORDERMGR_DELETE_ONLINE, [this](WPARAM, LPARAM l) {
            deletes.push_back(UnpackGroupKey(l));
            return LRESULT{0};
        });
        // A reload can be asked for while no dialog exists, before Create or after the reset in
        // TearDown.
        host.onReload = [this] {
            if (list != nullptr)
                list->Reload();
        };
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture, because it was created on that fixture's parent
        // and built from its parts.
        list.reset();
        SellListFixture::TearDown();
    }
    void Create()
    {
        SSellListSeams seams;
        // Returning IDCANCEL ends each sell editor run as if the user had closed it, so tests see
        // how it was opened but no saved result.
        seams.runSellEditor = [this](SPolicyGroup&, int mode, int step, CWnd*, BYTE saveAs) {
            runs.push_back({mode, step, saveAs});
            return IDCANCEL;
        };
        // Answers IDOK, unlike the sell editor, so that a submit carries on to sending the group.
        seams.runRepoEditor = [this](SPolicyGroup&, int mode, CWnd*, bool) {
            repoModes.push_back(mode);
            return IDOK;
        };
        // ASSERT_TRUE returns from this helper only; a test that calls Create goes on to its next
        // statement even after a failure here.
        list = std::make_unique<SellDlg>(Parts(), std::move(seams));
        ASSERT_TRUE(list->Create(&parent));
    }
    std::vector<std::int32_t> ListedIds() const
    {
        std::vector<std::int32_t> ids;
        // Grid row 0 is the header, so the groups stand in rows 1 to RowCount inclusive.
        for (int row = 1; row <= list->RowCount(); ++row)
            ids.push_back(list->GroupOfRow(row)->Get(head::kGroupId));
        return ids;
    }
    void Select(std::int32_t id)
    {
        // Looks under Tuesday first and then Thursday; a group of another day, such as the Monday
        // one in the filter test, cannot be selected this way.
        const SPolicyGroup* group = store.FindActiveGroup(id, kTue, 1);
        if (group == nullptr)
            group = store.FindActiveGroup(id, kThu, 1);
        ASSERT_NE(group, nullptr);
        list->LocateGroup(group->Get(head::kTradeDate), id);
    }
    std::string Cell(int row, int col, COLORREF* colour = nullptr)
    {
        return SellListFixture::Cell(*list->GroupGrid(), row, col, colour);
    }
    bool Enabled(int id) { return list->GetDlgItem(id)->isEnabled(); }
    std::string Click(int id, std::initializer_list<int> answers = {IDOK})
    {
        // Returns the text of the first box only, and an empty string when no box came up. Later
        // boxes have to be read from the presenter.
        const std::vector<std::string> texts = SellListFixture::Click(*list, id, answers);
        return texts.empty() ? std::string() : texts.front();
    }

    std::vector<SGroupKey> deletes;
    std::vector<SEditorRun> runs;
    std::vector<int> repoModes;
    std::unique_ptr<SellDlg> list;
};

TEST_F(PreparedSellList, FiltersGiveTheirRowSets)
{
    Add(SellGroup(1));
    Add(SellGroup(2, kMon));
    SPolicyGroup period2 = SellGroup(3);
    period2.Set(head::kSignalType, WORD{2});
    Add(period2);
    // A buy group of the same day that no row below expects, which shows that the list takes sell
    // groups only.
    SPolicyGroup buy = Group(0, 4, kTue, {BuyItem("600000", 100000, 100)});
    buy.Set(head::kGroupNo, 4);
    Add(buy);
    // Abnormal through its status, its stop error level and the server mark together. It still
    // belongs to today's ordinary list, so id 5 appears in two rows.
    SPolicyGroup abnormal = SellGroup(5);
    abnormal.Set(head::kServerGroupStatus, DWORD{30});
    abnormal.Set(head::kStopErrorLevelCode, std::int16_t{5});
    MarkGroupSubmitted(abnormal);
    Add(abnormal);

    struct SRow {
        const char* name;
        SManagerFilter filter;
        bool abnormalOnly;
        std::vector<std::int32_t> ids;
    };
    const SRow rows[] = {
        {"today, all periods", {}, false, {1, 3, 5}},
        {"today, period 2", {false, 0, 2}, false, {3}},
        {"history Monday", {true, kMon, 4}, false, {2}},
        {"abnormal only", {}, true, {5}},
    };
    Create();
    // One dialog serves all rows: the filter is changed in the host and takes effect with Reload.
    for (const SRow& row : rows) {
        host.filter = row.filter;
        host.abnormalOnly = row.abnormalOnly;
        list->Reload();
        EXPECT_EQ(ListedIds(), row.ids) << row.name;
    }
}

TEST_F(PreparedSellList, EmptyListShowsOneBlankRowAndDisablesTheGroupButtons)
{
    Create();
    EXPECT_EQ(list->RowCount(), 0);
    // RowCount counts groups, while the grid counts its rows: the header plus one blank row make 2
    // with no group at all.
    EXPECT_EQ(list->GroupGrid()->Grid()->GetRowCount(), 2);
    EXPECT_EQ(Cell(1, 0), "");
    for (int id : {SellDlg::kSubmit, SellDlg::kModify, SellDlg::kDelete})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(SellDlg::kSettings));
}

TEST_F(PreparedSellList, CellsShowNumberMarksQuantityStatusAndDate)
{
    SPolicyGroup marked = SellGroup(7);
    // This one field gives the row its "! " prefix, its colour and its hover tip; group 8 goes
    // without it and has no tip.
    marked.Item(0)->Set(stock_sell_field::kPriceRangeLimit, BYTE{1});
    Add(marked);
    SPolicyGroup unnumbered = SellGroup(8);
    unnumbered.Set(head::kGroupNo, 12000);
    Add(unnumbered);
    Create();
    ASSERT_EQ(ListedIds(), (std::vector<std::int32_t>{7, 8}));
    COLORREF colour = 0;
    EXPECT_EQ(Cell(1, 0, &colour), "! 7");
    // A COLORREF keeps red in its lowest byte, so 255 is pure red.
    EXPECT_EQ(colour, 255u);
    EXPECT_EQ(Cell(2, 0), "无组号");
    // Compares just the six-digit code, leaving open what follows it in the cell.
    EXPECT_EQ(Cell(1, 1).substr(0, 6), "600000");
    EXPECT_EQ(Cell(1, 2), "1000");
    EXPECT_NE(Cell(1, 3).find("（9:30-15:00）"), std::string::npos) << Cell(1, 3);
    EXPECT_EQ(Cell(1, 5), "2026/12/15");

    list->GroupGrid()->OnCellHoverTip(1, 0, 10, 10);
    EXPECT_EQ(list->GroupGrid()->Grid()->toolTip().toStdString(),
              std::string(kTextSubmitConditionUnsupported) + std::string(kTextResaveBeforeSubmit));
    list->GroupGrid()->OnCellHoverTip(2, 0, 10, 10);
    EXPECT_TRUE(list->GroupGrid()->Grid()->toolTip().isEmpty());
}

TEST_F(PreparedSellList, SubmitDecisionsFollowTheirOrder)
{
    SPolicyGroup submitted = SellGroup(1);
    MarkGroupSubmitted(submitted);
    Add(submitted);
    Add(SellGroup(2, kThu));
    SPolicyGroup stopped = SellGroup(3);
    // The items carry no server mark, so the submit button stays usable and the click gets as far
    // as the message about the stopped group.
    stopped.Set(head::kServerGroupStatus, DWORD{30});
    Add(stopped);
    SPolicyGroup marked = SellGroup(4);
    marked.Item(0)->Set(stock_sell_field::kPriceRangeLimit, BYTE{1});
    Add(marked);
    Add(SellGroup(5));
    SPolicyGroup endsAt1459 = SellGroup(6);
    // Times are written as HHMMSS, so 145900 is 14:59:00. The row for this group sets the clock to
    // exactly that time and expects the window to be over, so the end itself no longer counts as
    // trading time.
    endsAt1459.Set(head::kTimeEnd, DWORD{145900});
    Add(endsAt1459);
    Create();
    Select(1);
    EXPECT_FALSE(Enabled(SellDlg::kSubmit)) << "nothing left to submit";

    struct SRow {
        std::int32_t id;
        DWORD time;
        std::string text;
        int editorMode;  // -1: no editor
    };
    // The first three groups are refused with a message and no editor. Group 4 gets a question,
    // and the IDOK answer leads to the editor in modify mode. Group 5 goes straight to the
    // confirming editor without a box.
    const SRow rows[] = {
        {2, 100000, "当前条件单的拟交易日期和当前可提交交易日期不一致，不可提交！", -1},
        {3, 100000, "该条件单已经停止,请重启后再点提交。如果重启不成功，说明该单无法再提交。", -1},
        {6, 145900, "交易时间段（09:30-14:59）已经结束！", -1},
        {4, 100000, std::string(kTextSubmitConditionUnsupported) + std::string(kTextResaveIfSubmit),
         sell_editor_mode::kModify},
        {5, 100000, "", sell_editor_mode::kConfirmSubmit},
    };
    for (const SRow& row : rows) {
        At(kTue, row.time);
        runs.clear();
        Select(row.id);
        EXPECT_EQ(Click(SellDlg::kSubmit), row.text) << row.id;
        // Has to be an ASSERT, since front() below needs a recorded run.
        ASSERT_EQ(runs.size(), row.editorMode < 0 ? 0u : 1u) << row.id;
        if (row.editorMode >= 0) {
            EXPECT_EQ(runs.front().mode, row.editorMode) << row.id;
        }
    }
    // Group 5 was the last one handled, so its key is the one remembered.
    EXPECT_EQ(g_LastSellGroupKey, (SSellGroupKey{5, kTue}));
}

TEST_F(PreparedSellList, ModifyOfAnImportedGroupExplainsAndOpensReadOnly)
{
    SPolicyGroup imported = SellGroup(1);
    // Denying modification does not block the click: the message appears first, then the editor
    // opens in its locked view.
    imported.Set(head::kDenyModify, BYTE{1});
    Add(imported);
    Add(SellGroup(2));
    Create();
    Select(1);
    EXPECT_EQ(Click(SellDlg::kModify), "外部导入条件单无法修改。");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mode, sell_editor_mode::kViewLocked);
    Select(2);
    EXPECT_EQ(Click(SellDlg::kModify), "");
    // The runs are not cleared between the two clicks, so the second one is at index 1.
    EXPECT_EQ(runs[1].mode, sell_editor_mode::kModify);
}

TEST_F(PreparedSellList, SaveAsOpensTheEditorOnACloneAfterTheRestrictionQuestion)
{
    SPolicyGroup marked = SellGroup(1);
    marked.Item(0)->Set(stock_sell_field::kPriceRangeLimit, BYTE{1});
    Add(marked);
    Create();
    Select(1);
    EXPECT_EQ(Click(SellDlg::kSaveAs, {IDNO}),
              std::string(kTextSubmitConditionUnsupported) + std::string(kTextContinueSaveAs));
    EXPECT_TRUE(runs.empty());
    (void)Click(SellDlg::kSaveAs, {IDYES});
    // One run after two clicks: answering IDNO stopped the first before the editor.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mode, sell_editor_mode::kAdd);
    EXPECT_EQ(runs[0].saveAs, 1);
}

TEST_F(PreparedSellList, DeleteOfAStoppedSubmittedGroupGoesOnlineAndLeavesTheStore)
{
    // The server mark sends this group's delete to the server, while group 2 below has none and is
    // deleted locally.
    SPolicyGroup stopped = SellGroup(1);
    MarkGroupSubmitted(stopped);
    stopped.Set(head::kServerGroupStatus, DWORD{30});
    Add(stopped);
    Add(SellGroup(2));
    Create();
    Select(1);
    EXPECT_EQ(Click(SellDlg::kDelete, {IDYES}), "确定 要删除选中组中的全部条件单吗？");
    // The delete reaches the parent as a posted message, so it is not recorded until events are
    // processed.
    QCoreApplication::processEvents();
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].groupId, 1);
    EXPECT_EQ(deletes[0].tradeDate, kTue);
    EXPECT_NE(store.FindActiveGroup(1, kTue, 1), nullptr);
    // The remembered key has already moved on to the neighbouring group, though group 1 is still
    // stored.
    EXPECT_EQ(g_LastSellGroupKey.groupId, 2u);

    Select(2);
    EXPECT_EQ(Click(SellDlg::kDelete, {IDYES, IDOK}), "确定 要删除选中组中的全部条件单吗？");
    // Click hands back only the question, so the closing notice is taken from the presenter.
    EXPECT_EQ(presenter.Boxes().back().text, "该组条件单已删除");
    EXPECT_EQ(store.FindActiveGroup(2, kTue, 1), nullptr);
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1}));
}

TEST_F(PreparedSellList, TheEditorsSavedMessageReselectsTheSavedGroupInBothLists)
{
    Add(SellGroup(1));
    Create();
    std::vector<std::int32_t> located;
    parent.OnMessage(WM_ORDERMGR_LOCATE_SELLGROUP, [&located](WPARAM, LPARAM l) {
        located.push_back(UnpackGroupKey(l).groupId);
        return LRESULT{0};
    });
    Add(SellGroup(2));  // saved by the editor
    (void)plat::PostMessageWithRecord(list->GetSafeHwnd(), ::WM_LISTCTRL_NEED_REFRESHDATA, 0,
                                      std::make_shared<SSellGroupKey>(SSellGroupKey{2, kTue}));
    // Handling the refresh makes the list tell the parent which group to locate; the second pass
    // lets a message posted during the first arrive too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(list->GroupGrid()->Grid()->GetFocusRow(), 2);
    EXPECT_EQ(located, std::vector<std::int32_t>{2});
}

TEST_F(PreparedSellList, ReverseRepoGroupsGoToTheBuyGroupDialog)
{
    SPolicyGroup repo = Group(1, 1, kTue, {SellItem("204001")});
    repo.Set(head::kGroupNo, 1);
    // The group kind together with the item kind below turns this into a reverse repo group, which
    // the list passes to the other editor.
    repo.Set(head::kGroupKind, BYTE{1});
    repo.Set(head::kTimeBegin, DWORD{93000});
    repo.Set(head::kTimeEnd, DWORD{153000});
    repo.Item(0)->Set(signal_item_field::kTimeBegin, DWORD{93000});
    repo.Item(0)->Set(signal_item_field::kTimeEnd, DWORD{153000});
    repo.Item(0)->Set(signal_item_field::kItemKind, BYTE{1});
    repo.Item(0)->SetText(signal_item_field::kSecuid, "A123456789");
    repo.Item(0)->SetText(signal_item_field::kMarket, "1");
    repo.Item(0)->Set(repo_field::kSellQty, std::int64_t{10});
    Add(repo);
    Create();
    Select(1);
    (void)Click(SellDlg::kSaveAs);
    (void)Click(SellDlg::kModify);
    // Counted just before the submit, so that only requests caused by that click can satisfy the
    // last check.
    const std::size_t sent = manager.sent.size();
    (void)Click(SellDlg::kSubmit, {IDOK, IDOK});
    EXPECT_EQ(repoModes,
              (std::vector<int>{commit_policy::kAddMode, commit_policy::kModifyMode, commit_policy::kSubmitMode}));
    EXPECT_TRUE(runs.empty()) << "never the sell editor";
    EXPECT_GT(manager.sent.size(), sent) << "the confirmed group goes to the server";
}

TEST_F(PreparedSellList, SortByKeysKeepsSelectedRowsApartAndFlipsTheDirection)
{
    // Added out of order, so the first listing shows the list's own ascending order and not the
    // order of adding.
    for (std::int32_t id : {3, 1, 2})
        Add(SellGroup(id));
    Create();
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2, 3}));
    // Column 0 is already sorted upwards, so choosing it again turns the order to 3, 2, 1.
    list->SortByColumn(0, true);
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{3, 2, 1}));
    list->SortByColumn(5, true);  // another column starts descending, ties by number
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_FALSE(list->Sort().ascending);
}

}  // namespace
