// The one-key operations against the trading-server peer's conditional-order book, logged in
// with product 3 over a real channel: five prepared buy groups submitted with one key, then
// stopped and deleted with one key, every step waiting for the peer's own answer.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/EndToEnd/PolicyWindowFlow.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Platform/FileIo.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kGroups = 5;
namespace head = policy_group_field;

class OneKeyFlow : public PolicyWindowFlow {
protected:
    void SetUp() override
    {
        SetUpFlow();
        lookups.preCloses = {{"600000", 10.0f}};
        std::string error;
        for (int no = 1; no <= kGroups; ++no) {
            SPolicyGroup group = ShanghaiGroup(store.NewGroupId(), kTue, 100 * no);
            group.Set(head::kGroupNo, no);
            group.Set(head::kOccupiedFunds, 1000.0 * no);
            group.Set(head::kTimeBegin, DWORD{93000});
            group.Set(head::kTimeEnd, DWORD{150000});
            STradeSignalItem& item = *group.Item(0);
            item.Set(signal_item_field::kTimeBegin, DWORD{93000});
            item.Set(signal_item_field::kTimeEnd, DWORD{150000});
            item.SetText(signal_item_field::kSecuid, "A100200300");  // the peer's Shanghai account
            ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
        }
    }

    // Runs the dialog in mode over every group it lists; the groups it listed.
    std::vector<SPolicyGroup*> RunWithAllTicked(int mode, std::vector<std::string>* results)
    {
        COneKeyCommitDlg dialog(mode, &parent,
                                SOneKeyParts{&store, &lookups, &calendar, &settings, &host, manager.get(), {}});
        EXPECT_TRUE(dialog.Create());
        const std::vector<SPolicyGroup*> listed = dialog.Listed();
        dialog.ClickCheckBox(0);
        qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
        for (const SPolicyGroup* group : listed)
            results->push_back(dialog.ResultText(*group));
        dialog.DestroyWindow();
        return listed;
    }
    // What the next group list tells the store: the groups' state on the server.
    void ServerShows(DWORD status)
    {
        for (const SPolicyGroup* group : store.Groups())
            const_cast<SPolicyGroup*>(group)->Set(head::kServerGroupStatus, status);
    }
};

TEST_F(OneKeyFlow, FivePreparedGroupsAreSubmittedThenStoppedAndDeletedWithOneKeyEach)
{
    std::vector<std::string> submitted;
    ASSERT_EQ(RunWithAllTicked(0, &submitted).size(), static_cast<std::size_t>(kGroups));
    EXPECT_EQ(submitted, std::vector<std::string>(kGroups, "条件单提交完成"));
    EXPECT_EQ(rig.peer.PolicyGroupCount(kyvern_test::kAccount), static_cast<std::size_t>(kGroups));
    EXPECT_TRUE(
        std::ranges::all_of(store.Groups(), [](const SPolicyGroup* g) { return g->Item(0)->IsServerMarked(); }));

    ServerShows(10);
    std::vector<std::string> stopped;
    ASSERT_EQ(RunWithAllTicked(2, &stopped).size(), static_cast<std::size_t>(kGroups));
    EXPECT_EQ(rig.peer.CountReceived(6113), static_cast<std::size_t>(kGroups));
    EXPECT_TRUE(std::ranges::none_of(
        stopped, [](const std::string& r) { return r.empty() || r == COneKeyCommitDlg::kTimeOutText; }));

    ServerShows(30);
    std::vector<std::string> deleted;
    ASSERT_EQ(RunWithAllTicked(4, &deleted).size(), static_cast<std::size_t>(kGroups));
    EXPECT_EQ(rig.peer.CountReceived(6113), static_cast<std::size_t>(2 * kGroups)) << "each stopped with delete";
    EXPECT_TRUE(std::ranges::none_of(store.Groups(), [](const SPolicyGroup* g) { return g->IsLive(); }));
}

