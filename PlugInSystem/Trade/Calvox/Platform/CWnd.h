#pragma once

// A window: a handle in the registry of live windows, a window procedure that routes
// standard messages to virtual handlers and registered messages to the handlers bound with
// OnMessage, timers by id, and, for windows that are seen, a Qt widget with child controls
// found by numeric id. A window belongs to the thread that created it; it is destroyed on
// that thread. Handles are never reused: after DestroyWindow, messages to the old handle are
// dropped.
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

class PLATFORM_API CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // A window nobody sees: it receives messages and timers only (notification sinks).
    bool CreateMessageWindow();
    // A window shown by a widget; the window owns the widget. A null widget makes a plain
    // one. With a parent the widget becomes a child of the parent's widget.
    bool CreateWidgetWindow(QWidget* widget, CWnd* parent = nullptr);
    void DestroyWindow();

    [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }
    [[nodiscard]] QWidget* GetWidget() const;
    [[nodiscard]] CWnd* GetParent() const { return m_parent; }
    // The window object of a live handle of the calling thread, else null.
    [[nodiscard]] static CWnd* FromHandle(HWND hwnd);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The message-map entry of a registered (or WM_USER-range) message.
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void OnMessage(UINT message, MessageHandler handler);

    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    void SetWindowText(const std::string& text);
    [[nodiscard]] std::string GetWindowText() const;
    BOOL ShowWindow(int command);
    [[nodiscard]] bool IsWindowVisible() const;
    void EnableWindow(bool enable);
    [[nodiscard]] bool IsWindowEnabled() const;
    void MoveWindow(int x, int y, int width, int height);

    // Controls by numeric id. A control without a parent becomes a child of this window's
    // widget. Buttons send WM_COMMAND/BN_CLICKED, line edits EN_CHANGE, combo boxes
    // CBN_SELCHANGE (user choices only).
    void AddControl(int id, QWidget* control);
    [[nodiscard]] QWidget* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    [[nodiscard]] std::string GetDlgItemText(int id) const;
    void CheckDlgButton(int id, UINT check);
    [[nodiscard]] UINT IsDlgButtonChecked(int id) const;
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);

protected:
    virtual void OnTimer(UINT_PTR id);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual BOOL OnCopyData(HWND from, const COPYDATASTRUCT* data);
    virtual void OnClose();
    virtual void OnDestroy();
    virtual void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);

private:
    bool Register(bool topLevel);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    HWND m_hWnd{};
    CWnd* m_parent = nullptr;
};
