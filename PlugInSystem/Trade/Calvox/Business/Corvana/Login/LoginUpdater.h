#pragma once

// The silent start of the updater each time the login dialog opens: the updater of the product
// in the program folder, told the dialog's window so that it can report a finished download
// ("WM_NARL_NOTIFY_DOWNLOAD_COMPLETE"). Started with an argument list, never through a shell;
// nothing happens when the program is not there.
#include "Platform/Win32Types.h"

#include <functional>
#include <string>
#include <vector>

struct SUpdaterStart {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
};

// Starts a program: (program, arguments, working folder) -> started.
using ProgramLauncher =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder)>;

// programFolder ends with '/'. The arguments of " /model=1 /slient=1 /md5=1 /pwnd=%u ".
[[nodiscard]] SUpdaterStart LoginUpdaterStart(const std::string& programFolder, const std::string& updaterName,
                                              HWND dialog);

// False when the program is not a file there, or did not start.
bool StartLoginUpdater(const SUpdaterStart& start, const ProgramLauncher& launcher);

// Starts through the platform's process launcher (the updater decides itself whether it shows).
[[nodiscard]] ProgramLauncher PlatformProgramLauncher();
