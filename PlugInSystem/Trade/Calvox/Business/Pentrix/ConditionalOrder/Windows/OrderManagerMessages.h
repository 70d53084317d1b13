#pragma once

// The private messages the conditional-order lists and dialogs send the manager dialog. A
// group travels as its key (PackGroupKey: trade date, group id), never as a pointer into the
// group store, which a reload may replace while the message waits. The delete, buy-locate and
// one-key messages are the lists' own (ManagerMessages.h), defined once there.
#include "Business/Pentrix/ConditionalOrder/Windows/ManagerMessages.h"
#include "Common/Messages/AccountMessages.h"
#include "Platform/Win32Types.h"

inline constexpr UINT WM_ORDERMGR_RELOAD = WM_USER + 2000;
// wParam as WM_ORDERMGR_LOCATE_BUYGROUP; lParam the group's key.
inline constexpr UINT WM_ORDERMGR_LOCATE_SELLGROUP = WM_USER + 3011;
// The view's own: opens the buy window instead of a refused conditional-order view.
inline constexpr UINT WM_WEALTHVIEW_OPEN_BUY = WM_USER + 4000;
