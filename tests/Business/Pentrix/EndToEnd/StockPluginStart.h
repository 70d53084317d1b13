#pragma once

// The stock plug-in started for a flow against the peer as the program starts it: its object
// initialised under a folder of the test whose risk-tip book is read already, and its views
// talking to the central plug-in.
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"

#include <filesystem>
#include <fstream>
#include <string>

// appDir ends with '/'. The object, or nullptr when it refused to start.
// factories: the dialogs flash commands open (none unless a flow needs them).
// withRiskTips: writes a risk-tip book first; without it the plug-in finds what the folder holds.
inline CPentrixObject* StartStockPlugin(const std::string& appDir, PentrixTestHost& host, PentrixTestManager& manager,
                                        ITradeBusiWndManager* central, SPentrixDialogFactories factories = {},
                                        bool withRiskTips = true)
{
    std::filesystem::create_directories(appDir + "Settings");
    if (withRiskTips)
        std::ofstream(appDir + "Settings/RiskTipInfo.ini")
            << "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=1\nRiskTips=read\n";
    host.manager = &manager;
    host.appDir = appDir;
    auto* stock = new CPentrixObject(std::move(factories));
    if (stock->Initialize(&host) != TRUE) {
        stock->Uninitialize();
        return nullptr;
    }
    SetPentrixManager(central);
    return stock;
}

// Ends what StartStockPlugin began: the object (when there is one) and the plug-in's globals.
inline void StopStockPlugin(CPentrixObject* stock)
{
    if (stock != nullptr)
        stock->Uninitialize();
    SetPentrixHost(nullptr);
    SetPentrixManager(nullptr);
}
