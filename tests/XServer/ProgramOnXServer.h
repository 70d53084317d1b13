#pragma once

// The program as an investor starts it, on a real X display, for the tests that run it: its own
// program folder whose settings name the peers, started on ports the system gives, and the X tools
// that find, grab and drive its windows (see ProgramOnXServerTest.cpp).
#include "Platform/CLocalEndpoint.h"
#include "Platform/GbkCodec.h"
#include "Platform/WindowMessages.h"
#include "peers/TradingServer/TradingPeerFixtures.h"
#include "support/TempFolder.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xprogram {

inline const QString kProgramFolder = QStringLiteral(CALVOX_PROGRAM_DIR);
inline const QString kDemoFixtures = QStringLiteral(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo");
inline const QString kConnectSource = QStringLiteral(CALVOX_SOURCE_DIR "deploy/Settings-src/Connect.ini.txt");
// The ports of the demo deployment's settings (scripts/run.sh), which the test's own program
// folder replaces with those its peers were given.
inline const char* const kDemoTradingPort = "Port1=18600";
inline const char* const kDemoDocumentOrigin = "127.0.0.1:9080";
// What scripts/run.sh tells the investor to type; the verification code is the one the demo
// peer's picture shows.
inline const char* const kAccount = "100200300";
inline const char* const kPassword = "123456";
// The endpoint the market-data client hands the trading view its commands through.
inline const char* const kCommandEndpoint = "calvox-market-data-link";

// The caps of the waits below: the program is a real process, built with the sanitizers in CI
// and sharing two loaded cores, so each step may take long; a cap only ends a broken run.
inline constexpr int kStartCapMs = 120'000;
inline constexpr int kStepCapMs = 90'000;
inline constexpr int kPollMs = 250;
// The login dialog's design width (96-dpi pixels), by which its points scale, and the centre of
// its account field.
inline constexpr double kLoginDesignWidth = 416;
inline constexpr QPointF kLoginAccount(95 + 75, 64 + 11);
// Pixels of a window's content colour that show its text is there (a heading of a few
// characters paints hundreds).
inline constexpr qint64 kContentPixels = 30;

// Polls condition until it holds or the cap passes.
template <typename Condition> inline bool PollUntil(Condition condition, int capMs)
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
inline QString XdoTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline QRect WindowGeometry(const QString& window)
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

// A point of the login dialog's design on the screen.
inline QPoint OnLoginDialog(const SWindow& dialog, QPointF designPoint)
{
    const double scale = dialog.rect.width() / kLoginDesignWidth;
    return dialog.rect.topLeft() + (designPoint * scale).toPoint();
}

// The output of an X tool, or nothing when it failed.
inline QString ToolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The window's own rectangle on the screen, as the X server has it (xwininfo's absolute place;
// xdotool's place of a window that no window manager framed counts its offset twice).
inline QRect ClientGeometry(const QString& window)
{
    QRect client;
    for (const QString& line :
         ToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (line.contains(QLatin1String("Absolute upper-left X:")))
            client.moveLeft(value);
        else if (line.contains(QLatin1String("Absolute upper-left Y:")))
            client.moveTop(value);
        else if (line.trimmed().startsWith(QLatin1String("Width:")))
            client.setWidth(value);
        else if (line.trimmed().startsWith(QLatin1String("Height:")))
            client.setHeight(value);
    }
    return client;
}

// The rectangle of a window with the frame its window manager drew around it (the window's own
// rectangle without one).
inline QRect FramedGeometry(const QString& window)
{
    const QRect client = ClientGeometry(window);
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList extents =
        ToolOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")})
            .section(QLatin1Char('='), 1)
            .split(QLatin1Char(','));
    if (extents.size() != 4)
        return client;
    return client.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(), extents[1].trimmed().toInt(),
                           extents[3].trimmed().toInt());
}

// The windows of a process that show on the screen (the main window waits off the screen while
// the login runs), the largest first.
inline std::vector<SWindow> ShownWindows(qint64 pid)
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

