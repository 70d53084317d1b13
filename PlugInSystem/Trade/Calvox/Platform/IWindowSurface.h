#pragma once

// The part of a window that is seen: its text, visibility, enabled state and place. A window
// without one (a message window) keeps its text itself and is never visible. The widgets
// library provides the surface of a widget window.
#include "Platform/PlatformApi.h"

#include <string>

class QObject;

class PLATFORM_API IWindowSurface {
public:
    virtual ~IWindowSurface() = default;

    // The object that shows the window (a widget), for the widgets library to find it again.
    [[nodiscard]] virtual QObject* Object() const = 0;

    virtual void SetText(const std::string& utf8) = 0;
    [[nodiscard]] virtual std::string Text() const = 0;
    // A ShowWindow command (SW_...); whether the window was visible before.
    virtual bool Show(int command) = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
    virtual void Enable(bool enable) = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    virtual void Move(int x, int y, int width, int height) = 0;
};
