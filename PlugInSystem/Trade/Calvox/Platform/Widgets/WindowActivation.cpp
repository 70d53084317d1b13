#include "Platform/Widgets/WindowActivation.h"

#include "Platform/CWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <limits>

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
    // A window that asks to stay on top stays above them all, as a window manager keeps it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != modal && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            window->raise();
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

void ShowUnasked(QWidget* window)
{
    if (window == nullptr)
        return;
    window = window->window();
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    // A window is mapped where the server stacked it when it was made: under every window
    // raised since.
    window->raise();
    KeepClearOfModal(window);
}

QPoint ClearOf(const QRect& window, const QRect& keep, const QRect& bounds)
{
    if (!window.intersects(keep))
        return window.topLeft();
    const auto inside = [&](int value, int low, int high) {
        return bounds.isEmpty() ? value : std::max(low, std::min(value, high));
    };
    const int x = inside(window.x(), bounds.left(), bounds.right() + 1 - window.width());
    const int y = inside(window.y(), bounds.top(), bounds.bottom() + 1 - window.height());
    const std::array<QPoint, 4> places{QPoint(keep.left() - window.width(), y), QPoint(keep.right() + 1, y),
                                       QPoint(x, keep.top() - window.height()), QPoint(x, keep.bottom() + 1)};
    QPoint best = window.topLeft();
    int shortest = std::numeric_limits<int>::max();
    for (const QPoint& place : places) {
        const QRect moved(place, window.size());
        if (moved.intersects(keep) || (!bounds.isEmpty() && !bounds.contains(moved)))
            continue;
        const int distance = (place - window.topLeft()).manhattanLength();
        if (distance < shortest) {
            shortest = distance;
            best = place;
        }
    }
    return best;
}

void KeepClearOfModal(QWidget* window)
{
    if (window == nullptr)
        return;
    window = window->window();
    // Every modal window shown: a dialog the running one was opened from keeps its buttons too.
    QRect modals;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->isModal())
            modals = modals.united(top->frameGeometry());
    if (modals.isEmpty())
        return;
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    const QRect frame = window->frameGeometry();
    const QPoint place = ClearOf(frame, modals, screen != nullptr ? screen->availableGeometry() : QRect());
    window->move(window->pos() + (place - frame.topLeft()));
}

bool IsModalDialogShowing()
{
    return QApplication::activeModalWidget() != nullptr;
}

}  // namespace plat
