#pragma once

// A dialog: a top-level window whose form is built in code by OnInitDialog. DoModal runs it
// through the presenter, so tests answer dialogs the way they answer message boxes. Enter,
// the control added as IDOK and an IDOK command from outside act as OK; Escape, the IDCANCEL
// control and closing the window as Cancel.
#include "Platform/PlatformApi.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <string>

class PLATFORM_API CDialog : public CWidgetWnd {
public:
    explicit CDialog(CWnd* parent = nullptr);
    ~CDialog() override;

    // UI thread: makes the window, runs it modally, destroys it; the EndDialog result.
    virtual int DoModal();
    // UI thread: makes the window modeless; false when it exists already.
    bool Create();
    void EndDialog(int result);

    [[nodiscard]] bool IsModalRunning() const { return m_running; }
    // UI thread: ends the most recently opened modal dialog whose caption is `caption` with
    // `result`, as its own button would; false when no such dialog runs. Lets a window close a
    // confirmation another part of the program opened, without searching top-level windows.
    static bool EndOpenDialog(const std::string& caption, int result);
    // UI thread: the modal dialog opened last of those running now, or null.
    [[nodiscard]] static CDialog* LatestOpenDialog();
    [[nodiscard]] int GetModalResult() const { return m_result; }
    [[nodiscard]] CWnd* GetOwner() const { return m_owner; }

    // The presenter's half of DoModal. Public so presenters can drive it.
    bool MakeWindow();

protected:
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) override;

private:
    CWnd* m_owner;
    bool m_running = false;
    int m_result = IDCANCEL;
};
