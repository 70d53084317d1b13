/*
 * Wraps common window, message and folder actions so that callers need not check for missing
 * windows themselves. The dialog functions find their controls through ControlOf, which asks
 * IsWindowCreated first and gives null for a dialog that is absent or has no window yet.
 */
#include "Common/Controls/WindowHelpers.h"

#include "Common/Utility/FileSystemHelpers.h"
#include "Platform/CWnd.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/WindowActivation.h"

#include <QWidget>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

QWidget* ControlOf(CWidgetWnd* dialog, int id)
{
    return IsWindowCreated(dialog) ? dialog->GetDlgItem(id) : nullptr;
}

}  // namespace

void ShowTipMessage(HWND owner, const std::string& text)
{
    (void)plat::MessageBox(owner, text, "提示", MB_OK | MB_ICONINFORMATION);
}

void ShowErrorMessage(HWND owner, const std::string& text)
{
    (void)plat::MessageBox(owner, text, "错误", MB_OK | MB_ICONERROR);
}

std::string FormatText(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts off what does not fit and still ends the text with a zero, so the conversion
    // to std::string below stops inside the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

void SetRedText(QWidget* control)
{
    if (control == nullptr)
        return;
    // Changes a copy of the control's own palette, so its other colours stay as they are.
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    control->setPalette(palette);
}

bool IsWindowCreated(const CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != HWND{};
}

void ShowDlgItems(CWidgetWnd* dialog, std::span<const int> ids, bool show)
{
    for (const int id : ids)
        if (QWidget* control = id > 0 ? ControlOf(dialog, id) : nullptr)
            control->setVisible(show);
}

bool SetDlgItemTextRedraw(CWidgetWnd* dialog, int id, const char* text)
{
    QWidget* control = ControlOf(dialog, id);
    if (control == nullptr)
        return false;
    if (text != nullptr)
        dialog->SetDlgItemText(id, text);
    // Runs for a null text as well; update() queues the repaint for the event loop instead of
    // painting at once.
    control->update();
    return true;
}

int BringWindowToForeground(HWND hwnd)
{
    plat::BringWindowToForeground(hwnd);
    return 1;
}

void CreateFolderPath(const std::string& path)
{
    if (path.empty())
        return;
    std::string folder = path;
    // Leaves '/' as the one separator for CreateFolderTree; the caller's path is untouched.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    (void)CreateFolderTree(folder);
}
