/*
 * Exercises CMainFrame as the host of plug-ins and their views, and as the object that decides how
 * the program ends. The fixture hands the frame counting hooks and a recording launcher, so
 * outcomes are read from counters, launch records and the journal the plug-in fixtures write.
 * Journal values, plug-ins and updater files are set up first, then MakeFrame creates the frame,
 * and a direct call, window message or Qt event drives it. Closing by message is deferred, so
 * those tests copy the window handle, call Settle and only then check that the window is gone.
 */
#include "Host/CMainFrame.h"

#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/IMainFrame.h"
#include "Common/Interfaces/IView.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "HostTestFolder.h"
#include "Platform/WindowMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

class MainFrame : public ::testing::Test {
protected:
    // Has to be set before MakeFrame: the manager plug-in adds its view while the frame is being
    // created, so a later value would leave Views() empty.
    void SetUp() override { JournalSet("manager.addView", 1); }
    // The frame goes while the fixture is still whole. Its hooks write to the counters, which are
    // declared after m_frame and would otherwise end their lifetime before it.
    void TearDown() override { m_frame.reset(); }

    // The hooks capture this and the launcher is passed as a plain pointer, so the fixture has to
    // outlive every frame built from this environment.
    HostEnvironment Environment()
    {
        HostEnvironment env;
        env.programFolder = m_folder.Program();
        // The same path is expected back in the launch record when the program restarts itself,
        // and its file name is the last part of the registry root.
        env.executablePath = m_folder.Program() + "Ostrel";
        env.companyName = "Velmora";
        env.appName = "测试客户端";
        env.launcher = &m_launcher;
        env.releaseInstanceLock = [this] { ++m_lockReleases; };
        env.savePlacement = [this] { ++m_placementSaves; };
        env.quit = [this] { ++m_quits; };
        return env;
    }
    // The plug-in file is put in place before Create, because creation is what loads plug-ins. The
    // reference stays valid until TearDown resets m_frame, even after the window itself has been
    // destroyed.
    CMainFrame& MakeFrame(bool withManager = true)
    {
        if (withManager)
            m_folder.AddPlugin("PluginManager", "manager.so");
        m_frame = std::make_unique<CMainFrame>(Environment());
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(m_frame->Create(400, 300));
        return *m_frame;
    }
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the frame looks for it.
    void AddUpdater(const char* name) const { std::ofstream(m_folder.Program() + name) << "updater"; }
    // Lets the frame run its deferred destruction.
    static void Settle() { plat::ProcessPendingMessages(); }
    // Matches the whole event text and says nothing about order or how often it occurred; tests
    // that need those compare the event list itself.
    static bool Journaled(const std::string& event)
    {
        const auto events = JournalEvents();
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // The frame has several interface bases, so this conversion may adjust the address. The query
    // test compares against exactly this pointer.
    IMainApp* App() { return static_cast<IMainApp*>(m_frame.get()); }

    HostTestFolder m_folder;
    RecordingLauncher m_launcher;
    std::unique_ptr<CMainFrame> m_frame;
    int m_lockReleases = 0;
    int m_placementSaves = 0;
    int m_quits = 0;
};

// ---- IMainApp and IMainFrame -------------------------------------------------------------

struct PathCase {
    const char* name;
    int kind;
    bool ok;
    // Appended to the program folder to form the expected path; not used when ok is false.
    const char* tail;
};

class MainFramePath : public MainFrame, public ::testing::WithParamInterface<PathCase> {};

TEST_P(MainFramePath, FollowsTheKind)
{
    MakeFrame(false);
    char buf[260] = "untouched";
    EXPECT_EQ(App()->GetPath(GetParam().kind, buf, sizeof buf), GetParam().ok ? TRUE : FALSE);
    // A refused kind must leave the caller's buffer as it was, which is why the buffer starts with
    // a recognisable text instead of zeros.
    EXPECT_EQ(std::string(buf), GetParam().ok ? m_folder.Program() + GetParam().tail : std::string("untouched"));
}

// Kinds 0 to 5 are the accepted range; 6 and -1 probe just outside both ends. The folder kinds
// keep their trailing slash, so callers can append a file name directly.
const PathCase kPathCases[] = {
    {"programFolder", 0, true, ""},
    {"plugins", 1, true, "plugins/"},
    {"settings", 2, true, "Settings/"},
    {"privateFolder", 3, true, "private/"},
    {"pluginsPrivate", 4, true, "plugins/private/"},
    {"settingsPrivate", 5, true, "Settings/private/"},
    {"kindSix", 6, false, ""},
    {"negativeKind", -1, false, ""},
};
// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores; hence names such as "kindSix".
INSTANTIATE_TEST_SUITE_P(Host, MainFramePath, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFrame, AppDirAndRegistryRootFitTheCallersBuffer)
{
    MakeFrame(false);
    char dir[260] = {};
    App()->GetAppDir(dir, sizeof dir);
    EXPECT_EQ(std::string(dir), m_folder.Program());

    HKEY root{};
    char buf[260] = {};
    App()->GetRegistryRoot(&root, buf, sizeof buf);
    EXPECT_EQ(root, HKEY_CURRENT_USER);
    // The root is built from the company name, the application name and the executable's file name
    // of the environment, and ends with a backslash.
    EXPECT_EQ(std::string(buf), "Software\\Velmora\\测试客户端\\Ostrel\\");

    // Cut to the buffer, never inside a character ("测" is three bytes).
    char small[19];
    // "Software\Velmora\" takes 17 bytes. Of the 19 in the buffer one is for the terminator, which
    // leaves a single byte; the next character needs three, so it is dropped whole.
    App()->GetRegistryRoot(&root, small, sizeof small);
    EXPECT_EQ(std::string(small), "Software\\Velmora\\");
    char path[8];
    // Cutting is not a failure: the call still returns TRUE with 7 characters and the terminator
    // in the 8 bytes.
    EXPECT_TRUE(App()->GetPath(1, path, sizeof path));
    EXPECT_EQ(std::string(path), m_folder.Program().substr(0, 7));
}

TEST_F(MainFrame, BothHostInterfacesAnswerTheSameQueries)
{
    MakeFrame(false);
    IMainApp* app = App();
    IMainFrame* frame = static_cast<IMainFrame*>(m_frame.get());
    // Each interface carries its own IGeneric part, so both are asked. Ids 0 and 6 must lead to
    // the IMainApp pointer and 5 to the IMainFrame pointer, whichever side the question came
    // through.
    for (IGeneric* asked : {static_cast<IGeneric*>(app), static_cast<IGeneric*>(frame)}) {
        EXPECT_EQ(asked->QueryInterface(0), app);
        EXPECT_EQ(asked->QueryInterface(6), app);
        EXPECT_EQ(asked->QueryInterface(5), frame);
        for (const int other : {1, 2, 9, 416, 5622})
            EXPECT_EQ(asked->QueryInterface(other), nullptr) << other;
    }
    EXPECT_EQ(frame->GetHwnd(), m_frame->GetSafeHwnd());
    EXPECT_EQ(app->GetMainHwnd(), m_frame->GetSafeHwnd());
    frame->SetTitle("新标题");
    EXPECT_EQ(m_frame->GetWindowText(), "新标题");
}

TEST_F(MainFrame, FixedPositionsKeepTheirResultsAndNoExtensionAnswers)
{
    MakeFrame(false);
    IMainApp* app = App();
    // The expected results are constants such as 1, 2, 3 and 255, so a slot that merely returned
    // zero would be noticed here.
    EXPECT_EQ(app->Reserved002(0, 0, 0, 0), 1);
    EXPECT_EQ(app->Reserved003(0, 0), 2);
    EXPECT_EQ(app->Reserved004(0), 3);
    EXPECT_EQ(app->Reserved037(0), 255);
    EXPECT_FALSE(app->Reserved187(0));
    EXPECT_STREQ(app->Reserved186(0), "");
    EXPECT_EQ(app->Reserved189().bytes, MainAppRecord16{}.bytes);
    EXPECT_EQ(app->IsExtensionBlocked(1), 0);
    // No plug-in is loaded in this test, so the extension calls have nobody to answer them and
    // must give null.
    EXPECT_EQ(app->CallExtension(1, 2, 3, 4, 5), nullptr);
    EXPECT_EQ(app->CallExtensionKind1(1, 2, 3, 4), nullptr);
    EXPECT_EQ(app->CallExtensionKind4(1, 2, 3, 4), nullptr);
    EXPECT_EQ(app->CallExtensionWithRect(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), nullptr);
    EXPECT_GT(app->GetDpi(), 0);
    EXPECT_NE(app->GetAppIcon(0), nullptr);
}

// ---- the keyboard ---------------------------------------------------------------------------

// The frame activated again after another window had the keyboard (a box that closed): the
// field inside the view that had the keyboard keeps it; a frame with nothing focused gives the
// keyboard to the active view.
TEST_F(MainFrame, ActivatedAgainTheFieldThatHadTheKeyboardKeepsIt)
{
    CMainFrame& frame = MakeFrame();
    frame.ShowWindow(SW_SHOWNORMAL);
    QWidget* view = CWidgetWnd::WidgetOf(CWnd::FromHandle(frame.Views().back()->GetHwnd()));
    ASSERT_NE(view, nullptr);
    view->setFocusPolicy(Qt::StrongFocus);
    QWidget box(nullptr, Qt::Dialog);
    // A box that accepts focus can take the keyboard when it is activated. Without that the field
    // might keep it and the return to the frame would prove nothing.
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();

    // Nothing inside the frame has had the keyboard yet, so this activation covers the fallback to
    // the active view.
    QApplication::setActiveWindow(frame.GetWidget());
    EXPECT_EQ(QApplication::focusWidget(), view);

    // A child of the view that lives on the stack: it is destroyed when the test body ends, before
    // TearDown deletes the frame, and so detaches itself from the view in time.
    QLineEdit field(view);
    field.show();
    field.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    QApplication::setActiveWindow(&box);
    // Makes sure the keyboard really left the field; otherwise the last check would pass even if
    // the frame restored nothing.
    ASSERT_NE(QApplication::focusWidget(), &field);
    QApplication::setActiveWindow(frame.GetWidget());
    EXPECT_EQ(QApplication::focusWidget(), &field);
}

// ---- creation, views, destruction ----------------------------------------------------------

TEST_F(MainFrame, CreationLoadsPluginsSendsTheEventAndHostsTheView)
{
    CMainFrame& frame = MakeFrame();
    EXPECT_TRUE(Journaled("manager:init"));
    EXPECT_TRUE(Journaled("manager:event:80000"));
    EXPECT_TRUE(Journaled("view:create:0"));
    ASSERT_EQ(frame.Views().size(), 1u);
    QWidget* view = CWidgetWnd::WidgetOf(CWnd::FromHandle(frame.Views().back()->GetHwnd()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), frame.GetWidget());

    // The active view fills the client area.
    frame.ShowWindow(SW_SHOWNORMAL);
    // An uneven size that the frame would hardly have by chance, so the match shows that the view
    // followed the resize.
    frame.GetWidget()->resize(333, 222);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 333, 222));

    // The position is passed on to the view unchanged, negative coordinates included, as happens
    // on a screen left of or above the main one.
    frame.OnMoved(12, -7);
    EXPECT_TRUE(Journaled("view:move:12,-7"));
}

