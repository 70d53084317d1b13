/*
 * Copies a path's columns out of the manager's layouts, trying the user's layout first and then
 * the default one, so the caller gets a vector of its own whichever is found.
 */
#include "Services/Settings/ListColumnsOfPath.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Services/Settings/SListColCfg.h"

std::optional<std::vector<SListColItem>> UserOrDefaultColumns(ITradeBusiWndManager& manager, const char* path)
{
    if (const SListColCfg* user = manager.GetUserListColumnConfig(path))
        return user->items;
    return DefaultColumns(manager, path);
}

std::optional<std::vector<SListColItem>> DefaultColumns(ITradeBusiWndManager& manager, const char* path)
{
    if (const SListColCfg* config = manager.GetListColumnConfig(path))
        return config->items;
    return std::nullopt;
}
