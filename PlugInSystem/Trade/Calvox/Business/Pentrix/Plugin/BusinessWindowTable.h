#pragma once

// The business windows the plug-in offers, in the order they are registered with the central
// plug-in: a menu path and how to make the prototype the central plug-in keeps under it.
// A row's flag is the release flag, set on the prototype before it is registered: one window
// class serves both the tender offer and its release.
#include "Common/Controls/Plugin/BusinessWindowEntry.h"

#include <span>

// The conditional-order view's path; the bridge opens it when a packet arrives for it.
inline constexpr const char* kConditionalOrderMenuPath = "\\股票\\条件下单";

[[nodiscard]] std::span<const SBusinessWindowEntry> BusinessWindowTable();