TEST_F(MainFrame, DestructionSavesPlacementThenDestroysViewsThenReleasesPlugins)
{
    CMainFrame& frame = MakeFrame();
    // Drops the events of creation, so the journal can be compared as an exact list.
    JournalClear();
    frame.DestroyWindow();
    const auto events = JournalEvents();
    const std::vector<std::string> expected = {"view:destroy", "manager:uninit"};
    // Comparing the whole list checks the order and also that nothing is destroyed or
    // uninitialised twice.
    EXPECT_EQ(events, expected);
    EXPECT_EQ(m_placementSaves, 1);
    // DestroyWindow ends the window, not the C++ object, which m_frame still owns; the reference
    // may therefore still be asked.
    EXPECT_TRUE(frame.Views().empty());
    EXPECT_EQ(frame.Plugins().Count(), 0u);
}

// ---- the exit decision ---------------------------------------------------------------------

struct ExitCase {
    const char* name;
    int choice;
    int updateFlag;
    const char* updater;  // the updater file in the program folder, or null
    // Passed to the launcher. When false the attempt is still recorded but reported as failed,
    // which leads to the fallback.
    bool updaterStarts;
    // what is started: "silent", "restartSilent", "self", or nothing
    std::vector<const char*> starts;
    bool closes;
    bool minimised;
};

