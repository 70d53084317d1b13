#pragma once

// The manager's shared modal dialogs: the exit choice, the confirmation and the list export.
// They run on the caller's thread through the presenter, without a parent. UI thread.
#include "Business/Corvana/Output/COutPutDataDlg.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <string>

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

    // The export dialog over cells from a callback (null: every cell empty), or over the list
    // control shown by a window (the window's widget, or the first list inside it). Nothing
    // for a window without a list.
    void ExportData(const char* name, int rows, int columns, void* context,
                    std::string (*cellText)(void* context, int row, int column));
    void ExportListCtrl(const char* name, HWND listWindow, int extra);
    // Tests keep the export away from the desktop and the printers.
    void SetExportHooks(SExportHooks hooks) { m_exportHooks = std::move(hooks); }

private:
    [[nodiscard]] int Dpi() const;

    std::function<int()> m_dpi;
    std::function<HWND()> m_mainWindow;
    SExportHooks m_exportHooks;
};
