#include "Platform/Widgets/WidgetSurface.h"

#include "Platform/Widgets/ControlKinds.h"
#include "Platform/Widgets/WindowEventFilter.h"

namespace plat::detail {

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
    case SW_HIDE: w->hide(); break;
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
    if (m_widget)
        m_widget->setEnabled(enable);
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