class MainFrameExit : public MainFrame, public ::testing::WithParamInterface<ExitCase> {
protected:
    // Builds the launch records in the order of c.starts. It reads the window handle for "/pwnd=",
    // so it has to run before the close. A case that lists "silent" or "restartSilent" must also
    // name an updater, since c.updater is appended to the path.
    std::vector<LaunchRecord> Expected(const ExitCase& c) const
    {
        std::vector<LaunchRecord> out;
        const std::string pwnd = "/pwnd=" + std::to_string(HandleValue(m_frame->GetSafeHwnd()));
        // Converting each entry to std::string makes the comparisons below compare text instead of
        // pointers.
        for (const std::string start : c.starts) {
            if (start == "self") {
                out.push_back({m_folder.Program() + "Ostrel", {}, m_folder.Program(), true});
                continue;
            }
            // The two updater starts differ only here: a restart asks for "/startmain=1", a plain
            // exit for "/startmain=0".
            const std::string startmain = start == "restartSilent" ? "/startmain=1" : "/startmain=0";
            out.push_back({m_folder.Program() + c.updater,
                           {"/model=2", "/slient=1", startmain, "/md5=1", pwnd},
                           m_folder.Program(),
                           false});
        }
        return out;
    }
};

TEST_P(MainFrameExit, FollowsTheChoice)
{
    const ExitCase& c = GetParam();
    if (c.updater != nullptr)
        AddUpdater(c.updater);
    m_launcher.updaterStarts = c.updaterStarts;
    JournalSet("manager.exitChoice", c.choice);
    JournalSet("manager.updateFlag", c.updateFlag);
    // The updater file and the journal values are already in place, so the frame and the manager
    // find the same state throughout.
    CMainFrame& frame = MakeFrame();
    frame.ShowWindow(SW_SHOWNORMAL);
    const HWND hwnd = frame.GetSafeHwnd();
    const std::vector<LaunchRecord> expected = Expected(c);

    frame.SendMessage(WM_CLOSE);
    // The window is destroyed in a deferred step, so neither the handle nor the quit counter is
    // final before this.
    Settle();

    EXPECT_TRUE(Journaled("manager:exitDialog"));
    EXPECT_EQ(m_launcher.launches, expected);
    EXPECT_EQ(plat::IsWindow(hwnd), !c.closes);
    EXPECT_EQ(m_quits, c.closes ? 1 : 0);
    // The lock goes only when the program ends by one of the exit choices.
    EXPECT_EQ(m_lockReleases, c.choice == 1 || c.choice == 2 ? 1 : 0);
    if (c.closes) {
        // Every way out releases the plug-ins.
        EXPECT_TRUE(Journaled("view:destroy"));
        EXPECT_TRUE(Journaled("manager:uninit"));
    } else {
        // Separates the two choices that keep the window: 3 minimises it, 4 leaves it as it was.
        EXPECT_EQ(frame.GetWidget()->isMinimized(), c.minimised);
    }
}

