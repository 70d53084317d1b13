#pragma once

// The bond windows the plug-in offers, in the order they are registered with the central
// plug-in: the menu path, the window's maker and form, and whether the prototype keeps the path
// it is registered under (one class serves several rows and decides its mode by the path).
#include "Common/Controls/Plugin/BusinessWindowEntry.h"

#include <span>

[[nodiscard]] std::span<const SBusinessWindowEntry> LumenoWindowTable();