// Each answer marks its group in the store; the run writes the store once, at its end, and what
// is on disk then is the store's final state. A group this client submitted stays in its file,
// marked, so the file read back holds the five groups still.
TEST_F(OneKeyFlow, ARunOfAnswersIsSavedOnceAndReadsBackWhole)
{
    const std::string path = GroupFilePath(store.AccountFolder(), kTue);
    const auto readBack = [&path] {
        std::string bytes;
        std::vector<SPolicyGroup> groups;
        EXPECT_TRUE(plat::ReadWholeFile(path, bytes));
        EXPECT_TRUE(ReadGroupFile(std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()), groups, false));
        return std::pair{bytes, groups.size()};
    };
    ASSERT_EQ(readBack().second, static_cast<std::size_t>(kGroups));

    int writes = 0;
    store.SetWriteOptions({[&writes] {
        ++writes;
        return true;
    }});
    std::vector<std::string> submitted;
    ASSERT_EQ(RunWithAllTicked(0, &submitted).size(), static_cast<std::size_t>(kGroups));
    ASSERT_EQ(submitted, std::vector<std::string>(kGroups, "条件单提交完成"));
    EXPECT_EQ(writes, 1) << "the one date's group file, written once for the whole run";

    const auto [bytes, held] = readBack();
    const std::vector<const SPolicyGroup*> stored = store.Groups();
    EXPECT_TRUE(std::ranges::all_of(stored, [](const SPolicyGroup* g) { return g->Item(0)->IsServerMarked(); }));
    const std::vector<BYTE> expected = GroupFileBytes(stored);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), expected) << "the file is the store after the last answer";
    EXPECT_EQ(held, static_cast<std::size_t>(kGroups));
}

// A slow peer: the waits end on each answer, however late, as long as it is within the wait.
// The fake clock stands still, so a wait that ended on anything but the answer would show.
TEST_F(OneKeyFlow, SlowAnswersStillSubmitEveryGroup)
{
    rig.peer.SetAnswerDelay(50);
    std::vector<std::string> submitted;
    ASSERT_EQ(RunWithAllTicked(0, &submitted).size(), static_cast<std::size_t>(kGroups));
    EXPECT_EQ(submitted, std::vector<std::string>(kGroups, "条件单提交完成"));
    EXPECT_EQ(rig.peer.PolicyGroupCount(kyvern_test::kAccount), static_cast<std::size_t>(kGroups));
}

// A missing answer times out the group waited for and ends the run; the groups after it are
// neither sent nor marked.
TEST_F(OneKeyFlow, AMissingAnswerTimesOutItsGroupAndEndsTheRun)
{
    rig.peer.DropAnswer(policy_request::kAddGroup, 2);
    // The clock moves on the UI thread once the request is dropped: by then the dialog waits for
    // that group's answer, so the move cannot come before the wait began. The driver only raises
    // a flag; a timer of the UI thread's own loop sees it and moves the clock.
    std::atomic<bool> dropped{false};
    QTimer mover;
    mover.setInterval(1);
    QObject::connect(&mover, &QTimer::timeout, [&] {
        if (dropped.exchange(false)) {
            mover.stop();
            rig.Advance(COneKeyCommitDlg::kAnswerWaitMs + 1);
        }
    });
    mover.start();
    rig.Drive([this, &dropped] {
        EXPECT_TRUE(rig.peer.WaitFor([this] { return rig.peer.DroppedAnswerCount() == 1; }));
        dropped = true;
    });
    std::vector<std::string> submitted;
    ASSERT_EQ(RunWithAllTicked(0, &submitted).size(), static_cast<std::size_t>(kGroups));
    rig.Join();
    EXPECT_EQ(submitted, (std::vector<std::string>{"条件单提交完成", COneKeyCommitDlg::kTimeOutText, "", "", ""}));
    EXPECT_EQ(rig.peer.CountReceived(policy_request::kAddGroup), 2U);
    EXPECT_EQ(rig.peer.PolicyGroupCount(kyvern_test::kAccount), 1U);
}

}  // namespace
