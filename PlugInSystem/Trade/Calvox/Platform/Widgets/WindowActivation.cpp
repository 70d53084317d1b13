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

}  // namespace

void BringWindowToForeground(HWND hwnd)
{
    QWidget* top = TopLevelWidget(hwnd);
    if (top == nullptr)
        return;
    if (top->isMinimized())
        top->showNormal();
    else
        top->show();
    top->raise();
    top->activateWindow();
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
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->isMinimized())
            top->showNormal();
        top->raise();
    }
}

bool IsModalDialogShowing()
{
    return QApplication::activeModalWidget() != nullptr;
}

}  // namespace plat
