#pragma once

// The surface of a widget window: the widget, and the filter that turns its events into the
// window's standard messages. Destroying the surface cuts the connections of the widget's
// children to it, hides it and deletes it later (the destruction may run inside one of the
// widget's own events). Internal.
#include "Platform/IWindowSurface.h"
#include "Platform/Win32Types.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace plat::detail {

class WindowEventFilter;

class WidgetSurface final : public IWindowSurface {
public:
    WidgetSurface(QWidget* widget, HWND hwnd);
    ~WidgetSurface() override;

    [[nodiscard]] QObject* Object() const override { return m_widget.data(); }
    [[nodiscard]] QWidget* Widget() const { return m_widget.data(); }

    void SetText(const std::string& utf8) override;
    [[nodiscard]] std::string Text() const override;
    bool Show(int command) override;
    [[nodiscard]] bool IsVisible() const override;
    void Enable(bool enable) override;
    [[nodiscard]] bool IsEnabled() const override;
    void Move(int x, int y, int width, int height) override;

private:
    QPointer<QWidget> m_widget;
    std::unique_ptr<WindowEventFilter> m_filter;
};

}  // namespace plat::detail
