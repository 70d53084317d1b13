#include "Platform/Widgets/WindowActivation.h"

#include "Platform/CWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QApplication>
#include <QWidget>

namespace plat {
namespace {

QWidget* TopLevelWidget(HWND hwnd)
{
    QWidget* widget = CWidgetWnd::WidgetOf(CWnd::FromHandle(hwnd));
    return widget != nullptr ? widget->window() : nullptr;
}

// The top-level window a window belongs to: the window of its parent widget (a dialog made over
// a business window belongs to the main window), none for a window of its own.
QWidget* OwnerOf(const QWidget* window)
{
    return window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
}

// Raises the shown windows owned by top, each with its own owned windows above it; the modal
// dialog is left to the caller, which raises it last.
void RaiseOwnedBy(const QWidget* top, const QWidget* modal)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == modal || !window->isVisible() || OwnerOf(window) != top)
            continue;
        window->raise();
        RaiseOwnedBy(window, modal);
    }
}

}  // namespace

void RaiseWithOwnedWindows(QWidget* top)
{
    if (top == nullptr)
        return;
    top = top->window();
    top->raise();
    QWidget* modal = QApplication::activeModalWidget();
    RaiseOwnedBy(top, modal);
    if (modal != nullptr && modal != top && modal->isVisible())
        modal->raise();
}

void BringWindowToForeground(HWND hwnd)
{
    QWidget* top = TopLevelWidget(hwnd);
    if (top == nullptr)
        return;
    if (top->isMinimized())
        top->showNormal();
    else
        top->show();
    RaiseWithOwnedWindows(top);
    // While a modal dialog runs, the keyboard belongs to it: the window under it takes none.
    QWidget* modal = QApplication::activeModalWidget();
    (modal != nullptr && modal->isVisible() ? modal : top)->activateWindow();
}

void CenterWindow(HWND hwnd, HWND over)
{
    QWidget* top = TopLevelWidget(hwnd);
    const QWidget* anchor = TopLevelWidget(over);
    if (top == nullptr || anchor == nullptr || top == anchor)
        return;
    const QRect area = anchor->frameGeometry();
    const QSize size = top->frameGeometry().size();
    top->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void BringProcessWindowsToFront()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isMinimized())
            top->showNormal();
    // Windows of their own first, each followed by the dialogs that belong to it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && OwnerOf(top) == nullptr)
            RaiseWithOwnedWindows(top);
}

bool IsModalDialogShowing()
{
    return QApplication::activeModalWidget() != nullptr;
}

}  // namespace plat
