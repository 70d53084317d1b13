// Every way the investor leaves the program ends it with status 0 and, when it was built with the
// sanitizers, without a report: the login dialog's 取消, its ×, Escape and the window manager's
// close; the trading screen's lock screen, the title bar's close while a plug-in's dialog is open
// and a lost connection; and the desktop session's end (SIGTERM) at the login, at the trading
// screen and in a plug-in's dialog. Each test starts its peers and program folder once and the
// program anew for each way out, with the user's home of the runs before, as an investor starts
// it again.
#include "ProgramOnXServer.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace xprogram;

// The centres of the login dialog's 取消 button and of the × it paints in its title band, at
// 96 dpi.
constexpr QPointF kLoginCancel(95 + 70 + 10 + 35, 172 + 12);
constexpr QPointF kLoginCross(416 - 5 - 9, 8 + 9);

// 锁定 is the only red text at the right of the trading screen's title bar.
bool IsLockRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}
// The height of the main window's band that holds the title bar, the red pixels 锁定 paints at
// least, and the distance from its centre to that of 系统, the next button.
constexpr int kTitleBand = 60;
constexpr int kLockPixels = 10;
constexpr int kNextTitleButton = 39;
// A point inside the first item of a menu of the trading screen, from the menu's corner.
constexpr QPoint kFirstMenuItem(30, 10);
// How long a window that should not come is waited for.
constexpr int kQuietMs = 3000;

class ProgramExitsOnXServer : public ProgramOnXServer {
protected:
    // The program started anew: its login dialog.
    std::optional<SWindow> StartToTheLoginDialog()
    {
        StartProgram();
        if (HasFatalFailure())
            return std::nullopt;
        const std::optional<SWindow> dialog = WaitForWindow(0, kStartCapMs);
        EXPECT_TRUE(dialog) << "no login dialog\n" << m_program->Output().toStdString();
        return dialog;
    }

    // The program started anew, at its login dialog once that takes the keyboard.
    std::optional<SWindow> StartAtTheLogin()
    {
        const std::optional<SWindow> dialog = StartToTheLoginDialog();
        if (!dialog || !WaitUntilTheLoginTakesKeys(*dialog))
            return std::nullopt;
        return dialog;
    }

    // The program started anew and logged in: its main window.
    std::optional<SWindow> StartAtTheTradingScreen()
    {
        const std::optional<SWindow> dialog = StartToTheLoginDialog();
        if (!dialog)
            return std::nullopt;
        LogIn(*dialog);
        const std::optional<SWindow> frame = WaitForWindow(640, kStepCapMs);
        EXPECT_TRUE(frame) << "no main window after the login\n" << m_program->Output().toStdString();
        if (!frame)
            Save(GrabScreen(QGuiApplication::primaryScreen()->geometry()), "no-main-window.png");
        if (frame)
            (void)SettledGrab(*frame);
        return frame;
    }

public:
    // The ways out of the trading screen, each to its end (the program then ends by itself).
    void EndTheSessionAt(const SWindow&);
    void LeaveTheLockScreen(const SWindow& frame);
    void CloseWhileAPluginDialogIsOpen(const SWindow& frame);
    void EndTheSessionInAPluginDialog(const SWindow& frame);
    void LeaveAfterTheConnectionWasLost(const SWindow& frame);

    static int FailureCount()
    {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }

    std::optional<SWindow> OpenAPluginDialog(const SWindow& frame);

    // The names of the program's windows on the screen, for a failure's message.
    std::string ShownNames()
    {
        std::string names;
        for (const SWindow& window : ShownWindows(m_program->Pid()))
            names += " [" + window.name.toStdString() + "]";
        return names;
    }
};

// What a desktop session that ends does to the programs still running in it.
void EndTheSession(qint64 pid)
{
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
}

TEST_F(ProgramExitsOnXServer, LeavingTheLoginEndsWithStatusZero)
{
    StartPeers();
    if (HasFatalFailure())
        return;
    struct SWay {
        const char* name;
        void (*leave)(const SWindow& dialog, qint64 pid);
    };
    for (const SWay& way : {
             SWay{"取消", [](const SWindow&d, qint64) { ClickAt(OnLoginDialog(d, kLoginCancel)); }},
             SWay{"×", [](const SWindow&d, qint64) { ClickAt(OnLoginDialog(d, kLoginCross)); }},
             SWay{"Escape", [](const SWindow&d, qint64) { PressIn(d, "Escape"); }},
             SWay{"the window manager's close", [](const SWindow&d, qint64) { xserver::AskToClose(d.id.toULong()); }},
             SWay{"SIGTERM", [](const SWindow&, qint64 pid) { EndTheSession(pid); }},
         }) {
        SCOPED_TRACE(way.name);
        const std::optional<SWindow> dialog = StartAtTheLogin();
        if (!dialog)
            continue;
        way.leave(*dialog, m_program->Pid());
        ExpectProgramEndsCleanly();
    }
}

void ProgramExitsOnXServer::EndTheSessionAt(const SWindow&)
{
    EndTheSession(m_program->Pid());
}

// The centre of 锁定 in the trading screen's title bar, on the screen.
std::optional<QPoint> LockButton(const SWindow& frame)
{
    const QRect place = WindowGeometry(frame.id);
    const QImage shown = GrabScreen(place);
    const QImage band = shown.copy(shown.width() / 2, 0, shown.width() / 2, kTitleBand);
    int count = 0;
    QPoint sum;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x)
            if (IsLockRed(band.pixel(x, y))) {
                ++count;
                sum += QPoint(x, y);
            }
    if (count < kLockPixels)
        return std::nullopt;
    return place.topLeft() + QPoint(shown.width() / 2, 0) + sum / count;
}

