// Every way the investor leaves the program ends it with status 0 and, when it was built with the
// sanitizers, without a report: the login dialog's 取消, its × and Escape, the trading screen's
// lock screen and a lost connection, and the desktop session's end (SIGTERM) at the login and at
// the trading screen. Each test starts its peers and program folder once and the program anew
// for each way out, with the user's home of the runs before, as an investor starts it again.
#include "ProgramOnXServer.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace xprogram;

// The login dialog's design width (96-dpi pixels), by which the points below scale.
constexpr double kLoginDesignWidth = 416;
// The centres of its 取消 button and of the × it paints in its title band, at 96 dpi.
constexpr QPointF kLoginCancel(95 + 70 + 10 + 35, 172 + 12);
constexpr QPointF kLoginCross(416 - 5 - 9, 8 + 9);

// 锁定 is the only red text at the right of the trading screen's title bar.
bool IsLockRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}
// The height of the main window's band that holds the title bar.
constexpr int kTitleBand = 60;

class ProgramExitsOnXServer : public ProgramOnXServer {
protected:
    // The program started anew, at its login dialog once that takes the keyboard.
    std::optional<SWindow> StartAtTheLogin()
    {
        StartProgram();
        if (HasFatalFailure())
            return std::nullopt;
        const std::optional<SWindow> dialog = WaitForWindow(0, kStartCapMs);
        EXPECT_TRUE(dialog) << "no login dialog\n" << m_program->Output().toStdString();
        if (!dialog || !WaitUntilTheLoginTakesKeys(*dialog))
            return std::nullopt;
        return dialog;
    }

    // The program started anew and logged in: its main window.
    std::optional<SWindow> StartAtTheTradingScreen()
    {
        const std::optional<SWindow> dialog = StartAtTheLogin();
        if (!dialog)
            return std::nullopt;
        LogIn(*dialog);
        const std::optional<SWindow> frame = WaitForWindow(640, kStepCapMs);
        EXPECT_TRUE(frame) << "no main window after the login\n" << m_program->Output().toStdString();
        if (frame)
            (void)SettledGrab(*frame);
        return frame;
    }

public:
    // The ways out of the trading screen, each to its end (the program then ends by itself).
    void EndTheSessionAt(const SWindow&);
    void LeaveTheLockScreen(const SWindow& frame);
    void LeaveAfterTheConnectionWasLost(const SWindow& frame);

    static int FailureCount()
    {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }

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

QPoint OnLoginDialog(const SWindow& dialog, QPointF designPoint)
{
    const double scale = dialog.rect.width() / kLoginDesignWidth;
    return dialog.rect.topLeft() + (designPoint * scale).toPoint();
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

// The 锁定 button locks the screen; the title bar's close then asks the exit question as ever.
void ProgramExitsOnXServer::LeaveTheLockScreen(const SWindow& frame)
{
    const QImage before = GrabWindow(frame);
    const QImage band = before.copy(before.width() / 2, 0, before.width() / 2, kTitleBand);
    qint64 count = 0;
    QPoint sum;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x)
            if (IsLockRed(band.pixel(x, y))) {
                ++count;
                sum += QPoint(x, y);
            }
    ASSERT_GT(count, 10) << "no 锁定 in the title bar";
    ClickAt(WindowGeometry(frame.id).topLeft() + QPoint(before.width() / 2, 0) + sum / static_cast<int>(count));
    ASSERT_TRUE(PollUntil([&] { return ChangedShare(before, GrabWindow(frame)) > 0.2; }, kStepCapMs))
        << "the screen did not lock" << ShownNames();
    (void)SettledGrab(frame);
    Save(GrabWindow(frame), "locked.png");
    CloseThroughTheExitDialog();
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
    for (const SWay& way : {SWay{"SIGTERM", &ProgramExitsOnXServer::EndTheSessionAt},
                            SWay{"the lock screen", &ProgramExitsOnXServer::LeaveTheLockScreen},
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
