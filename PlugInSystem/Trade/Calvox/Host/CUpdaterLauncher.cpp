/*
 * Chooses the updater's file name by what lies in the program folder, formats one of two command
 * lines around the frame's handle and hands it, split into arguments, to the launcher given at
 * construction. Both public starts meet in Start, which gives up before launching when the chosen
 * path is not a regular file. The launcher is kept as a reference, so it must outlive this object.
 */
#include "Host/CUpdaterLauncher.h"

#include "Host/IProgramLauncher.h"
#include "Platform/ProcessLauncher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

CUpdaterLauncher::CUpdaterLauncher(std::string programFolder, IProgramLauncher& launcher)
    : m_programFolder(std::move(programFolder)), m_launcher(launcher)
{
    // File names are appended to this folder directly, so it must end with a slash; an empty
    // folder stays empty, because a lone slash would mean the root folder.
    if (!m_programFolder.empty() && m_programFolder.back() != '/')
        m_programFolder.push_back('/');
}

std::string CUpdaterLauncher::UpdaterName(const std::string& programFolder)
{
    // Only the first name is looked for: the second is returned even when neither file exists, and
    // Start then fails on it.
    return ::access((programFolder + kUpdaterName).c_str(), F_OK) == 0 ? kUpdaterName : kMarginUpdaterName;
}

std::string CUpdaterLauncher::SilentCommandLine(bool restart, HWND frame)
{
    char text[128];
    std::snprintf(text, sizeof text, " /model=2 /slient=1 /startmain=%d /md5=1 /pwnd=%u ", restart ? 1 : 0,
                  HandleValue(frame));
    return text;
}

std::string CUpdaterLauncher::VisibleCommandLine(HWND frame)
{
    char text[128];
    std::snprintf(text, sizeof text, " /model=2 /slient=0 /startmain=%d /md5=1 /pwnd=%u ", 1, HandleValue(frame));
    return text;
}

bool CUpdaterLauncher::StartSilent(bool restart, HWND frame)
{
    return Start(SilentCommandLine(restart, frame), false);
}

bool CUpdaterLauncher::StartVisible(HWND frame)
{
    return Start(VisibleCommandLine(frame), true);
}

bool CUpdaterLauncher::Start(const std::string& commandLine, bool shown)
{
    const std::string updater = m_programFolder + UpdaterName(m_programFolder);
    if (!IsRegularFile(updater))
        return false;
    // Counted as started only when it really started: a restart that relies on the updater
    // must not be skipped because of an updater that could not run.
    return m_launcher.Launch(updater, plat::SplitCommandLine(commandLine), m_programFolder, shown);
}
