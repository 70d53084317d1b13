#include "Platform/Widgets/WidgetSurface.h"

#include "Platform/Widgets/ControlKinds.h"
#include "Platform/Widgets/DialogPlacement.h"
#include "Platform/Widgets/WindowEventFilter.h"

#include <QApplication>

#include <vector>

namespace plat::detail {
namespace {

// Hands the keyboard on from a top-level window that had it and was hidden. Without a window
// manager nobody else does: the server gives it to the screen's root, where every key is lost
// until the investor clicks. It goes to the modal window that runs, else to the window the
// hidden one belongs to, else to the main window.
void HandKeyboardOnFrom(const QWidget* hidden)
{
    QWidget* next = QApplication::activeModalWidget();
    if ((next == nullptr || !next->isVisible()) && hidden->parentWidget() != nullptr)
        next = hidden->parentWidget()->window();
    if (next == nullptr || !next->isVisible())
        next = ShownMainWindow(hidden);
    if (next != nullptr && next != hidden && next->isVisible())
        next->activateWindow();
}

// The windows made as children of window (its dialogs, and theirs) that are enabled now.
std::vector<QWidget*> EnabledOwnedWindows(const QWidget* window)
{
    std::vector<QWidget*> owned;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isEnabled())
            continue;
        for (const QWidget* up = top->parentWidget(); up != nullptr; up = up->parentWidget())
            if (up == window) {
                owned.push_back(top);
                break;
            }
    }
    return owned;
}

}  // namespace

WidgetSurface::WidgetSurface(QWidget* widget, HWND hwnd)
    : m_widget(widget), m_filter(std::make_unique<WindowEventFilter>(hwnd))
{
    widget->installEventFilter(m_filter.get());
}

WidgetSurface::~WidgetSurface()
{
    if (m_widget) {
        m_widget->removeEventFilter(m_filter.get());
        // A window connects its controls to its own code with its widget as the context. The
        // widget lingers until it is deleted, and by then the window object may be gone: a
        // control's signal meanwhile (or while the controls are deleted) must reach nothing.
        for (QObject* child : m_widget->findChildren<QObject*>())
            QObject::disconnect(child, nullptr, m_widget.data(), nullptr);
        m_widget->hide();
        m_widget->deleteLater();
    }
}

void WidgetSurface::SetText(const std::string& utf8)
{
    SetControlText(m_widget.data(), utf8);
}

std::string WidgetSurface::Text() const
{
    return ControlText(m_widget.data());
}

bool WidgetSurface::Show(int command)
{
    QWidget* w = m_widget.data();
    if (w == nullptr)
        return false;
    const bool wasVisible = w->isVisible();
    switch (command) {
    case SW_HIDE: {
        const bool hadKeyboard = w->isWindow() && QApplication::activeWindow() == w;
        w->hide();
        if (hadKeyboard)
            HandKeyboardOnFrom(w);
        break;
    }
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: w->showNormal(); break;
    default: w->show(); break;
    }
    return wasVisible;
}

bool WidgetSurface::IsVisible() const
{
    return m_widget && m_widget->isVisible();
}

void WidgetSurface::Enable(bool enable)
{
    QWidget* w = m_widget.data();
    if (w == nullptr)
        return;
    if (enable) {
        w->setEnabled(true);
        return;
    }
    // A disabled window leaves the windows it owns (its dialogs, which are its children) as they
    // are, as on the desktop the windows' code was written for: Qt disables every child with its
    // parent, windows too, and a dialog the investor types into would lose the keyboard from its
    // field and every key typed until the field is clicked again (the main window is disabled
    // while a download of a refresh runs, which a trade notice brings at any moment). Qt passes
    // the change on to no child that is disabled already, which the owned windows are marked as
    // for that moment.
    const std::vector<QWidget*> owned = EnabledOwnedWindows(w);
    for (QWidget* window : owned)
        window->setAttribute(Qt::WA_Disabled, true);
    w->setEnabled(false);
    for (QWidget* window : owned)
        window->setAttribute(Qt::WA_Disabled, false);
}

bool WidgetSurface::IsEnabled() const
{
    return m_widget && m_widget->isEnabled();
}

void WidgetSurface::Move(int x, int y, int width, int height)
{
    if (m_widget)
        m_widget->setGeometry(x, y, width, height);
}

}  // namespace plat::detail
