#pragma once

// Turns the events of a window's widget into the window's standard messages (size, show,
// close, key down). Internal.
#include "Platform/Win32Types.h"

#include <QObject>

namespace plat::detail {

class WindowEventFilter final : public QObject {
public:
    explicit WindowEventFilter(HWND hwnd) : m_hwnd(hwnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND m_hwnd;
};

}  // namespace plat::detail
