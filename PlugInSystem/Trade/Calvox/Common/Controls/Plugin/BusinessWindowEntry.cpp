/*
 * Walks a plug-in's table in order, has each row's factory make a prototype and hands it to the
 * manager under the row's menu path; a missing factory or a null prototype does not stop the walk.
 */
#include "Common/Controls/Plugin/BusinessWindowEntry.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"

int RegisterBusinessWindows(ITradeBusiWndManager& manager, std::span<const SBusinessWindowEntry> table)
{
    int registered = 0;
    for (const SBusinessWindowEntry& entry : table) {
        if (entry.makePrototype == nullptr)
            continue;
        if (ITradeBusiWnd* prototype = entry.makePrototype(entry.menuPath, entry.flag)) {
            (void)manager.RegisterBusinessWnd(entry.menuPath, prototype);
            ++registered;
        }
    }
    return registered;
}
