#pragma once

// The query windows the plug-in offers, in the order they are registered with the central
// plug-in. A row's flag marks the windows whose prototype keeps the path it is registered
// under; the others carry their stock path of their own, under which they read their column
// layouts (so the bond rows show the stock rows' layouts).
#include "Common/Controls/Plugin/BusinessWindowEntry.h"

#include <span>

[[nodiscard]] std::span<const SBusinessWindowEntry> SabletWindowTable();
