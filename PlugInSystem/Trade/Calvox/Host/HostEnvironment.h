#pragma once

// What the main frame is told by the application that makes it: where the program lives, the
// product's names, how to start other programs, and the application's parts of the exit paths
// (the instance lock, the placement profile, ending the message loop).
#include <functional>
#include <string>

class IProgramLauncher;
struct WindowPlacement;

struct HostEnvironment {
    std::string programFolder;   // the executable's folder, ending with '/'
    std::string executablePath;  // started again for a restart
    std::string companyName;
    std::string appName;
    IProgramLauncher* launcher = nullptr;
    // Gives the single-instance lock up; called right before the host starts another copy of
    // itself or the updater, and only when it really exits.
    std::function<void()> releaseInstanceLock;
    // Saves the frame's placement; called first when the frame is destroyed.
    std::function<void()> savePlacement;
    // Ends the message loop; called once the frame has been destroyed on an exit path.
    std::function<void()> quit;
};
