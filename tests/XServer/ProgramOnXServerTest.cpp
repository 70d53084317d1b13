// The program as an investor starts it, on a real X display: the host program from the build's
// program folder, laid out as scripts/run.sh runs it, against the demo's trading-server and
// document peers. The login is typed into the login dialog; the windows are opened through the
// trading view's command interface, as the market-data client opens them; after each, the
// screen is grabbed and the main window must be painted. Offscreen painting hides what only a
// real display shows (the browser engine's OpenGL surfaces above all), so this runs under a
// virtual X server only (label xserver).
#include "Platform/CLocalEndpoint.h"
#include "Platform/GbkCodec.h"
#include "Platform/WindowMessages.h"
#include "support/TempFolder.h"
#include "support/XServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString kProgramFolder = QStringLiteral(CALVOX_PROGRAM_DIR);
const QString kDemoFixtures = QStringLiteral(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo");
// The ports of the demo deployment's settings (scripts/run.sh).
const QString kTradingPort = QStringLiteral("18600");
const QString kDocumentPort = QStringLiteral("9080");
// What scripts/run.sh tells the investor to type.
const char* const kAccount = "100200300";
const char* const kPassword = "123456";
const char* const kVerificationCode = "1234";
// The endpoint the market-data client hands the trading view its commands through.
const char* const kCommandEndpoint = "calvox-market-data-link";

// The caps of the waits below: the program is a real process, built with the sanitizers in CI
// and sharing two loaded cores, so each step may take long; a cap only ends a broken run.
constexpr int kStartCapMs = 120'000;
constexpr int kStepCapMs = 90'000;
constexpr int kPollMs = 250;

// Polls condition until it holds or the cap passes.
template <typename Condition> bool PollUntil(Condition condition, int capMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > capMs)
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

// xdotool's output, or nothing when it failed.
QString XdoTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QRect WindowGeometry(const QString& window)
{
    const QStringList lines =
        XdoTool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split(QLatin1Char('\n'));
    QRect rect;
    for (const QString& line : lines) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            rect.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            rect.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            rect.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            rect.setHeight(value);
    }
    return rect;
}

struct SWindow {
    QString id;
    QString name;
    QRect rect;
};

// The windows of a process that show on the screen (the main window waits off the screen while
// the login runs), the largest first.
std::vector<SWindow> ShownWindows(qint64 pid)
{
    std::vector<SWindow> shown;
    const QString found = XdoTool(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& id : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        SWindow window{id, XdoTool({QStringLiteral("getwindowname"), id}), WindowGeometry(id)};
        if (window.rect.intersects(QGuiApplication::primaryScreen()->geometry()))
            shown.push_back(window);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const SWindow& a, const SWindow& b) {
        return qint64(a.rect.width()) * a.rect.height() > qint64(b.rect.width()) * b.rect.height();
    });
    return shown;
}

// A process of the test, ended when the test ends.
class CChild {
public:
    CChild() = default;
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;
    ~CChild()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        (void)m_process.waitForFinished(10'000);
    }

    bool Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
    {
        m_output.clear();
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
        return m_process.waitForStarted(kStartCapMs);
    }

    // Starts a peer until it says ready: a peer that cannot take its fixed port (the same test of
    // another build, running at the same time on this machine) ends, and is started again.
    bool StartListening(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                        const QString& ready)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kStartCapMs) {
            if (Start(program, arguments, environment) && WaitForOutput(ready, kStartCapMs))
                return true;
            if (Running())
                return false;
            (void)m_process.waitForFinished(10'000);
            QThread::msleep(kPollMs);
        }
        return false;
    }

    // Waits until the output so far holds text.
    bool WaitForOutput(const QString& text, int capMs)
    {
        return PollUntil(
                   [&] {
                       (void)m_process.waitForReadyRead(0);
                       m_output += QString::fromUtf8(m_process.readAll());
                       return m_output.contains(text) || m_process.state() == QProcess::NotRunning;
                   },
                   capMs) &&
               m_output.contains(text);
    }

    [[nodiscard]] bool Running() const { return m_process.state() == QProcess::Running; }
    [[nodiscard]] qint64 Pid() const { return m_process.processId(); }
    QString Output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }

