#pragma once

// The host and the central plug-in as the stock plug-in sees them in its tests: the shared
// test host, and a manager that records what the plug-in asks of it.
#include "Common/Interfaces/ICommandItem.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "support/PluginTestHost.h"
#include "support/StubTradeBusiWndManager.h"

#include <string>
#include <thread>
#include <vector>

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

using PentrixTestHost = PluginTestHost;
