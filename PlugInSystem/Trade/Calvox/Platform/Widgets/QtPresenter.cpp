#include "Platform/Widgets/QtPresenter.h"

#include "Platform/Presenter.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/DialogPlacement.h"
#include "Platform/Widgets/KeyboardReturn.h"
#include "Platform/Widgets/ModalKeeper.h"
#include "Platform/WindowMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace plat::detail {
namespace {

QMessageBox::StandardButton StandardButtonOf(int id)
{
    switch (id) {
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

// The program speaks Chinese and ships no Qt translation: without these the buttons would
// read "OK", "Cancel", "Yes" and "No".
QString ButtonText(int id)
{
    switch (id) {
    case IDCANCEL: return QString::fromUtf8("取消");
    case IDABORT: return QString::fromUtf8("中止");
    case IDRETRY: return QString::fromUtf8("重试");
    case IDIGNORE: return QString::fromUtf8("忽略");
    case IDYES: return QString::fromUtf8("是");
    case IDNO: return QString::fromUtf8("否");
    default: return QString::fromUtf8("确定");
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
    // A box opens centred over its owner; one without a shown owner over the main window, so
    // that it never lands in a corner of the screen where no window manager places it.
    QWidget* owner = CWidgetWnd::WidgetOf(CWnd::FromHandle(call.owner));
    if (owner == nullptr || !owner->isVisible())
        owner = ShownMainWindow();
    const CKeyboardReturn keyboard(owner);
    KeepModalWindowsOnTop();
    QMessageBox box(IconOf(call.type), QString::fromStdString(call.caption), QString::fromStdString(call.text),
                    QMessageBox::NoButton, owner);
    const std::vector<int> buttons = MessageBoxButtons(call.type);
    for (int id : buttons)
        box.addButton(StandardButtonOf(id))->setText(ButtonText(id));
    box.setDefaultButton(StandardButtonOf(DefaultButton(call.type)));
    if ((call.type & MB_TOPMOST) != 0)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (int id : buttons)
        if (StandardButtonOf(id) == pressed)
            return id;
    // Closed without a button: Cancel where there is one, else the only button.
    for (int id : buttons)
        if (id == IDCANCEL)
            return id;
    return buttons.front();
}

int QtPresenter::RunModal(CDialog& dialog)
{
    const HWND hwnd = dialog.GetSafeHwnd();
    const CKeyboardReturn keyboard(CWidgetWnd::WidgetOf(dialog.GetOwner()));
    KeepModalWindowsOnTop();
    if (QWidget* w = dialog.GetWidget()) {
        w->setWindowModality(Qt::ApplicationModal);
        PlaceDialogOnShow(w, CWidgetWnd::WidgetOf(dialog.GetOwner()));
        w->show();
    }
    // A dialog destroyed while it runs ends as cancelled, as closing it would.
    const WaitOutcome outcome = plat::PumpUntil([&] { return !dialog.IsModalRunning(); }, plat::kWaitForever, hwnd);
    return outcome == WaitOutcome::Done ? dialog.GetModalResult() : IDCANCEL;
}

namespace {
// The real boxes are the default while the widgets library is loaded.
struct Registration {
    Registration() { (void)SetDefaultPresenter(&presenter); }
    ~Registration() { (void)SetDefaultPresenter(nullptr); }
    QtPresenter presenter;
} g_registration;
}  // namespace

}  // namespace plat::detail
