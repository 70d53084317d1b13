#pragma once

// The new-stock windows the plug-in offers, in the order they are registered with the central
// plug-in. The winning-lot query serves two rows: a row's flag is its mode (set: the history
// of winning lots, clear: today's).
#include "Common/Controls/Plugin/BusinessWindowEntry.h"

#include <span>

[[nodiscard]] std::span<const SBusinessWindowEntry> DravikWindowTable();
