#pragma once

// The one modeless dialog of a kind that flash commands open. Each command replaces it with
// a new dialog for the new record, except while the dialog runs its OK step: a second click
// in another program must not tear down an order being sent, so that command is dropped.
// UI thread only.
#include "Business/Pentrix/Shared/IOrderCommandDialog.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <memory>
#include <string>

class CWnd;

class COrderDialogSlot {
public:
    // The boxes for a dialog that cannot be allocated and one whose window cannot be made.
    COrderDialogSlot(std::string allocationFailedText, std::string creationFailedText);
    ~COrderDialogSlot();
    COrderDialogSlot(const COrderDialogSlot&) = delete;
    COrderDialogSlot& operator=(const COrderDialogSlot&) = delete;

    using Maker = std::function<std::unique_ptr<IOrderCommandDialog>(CWnd* parent)>;

    // Replaces the dialog with one from make, created over the main window, centred on it and
    // shown; keeps the current one while it is busy. A null make (the dialog is not in this
    // build) or a dialog whose window cannot be made is reported in a box on the main window.
    void Open(const Maker& make, HWND mainWindow);

    // The dialog's window, null when there is none.
    [[nodiscard]] HWND Hwnd() const;

    // Destroys the dialog's window and the dialog.
    void Close();

private:
    std::unique_ptr<IOrderCommandDialog> m_dialog;
    std::string m_allocationFailedText;
    std::string m_creationFailedText;
};