// A process of the test, ended when the test ends. Its output goes to a file, never to a pipe:
// a pipe the test does not read while it waits would fill up over a long run (the peer writes
// a line for each request) and stop the process in its next write.
class CChild {
public:
    explicit CChild(std::string logFile) : m_logFile(std::move(logFile)) {}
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
        // Ended with the test's process however that ends, even by a signal that skips the
        // destructor (a time-out of ctest).
        m_process.setChildProcessModifier([] { (void)::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(QString::fromStdString(m_logFile), QIODevice::Truncate);
        m_process.start(program, arguments);
        return m_process.waitForStarted(kStartCapMs);
    }

    // Starts a peer on a port the system gives (--port 0) and waits until it says ready: the port
    // its ready line names, 0 as soon as it has ended without one.
    quint16 StartListening(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                           const QString& ready)
    {
        if (!Start(program, QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments, environment) ||
            !WaitForOutput(ready, kStartCapMs))
            return 0;
        const QRegularExpressionMatch port =
            QRegularExpression(QRegularExpression::escape(ready) + QStringLiteral(".*?(\\d+)\\b")).match(Output());
        return port.hasMatch() ? static_cast<quint16>(port.captured(1).toUInt()) : 0;
    }

    // Waits until the output so far holds text, or the process has ended.
    bool WaitForOutput(const QString& text, int capMs)
    {
        return PollUntil([&] { return Output().contains(text) || !Running(); }, capMs) && Output().contains(text);
    }

    [[nodiscard]] bool Running()
    {
        // Notes an end that came while nobody waited for the process.
        (void)m_process.waitForFinished(0);
        return m_process.state() == QProcess::Running;
    }
    // The exit status of a process that ended by itself within the cap (-1 for a crash).
    [[nodiscard]] std::optional<int> WaitForExit(int capMs)
    {
        if (!PollUntil([&] { return !Running(); }, capMs))
            return std::nullopt;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Ends the process at once, as a crash or a pulled cable would, and waits for its end.
    void Kill()
    {
        m_process.kill();
        (void)m_process.waitForFinished(kStepCapMs);
    }
    [[nodiscard]] qint64 Pid() const { return m_process.processId(); }
    [[nodiscard]] QString Output() const
    {
        QFile file(QString::fromStdString(m_logFile));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    std::string m_logFile;
    QProcess m_process;
};

// What a grab of the main window shows: enough colours and little black, as a painted window of
// controls, lists and text does; a window whose surfaces went black, or that was never painted,
// fails both.
struct SPaintedness {
    int colours = 0;
    double blackShare = 0;
    [[nodiscard]] bool Painted() const { return colours >= 24 && blackShare < 0.25; }
};

inline SPaintedness Measure(const QImage& image)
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

// The pixels of image in colour.
inline qint64 PixelsOf(const QImage& image, QRgb colour)
{
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return count;
}

// Whether picture shows in image pixel for pixel somewhere.
inline bool Shows(const QImage& image, const QImage& picture)
{
    const QImage seen = image.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = picture.convertToFormat(QImage::Format_RGB32);
    const auto rowBytes = static_cast<std::size_t>(wanted.width()) * 4;
    const auto showsAt = [&](int left, int top) {
        for (int y = 0; y < wanted.height(); ++y)
            if (std::memcmp(seen.constScanLine(top + y) + std::size_t(left) * 4, wanted.constScanLine(y), rowBytes) !=
                0)
                return false;
        return true;
    };
    for (int top = 0; top + wanted.height() <= seen.height(); ++top)
        for (int left = 0; left + wanted.width() <= seen.width(); ++left)
            if (showsAt(left, top))
                return true;
    return false;
}

inline QImage GrabScreen(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(rect);
}

// Share of the pixels that differ between two grabs of the same size.
inline double ChangedShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return double(changed) / (double(a.width()) * a.height());
}

// 添加 of the conditional-order page's prepared buy orders, from the trading screen's top-left
// corner at 96 dpi.
inline constexpr QPoint kAddPreparedBuyGroup(322, 400);

// Windows the demo may show at any time: its trade notice and the voting reminder.
inline bool ComesAnyTime(const QString& name)
{
    return name == QStringLiteral("成交回报") || name == QStringLiteral("网络投票提醒");
}

// 锁定 is the only red text at the right of the trading screen's title bar.
inline bool IsLockRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}
// The height of the main window's band that holds the title bar, the red pixels 锁定 paints at
// least, and the distance from its centre to that of 系统, the next button.
inline constexpr int kTitleBand = 60;
inline constexpr int kLockPixels = 10;
inline constexpr int kNextTitleButton = 39;
// A point inside the first item of a menu of the trading screen, from the menu's corner.
inline constexpr QPoint kFirstMenuItem(30, 10);

// The centre of 锁定 in the trading screen's title bar, on the screen (where the server has the
// window: xdotool's place of a framed window may lie a frame's height off).
inline std::optional<QPoint> LockButton(const SWindow& frame)
{
    const QRect place = ClientGeometry(frame.id);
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
        // What the engine keeps at exit points into memory of the system's OpenGL driver, which is
        // unloaded before the leak check, as in the engine's own test on a real display: no leak
        // check in the program's run; every other finding still ends it with a report.
        const QString lsan = m_environment.value(QStringLiteral("LSAN_OPTIONS"));
        m_environment.insert(QStringLiteral("LSAN_OPTIONS"),
                             lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        // The engine refuses to start its sandbox as root, which CI may run as.
        if (::geteuid() == 0)
            m_environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
        m_screens = QDir(QStringLiteral(CALVOX_BUILD_DIR "xserver-screens"));
        ASSERT_TRUE(m_screens.mkpath(QStringLiteral(".")));
    }

    void StartPeersAndProgram()
    {
        StartPeers();
        if (!HasFatalFailure())
            StartProgram();
    }

    // The peers and the program folder whose settings name their ports; tradingOptions go to
    // the trading peer (its faults, a delay of its answers).
    void StartPeers(const QStringList& tradingOptions = {})
    {
        const quint16 documentPort = m_documentPeer.StartListening(kProgramFolder + "fund-document-peer", {},
                                                                   m_environment, QStringLiteral("on 127.0.0.1:"));
        ASSERT_NE(documentPort, 0) << "the document peer did not listen\n" << m_documentPeer.Output().toStdString();
        const std::string folder = m_home.File("program/");
        MakeProgramFolder(folder, documentPort);
        if (HasFatalFailure())
            return;
        // The trading peer reads the document addresses it hands out from the same settings.
        const QString settings = QString::fromStdString(folder) + "Settings";
        const quint16 tradingPort = m_tradingPeer.StartListening(
            kProgramFolder + "trading-server-peer",
            QStringList{QStringLiteral("--settings"), settings, QStringLiteral("--fixtures"), kDemoFixtures,
                        QStringLiteral("--hello"), QStringLiteral("1")} +
                tradingOptions,
            m_environment, QStringLiteral("listening on port"));
        ASSERT_NE(tradingPort, 0) << "the trading-server peer did not listen\n" << m_tradingPeer.Output().toStdString();
        WriteConnectSettings(folder, tradingPort);
    }

    // The program from the test's program folder, a new process at each call (the one before
    // has ended): its output goes to a log of its own.
    void StartProgram()
    {
        m_program = std::make_unique<CChild>(m_home.File("program-" + std::to_string(++m_programRuns) + ".log"));
        ASSERT_TRUE(m_program->Start(QString::fromStdString(m_home.File("program/")) + "Ostrel", {}, m_environment));
    }

    // The program ends by itself within the cap with status 0, and its sanitizers (when it was
    // built with them) report nothing.
    void ExpectProgramEndsCleanly() const
    {
        const std::optional<int> status = m_program->WaitForExit(kStepCapMs);
        ASSERT_TRUE(status) << "the program did not end\n" << m_program->Output().toStdString();
        const QString output = m_program->Output();
        EXPECT_EQ(*status, 0) << output.toStdString();
        for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"})
            EXPECT_FALSE(output.contains(QLatin1String(report))) << output.toStdString();
    }

    // The build's program folder as the program sees it from folder: the program itself copied
    // there (it finds its folder through its own file, which a link would name where it lies),
    // every other entry linked, and a Settings folder of its own whose document addresses are
    // the document peer's port.
    static void MakeProgramFolder(const std::string& folder, quint16 documentPort)
    {
        namespace fs = std::filesystem;
        const fs::path built = kProgramFolder.toStdString();
        std::error_code error;
        fs::create_directories(fs::path(folder) / "Settings", error);
        ASSERT_FALSE(error) << error.message();
        for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
            const fs::path name = entry.path().filename();
            if (name == "Settings")
                continue;
            if (name == "Ostrel")
                fs::copy_file(entry.path(), fs::path(folder) / name, error);
            else
                fs::create_symlink(entry.path(), fs::path(folder) / name, error);
            ASSERT_FALSE(error) << name << ": " << error.message();
        }
        const std::string document = "127.0.0.1:" + std::to_string(documentPort);
        for (const fs::directory_entry& entry : fs::directory_iterator(built / "Settings")) {
            QFile from(QString::fromStdString(entry.path().string()));
            ASSERT_TRUE(from.open(QIODevice::ReadOnly)) << entry.path();
            QByteArray bytes = from.readAll();
            // The document addresses are ASCII in either code page.
            bytes.replace(kDemoDocumentOrigin, document.c_str());
            QFile to(QString::fromStdString((fs::path(folder) / "Settings" / entry.path().filename()).string()));
            ASSERT_TRUE(to.open(QIODevice::WriteOnly) && to.write(bytes) == bytes.size()) << entry.path();
        }
    }