// For a restart (choice 2), flag 1 starts the updater and flag 0 the program itself. With flag 1
// but no updater file only "self" is started; with an updater that fails, the records show
// "restartSilent" and then "self". For an exit (choice 1) flag 0 starts nothing.
const ExitCase kExitCases[] = {
    {"exitWithUpdate", 1, 1, "Narwell.exe", true, {"silent"}, true, false},
    {"restartWithUpdate", 2, 1, "Narwell.exe", true, {"restartSilent"}, true, false},
    {"restartWithoutUpdate", 2, 0, "Narwell.exe", true, {"self"}, true, false},
    {"restartUpdateWithoutUpdater", 2, 1, nullptr, true, {"self"}, true, false},
    {"restartUpdaterFailsToStart", 2, 1, "Narwell.exe", false, {"restartSilent", "self"}, true, false},
    {"exitWithoutUpdate", 1, 0, "Narwell.exe", true, {}, true, false},
    {"exitWithMarginUpdater", 1, 1, "Narwell_Margin.exe", true, {"silent"}, true, false},
    {"minimise", 3, 1, "Narwell.exe", true, {}, false, true},
    {"stay", 4, 1, "Narwell.exe", true, {}, false, false},
    {"zeroCloses", 0, 1, "Narwell.exe", true, {}, true, false},
    {"unknownCloses", 7, 1, "Narwell.exe", true, {}, true, false},
};
INSTANTIATE_TEST_SUITE_P(Host, MainFrameExit, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFrame, CloseWithoutManagerKeepsTheWindowAndTheLock)
{
    CMainFrame& frame = MakeFrame(false);
    frame.SendMessage(WM_CLOSE);
    Settle();
    EXPECT_TRUE(plat::IsWindow(frame.GetSafeHwnd()));
    EXPECT_EQ(m_lockReleases, 0);
    // With no manager to ask, the choice falls back to staying, so a missing plug-in cannot end
    // the program.
    EXPECT_EQ(frame.TakeExitChoice(), ExitChoiceStay);
}

