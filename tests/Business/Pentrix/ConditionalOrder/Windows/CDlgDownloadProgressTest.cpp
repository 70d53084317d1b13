/*
 * Checks the progress window shown during downloads, above all that the main window is disabled
 * exactly while a download is shown. The dialog reaches the main window through the function given
 * to its constructor. It passes events, timer ticks and closing on to its owner according to the
 * owner kind it was built with. A logging owner records these calls, and a test host supplies the
 * main window.
 */
#include "Common/Controls/CDlgDownloadProgress.h"

#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/IDownloadProgressOwner.h"
#include "Common/Messages/CommonMessages.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes one word for each call, so a single comparison checks which calls arrived and in what
// order.
class LoggingOwner final : public IDownloadProgressOwner {
public:
    std::vector<std::string> calls;
    LRESULT OnTradeEvent(WPARAM, LPARAM) override
    {
        calls.push_back("event");
        return 0;
    }
    void CheckTimeout() override { calls.push_back("timeout"); }
    void OnUserCancel() override { calls.push_back("cancel"); }
};

class DownloadProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window exists before the host is made known, and TearDown goes the other way
        // round, so the global host never points to one without a window.
        host.CreateMainWindow();
        SetPentrixHost(&host);
    }
    void TearDown() override
    {
        SetPentrixHost(nullptr);
        host.mainWindow.DestroyWindow();
    }

    PentrixTestHost host;
};

TEST_F(DownloadProgress, ShowingDisablesTheMainWindowAndHidingEnablesIt)
{
    LoggingOwner owner;
    CDlgDownloadProgress dialog(nullptr, CDlgDownloadProgress::kOwnerDataManager, &owner, &EnableMainWindow);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), "数据获取");
    EXPECT_EQ(dialog.GetDlgItemText(CDlgDownloadProgress::kTextId), "正在下载所需数据...");
    dialog.SetRange(0, 7);
    dialog.SetPos(3);
    EXPECT_EQ(dialog.Maximum(), 7);
    EXPECT_EQ(dialog.Pos(), 3);
    dialog.ShowDownloading();
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_FALSE(host.mainWindow.IsWindowEnabled());
    dialog.SetText("资金数据下载完成。");
    EXPECT_EQ(dialog.Text(), "资金数据下载完成。");
    dialog.HideProgress();
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Hiding also clears the text, so the next download does not start with the last message of
    // this one.
    EXPECT_EQ(dialog.Text(), "");
    EXPECT_TRUE(host.mainWindow.IsWindowEnabled());
    dialog.DestroyWindow();
}

TEST_F(DownloadProgress, ShowsOnlyThroughShowDownloading)
{
    LoggingOwner owner;
    CDlgDownloadProgress dialog(nullptr, CDlgDownloadProgress::kOwnerDataManager, &owner, &EnableMainWindow);
    ASSERT_TRUE(dialog.Create());
    const auto showDirectly = [&dialog] {
        (void)dialog.ShowWindow(SW_SHOW);
        // A direct show is undone by a queued event and not at once, so the result can be checked
        // only after events have run.
        QCoreApplication::processEvents();
    };
    showDirectly();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(host.mainWindow.IsWindowEnabled());

    // A download that claims the window before the undo runs keeps it.
    (void)dialog.ShowWindow(SW_SHOW);
    // The undo from the line above is still waiting in the queue at this point; the claim made
    // here has to cancel its effect.
    dialog.ShowDownloading();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.IsWindowVisible());
    showDirectly();
    EXPECT_TRUE(dialog.IsWindowVisible());

    // Hiding gives up the claim, so a direct show is undone again afterwards.
    dialog.HideProgress();
    showDirectly();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(host.mainWindow.IsWindowEnabled());
    dialog.DestroyWindow();
}

TEST_F(DownloadProgress, OwnerDecidesWhatEventsTimerAndCloseReach)
{
    struct Case {
        int owner;
        std::vector<std::string> calls;  // after an event, the timer and a close
    };
    // Kind decides how much gets through: the data service hears all three, the data manager just
    // the event, and the unknown kind 3 nothing.
    const Case cases[] = {
        {CDlgDownloadProgress::kOwnerDataService, {"event", "timeout", "cancel"}},
        {CDlgDownloadProgress::kOwnerDataManager, {"event"}},
        {3, {}},
    };
    for (const Case& c : cases) {
        LoggingOwner owner;
        CDlgDownloadProgress dialog(nullptr, c.owner, &owner, &EnableMainWindow);
        ASSERT_TRUE(dialog.Create());
        // The window is shown first so that the close has something to hide and a disabled main
        // window to enable again, even for owners that are not told about it.
        dialog.ShowDownloading();
        EXPECT_EQ(dialog.SendMessage(::WM_KYVERN_EVENT, 0, 0), 0);
        (void)dialog.SendMessage(WM_TIMER, CDlgDownloadProgress::kTimeoutTimer);
        (void)dialog.SendMessage(WM_CLOSE);
        EXPECT_EQ(owner.calls, c.calls) << c.owner;
        // Closing only hides: the window stays for the next download.
        EXPECT_NE(dialog.GetSafeHwnd(), HWND{}) << c.owner;
        EXPECT_FALSE(dialog.IsWindowVisible()) << c.owner;
        EXPECT_TRUE(host.mainWindow.IsWindowEnabled()) << c.owner;
        dialog.DestroyWindow();
    }
}

}  // namespace