    // The folder's Connect.ini, which is enciphered, made again from its plain source with the
    // trading peer's port.
    static void WriteConnectSettings(const std::string& folder, quint16 tradingPort)
    {
        QFile source(kConnectSource);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray connect = source.readAll();
        ASSERT_TRUE(connect.contains(kDemoTradingPort));
        connect.replace(kDemoTradingPort, "Port1=" + QByteArray::number(tradingPort));
        const QString plain = QString::fromStdString(folder) + "Connect.ini.txt";
        QFile plainFile(plain);
        ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly) && plainFile.write(connect) == connect.size());
        plainFile.close();
        QProcess cipher;
        cipher.start(kProgramFolder + "settings-cipher",
                     {QStringLiteral("encrypt"), QStringLiteral("--utf8"), plain,
                      QString::fromStdString(folder) + "Settings/Connect.ini", QStringLiteral("--deployment"),
                      kProgramFolder + "Settings/Deployment.ini"});
        ASSERT_TRUE(cipher.waitForFinished(kStepCapMs) && cipher.exitStatus() == QProcess::NormalExit &&
                    cipher.exitCode() == 0)
            << cipher.readAllStandardError().toStdString();
    }

    // The program's largest window on the screen, once there is one at least minWidth wide.
    std::optional<SWindow> WaitForWindow(int minWidth, int capMs)
    {
        std::optional<SWindow> window;
        (void)PollUntil(
            [&] {
                const std::vector<SWindow> shown = ShownWindows(m_program->Pid());
                if (!shown.empty() && shown.front().rect.width() >= minWidth)
                    window = shown.front();
                return window.has_value() || !m_program->Running();
            },
            capMs);
        return window;
    }

    // Waits until the login dialog takes the keyboard: it keeps its fields disabled until the
    // server's verification picture has come, and keys typed before go nowhere. The picture
    // shows in the same step that gives the fields back, so once it is on the screen the fields
    // take the keys that follow. The code the picture shows, nothing when it did not show.
    std::optional<std::string> WaitUntilTheLoginTakesKeys(const SWindow& dialog)
    {
        // Without a window manager the dialog takes the keyboard only when asked to. Asked while
        // it waits for the picture, it gives the account field the keyboard with its fields.
        (void)XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog.id});
        std::string error;
        const std::optional<peers::trading::SPeerFixtures> fixtures =
            peers::trading::LoadPeerFixtures(kDemoFixtures.toStdString(), error);
        EXPECT_TRUE(fixtures) << error;
        if (!fixtures)
            return std::nullopt;
        const std::string code = fixtures->verification.code;
        const peers::trading::Bytes bitmap = peers::trading::VerificationPicture(code);
        const QImage picture = QImage::fromData(bitmap.data(), static_cast<int>(bitmap.size()), "BMP");
        EXPECT_FALSE(picture.isNull());
        const bool shown = PollUntil(
                               [&] {
                                   return !m_program->Running() ||
                                          Shows(GrabScreen(QGuiApplication::primaryScreen()->geometry()), picture);
                               },
                               kStepCapMs) &&
                           m_program->Running();
        EXPECT_TRUE(shown) << "the dialog did not show the verification picture\n"
                           << m_tradingPeer.Output().toStdString() << m_program->Output().toStdString();
        return shown ? std::optional<std::string>(code) : std::nullopt;
    }

    // Logs in through the dialog once it takes the keyboard.
    void LogIn(const SWindow& dialog)
    {
        const std::optional<std::string> code = WaitUntilTheLoginTakesKeys(dialog);
        ASSERT_TRUE(code);
        // A dialog that had its fields back before it was given the keyboard gave it to its first
        // control, the account type: the account field is clicked into.
        ClickAt(OnLoginDialog(dialog, kLoginAccount));
        // Return walks from the account to the password and the code, and then logs in.
        for (const std::string& text : {std::string(kAccount), std::string(kPassword), *code}) {
            (void)XdoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                           QString::fromStdString(text)});
            (void)XdoTool({QStringLiteral("key"), QStringLiteral("Return")});
        }
    }

    // The program's window named name, once it shows within the cap.
    std::optional<SWindow> WaitForNamedWindow(const QString& name, int capMs = kStepCapMs)
    {
        return WaitForWindowWhere([&](const SWindow& window) { return window.name == name; }, capMs);
    }

    // The program's first window that meets the condition, once one shows within the cap.
    template <typename Condition> std::optional<SWindow> WaitForWindowWhere(Condition condition, int capMs)
    {
        std::optional<SWindow> found;
        (void)PollUntil(
            [&] {
                for (const SWindow& window : ShownWindows(m_program->Pid()))
                    if (!found && condition(window))
                        found = window;
                return found.has_value() || !m_program->Running();
            },
            capMs);
        return found;
    }

    // The title bar's close of the main window, then the exit dialog's default, 退出系统.
    void CloseThroughTheExitDialog()
    {
        // The main window is found anew: its X window may have been made again meanwhile (the
        // browser engine's page).
        const std::optional<SWindow> frame = WaitForWindow(640, kStepCapMs);
        ASSERT_TRUE(frame) << "no main window\n" << m_program->Output().toStdString();
        xserver::AskToClose(frame->id.toULong());
        const std::optional<SWindow> exitDialog = WaitForNamedWindow(QStringLiteral("退出确认"));
        ASSERT_TRUE(exitDialog) << "no exit dialog\n" << m_program->Output().toStdString();
        PressIn(*exitDialog, "Return");
    }

    // A key pressed in window, which is given the keyboard first.
    static void PressIn(const SWindow& window, const char* key)
    {
        (void)XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id});
        (void)XdoTool({QStringLiteral("key"), QLatin1String(key)});
    }

    // A click of the left button at a point of the screen. The server takes the move before the
    // click; xdotool's --sync would wait long for a pointer that is there already.
    static void ClickAt(QPoint point)
    {
        (void)XdoTool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
    }

    // The screen's part a window covers where it is now: a window manager may still be moving it
    // (the main window is restored from the minimized state it waits in during the login, which a
    // window manager may animate), so its place is asked at every grab.
    static QImage GrabWindow(const SWindow& window) { return GrabScreen(WindowGeometry(window.id)); }

    // The window's part of the screen, once two grabs a moment apart agree and show a painted
    // window: a surface of the browser engine may stay black for a moment while it starts, on a
    // loaded machine for longer than one poll.
    static QImage SettledGrab(const SWindow& window)
    {
        QImage last;
        QImage now;
        (void)PollUntil(
            [&] {
                last = now;
                now = GrabWindow(window);
                return !last.isNull() && ChangedShare(last, now) == 0.0 && Measure(now).Painted();
            },
            kStepCapMs);
        return now;
    }

    // Opens a window by its menu path, as the market-data client asks the trading view to. The
    // view takes commands once its link runs, which may be a moment after the main window shows.
    static void Open(const std::string& menuPath)
    {
        plat::LocalMessage message;
        message.id = WM_COPYDATA;
        message.data = plat::Utf8ToGbk("/selwnd=" + menuPath);
        message.data.push_back('\0');
        std::string error;
        ASSERT_TRUE(PollUntil([&] { return CLocalEndpoint::Send(kCommandEndpoint, message, &error); }, kStepCapMs))
            << error;
    }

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

    // Opens a page of the trading screen by its path and waits until it shows.
    void OpenThePage(const SWindow& frame, const char* path)
    {
        const QImage before = GrabWindow(frame);
        Open(path);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PollUntil([&] { return ChangedShare(before, GrabWindow(frame)) > 0.02; }, kStepCapMs))
            << path << " did not open" << ShownNames();
        (void)SettledGrab(frame);
    }

    // The central plug-in's settings dialog, through the title bar's 系统 menu: a plug-in's modal
    // dialog over the main window.
    std::optional<SWindow> OpenAPluginDialog(const SWindow& frame)
    {
        const std::optional<QPoint> lock = LockButton(frame);
        EXPECT_TRUE(lock) << "no 锁定 in the title bar";
        if (!lock)
            return std::nullopt;
        // 系统 is the title bar's next button, 34 + 5 pixels on at 96 dpi. Its menu opens as a
        // window of its own, whose first item, 交易系统设置, is clicked.
        const QSet<QString> before = ShownIds();
        ClickAt(*lock + QPoint(kNextTitleButton, 0));
        const std::optional<SWindow> menu =
            WaitForWindowWhere([&](const SWindow& window) { return !before.contains(window.id); }, kStepCapMs);
        EXPECT_TRUE(menu) << "no menu" << ShownNames();
        if (!menu)
            return std::nullopt;
        ClickAt(menu->rect.topLeft() + kFirstMenuItem);
        const std::optional<SWindow> dialog = WaitForNamedWindow(QStringLiteral("系统设置"));
        EXPECT_TRUE(dialog) << "no settings dialog" << ShownNames();
        return dialog;
    }

    // The stock plug-in's editor of a new buy group, through 添加 of the conditional-order page's
    // prepared orders: a modal dialog whose title starts with 添加条件单.
    std::optional<SWindow> OpenTheConditionalOrderEditor(const SWindow& frame)
    {
        OpenThePage(frame, "\\股票\\条件下单");
        if (HasFatalFailure())
            return std::nullopt;
        ClickAt(ClientGeometry(frame.id).topLeft() + kAddPreparedBuyGroup);
        const std::optional<SWindow> editor = WaitForWindowWhere(
            [](const SWindow& window) { return window.name.startsWith(QStringLiteral("添加条件单")); }, kStepCapMs);
        EXPECT_TRUE(editor) << "no conditional-order editor" << ShownNames();
        return editor;
    }

    // The ids of the program's windows on the screen.
    QSet<QString> ShownIds()
    {
        QSet<QString> ids;
        for (const SWindow& window : ShownWindows(m_program->Pid()))
            ids.insert(window.id);
        return ids;
    }

    // The names of the program's windows on the screen, for a failure's message.
    std::string ShownNames()
    {
        std::string names;
        for (const SWindow& window : ShownWindows(m_program->Pid()))
            names += " [" + window.name.toStdString() + "]";
        return names;
    }

    void Save(const QImage& image, const char* name) const
    {
        (void)image.save(m_screens.filePath(QLatin1String(name)));
    }

    TempFolder m_home;
    QString m_runtime;
    QProcessEnvironment m_environment;
    QDir m_screens;
    CChild m_tradingPeer{m_home.File("trading-server-peer.log")};
    CChild m_documentPeer{m_home.File("fund-document-peer.log")};
    std::unique_ptr<CChild> m_program;
    int m_programRuns = 0;
};

}  // namespace xprogram
