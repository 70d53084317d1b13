#pragma once

// How a control of ours reaches its window: it is registered there under its id (so the
// window finds it as a dialog item) and its notices go to the window by handle, so that a
// notice after the window has gone is dropped. UI thread.
#include "Platform/Win32Types.h"

class CWidgetWnd;
class QWidget;

class CParentNotifier {
public:
    void Attach(int id, CWidgetWnd* parent, QWidget* control);

    [[nodiscard]] int Id() const { return m_id; }
    [[nodiscard]] bool HasParent() const { return m_parent != kNullHwnd; }
    // Posted or sent to the window while it exists; nothing without one. Post tells whether
    // the message was queued (a caller that handed over a text frees it when not).
    BOOL Post(UINT message, WPARAM wParam, LPARAM lParam = 0) const;
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) const;
    // The window exists now.
    [[nodiscard]] bool ParentAlive() const;

private:
    HWND m_parent{};
    int m_id = 0;
};
