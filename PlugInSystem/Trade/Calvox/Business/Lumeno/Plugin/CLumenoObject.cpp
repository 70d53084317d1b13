/*
 * Keeps the label font and header images from OnInitialize to OnUninitialize, and hands the window
 * table to the manager once the host reports its main frame.
 */
#include "Business/Lumeno/Plugin/CLumenoObject.h"

#include "Business/Lumeno/Display/LabelFont.h"

#include "Common/Controls/List/HeaderImages.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Utility/PluginGlobals.h"

CLumenoObject* CLumenoObject::Current()
{
    // The cast gives null for an object of another class as well as for no object.
    return dynamic_cast<CLumenoObject*>(CPluginObjectBase::Current());
}

BOOL CLumenoObject::OnInitialize(IMainApp& host, ITradeBusiWndManager&)
{
    // The header's sort marks are the shared header's images; the bond lists show the same.
    m_headerImages = HeaderSortImages();
    m_labelFont = lumeno::MakeLabelFont(host.GetDpi());
    return TRUE;
}

void CLumenoObject::OnUninitialize()
{
    m_headerImages.clear();
    m_labelFont = QFont();
}

void CLumenoObject::OnHostEvent(int event)
{
    if (event == HostEventMainFrameCreated)
        RegisterBusinessWindows();
}

void CLumenoObject::RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table)
{
    // The free function of the same name does the work; it needs the leading :: because this
    // member hides it.
    ITradeBusiWndManager* manager = PluginManager();
    if (PluginHost() == nullptr || manager == nullptr)
        return;
    (void)::RegisterBusinessWindows(*manager, table);
}
