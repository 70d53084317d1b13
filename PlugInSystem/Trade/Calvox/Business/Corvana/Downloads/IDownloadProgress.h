#pragma once

// What the downloads after a login need of the login dialog, which shows their progress and
// lets the user give up: its window, its status line and its cancel flag. The login dialog
// implements it; tests give a stand-in. UI thread.
#include "Platform/Win32Types.h"

#include <string>

class IDownloadProgress {
public:
    // Null while the dialog has no window: no status text is shown then. A window that goes
    // away during a wait ends the wait, and nothing of the dialog is touched afterwards.
    [[nodiscard]] virtual HWND ProgressWindow() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // Set by the dialog's cancel button; looked at before and during every wait.
    [[nodiscard]] virtual bool CancelRequested() = 0;

protected:
    ~IDownloadProgress() = default;
};
