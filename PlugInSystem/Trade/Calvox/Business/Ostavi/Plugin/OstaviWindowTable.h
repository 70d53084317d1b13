#pragma once

// The bank windows the plug-in offers, in the order they are registered with the central
// plug-in.
#include "Common/Controls/Plugin/BusinessWindowEntry.h"

#include <span>

[[nodiscard]] std::span<const SBusinessWindowEntry> OstaviWindowTable();
