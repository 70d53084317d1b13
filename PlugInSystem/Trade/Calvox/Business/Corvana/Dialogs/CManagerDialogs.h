#pragma once

// The manager's two shared modal dialogs: the exit choice and the confirmation. Both run on
// the caller's thread through the presenter, without a parent. UI thread.
#include "Platform/Win32Types.h"

#include <functional>

class CManagerDialogs {
public:
    // dpi: the host's screen resolution; mainWindow: the host's main window, which the exit
    // dialog centres over. Either may be empty (96 dpi, the screen).
    CManagerDialogs(std::function<int()> dpi, std::function<HWND()> mainWindow);

    // Closes an exit dialog that is still open (it answers "stay"), then asks anew. The answer
    // is an ExitChoice; exitWithUpdate becomes 1 when the update box was offered and left
    // checked, else 0. A dialog that cannot run answers 4 and leaves exitWithUpdate alone.
    int ShowExitDialog(bool updateReady, int& exitWithUpdate);
    // IDOK or IDCANCEL; textColour is 0x00bbggrr. Null texts are empty.
    int ShowConfirmDialog(const char* text, const char* caption, unsigned textColour, const char* buttonText);

private:
    [[nodiscard]] int Dpi() const;

    std::function<int()> m_dpi;
    std::function<HWND()> m_mainWindow;
};
