/*
 * Copies plug-in entries into a popup menu and later runs the chosen one. Both functions rely on
 * the same mapping, command = 500000 + index in items, so the list should keep its order between
 * the two calls.
 */
#include "Business/Corvana/TradeView/PluginMenuItems.h"

#include "Common/Controls/COwnDrawMenu.h"
#include "Common/Interfaces/ICommandItemProvider.h"

int AppendPluginMenuItems(COwnDrawMenu& menu, COwnDrawMenu* items)
{
    const int count = items != nullptr ? items->GetSubItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        ICommandItem* item = items->GetSubItem(i);
        if (item == nullptr)
            continue;
        // The provider's callback comes before the text and enabled state are read, so that its
        // changes show in this menu.
        if (ICommandItemProvider* owner = item->GetOwner())
            owner->Callback2(item);
        char text[COwnDrawMenu::kMaxTextBytes + 1] = {};
        (void)item->GetText(text, sizeof text);
        const UINT flags = COwnDrawMenu::kOwnerDraw | (item->IsEnabled() ? 0 : COwnDrawMenu::kDisabled);
        (void)menu.AppendMenu(flags, kPluginMenuFirstCommand + i, text);
    }
    return count < kPluginMenuItems ? count : kPluginMenuItems;
}

bool RunPluginMenuCommand(COwnDrawMenu* items, int command)
{
    if (command < kPluginMenuFirstCommand)
        return false;
    const int index = command - kPluginMenuFirstCommand;
    // Still true: the number belongs to the plug-in range, even though nothing can run.
    if (index >= kPluginMenuItems || items == nullptr || index >= items->GetSubItemCount())
        return true;
    ICommandItem* item = items->GetSubItem(index);
    if (item != nullptr && item->GetOwner() != nullptr)
        item->GetOwner()->ExecuteCommandItem(item);
    return true;
}
