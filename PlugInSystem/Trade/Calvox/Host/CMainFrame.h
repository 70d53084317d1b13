#pragma once

// The host's only top-level window and the object behind the host interfaces IMainFrame and
// IMainApp. Its creation loads and initialises the plug-ins, sends host event 80000 and
// installs a new updater copy; it hosts the views plug-ins add (the last added is the active
// one); closing it asks the central plug-in what closing means (exit, exit and restart,
// minimise, stay) and may hand over to the updater; its destruction saves the placement,
// destroys the views and releases the plug-ins. UI thread only.
#include "Common/Interfaces/ExitChoice.h"
#include "Host/CMainAppStubs.h"
#include "Host/CMainFrameStubs.h"
#include "Host/CPluginList.h"
#include "Host/HostEnvironment.h"
#include "Host/WindowPlacement.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <memory>
#include <vector>

class CFrameEventFilter;
class IHostExtension;
class ITradeBusiWndManager;

class CMainFrame final : public CWidgetWnd, public CMainFrameStubs, public CMainAppStubs {
public:
    static constexpr int kAboutCommand = 57664;
    static constexpr UINT kSysCommandClose = 0xF060;

    explicit CMainFrame(HostEnvironment environment);
    ~CMainFrame() override;

    // Makes the window with the given size; false when it cannot be made.
    bool Create(int width, int height);

    // Both host interfaces: 0 and 6 give IMainApp, 5 gives IMainFrame.
    void* QueryInterface(int id) override;

    // IMainFrame, the working positions
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void SetTitle(std::string title) override;

    // IMainApp, the working positions
    void GetAppDir(char* buf, int max) override;
    void GetRegistryRoot(HKEY* root, char* buf, int max) override;
    BOOL FindPluginInterface(int id, void** out) override;
    IMainFrame* AddView(IView* view, int param) override;
    HWND GetMainHwnd() override { return GetSafeHwnd(); }
    BOOL GetPath(int kind, char* buf, int size) override;
    void* CallExtensionKind4(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4) override;
    void* CallExtensionKind1(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4) override;
    HICON GetAppIcon(int ignored) override;
    void* CallExtension(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4,
                        std::intptr_t a5) override;
    int IsExtensionBlocked(int) override { return 0; }
    int GetDpi() override;
    void* CallExtensionWithRect(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4,
                                std::intptr_t a5, std::intptr_t a6, std::intptr_t a7, std::intptr_t a8,
                                std::intptr_t a9, std::intptr_t a10, std::intptr_t a11) override;

    [[nodiscard]] WindowPlacement GetWindowPlacement() const;
    void SetWindowPlacement(const WindowPlacement& placement);
    // The frame is an overlapped window: it always has a sizing border.
    [[nodiscard]] bool HasSizingBorder() const { return true; }

    [[nodiscard]] CPluginList& Plugins() { return m_plugins; }
    [[nodiscard]] const std::vector<IView*>& Views() const { return m_views; }
    [[nodiscard]] bool IsClosing() const { return m_closing; }

    // The exit choice: 4 without a manager; the exit dialog, or its system-close form after a
    // close from the keyboard.
    int TakeExitChoice();

    // Offers a message to every view (answers unused); the frame has no pre-translation of
    // its own.
    BOOL PreTranslateMessage(MSG* msg);
    void OnMoved(int x, int y);
    void OnSetFocus();
    // From the next show on, until the window manager's frame is known, every move or resize
    // keeps the frame with its border inside the screen's available area.
    void KeepInsideScreenOnceFramed() { m_framesToFit = kFitAttempts; }
    // A move, resize or show of the frame's window.
    void OnGeometryChanged();
    // Alt+F4: the close of the system menu, which asks the manager without the exit dialog.
    void CloseFromKeyboard();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnClose() override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] ITradeBusiWndManager* FindManager();
    [[nodiscard]] IView* ActiveView() const { return m_views.empty() ? nullptr : m_views.back(); }
    // The exit steps of choices 1 and 2: the instance lock, the updater, the restart. False
    // (nothing done) when the manager has gone.
    bool PrepareExit(int choice);
    // Destroys the frame and ends the message loop, after the current message has returned,
    // so no plug-in is unloaded while its code is still on the stack.
    void CloseFrame();
    void DestroyAndQuit();
    LRESULT OnExitWithoutDialog();
    LRESULT OnExitSetup();
    LRESULT OnSetupRestart();

    HostEnvironment m_env;
    CPluginList m_plugins;
    std::vector<IView*> m_views;
    std::unique_ptr<CFrameEventFilter> m_filter;
    IHostExtension* m_extension = nullptr;
    POINT m_minPosition;
    POINT m_maxPosition;
    bool m_systemClose = false;
    // How many more geometry changes may still find the frame outside the screen.
    static constexpr int kFitAttempts = 20;
    int m_framesToFit = 0;
    bool m_closing = false;
};
