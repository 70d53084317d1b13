// Every way the investor leaves the program ends it with status 0 and, when it was built with the
// sanitizers, without a report: the login dialog's 取消, its ×, Escape and the window manager's
// close; the trading screen's lock screen, the title bar's close while a plug-in's modal dialog is
// open (the settings, the conditional-order editor, a fund purchase's confirmation) and a lost
// connection; and the desktop session's end (SIGTERM) at the login, at the trading screen and in a
// plug-in's dialog (the settings, the conditional-order editor, a fund purchase's risk
// disclosure). Each test starts its peers and program folder once and the program anew for each
// way out, with the user's home of the runs before, as an investor starts it again.
#include "ProgramOnXServer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QPointF>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace xprogram;

// The centres of the login dialog's 取消 button and of the × it paints in its title band, at
// 96 dpi.
constexpr QPointF kLoginCancel(95 + 70 + 10 + 35, 172 + 12);
constexpr QPointF kLoginCross(416 - 5 - 9, 8 + 9);

// How long a window that should not come is waited for.
constexpr int kQuietMs = 3000;

// Points of the trading screen's pages from its top-left corner, at 96 dpi: the OTC fund
// purchase's code and amount fields, the fund's name it fills once the code is known, and 下单.
constexpr QPoint kPurchaseCode(357, 51);
constexpr QRect kPurchaseName(290, 72, 130, 14);
constexpr QPoint kPurchaseAmount(348, 162);
constexpr QPoint kPurchaseSubmit(392, 218);
// The demo's fund whose first purchase shows its risk disclosure, and the amount bought.
constexpr const char* kFirstTradeFund = "960001";
constexpr const char* kPurchaseAmountText = "1000";
// The windows of the purchase's way: the risk disclosure, whose button takes a click once its
// reading time has passed, the suitability notice and the order's confirmation, the way's end.
const QString kDisclosure = QStringLiteral("风险揭示书");
const QString kSuitability = QStringLiteral("适当性确认");
const QString kPurchaseConfirmation = QStringLiteral("基金交易确认");
// The buttons that accept the two documents, from their window's bottom centre at 96 dpi.
constexpr QPoint kDisclosureOk(0, -18);
constexpr QPoint kSuitabilityOk(-40, -23);

class ProgramExitsOnXServer : public ProgramOnXServer {
protected:
    // The program started anew, at its login dialog once that takes the keyboard.
    std::optional<SWindow> StartAtTheLogin()
    {
        const std::optional<SWindow> dialog = StartToTheLoginDialog();
        if (!dialog || !WaitUntilTheLoginTakesKeys(*dialog))
            return std::nullopt;
        return dialog;
    }

public:
    // The ways out of the trading screen, each to its end (the program then ends by itself).
    void EndTheSessionAt(const SWindow&);
    void LeaveTheLockScreen(const SWindow& frame);
    void CloseWhileAPluginDialogIsOpen(const SWindow& frame) { CloseOver(frame, OpenAPluginDialog(frame)); }
    void EndTheSessionInAPluginDialog(const SWindow& frame) { EndTheSessionIn(OpenAPluginDialog(frame)); }
    void CloseOverTheConditionalOrderEditor(const SWindow& frame)
    {
        CloseOver(frame, OpenTheConditionalOrderEditor(frame));
    }
    void EndTheSessionInTheConditionalOrderEditor(const SWindow& frame)
    {
        EndTheSessionIn(OpenTheConditionalOrderEditor(frame));
    }
    void CloseOverAFundPurchasesConfirmation(const SWindow& frame)
    {
        CloseOver(frame, BuyAFundUpTo(frame, kPurchaseConfirmation));
    }
    void EndTheSessionInAFundPurchasesDisclosure(const SWindow& frame)
    {
        EndTheSessionIn(BuyAFundUpTo(frame, kDisclosure));
    }
    void LeaveAfterTheConnectionWasLost(const SWindow& frame);
    void LeaveWhileTheServerIsAwaited(const QStringList& peerOptions, int leaveAfterMs);

    // A way out of the login dialog.
    struct SLoginWay {
        const char* name;
        void (*leave)(const SWindow& dialog, qint64 pid);
    };
    static std::vector<SLoginWay> LoginWays();

    static int FailureCount()
    {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }

    void CloseOver(const SWindow& frame, const std::optional<SWindow>& dialog);
    void EndTheSessionIn(const std::optional<SWindow>& dialog);
    std::optional<SWindow> BuyAFundUpTo(const SWindow& frame, const QString& stop);
};

// What a desktop session that ends does to the programs still running in it.
void EndTheSession(qint64 pid)
{
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
}

