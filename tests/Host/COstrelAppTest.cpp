/*
 * Runs COstrelApp through whole program starts: failed, refused, successful and second ones, plus
 * the saving and restoring of the window placement. SetUp writes the product names to the
 * settings, Options points an app at the test folder, and InitInstance does the work under test. A
 * successful start has to be paired with ExitInstance, which saves the placement and releases the
 * plug-ins. Several app objects may live in one test and then share the instance lock, the
 * registry and the stored placement, so their order and scope matter.
 */
#include "Host/COstrelApp.h"

#include "Host/CMainFrame.h"
#include "Host/CWindowPlacementProfile.h"
#include "HostTestFolder.h"
#include "Platform/ProfileFile.h"
#include "Platform/RegistryStore.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "support/ScriptedPresenter.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Both names contain non-ASCII text, so they also check that it survives the settings file, the
// registry key and the window title.
constexpr const char* kCompany = "Velmora测试";
constexpr const char* kAppName = "Velmora交易客户端 测试版";
// A safety net for the hand-off between two instances over the local socket; the message is
// in the kernel before the wait starts, so the wait ends at once.
constexpr std::uint32_t kHandOffWaitMs = 5000;

class OstrelApp : public ::testing::Test {
protected:
    // The names have to be stored before an app is initialised: the frame's title, the registry
    // key and the placement key are checked against them.
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder.Program() + "Settings");
        WriteProduct("CompanyName", kCompany);
        WriteProduct("AppName", kAppName);
    }
    void WriteProduct(const char* key, const char* value) const
    {
        // ASSERT leaves only this helper, not the test that called it, but the failure is still
        // recorded.
        ASSERT_TRUE(plat::WriteProfileString(CProductSettings::FilePath(m_folder.Program()), "Common", key, value));
    }
    AppOptions Options(const std::string& commandLine = {})
    {
        AppOptions options;
        options.programFolder = m_folder.Program();
        options.executablePath = m_folder.Program() + "Ostrel";
        options.commandLine = commandLine;
        // Passed as a plain pointer, so an app must not outlive the fixture; the tests keep theirs
        // as locals.
        options.launcher = &m_launcher;
        return options;
    }
    static bool Journaled(const std::string& event)
    {
        const auto events = JournalEvents();
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    HostTestFolder m_folder;
    RecordingLauncher m_launcher;
};

TEST_F(OstrelApp, WithoutTheCentralPluginStartUpFailsWithTheMessage)
{
    ScriptedPresenter presenter;
    // Queued beforehand, because the box is shown and answered inside InitInstance.
    presenter.AnswerNextBox(IDOK);
    COstrelApp app(Options());
    EXPECT_EQ(app.InitInstance(), FALSE);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    const MessageBoxCall& box = presenter.Boxes()[0];
    EXPECT_EQ(box.text, "主程序未能获取到相关插件的接口，启动失败！");
    EXPECT_EQ(box.caption, "错误");
    EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
    // The box had a real window as its owner, so the frame existed at the time; the next check
    // shows that the failed start removed it.
    EXPECT_NE(box.owner, kNullHwnd);
    EXPECT_FALSE(plat::IsWindow(box.owner));  // the frame is gone again
    EXPECT_EQ(app.MainFrame(), nullptr);
    app.ExitInstance();
}

TEST_F(OstrelApp, RefusedLoginEndsQuietlyAndReleasesThePlugins)
{
    m_folder.AddPlugin("PluginManager", "manager.so");
    JournalSet("manager.login", 0);
    ScriptedPresenter presenter;
    COstrelApp app(Options());
    EXPECT_EQ(app.InitInstance(), FALSE);
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_TRUE(Journaled("manager:login"));
    // ExitInstance has not been called, so a refused login must release the plug-ins within
    // InitInstance itself.
    EXPECT_TRUE(Journaled("manager:uninit"));
    EXPECT_EQ(app.MainFrame(), nullptr);
}

TEST_F(OstrelApp, SuccessfulStartShowsTheTitledFrameAndExitGivesTheLockUp)
{
    m_folder.AddPlugin("PluginManager", "manager.so");
    {
        COstrelApp app(Options());
        ASSERT_EQ(app.InitInstance(), TRUE);
        CMainFrame* frame = app.MainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetWindowText(), kAppName);
        EXPECT_TRUE(frame->IsWindowVisible());
        EXPECT_FALSE(frame->GetWidget()->isMinimized());
        EXPECT_TRUE(Journaled("manager:event:80000"));
        // While it runs, no other instance gets the lock.
        CInstanceHandOff other;
        EXPECT_EQ(other.AcquireInstance(), CInstanceHandOff::Start::Second);
        app.ExitInstance();
        EXPECT_TRUE(Journaled("manager:uninit"));
    }
    CInstanceHandOff next;
    EXPECT_EQ(next.AcquireInstance(), CInstanceHandOff::Start::First);
}

