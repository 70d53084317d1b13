#pragma once

// Starting the updater program Narwell from the program folder when the host exits (silently,
// possibly asking it to start the host again afterwards) or when the user asks to install an
// update at once (visibly). The updater is told the frame's window handle so it can wait for
// this instance to end.
#include "Platform/Win32Types.h"

#include <string>
#include <vector>

class IProgramLauncher;

class CUpdaterLauncher {
public:
    static constexpr const char* kUpdaterName = "Narwell.exe";
    static constexpr const char* kMarginUpdaterName = "Narwell_Margin.exe";

    CUpdaterLauncher(std::string programFolder, IProgramLauncher& launcher);

    // "Narwell.exe" when that file is in the program folder, else "Narwell_Margin.exe".
    [[nodiscard]] static std::string UpdaterName(const std::string& programFolder);

    // The silent start at exit; restart asks the updater to start the host again. True when the
    // updater was started.
    bool StartSilent(bool restart, HWND frame);
    // The visible start on request (the updater starts the host again).
    bool StartVisible(HWND frame);

    [[nodiscard]] static std::string SilentCommandLine(bool restart, HWND frame);
    [[nodiscard]] static std::string VisibleCommandLine(HWND frame);

private:
    bool Start(const std::string& commandLine, bool shown);

    std::string m_programFolder;
    IProgramLauncher& m_launcher;
};
