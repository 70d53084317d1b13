#pragma once

// The position and holdings block (the host, Pentrix, Corvana, Mirelle).
//
// Including this header registers every name below when the including deliverable loads
// (one number per name and deliverable; the platform gives equal names equal numbers
// process-wide), so its windows can post and handle them without shared constants.
// The names are the vocabulary's own texts, misspellings included: peers match them exactly.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

namespace MessageName {
inline constexpr const char* WM_POSITION_CONFIG_ITEMDATA = "WM_POSITION_CONFIG_ITEMDATA";
inline constexpr const char* WM_OPEN_POSITION_MODE_ITEMDATA = "WM_OPEN_POSITION_MODE_ITEMDATA";
inline constexpr const char* WM_WEALTH_BIND_STATE_ITEMDATA = "WM_WEALTH_BIND_STATE_ITEMDATA";
inline constexpr const char* WM_POSITION_CONFIG_CHANGE = "WM_POSITION_CONFIG_CHANGE";
inline constexpr const char* WM_WEALTH_BIND_GDH_UPDATE = "WM_WEALTH_BIND_GDH_UPDATE";
inline constexpr const char* WM_POSITION_DATA_EXCEPTION = "WM_POSITION_DATA_EXCEPTION";
inline constexpr const char* WM_STOCKLIST_ARRIVE = "WM_STOCKLIST_ARRIVE";
inline constexpr const char* WM_HOLDLIST_TOTAL = "WM_HOLDLIST_TOTAL";
inline constexpr const char* WM_HOLDLIST_CLICKED = "WM_HOLDLIST_CLICKED";
inline constexpr const char* WM_PAGETYPE_CHANGED = "WM_PAGETYPE_CHANGED";
}  // namespace MessageName

inline const UINT WM_POSITION_CONFIG_ITEMDATA = plat::RegisterWindowMessage(MessageName::WM_POSITION_CONFIG_ITEMDATA);
inline const UINT WM_OPEN_POSITION_MODE_ITEMDATA =
    plat::RegisterWindowMessage(MessageName::WM_OPEN_POSITION_MODE_ITEMDATA);
inline const UINT WM_WEALTH_BIND_STATE_ITEMDATA =
    plat::RegisterWindowMessage(MessageName::WM_WEALTH_BIND_STATE_ITEMDATA);
inline const UINT WM_POSITION_CONFIG_CHANGE = plat::RegisterWindowMessage(MessageName::WM_POSITION_CONFIG_CHANGE);
inline const UINT WM_WEALTH_BIND_GDH_UPDATE = plat::RegisterWindowMessage(MessageName::WM_WEALTH_BIND_GDH_UPDATE);
inline const UINT WM_POSITION_DATA_EXCEPTION = plat::RegisterWindowMessage(MessageName::WM_POSITION_DATA_EXCEPTION);
inline const UINT WM_STOCKLIST_ARRIVE = plat::RegisterWindowMessage(MessageName::WM_STOCKLIST_ARRIVE);
inline const UINT WM_HOLDLIST_TOTAL = plat::RegisterWindowMessage(MessageName::WM_HOLDLIST_TOTAL);
inline const UINT WM_HOLDLIST_CLICKED = plat::RegisterWindowMessage(MessageName::WM_HOLDLIST_CLICKED);
inline const UINT WM_PAGETYPE_CHANGED = plat::RegisterWindowMessage(MessageName::WM_PAGETYPE_CHANGED);
