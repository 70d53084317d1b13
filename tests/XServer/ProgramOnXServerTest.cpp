// The program as an investor starts it, on a real X display: the host program from the build's
// program folder, laid out as scripts/run.sh runs it, against the demo's trading-server and
// document peers. The login is typed into the login dialog once it shows the server's
// verification picture, as an investor waits for it; the windows are opened through the
// trading view's command interface, as the market-data client opens them; after each, the
// screen is grabbed and the main window must be painted. Offscreen painting hides what only a
// real display shows (the browser engine's OpenGL surfaces above all), so this runs under a
// virtual X server only (label xserver). The peers listen on ports the system gives, and the
// program runs from a program folder of the test's own whose settings name them, so that the
// demo (scripts/run.sh, on the deployment's ports) may run beside the test.
#include "ProgramOnXServer.h"

#include <gtest/gtest.h>

namespace {

using namespace xprogram;

// The names of the windows that show once the program has logged in (its main window and the
// main window's native parts), besides the demo's trade notice, which may come at any time, and
// the voting reminder, which the trading view offers a minute after the login: on loaded cores
// the steps below may take longer than that.
QSet<QString> NamesOf(const std::vector<SWindow>& windows)
{
    QSet<QString> names{QStringLiteral("成交回报"), QStringLiteral("网络投票提醒")};
    for (const SWindow& window : windows)
        names.insert(window.name);
    return names;
}

TEST_F(ProgramOnXServer, LogsInAndPaintsABuyViewAWebPageAndAFundView)
{
    StartPeersAndProgram();
    if (HasFatalFailure())
        return;
    const std::optional<SWindow> dialog = WaitForWindow(0, kStartCapMs);
    ASSERT_TRUE(dialog) << "no login dialog\n" << m_program->Output().toStdString();
    LogIn(*dialog);
    if (HasFatalFailure())
        return;

    const std::optional<SWindow> frame = WaitForWindow(640, kStepCapMs);
    ASSERT_TRUE(frame) << "no main window after the login\n" << m_program->Output().toStdString();
    // The main window with its frame lies inside the screen: its status line and the pop-ups at
    // its bottom are never cut.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect framed;
    EXPECT_TRUE(PollUntil(
        [&] {
            framed = FramedGeometry(frame->id);
            return screen.contains(framed);
        },
        kStepCapMs))
        << "the main window's frame from (" << framed.left() << ", " << framed.top() << ") to (" << framed.right()
        << ", " << framed.bottom() << ") leaves the screen";
    QImage before = SettledGrab(*frame);
    Save(before, "logged-in.png");
    EXPECT_TRUE(Measure(before).Painted());
    const QSet<QString> expected = NamesOf(ShownWindows(m_program->Pid()));

    struct SStep {
        const char* path;
        const char* picture;
        // A colour the window's own content shows, when the rest of the main window may look
        // painted without it (0: none).
        QRgb content;
    };
    // The web page is the OTC funds' landing page, a local page in the browser engine, whose
    // heading is red (#c00): a page the engine never painted leaves the business area blank
    // beside the painted tree.
    for (const SStep& step :
         {SStep{"\\股票\\买入", "buy-view.png", 0}, SStep{"\\基金\\场外基金", "web-page.png", qRgb(0xCC, 0, 0)},
          SStep{"\\基金\\基金转换", "fund-view.png", 0}}) {
        SCOPED_TRACE(step.path);
        Open(step.path);
        if (HasFatalFailure())
            return;
        // The window opens inside the main window, which changes, and paints.
        QImage after;
        ASSERT_TRUE(PollUntil(
            [&] {
                after = GrabWindow(*frame);
                return ChangedShare(before, after) > 0.02;
            },
            kStepCapMs))
            << "the main window did not change";
        after = SettledGrab(*frame);
        if (step.content != 0) {
            const qint64 shownBefore = PixelsOf(before, step.content);
            EXPECT_TRUE(PollUntil(
                [&] {
                    after = GrabWindow(*frame);
                    return PixelsOf(after, step.content) > shownBefore + kContentPixels;
                },
                kStepCapMs))
                << "the window's content did not show";
        }
        Save(after, step.picture);
        const SPaintedness seen = Measure(after);
        EXPECT_TRUE(seen.Painted()) << seen.colours << " colours, " << seen.blackShare * 100 << "% black";
        // No box or dialog came up instead.
        for (const SWindow& window : ShownWindows(m_program->Pid()))
            EXPECT_TRUE(expected.contains(window.name)) << window.name.toStdString();
        before = after;
    }

    // The investor ends the program as every day: the title bar's close, then the exit dialog's
    // default, 退出系统. It ends by itself with status 0, and reports nothing when it was built
    // with the sanitizers.
    CloseThroughTheExitDialog();
    ExpectProgramEndsCleanly();
}

}  // namespace
