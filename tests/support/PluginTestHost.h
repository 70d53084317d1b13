#pragma once

// The host as a business plug-in sees it in its tests: its frame interface, the central
// plug-in's manager and its main window each may be missing; the dpi and the program folder
// are the test's.
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Host/CMainFrameStubs.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/StubMainApp.h"

#include <string>

class PluginTestFrame final : public CMainFrameStubs {
public:
    void* QueryInterface(int) override { return nullptr; }
    HWND GetHwnd() override { return kNullHwnd; }
    void SetTitle(std::string) override {}
};

class PluginTestHost final : public StubMainApp {
public:
    ~PluginTestHost() = default;

    // Makes the host's main window (a plain top-level window).
    void CreateMainWindow()
    {
        mainWindow.CreateWidgetWindow(nullptr);
        mainWindow.MoveWindow(100, 100, 800, 600);
        mainWindow.ShowWindow(SW_SHOW);
    }

    void* QueryInterface(int id) override
    {
        return id == InterfaceId::kMainFrame && offerFrame ? static_cast<IMainFrame*>(&frame) : nullptr;
    }
    BOOL FindPluginInterface(int id, void** out) override
    {
        if (id != InterfaceId::kTradeBusiWndManager || manager == nullptr)
            return FALSE;
        *out = manager;
        return TRUE;
    }
    void GetAppDir(char* buf, int max) override
    {
        if (buf != nullptr && max > 0)
            buf[appDir.copy(buf, static_cast<std::size_t>(max - 1))] = '\0';
    }
    HWND GetMainHwnd() override { return mainWindow.GetSafeHwnd(); }
    int GetDpi() override { return dpi; }

    bool offerFrame = true;
    ITradeBusiWndManager* manager = nullptr;  // null: the central plug-in's interface is missing
    int dpi = 96;
    std::string appDir;  // empty: the host names no folder
    PluginTestFrame frame;
    CWidgetWnd mainWindow;
};
