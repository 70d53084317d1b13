/*
 * Passes the window table to the free RegisterBusinessWindows during initialization, which reports
 * success even when the host or manager is absent and nothing was registered.
 */
#include "Business/Dravik/Plugin/CDravikObject.h"

#include "Common/Utility/PluginGlobals.h"

BOOL CDravikObject::OnInitialize(IMainApp&, ITradeBusiWndManager&)
{
    RegisterBusinessWindows();
    return TRUE;
}

void CDravikObject::RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (PluginHost() == nullptr || manager == nullptr)
        return;
    (void)::RegisterBusinessWindows(*manager, table);
}