private:
    QProcess m_process;
    QString m_output;
};

// What a grab of the main window shows: enough colours and little black, as a painted window of
// controls, lists and text does; a window whose surfaces went black, or that was never painted,
// fails both.
struct SPaintedness {
    int colours = 0;
    double blackShare = 0;
    [[nodiscard]] bool Painted() const { return colours >= 24 && blackShare < 0.25; }
};

SPaintedness Measure(const QImage& image)
{
    QSet<QRgb> colours;
    qint64 black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            if (qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16)
                ++black;
        }
    }
    const qint64 pixels = qint64(image.width()) * image.height();
    return {static_cast<int>(colours.size()), pixels > 0 ? double(black) / double(pixels) : 1.0};
}

// Share of the pixels that differ between two grabs of the same size.
double ChangedShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return double(changed) / (double(a.width()) * a.height());
}

class ProgramOnXServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        CALVOX_SKIP_UNLESS_ON_X_SERVER();
        ASSERT_FALSE(XdoTool({QStringLiteral("version")}).isEmpty()) << "xdotool is missing (scripts/setup.sh)";
        // A home and a runtime folder of the test's own: a fresh user, whose program instance and
        // command endpoint are the ones started here.
        m_runtime = QString::fromStdString(m_home.File("run"));
        ASSERT_TRUE(QDir().mkpath(m_runtime));
        ASSERT_EQ(::chmod(m_runtime.toLocal8Bit().constData(), 0700), 0);
        ::setenv("XDG_RUNTIME_DIR", m_runtime.toLocal8Bit().constData(), 1);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), QString::fromStdString(m_home.Path()));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Built with AddressSanitizer, the program must let the browser engine's library free its
        // objects through a base of another size, as the browser tests do.
        const QString asan = m_environment.value(QStringLiteral("ASAN_OPTIONS"));
        m_environment.insert(QStringLiteral("ASAN_OPTIONS"),
                             asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("new_delete_type_mismatch=0"));
        // The engine refuses to start its sandbox as root, which CI may run as.
        if (::geteuid() == 0)
            m_environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
        m_screens = QDir(QStringLiteral(CALVOX_BUILD_DIR "xserver-screens"));
        ASSERT_TRUE(m_screens.mkpath(QStringLiteral(".")));
    }

    void StartPeersAndProgram()
    {
        ASSERT_TRUE(m_tradingPeer.StartListening(kProgramFolder + "trading-server-peer",
                                                 {QStringLiteral("--port"), kTradingPort, QStringLiteral("--settings"),
                                                  kProgramFolder + "Settings", QStringLiteral("--fixtures"),
                                                  kDemoFixtures, QStringLiteral("--hello"), QStringLiteral("1")},
                                                 m_environment, QStringLiteral("listening on port")))
            << m_tradingPeer.Output().toStdString();
        ASSERT_TRUE(m_documentPeer.StartListening(kProgramFolder + "fund-document-peer",
                                                  {QStringLiteral("--port"), kDocumentPort}, m_environment,
                                                  QStringLiteral("serving")))
            << m_documentPeer.Output().toStdString();
        ASSERT_TRUE(m_program.Start(kProgramFolder + "Ostrel", {}, m_environment));
    }

    // The program's largest window on the screen, once there is one at least minWidth wide.
    std::optional<SWindow> WaitForWindow(int minWidth, int capMs)
    {
        std::optional<SWindow> window;
        (void)PollUntil(
            [&] {
                const std::vector<SWindow> shown = ShownWindows(m_program.Pid());
                if (!shown.empty() && shown.front().rect.width() >= minWidth)
                    window = shown.front();
                return window.has_value() || !m_program.Running();
            },
            capMs);
        return window;
    }

    static void TypeLogin(const QString& dialog)
    {
        // Without a window manager the dialog takes the keyboard only when asked to. Return
        // walks from the account to the password and the code, and then logs in.
        (void)XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
        for (const char* text : {kAccount, kPassword, kVerificationCode}) {
            (void)XdoTool(
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QString::fromLatin1(text)});
            (void)XdoTool({QStringLiteral("key"), QStringLiteral("Return")});
        }
    }

    // The screen's part in rect, once two grabs a moment apart agree (and, when painted is set,
    // show a painted window: a surface of the browser engine may stay black for a moment while
    // it starts, on a loaded machine for longer than one poll).
    static QImage SettledGrab(const QRect& rect, bool painted = false)
    {
        QImage last;
        QImage now;
        (void)PollUntil(
            [&] {
                last = now;
                now = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(rect);
                return !last.isNull() && ChangedShare(last, now) == 0.0 && (!painted || Measure(now).Painted());
            },
            kStepCapMs);
        return now;
    }

    // Opens a window by its menu path, as the market-data client asks the trading view to.
    static void Open(const std::string& menuPath)
    {
        plat::LocalMessage message;
        message.id = WM_COPYDATA;
        message.data = plat::Utf8ToGbk("/selwnd=" + menuPath);
        message.data.push_back('\0');
        std::string error;
        ASSERT_TRUE(CLocalEndpoint::Send(kCommandEndpoint, message, &error)) << error;
    }

    void Save(const QImage& image, const char* name) const
    {
        (void)image.save(m_screens.filePath(QLatin1String(name)));
    }

    TempFolder m_home;
    QString m_runtime;
    QProcessEnvironment m_environment;
    QDir m_screens;
    CChild m_tradingPeer;
    CChild m_documentPeer;
    CChild m_program;
};

