/*
 * Shows message boxes and runs modal dialogs through Qt while keeping the Windows vocabulary of
 * MB_ flags and ID results. For a message box, the type word is split into a button set and an
 * icon, and the button pressed is mapped back to an ID through the same table that built the box.
 * A dialog is made application modal and shown, then events are pumped until it stops running or
 * the wait ends some other way.
 */
#include "Platform/QtPresenter.h"

#include "Platform/CDialog.h"
#include "Platform/CWnd.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

#include <QMessageBox>
#include <QWidget>

#include <utility>
#include <vector>

namespace plat::detail {
namespace {

// Pairs each Qt button with the ID to return for it. Order matters: the default button is chosen
// by position, so MB_YESNO with MB_DEFBUTTON2 picks index 1, No. A type not listed gets a lone OK,
// so the list is never empty and indexing its first entry is valid.
std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtPresenter::ShowMessageBox(const MessageBoxCall& call)
{
    CWnd* owner = CWnd::FromHandle(call.owner);
    QMessageBox box(IconOf(call.type), QString::fromStdString(call.caption), QString::fromStdString(call.text),
                    QMessageBox::NoButton, owner != nullptr ? owner->GetWidget() : nullptr);
    const auto buttons = ButtonsOf(call.type);
    for (const auto& [button, id] : buttons)
        box.addButton(button);
    const std::size_t defaultIndex = (call.type & MB_DEFBUTTON2) != 0 && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[defaultIndex].first);
    if ((call.type & MB_TOPMOST) != 0)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [button, id] : buttons)
        if (button == pressed)
            return id;
    // Closed without a button: Cancel where there is one, else the only button.
    for (const auto& [button, id] : buttons)
        if (id == IDCANCEL)
            return id;
    return buttons.front().second;
}

int QtPresenter::RunModal(CDialog& dialog)
{
    const HWND hwnd = dialog.GetSafeHwnd();
    if (QWidget* w = dialog.GetWidget()) {
        // Qt applies a modality change only when the window is next shown, so this has to come
        // before show().
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
    // A dialog destroyed while it runs ends as cancelled, as closing it would.
    const WaitOutcome outcome = plat::PumpUntil([&] { return !dialog.IsModalRunning(); }, plat::kWaitForever, hwnd);
    return outcome == WaitOutcome::Done ? dialog.GetModalResult() : IDCANCEL;
}

}  // namespace plat::detail
