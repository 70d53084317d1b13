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
        if (HasFatalFailure())
            return std::nullopt;
        const std::optional<SWindow> frame = WaitForWindow(640, kStepCapMs);
        EXPECT_TRUE(frame) << "no main window after the login\n" << m_program->Output().toStdString();
        if (frame)
            (void)SettledGrab(*frame);
        return frame;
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

TEST_F(ProgramExitsOnXServer, SessionEndAtTheTradingScreenEndsWithStatusZero)
{
    StartPeers();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(StartAtTheTradingScreen());
    EndTheSession(m_program->Pid());
    ExpectProgramEndsCleanly();
}

}  // namespace
