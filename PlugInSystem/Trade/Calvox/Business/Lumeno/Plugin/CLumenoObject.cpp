#include "Business/Lumeno/Plugin/CLumenoObject.h"

#include "Common/Controls/List/HeaderImages.h"
#include "Common/Controls/Plugin/PluginFont.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Utility/PluginGlobals.h"

namespace {

// The toggles' labels: medium weight, default quality (every other font argument is 0).
constexpr SPluginFontStyle kLabelFontStyle{12, 500, false, false};

}  // namespace

CLumenoObject* CLumenoObject::Current()
{
    return dynamic_cast<CLumenoObject*>(CPluginObjectBase::Current());
}

BOOL CLumenoObject::OnInitialize(IMainApp& host, ITradeBusiWndManager&)
{
    // The header's sort marks are the shared header's images; the bond lists show the same.
    m_headerImages = HeaderSortImages();
    m_labelFont = MakePluginFont(kLabelFontStyle, host.GetDpi());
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
    ITradeBusiWndManager* manager = PluginManager();
    if (PluginHost() == nullptr || manager == nullptr)
        return;
    (void)::RegisterBusinessWindows(*manager, table);
}