TEST_F(MainFrame, KeyboardCloseEndsWithoutTheExitDialog)
{
    CMainFrame& frame = MakeFrame();
    const HWND hwnd = frame.GetSafeHwnd();
    // A zero last parameter marks the command as coming from the keyboard; the mouse test below
    // passes a position instead.
    frame.SendMessage(WM_SYSCOMMAND, CMainFrame::kSysCommandClose, 0);
    Settle();
    EXPECT_TRUE(Journaled("manager:systemClose:1"));
    EXPECT_FALSE(Journaled("manager:exitDialog"));
    EXPECT_FALSE(plat::IsWindow(hwnd));
    EXPECT_EQ(m_quits, 1);
}

TEST_F(MainFrame, AltF4InTheFrameIsTheKeyboardClose)
{
    CMainFrame& frame = MakeFrame();
    const HWND hwnd = frame.GetSafeHwnd();
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    // sendEvent handles the key before it returns, so the window found alive on the next line
    // shows that the close was put off.
    QApplication::sendEvent(frame.GetWidget(), &altF4);
    EXPECT_TRUE(plat::IsWindow(hwnd));  // destroyed after the key's handling
    Settle();
    EXPECT_TRUE(Journaled("manager:systemClose:1"));
    EXPECT_FALSE(Journaled("manager:exitDialog"));
    EXPECT_FALSE(plat::IsWindow(hwnd));
    EXPECT_EQ(m_quits, 1);
}

TEST_F(MainFrame, MouseCloseAsksTheExitDialog)
{
    JournalSet("manager.exitChoice", 4);
    CMainFrame& frame = MakeFrame();
    // The last parameter packs the pointer position, x 50 in the low word and y 100 in the high
    // word. Being nonzero, it marks a mouse close, which goes through the exit dialog.
    frame.SendMessage(WM_SYSCOMMAND, CMainFrame::kSysCommandClose, 0x00640032);
    EXPECT_TRUE(Journaled("manager:exitDialog"));
    EXPECT_FALSE(Journaled("manager:systemClose:1"));
}

