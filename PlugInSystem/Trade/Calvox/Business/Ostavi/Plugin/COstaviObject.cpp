/*
 * Makes the title font when the plug-in starts, then registers the business windows; at shutdown
 * the font goes back to the default one.
 */
#include "Business/Ostavi/Plugin/COstaviObject.h"

#include "Common/Controls/Plugin/PluginFont.h"
#include "Common/Utility/PluginGlobals.h"

namespace {

constexpr SPluginFontStyle kTitleStyle{.height = 14, .weight = 500, .underline = false, .quality = false};

}  // namespace

BOOL COstaviObject::OnInitialize(IMainApp&, ITradeBusiWndManager&)
{
    m_titleFont = MakePluginFont(kTitleStyle, PluginDpi());
    RegisterBusinessWindows();
    return TRUE;
}

void COstaviObject::OnUninitialize()
{
    m_titleFont = QFont();
}

void COstaviObject::RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table)
{
    // Read anew on each call, since this public method may also run outside OnInitialize.
    ITradeBusiWndManager* manager = PluginManager();
    if (PluginHost() == nullptr || manager == nullptr)
        return;
    (void)::RegisterBusinessWindows(*manager, table);
}