// The names of the windows that show once the program has logged in (its main window and the
// main window's native parts), besides the demo's trade notice, which may come at any time.
QSet<QString> NamesOf(const std::vector<SWindow>& windows)
{
    QSet<QString> names{QStringLiteral("成交回报")};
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
    ASSERT_TRUE(dialog) << "no login dialog\n" << m_program.Output().toStdString();
    // The dialog takes the fields once it shows the server's verification picture (request 112).
    ASSERT_TRUE(m_tradingPeer.WaitForOutput(QStringLiteral("request 112 "), kStepCapMs))
        << m_tradingPeer.Output().toStdString();
    (void)SettledGrab(dialog->rect);
    TypeLogin(dialog->id);

    const std::optional<SWindow> frame = WaitForWindow(640, kStepCapMs);
    ASSERT_TRUE(frame) << "no main window after the login\n" << m_program.Output().toStdString();
    QImage before = SettledGrab(frame->rect, true);
    Save(before, "logged-in.png");
    EXPECT_TRUE(Measure(before).Painted());
    const QSet<QString> expected = NamesOf(ShownWindows(m_program.Pid()));

    struct SStep {
        const char* path;
        const char* picture;
    };
    // The web page is the OTC funds' landing page, a local page in the browser engine.
    for (const SStep& step : {SStep{"\\股票\\买入", "buy-view.png"}, SStep{"\\基金\\场外基金", "web-page.png"},
                              SStep{"\\基金\\基金转换", "fund-view.png"}}) {
        SCOPED_TRACE(step.path);
        Open(step.path);
        if (HasFatalFailure())
            return;
        // The window opens inside the main window, which changes, and paints.
        QImage after;
        ASSERT_TRUE(PollUntil(
            [&] {
                after = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(frame->rect);
                return ChangedShare(before, after) > 0.02;
            },
            kStepCapMs))
            << "the main window did not change";
        after = SettledGrab(frame->rect, true);
        Save(after, step.picture);
        const SPaintedness seen = Measure(after);
        EXPECT_TRUE(seen.Painted()) << seen.colours << " colours, " << seen.blackShare * 100 << "% black";
        // No box or dialog came up instead.
        for (const SWindow& window : ShownWindows(m_program.Pid()))
            EXPECT_TRUE(expected.contains(window.name)) << window.name.toStdString();
        before = after;
    }
}

}  // namespace