// The 锁定 button locks the screen; the title bar's close then asks the exit question as ever.
void ProgramExitsOnXServer::LeaveTheLockScreen(const SWindow& frame)
{
    const QImage before = GrabWindow(frame);
    const std::optional<QPoint> lock = LockButton(frame);
    ASSERT_TRUE(lock) << "no 锁定 in the title bar";
    ClickAt(*lock);
    ASSERT_TRUE(PollUntil([&] { return ChangedShare(before, GrabWindow(frame)) > 0.2; }, kStepCapMs))
        << "the screen did not lock" << ShownNames();
    CloseThroughTheExitDialog();
}

// The central plug-in's settings dialog, through the title bar's 系统 menu: a plug-in's modal
// dialog over the main window.
std::optional<SWindow> ProgramExitsOnXServer::OpenAPluginDialog(const SWindow& frame)
{
    const std::optional<QPoint> lock = LockButton(frame);
    EXPECT_TRUE(lock) << "no 锁定 in the title bar";
    if (!lock)
        return std::nullopt;
    // 系统 is the title bar's next button, 34 + 5 pixels on at 96 dpi. Its menu opens as a window
    // of its own, whose first item, 交易系统设置, is clicked.
    QSet<QString> before;
    for (const SWindow& window : ShownWindows(m_program->Pid()))
        before.insert(window.id);
    ClickAt(*lock + QPoint(kNextTitleButton, 0));
    std::optional<SWindow> menu;
    EXPECT_TRUE(PollUntil(
        [&] {
            for (const SWindow& window : ShownWindows(m_program->Pid()))
                if (!before.contains(window.id))
                    menu = window;
            return menu.has_value();
        },
        kStepCapMs))
        << "no menu" << ShownNames();
    if (!menu)
        return std::nullopt;
    ClickAt(menu->rect.topLeft() + kFirstMenuItem);
    const std::optional<SWindow> dialog = WaitForNamedWindow(QStringLiteral("系统设置"));
    EXPECT_TRUE(dialog) << "no settings dialog" << ShownNames();
    return dialog;
}

// The title bar's close while a plug-in's dialog is open does nothing, as with every modal window;
// the dialog is then left and the program closed as ever.
void ProgramExitsOnXServer::CloseWhileAPluginDialogIsOpen(const SWindow& frame)
{
    const std::optional<SWindow> dialog = OpenAPluginDialog(frame);
    ASSERT_TRUE(dialog);
    xserver::AskToClose(frame.id.toULong());
    const std::optional<SWindow> exitDialog = WaitForNamedWindow(QStringLiteral("退出确认"), kQuietMs);
    ASSERT_FALSE(exitDialog) << "the exit question came over the dialog";
    ASSERT_TRUE(m_program->Running());
    PressIn(*dialog, "Escape");
    CloseThroughTheExitDialog();
}

// The session ends while a plug-in's dialog is open.
void ProgramExitsOnXServer::EndTheSessionInAPluginDialog(const SWindow& frame)
{
    ASSERT_TRUE(OpenAPluginDialog(frame));
    EndTheSession(m_program->Pid());
}

// The trading server goes away: the program says so in a box, over which the title bar's close
// does nothing; once the box is answered it offers the login again, which the investor leaves, and
// then closes the program as ever.
void ProgramExitsOnXServer::LeaveAfterTheConnectionWasLost(const SWindow& frame)
{
    m_tradingPeer.Kill();
    const std::optional<SWindow> box = WaitForNamedWindow(QStringLiteral("错误"));
    ASSERT_TRUE(box) << "no box for the lost connection" << ShownNames();
    xserver::AskToClose(frame.id.toULong());
    PressIn(*box, "Return");
    std::optional<SWindow> login;
    ASSERT_TRUE(PollUntil(
                    [&] {
                        for (const SWindow& window : ShownWindows(m_program->Pid()))
                            if (window.id != frame.id && window.id != box->id)
                                login = window;
                        return login.has_value() || !m_program->Running();
                    },
                    kStepCapMs) &&
                login)
        << "no login offered again" << ShownNames();
    PressIn(*login, "Escape");
    CloseThroughTheExitDialog();
}

TEST_F(ProgramExitsOnXServer, LeavingTheTradingScreenEndsWithStatusZero)
{
    StartPeers();
    if (HasFatalFailure())
        return;
    struct SWay {
        const char* name;
        void (ProgramExitsOnXServer::*leave)(const SWindow& frame);
    };
    // The lost connection ends the trading peer: it comes last.
    for (const SWay& way :
         {SWay{"SIGTERM", &ProgramExitsOnXServer::EndTheSessionAt},
          SWay{"the lock screen", &ProgramExitsOnXServer::LeaveTheLockScreen},
          SWay{"the title bar's close over a plug-in's dialog", &ProgramExitsOnXServer::CloseWhileAPluginDialogIsOpen},
          SWay{"SIGTERM in a plug-in's dialog", &ProgramExitsOnXServer::EndTheSessionInAPluginDialog},
          SWay{"a lost connection", &ProgramExitsOnXServer::LeaveAfterTheConnectionWasLost}}) {
        SCOPED_TRACE(way.name);
        const std::optional<SWindow> frame = StartAtTheTradingScreen();
        if (!frame)
            continue;
        const int failuresBefore = FailureCount();
        (this->*way.leave)(*frame);
        // A way that stopped half-way leaves a program that does not end by itself.
        if (FailureCount() == failuresBefore)
            ExpectProgramEndsCleanly();
    }
}

}  // namespace
