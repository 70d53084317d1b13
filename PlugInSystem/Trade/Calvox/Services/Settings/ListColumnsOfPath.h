#pragma once

// The column set a business window's list shows for a menu path, as the central plug-in keeps
// them: the user's own layout of the path, else the default one. UI thread.
#include "Common/Records/SListColItem.h"

#include <optional>
#include <vector>

class ITradeBusiWndManager;

// The user's layout of path, else its default layout; none when the manager has neither.
[[nodiscard]] std::optional<std::vector<SListColItem>> UserOrDefaultColumns(ITradeBusiWndManager& manager,
                                                                            const char* path);
// The default layout of path only; none when the manager has none.
[[nodiscard]] std::optional<std::vector<SListColItem>> DefaultColumns(ITradeBusiWndManager& manager, const char* path);
