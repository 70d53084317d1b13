#pragma once

// The query plug-in's object, the one the host gets from DllGetPluginObject: at Initialize it
// writes the browser feature values for the host program (its web views need the newest
// document mode) and registers the plug-in's query windows with the central plug-in. It
// ignores the host's events. UI thread.
#include "Business/Sablet/Plugin/SabletWindowTable.h"
#include "Common/Controls/Plugin/CPluginObjectBase.h"

#include <span>

class CSabletObject final : public CPluginObjectBase {
public:
    // Registers each window of the table that can be made; nothing without the host and the
    // manager.
    void RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table = SabletWindowTable());

protected:
    BOOL OnInitialize(IMainApp& host, ITradeBusiWndManager& manager) override;
};
