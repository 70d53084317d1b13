#pragma once

// The host and the central plug-in as the stock plug-in sees them in its tests: a host whose
// frame interface, manager and main window each may be missing, and a manager that records
// what the plug-in asks of it.
#include "Common/Interfaces/ICommandItem.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Host/CMainFrameStubs.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/StubMainApp.h"
#include "support/StubTradeBusiWndManager.h"

#include <string>
#include <thread>
#include <vector>

class PentrixTestFrame final : public CMainFrameStubs {
public:
    void* QueryInterface(int) override { return nullptr; }
    HWND GetHwnd() override { return kNullHwnd; }
    void SetTitle(std::string) override {}
};

class PentrixTestManager final : public StubTradeBusiWndManager {
public:
    // The prototypes belong to the central plug-in, which closes them when it goes.
    ~PentrixTestManager()
    {
        for (ITradeBusiWnd* prototype : prototypes)
            if (prototype != nullptr)
                prototype->Close();
    }

    int RegisterBusinessWnd(const char* menuPath, ITradeBusiWnd* prototype) override
    {
        calls.push_back(std::string("register:") + menuPath);
        prototypes.push_back(prototype);
        return 1;
    }
    void RegisterFlashOrderDlg(IFlashOrerDlg* dlg) override
    {
        calls.push_back("flashOrderDlg");
        flashOrderDlg = dlg;
    }
    BOOL OpenBusinessFunction(const char* menuPath, int flag) override
    {
        calls.push_back(std::string("open:") + menuPath + ":" + std::to_string(flag));
        openThread = std::this_thread::get_id();
        return TRUE;
    }
    ICommandItem* GetMenuCommandItem(int menu) override
    {
        calls.push_back("menu:" + std::to_string(menu));
        return menuItem;
    }

    std::vector<std::string> calls;
    std::vector<ITradeBusiWnd*> prototypes;
    IFlashOrerDlg* flashOrderDlg = nullptr;
    ICommandItem* menuItem = nullptr;
    std::thread::id openThread;
};

class PentrixTestHost final : public StubMainApp {
public:
    ~PentrixTestHost() = default;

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
        *out = static_cast<ITradeBusiWndManager*>(manager);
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
    PentrixTestManager* manager = nullptr;  // null: the central plug-in's interface is missing
    int dpi = 96;
    std::string appDir;  // empty: the host names no folder
    PentrixTestFrame frame;
    CWidgetWnd mainWindow;
};