std::vector<ProgramExitsOnXServer::SLoginWay> ProgramExitsOnXServer::LoginWays()
{
    return {
        SLoginWay{"取消", [](const SWindow& d, qint64) { ClickAt(OnLoginDialog(d, kLoginCancel)); }},
        SLoginWay{"×", [](const SWindow& d, qint64) { ClickAt(OnLoginDialog(d, kLoginCross)); }},
        SLoginWay{"Escape", [](const SWindow& d, qint64) { PressIn(d, "Escape"); }},
        SLoginWay{"the window manager's close", [](const SWindow& d, qint64) { xserver::AskToClose(d.id.toULong()); }},
        SLoginWay{"SIGTERM", [](const SWindow&, qint64 pid) { EndTheSession(pid); }},
    };
}

TEST_F(ProgramExitsOnXServer, LeavingTheLoginEndsWithStatusZero)
{
    StartPeers();
    if (HasFatalFailure())
        return;
    for (const SLoginWay& way : LoginWays()) {
        SCOPED_TRACE(way.name);
        const std::optional<SWindow> dialog = StartAtTheLogin();
        if (!dialog)
            continue;
        way.leave(*dialog, m_program->Pid());
        ExpectProgramEndsCleanly();
    }
}

// The server is slow or silent while the login waits for it: the login's answer never comes, or
// every answer after the login comes 2.5 s late (the shareholder list and some twenty downloads,
// one after the other). The investor's 取消 and the session's end both end the program within a
// few seconds, whatever the server does.
void ProgramExitsOnXServer::LeaveWhileTheServerIsAwaited(const QStringList& peerOptions, int leaveAfterMs)
{
    // What "a few seconds" is on two loaded cores with the sanitizers; a program that waits for
    // the server takes a minute and more.
    constexpr int kFewSecondsMs = 15'000;
    StartPeers(peerOptions);
    if (HasFatalFailure())
        return;
    for (const SLoginWay& way : LoginWays()) {
        // The investor's 取消 and the desktop's end; the others end the dialog as 取消 does.
        if (std::string(way.name) != "取消" && std::string(way.name) != "SIGTERM")
            continue;
        SCOPED_TRACE(way.name);
        const std::optional<SWindow> dialog = StartToTheLoginDialog();
        if (!dialog)
            continue;
        // A way that failed leaves the next one its own run.
        const int failuresBefore = FailureCount();
        LogIn(*dialog);
        if (FailureCount() != failuresBefore)
            continue;
        QThread::msleep(static_cast<unsigned long>(leaveAfterMs));
        if (!m_program->Running()) {
            ADD_FAILURE() << "the program ended before it was left\n" << m_program->Output().toStdString();
            continue;
        }
        QElapsedTimer left;
        left.start();
        way.leave(*dialog, m_program->Pid());
        ExpectProgramEndsCleanly();
        const qint64 took = left.elapsed();
        std::printf("%s: the program ended %lld ms after it was left\n", way.name, static_cast<long long>(took));
        EXPECT_LT(took, kFewSecondsMs);
    }
}

TEST_F(ProgramExitsOnXServer, LeavingALoginWhoseAnswerNeverComesEndsWithinSeconds)
{
    LeaveWhileTheServerIsAwaited({QStringLiteral("--fault"), QStringLiteral("login=stall")}, 3000);
}

TEST_F(ProgramExitsOnXServer, LeavingSlowDownloadsEndsWithinSeconds)
{
    LeaveWhileTheServerIsAwaited({QStringLiteral("--answer-delay"), QStringLiteral("2500")}, 8000);
}

// Whether the program's own code has begun to run, told by the crash report's handler of SIGSEGV,
// which the program installs first of all (the system's loader maps the program's libraries
// before any of it runs, which on loaded cores can take longer than the half second the test
// waits, and no program can catch a signal before then). The browser engine's set-up comes after.
bool ProgramCodeRuns(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGSEGV - 1) & 1U) != 0;
    return false;
}

// The session ends while the program is still starting, before its login dialog (the browser
// engine's set-up and the plug-ins take their time): it ends as at the login.
TEST_F(ProgramExitsOnXServer, TheSessionsEndJustAfterTheStartEndsWithStatusZero)
{
    constexpr unsigned long kAfterTheStartMs = 500;
    StartPeers();
    if (HasFatalFailure())
        return;
    QElapsedTimer sinceTheStart;
    sinceTheStart.start();
    StartProgram();
    if (HasFatalFailure())
        return;
    QThread::msleep(kAfterTheStartMs);
    while (!ProgramCodeRuns(m_program->Pid()) && sinceTheStart.elapsed() < kStepCapMs)
        QThread::msleep(10);
    const qint64 sent = sinceTheStart.elapsed();
    EndTheSession(m_program->Pid());
    ExpectProgramEndsCleanly();
    std::printf("the session's end was sent %lld ms after the start; the program ended %lld ms later\n",
                static_cast<long long>(sent), static_cast<long long>(sinceTheStart.elapsed() - sent));
}

