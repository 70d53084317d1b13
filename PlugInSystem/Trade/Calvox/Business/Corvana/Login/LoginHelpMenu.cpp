#include "Business/Corvana/Login/LoginHelpMenu.h"

#include "Common/Controls/COwnDrawMenu.h"

#include <QPoint>

void BuildLoginHelpMenu(COwnDrawMenu& menu)
{
    menu.CreatePopupMenu();
    for (const SLoginHelpEntry& entry : kLoginHelpMenu)
        (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw | COwnDrawMenu::kDisabled, entry.id, entry.text);
}

void ShowLoginHelpMenu(const QPoint& at, QWidget* owner)
{
    COwnDrawMenu menu;
    BuildLoginHelpMenu(menu);
    // Every entry is disabled, so the answer is always "nothing chosen".
    (void)menu.TrackPopupMenu(at, owner);
    menu.DestroyMenu();
}
