// Ostrel, the host program: installs the crash report, brings up the application and runs
// the start-up, the message loop and the shut-down of COstrelApp.
#include "Host/CCrashReporter.h"
#include "Host/CEndRequests.h"
#include "Host/COstrelApp.h"
#include "Host/CProgramLauncher.h"
#include "Platform/Folders.h"
#include "Platform/WebEngine/WebEngineBrowser.h"
#include "Platform/Widgets/QtTranslations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <climits>
#include <string>
#include <unistd.h>

namespace {

// The reporter is in place before anything else of the program runs.
const bool g_crashReporterInstalled = CCrashReporter::Instance().Install();
// The desktop may ask the program to end from its first moment on: the request is kept until the
// application hears it, rather than ending the process behind the browser engine's set-up.
const bool g_endRequestsCaught = CEndRequests::CatchEarly();

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string CommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty())
            line.push_back(' ');
        line += argv[i];
    }
    return line;
}

void NoteDisplay()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    CrashDisplayInfo display;
    display.width = static_cast<unsigned>(screen->size().width());
    display.height = static_cast<unsigned>(screen->size().height());
    display.bitsPerPixel = static_cast<unsigned>(screen->depth());
    display.frequency = static_cast<unsigned>(screen->refreshRate());
    display.pixelsPerInch = static_cast<unsigned>(screen->logicalDotsPerInchY());
    CCrashReporter::Instance().SetDisplayInfo(display);
}

}  // namespace

int main(int argc, char** argv)
{
    (void)g_crashReporterInstalled;
    (void)g_endRequestsCaught;
    // Documents and agreement pages of the plug-ins show in the engine-backed control, which
    // must be chosen before the application exists.
    plat::UseWebEngineBrowser();
    QApplication application(argc, argv);
    // The program ends by its own exit paths (the frame's close and the exit messages), never
    // because a last window went away while the login runs.
    QApplication::setQuitOnLastWindowClosed(false);
    (void)plat::LoadQtTranslations();
    NoteDisplay();

    CProgramLauncher launcher;
    AppOptions options;
    options.programFolder = plat::ProgramFolder();
    options.executablePath = ExecutablePath();
    options.commandLine = CommandLine(argc, argv);
    options.launcher = &launcher;
    options.setCrashProductWriter = true;
    COstrelApp app(options);
    return app.Run();
}
