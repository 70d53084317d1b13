/*
 * Initialization runs through the member RegisterBusinessWindows, which writes the browser values
 * before registering. The :: there is needed because the member hides the global function of the
 * same name.
 */
#include "Business/Sablet/Plugin/CSabletObject.h"

#include "Common/Controls/Plugin/BrowserFeatureControl.h"
#include "Common/Utility/PluginGlobals.h"

BOOL CSabletObject::OnInitialize(IMainApp&, ITradeBusiWndManager&)
{
    RegisterBusinessWindows();
    return TRUE;
}

void CSabletObject::RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (PluginHost() == nullptr || manager == nullptr)
        return;
    WriteBrowserFeatureValues();
    (void)::RegisterBusinessWindows(*manager, table);
}