struct ExitSetupCase {
    const char* name;
    int choice;
    bool closes;
};

class MainFrameExitSetup : public MainFrame, public ::testing::WithParamInterface<ExitSetupCase> {};

TEST_P(MainFrameExitSetup, EndsOnlyForExitAndRestart)
{
    JournalSet("manager.exitChoice", GetParam().choice);
    CMainFrame& frame = MakeFrame();
    frame.ShowWindow(SW_SHOWNORMAL);
    const HWND hwnd = frame.GetSafeHwnd();
    // Posted rather than sent, so it is handled only when messages are processed.
    plat::PostMessage(hwnd, WM_CALVOX_EXIT_SETUP);
    // The first pass delivers the posted message; the second gives the deferred destruction that
    // follows from it a turn as well.
    Settle();
    Settle();
    EXPECT_EQ(plat::IsWindow(hwnd), !GetParam().closes);
    EXPECT_EQ(m_quits, GetParam().closes ? 1 : 0);
    if (GetParam().closes) {
        EXPECT_TRUE(Journaled("manager:uninit"));
    } else {
        EXPECT_FALSE(frame.GetWidget()->isMinimized());  // minimising is the close button's only
    }
}

// An unknown choice stays open here (9), whereas the close button treats unknown values such as 7
// as a close.
const ExitSetupCase kExitSetupCases[] = {
    {"exit", 1, true}, {"restart", 2, true}, {"minimise", 3, false}, {"stay", 4, false}, {"other", 9, false},
};
INSTANTIATE_TEST_SUITE_P(Host, MainFrameExitSetup, ::testing::ValuesIn(kExitSetupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFrame, SetupRestartStartsTheVisibleUpdaterAndEnds)
{
    AddUpdater("Narwell.exe");
    CMainFrame& frame = MakeFrame();
    const HWND hwnd = frame.GetSafeHwnd();
    EXPECT_EQ(frame.SendMessage(WM_CALVOX_SETUP_RESTART), 0);
    Settle();
    // Unlike the silent starts of the exit choices, this one has "/slient=0" and true as its last
    // field. The handle is copied beforehand because the window is gone when the records are
    // compared.
    const std::vector<LaunchRecord> expected = {
        {m_folder.Program() + "Narwell.exe",
         {"/model=2", "/slient=0", "/startmain=1", "/md5=1", "/pwnd=" + std::to_string(HandleValue(hwnd))},
         m_folder.Program(),
         true}};
    EXPECT_EQ(m_launcher.launches, expected);
    EXPECT_EQ(m_lockReleases, 1);
    EXPECT_FALSE(plat::IsWindow(hwnd));
    EXPECT_TRUE(Journaled("manager:uninit"));
    EXPECT_EQ(m_quits, 1);
}

TEST_F(MainFrame, ExitWithoutDialogEndsAndStillReleasesThePlugins)
{
    CMainFrame& frame = MakeFrame();
    const HWND hwnd = frame.GetSafeHwnd();
    EXPECT_EQ(frame.SendMessage(WM_MAINFRM_EXIT_WITHOUT_EXITDLG), 0);
    // The plug-in that sent it is still on the stack: nothing is unloaded yet.
    EXPECT_TRUE(plat::IsWindow(hwnd));
    Settle();
    EXPECT_FALSE(plat::IsWindow(hwnd));
    EXPECT_FALSE(Journaled("manager:exitDialog"));
    EXPECT_TRUE(Journaled("view:destroy"));
    EXPECT_TRUE(Journaled("manager:uninit"));
    EXPECT_EQ(m_placementSaves, 1);
    EXPECT_EQ(m_quits, 1);
    // This way out neither asks nor updates: placement is saved and plug-ins are released, but
    // nothing is started.
    EXPECT_TRUE(m_launcher.launches.empty());
}

}  // namespace