void ProgramExitsOnXServer::EndTheSessionAt(const SWindow&)
{
    EndTheSession(m_program->Pid());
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

// An OTC fund bought as the investor buys it, up to the window named stop: the fund's code and the
// amount typed, 下单 pressed, and the windows of the way before stop accepted. The demo's fund
// comes with each of them.
std::optional<SWindow> ProgramExitsOnXServer::BuyAFundUpTo(const SWindow& frame, const QString& stop)
{
    OpenThePage(frame, "\\基金\\场外基金\\基金申购");
    if (HasFatalFailure())
        return std::nullopt;
    const QPoint corner = ClientGeometry(frame.id).topLeft();
    const QImage noName = GrabScreen(kPurchaseName.translated(corner));
    (void)XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), frame.id});
    ClickAt(corner + kPurchaseCode);
    (void)XdoTool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QLatin1String(kFirstTradeFund)});
    // The purchase needs the fund's name, which the code's answer brings.
    EXPECT_TRUE(
        PollUntil([&] { return ChangedShare(noName, GrabScreen(kPurchaseName.translated(corner))) > 0; }, kStepCapMs))
        << "the fund's name did not show" << ShownNames();
    ClickAt(corner + kPurchaseAmount);
    (void)XdoTool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QLatin1String(kPurchaseAmountText)});
    QSet<QString> handled = ShownIds();
    ClickAt(corner + kPurchaseSubmit);
    for (;;) {
        const std::optional<SWindow> shown = WaitForWindowWhere(
            [&](const SWindow& window) { return !handled.contains(window.id) && !ComesAnyTime(window.name); },
            kStepCapMs);
        EXPECT_TRUE(shown) << "the purchase stopped before " << stop.toStdString() << ShownNames();
        if (!shown || shown->name == stop)
            return shown;
        handled.insert(shown->id);
        if (shown->name != kDisclosure && shown->name != kSuitability) {
            ADD_FAILURE() << "the purchase showed " << shown->name.toStdString() << ShownNames();
            return std::nullopt;
        }
        // The document's button is clicked until the document goes: the risk disclosure's refuses
        // clicks while its reading time runs.
        const QRect place = ClientGeometry(shown->id);
        const QPoint ok =
            QPoint(place.center().x(), place.bottom()) + (shown->name == kDisclosure ? kDisclosureOk : kSuitabilityOk);
        EXPECT_TRUE(PollUntil(
            [&] {
                ClickAt(ok);
                return !ShownIds().contains(shown->id);
            },
            kStepCapMs))
            << shown->name.toStdString() << " took no click";
    }
}

// The title bar's close while a plug-in's dialog is open does nothing, as with every modal window;
// the dialog is then left and the program closed as ever.
void ProgramExitsOnXServer::CloseOver(const SWindow& frame, const std::optional<SWindow>& dialog)
{
    ASSERT_TRUE(dialog);
    xserver::AskToClose(frame.id.toULong());
    const std::optional<SWindow> exitDialog = WaitForNamedWindow(QStringLiteral("退出确认"), kQuietMs);
    ASSERT_FALSE(exitDialog) << "the exit question came over the dialog";
    ASSERT_TRUE(m_program->Running());
    PressIn(*dialog, "Escape");
    CloseThroughTheExitDialog();
}

// The session ends while a plug-in's dialog is open.
void ProgramExitsOnXServer::EndTheSessionIn(const std::optional<SWindow>& dialog)
{
    ASSERT_TRUE(dialog);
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
          SWay{"the title bar's close over the conditional-order editor",
               &ProgramExitsOnXServer::CloseOverTheConditionalOrderEditor},
          SWay{"SIGTERM in the conditional-order editor",
               &ProgramExitsOnXServer::EndTheSessionInTheConditionalOrderEditor},
          SWay{"the title bar's close over a fund purchase's confirmation",
               &ProgramExitsOnXServer::CloseOverAFundPurchasesConfirmation},
          SWay{"SIGTERM in a fund purchase's risk disclosure",
               &ProgramExitsOnXServer::EndTheSessionInAFundPurchasesDisclosure},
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
