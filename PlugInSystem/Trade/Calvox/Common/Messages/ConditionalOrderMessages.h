#pragma once

// The conditional-order block (Pentrix).
//
// Including this header registers every name below when the including deliverable loads
// (one number per name and deliverable; the platform gives equal names equal numbers
// process-wide), so its windows can post and handle them without shared constants.
// The names are the vocabulary's own texts, misspellings included: peers match them exactly.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

namespace MessageName {
inline constexpr const char* WM_LISTCTRL_NEED_REFRESHDATA = "WM_LISTCTRL_NEED_REFRESHDATA";
inline constexpr const char* WM_MultiRefresh_GroupStatus = "WM_MultiRefresh_GroupStatus";
inline constexpr const char* WM_NOTIFY_CHILDWND_REFRESHDATA_MSG = "WM_NOTIFY_CHILDWND_REFRESHDATA_MSG";
inline constexpr const char* MSG_UPDAET_ZYZS_CONDITION = "MSG_UPDAET_ZYZS_CONDITION";
}  // namespace MessageName

inline const UINT WM_LISTCTRL_NEED_REFRESHDATA = plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_NEED_REFRESHDATA);
inline const UINT WM_MultiRefresh_GroupStatus = plat::RegisterWindowMessage(MessageName::WM_MultiRefresh_GroupStatus);
inline const UINT WM_NOTIFY_CHILDWND_REFRESHDATA_MSG =
    plat::RegisterWindowMessage(MessageName::WM_NOTIFY_CHILDWND_REFRESHDATA_MSG);
inline const UINT MSG_UPDAET_ZYZS_CONDITION = plat::RegisterWindowMessage(MessageName::MSG_UPDAET_ZYZS_CONDITION);
