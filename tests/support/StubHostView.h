#pragma once

// The trading view a business window is created under, as tests and benches make one: its
// window is a window of theirs; every other operation does nothing.
#include "Common/Interfaces/IView.h"
#include "Platform/CWnd.h"

class StubHostView final : public IView {
public:
    explicit StubHostView(const CWnd& window) : m_window(window) {}
    void* QueryInterface(int) override { return nullptr; }
    BOOL Create(IMainFrame*, int) override { return TRUE; }
    void Destroy() override {}
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    HWND GetHwnd() override { return m_window.GetSafeHwnd(); }
    void Reserved5() override {}

private:
    const CWnd& m_window;
};
