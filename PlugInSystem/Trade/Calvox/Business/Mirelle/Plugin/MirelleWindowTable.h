#pragma once

// The fund windows the plug-in offers, in the order they are registered with the central
// plug-in: the menu path, the window's maker and form, and the row's mode. For the OTC purchase
// window the mode is its purchase flag (the subscription row leaves it 0); for every other
// window it says that the prototype keeps the path it is registered under (a window whose own
// default path is its row's needs no store). One window class serves several rows.
#include "Common/Controls/Plugin/BusinessWindowEntry.h"

#include <span>

[[nodiscard]] std::span<const SBusinessWindowEntry> MirelleWindowTable();
