#pragma once

// A window: a handle in the registry of live windows, a window procedure that routes
// standard messages to virtual handlers and registered messages to the handlers bound with
// OnMessage, and timers by id. A window that is seen has a surface (the widgets library's
// CWidgetWnd gives it one); a message window has none. A window belongs to the thread that
// created it: its timers, its member sends and its destruction happen on that thread (other
// threads address it by handle). Handles are never reused: after DestroyWindow, messages to
// the old handle are dropped.
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

class IWindowSurface;

class PLATFORM_API CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // A window nobody sees: it receives messages and timers only (notification sinks).
    bool CreateMessageWindow();
    void DestroyWindow();

    [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }
    [[nodiscard]] CWnd* GetParent() const { return m_parent; }
    // The window object of a live handle of the calling thread, else null.
    [[nodiscard]] static CWnd* FromHandle(HWND hwnd);
    // Whether the calling thread is the one the window belongs to.
    [[nodiscard]] bool IsOwnThread() const { return std::this_thread::get_id() == m_thread; }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The message-map entry of a registered (or WM_USER-range) message.
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void OnMessage(UINT message, MessageHandler handler);

    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    // Through the surface when the window has one.
    void SetWindowText(const std::string& text);
    [[nodiscard]] std::string GetWindowText() const;
    BOOL ShowWindow(int command);
    [[nodiscard]] bool IsWindowVisible() const;
    void EnableWindow(bool enable);
    [[nodiscard]] bool IsWindowEnabled() const;
    void MoveWindow(int x, int y, int width, int height);

    [[nodiscard]] IWindowSurface* Surface() const { return m_surface.get(); }

protected:
    // Makes the window's handle; with a parent the window becomes its child and is destroyed
    // with it. False when the window exists already.
    bool CreateHandle(bool topLevel, CWnd* parent);
    // Gives a made window the surface that shows it; the window owns it until DestroyWindow.
    void AttachSurface(std::unique_ptr<IWindowSurface> surface);

    virtual void OnTimer(UINT_PTR id);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual BOOL OnCopyData(HWND from, const COPYDATASTRUCT* data);
    virtual void OnClose();
    virtual void OnDestroy();
    virtual void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);

private:
    void ReleaseHandle();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<IWindowSurface> m_surface;
    HWND m_hWnd{};
    CWnd* m_parent = nullptr;
    std::thread::id m_thread;
    std::string m_text;  // the text of a window without a surface
};
