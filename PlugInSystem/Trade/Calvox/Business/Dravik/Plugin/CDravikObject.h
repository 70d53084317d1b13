#pragma once

// The new-stock plug-in's object, the one the host gets from DllGetPluginObject: at Initialize
// it registers the plug-in's subscription and query windows with the central plug-in, right
// after the manager was found. It ignores the host's events. UI thread.
#include "Business/Dravik/Plugin/DravikWindowTable.h"
#include "Common/Controls/Plugin/CPluginObjectBase.h"

#include <span>

class CDravikObject final : public CPluginObjectBase {
public:
    // Registers each window of the table that can be made, in order; nothing without the host
    // and the manager.
    void RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table = DravikWindowTable());

protected:
    BOOL OnInitialize(IMainApp& host, ITradeBusiWndManager& manager) override;
};
