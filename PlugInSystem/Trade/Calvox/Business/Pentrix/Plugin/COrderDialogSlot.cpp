/*
 * Holds at most one order dialog and takes it over only once its window has been created and
 * shown. Open clears away the old dialog first and builds the new one in a local pointer, so a
 * failed attempt leaves the slot empty.
 */
#include "Business/Pentrix/Plugin/COrderDialogSlot.h"

#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/WindowActivation.h"
#include "Platform/WindowMessages.h"

#include <new>

namespace {

const char* const kErrorCaption = "错误";

}  // namespace

COrderDialogSlot::COrderDialogSlot(std::string allocationFailedText, std::string creationFailedText)
    : m_allocationFailedText(std::move(allocationFailedText)), m_creationFailedText(std::move(creationFailedText))
{
}

COrderDialogSlot::~COrderDialogSlot()
{
    Close();
}

void COrderDialogSlot::Open(const Maker& make, HWND mainWindow)
{
    // A dialog whose window is already gone gives null here, skips the busy test and is just
    // dropped by the reset below.
    if (Hwnd() != kNullHwnd) {
        if (!m_dialog->IsIdle())
            return;
        m_dialog->Dialog().DestroyWindow();
    }
    m_dialog.reset();

    std::unique_ptr<IOrderCommandDialog> dialog;
    try {
        if (make)
            dialog = make(CWnd::FromHandle(mainWindow));
    } catch (const std::bad_alloc&) {
        plat::MessageBox(mainWindow, m_allocationFailedText, kErrorCaption, MB_OK);
        return;
    }
    // A null make arrives here with no dialog, so it gets the creation text and not the allocation
    // one.
    if (dialog == nullptr || !dialog->Dialog().Create()) {
        plat::MessageBox(mainWindow, m_creationFailedText, kErrorCaption, MB_OK);
        return;
    }
    CDialog& window = dialog->Dialog();
    plat::CenterWindow(window.GetSafeHwnd(), mainWindow);
    window.ShowWindow(SW_SHOWNORMAL);
    // On the early returns above, the local pointer deletes the half-made dialog.
    m_dialog = std::move(dialog);
}

HWND COrderDialogSlot::Hwnd() const
{
    if (m_dialog == nullptr)
        return kNullHwnd;
    const HWND hwnd = m_dialog->Dialog().GetSafeHwnd();
    return plat::IsWindow(hwnd) ? hwnd : kNullHwnd;
}

void COrderDialogSlot::Close()
{
    if (m_dialog == nullptr)
        return;
    m_dialog->Dialog().DestroyWindow();
    m_dialog.reset();
}