TEST_F(OstrelApp, SecondStartHandsItsArgumentOverRaisesTheFirstAndEnds)
{
    // "APPNAME" is the key "AppName" (profile keys ignore case): the frame's title matches.
    m_folder.AddPlugin("PluginManager", "manager.so");
    // Stays alive until the end of the test, since both later starts must find a running instance.
    COstrelApp first(Options());
    ASSERT_EQ(first.InitInstance(), TRUE);
    QWidget* firstWindow = first.MainFrame()->GetWidget();
    firstWindow->showMinimized();
    ASSERT_TRUE(firstWindow->isMinimized());
    const std::string key = std::string("SOFTWARE\\") + kCompany;

    COstrelApp second(Options("-x /selwnd=股票\\买入 /y"));
    EXPECT_EQ(second.InitInstance(), FALSE);
    EXPECT_EQ(second.MainFrame(), nullptr);
    // The value runs from "/selwnd=" to the end of the command line: "-x " in front is dropped,
    // while " /y" behind it is kept.
    EXPECT_EQ(plat::RegGetString(key, "arg.selwnd"), std::optional<std::string>("/selwnd=股票\\买入 /y"));
    // Both instances share this thread, so the first can react to the request only while messages
    // are pumped here.
    EXPECT_EQ(plat::PumpUntil([&] { return !firstWindow->isMinimized(); }, kHandOffWaitMs), plat::WaitOutcome::Done);

    // Without "/selwnd=" the stored value stays.
    COstrelApp third(Options("-x"));
    EXPECT_EQ(third.InitInstance(), FALSE);
    EXPECT_EQ(plat::RegGetString(key, "arg.selwnd"), std::optional<std::string>("/selwnd=股票\\买入 /y"));
    first.ExitInstance();
}

TEST_F(OstrelApp, PlacementIsSavedWhenTheFrameGoesAndRestoredFromTheProfile)
{
    m_folder.AddPlugin("PluginManager", "manager.so");
    const CWindowPlacementProfile profile(kCompany);
    // The application part of the key is fixed: it is not the AppName written in SetUp, as the
    // profile is given only the company.
    EXPECT_EQ(profile.Key(), std::string("Software\\") + kCompany + "\\交易客户端\\Ostrel");
    {
        COstrelApp app(Options());
        ASSERT_EQ(app.InitInstance(), TRUE);
        app.MainFrame()->GetWidget()->setGeometry(31, 42, 345, 234);
        app.ExitInstance();
    }
    const WindowPlacement saved = profile.Load();
    EXPECT_EQ(saved.showCmd, 1u);
    // A RECT holds edges, not sizes: left 31 plus width 345 gives right 376, and top 42 plus
    // height 234 gives bottom 276.
    EXPECT_EQ(saved.rcNormalPosition, (RECT{31, 42, 31 + 345, 42 + 234}));

    COstrelApp app(Options());
    ASSERT_EQ(app.InitInstance(), TRUE);
    // Starts from the saved record, so that only the rectangle differs from what the app itself
    // wrote.
    WindowPlacement stored = saved;
    stored.rcNormalPosition = RECT{50, 60, 450, 360};
    // Stored after the start, so the new geometry can only come from the explicit RestorePlacement
    // call.
    ASSERT_TRUE(profile.Save(stored, true));
    app.RestorePlacement();
    // The edges 50 to 450 and 60 to 360 become a size of 400 by 300.
    EXPECT_EQ(app.MainFrame()->GetWidget()->geometry(), QRect(50, 60, 400, 300));
    app.ExitInstance();
}

// A placement stored hidden (the profile's default, or a frame saved while hidden) places the
// frame but does not hide it before the login's last step shows it: a window manager that got
// the hide and the show at once could leave the main window withdrawn.
TEST_F(OstrelApp, APlacementStoredHiddenLeavesTheFrameShown)
{
    m_folder.AddPlugin("PluginManager", "manager.so");
    const CWindowPlacementProfile profile(kCompany);
    COstrelApp app(Options());
    ASSERT_EQ(app.InitInstance(), TRUE);
    // Zeroed first, so fields not set below do not carry stray values into the profile.
    WindowPlacement stored{};
    stored.showCmd = SW_HIDE;
    stored.rcNormalPosition = RECT{50, 60, 450, 360};
    ASSERT_TRUE(profile.Save(stored, false));
    app.RestorePlacement();
    const QWidget* frame = app.MainFrame()->GetWidget();
    // The frame was already shown by InitInstance; restoring must apply the rectangle but not the
    // stored hide.
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(frame->geometry(), QRect(50, 60, 400, 300));
    app.ExitInstance();
}

}  // namespace
