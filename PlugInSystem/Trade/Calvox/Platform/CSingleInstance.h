#pragma once

// The single-instance lock of the program: a lock file in the user's runtime folder held with
// flock. The kernel drops the lock when the process ends however it ends, so a crashed
// instance never blocks the next start; the descriptor is close-on-exec, so a program we
// start (a restart of ourselves) never inherits it.
#include "Platform/PlatformApi.h"

#include <string>

class PLATFORM_API CSingleInstance {
public:
    CSingleInstance() = default;
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Takes the lock called name. False when another process holds it, or when the lock file
    // cannot be opened (no safe runtime folder); ErrorText() tells which.
    [[nodiscard]] bool Acquire(const std::string& name);
    // Gives the lock up (before starting another instance of ourselves). Harmless when not held.
    void Release();

    [[nodiscard]] bool IsHeld() const { return m_fd >= 0; }
    [[nodiscard]] bool HeldElsewhere() const { return m_heldElsewhere; }
    [[nodiscard]] const std::string& ErrorText() const { return m_error; }

    // The lock file for a name: any name maps to one file name inside the runtime folder.
    [[nodiscard]] static std::string LockFilePath(const std::string& name);

private:
    int m_fd = -1;
    bool m_heldElsewhere = false;
    std::string m_error;
};
