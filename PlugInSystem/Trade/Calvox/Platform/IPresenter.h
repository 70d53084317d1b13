#pragma once

// Everything that asks the user and waits for the answer goes through one presenter: the
// program's shows real boxes and dialogs, a test's answers from a script.
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <string>

class CDialog;

struct MessageBoxCall {
    HWND owner{};
    std::string text;
    std::string caption;
    UINT type = 0;  // MB_ buttons, icon and flags
};

class PLATFORM_API IPresenter {
public:
    virtual ~IPresenter() = default;
    // UI thread: the answer (IDOK, IDYES, ...).
    virtual int ShowMessageBox(const MessageBoxCall& call) = 0;
    // UI thread: runs a made dialog modally until EndDialog; its result.
    virtual int RunModal(CDialog& dialog) = 0;
};
