#include "Business/Mirelle/Plugin/CMirelleObject.h"

#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Utility/PluginGlobals.h"

#include <array>

CMirelleObject* CMirelleObject::Current()
{
    return dynamic_cast<CMirelleObject*>(CPluginObjectBase::Current());
}

void* CMirelleObject::QueryInterface(int id)
{
    if (id == InterfaceId::kPluginObject || id == InterfaceId::kPlugin)
        return static_cast<IPlugin*>(this);
    return nullptr;
}

BOOL CMirelleObject::OnInitialize(IMainApp& host, ITradeBusiWndManager&)
{
    std::array<char, 261> folder{};
    host.GetAppDir(folder.data(), static_cast<int>(folder.size() - 1));
    m_settings = LoadRiskTipSettings(folder.data(), EEmptyFolder::Reported);
    return TRUE;
}

void CMirelleObject::OnHostEvent(int event)
{
    if (event == HostEventMainFrameCreated)
        RegisterBusinessWindows();
}

void CMirelleObject::RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table)
{
    if (ITradeBusiWndManager* manager = PluginManager())
        (void)::RegisterBusinessWindows(*manager, table);
}
