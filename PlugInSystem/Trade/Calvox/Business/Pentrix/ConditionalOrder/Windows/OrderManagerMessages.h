#pragma once

// The private messages the conditional-order lists and dialogs send the manager dialog. A
// group travels as its key (trade date, group id), never as a pointer into the group store,
// which a reload may replace while the message waits.
#include "Platform/Win32Types.h"

#include <cstdint>

inline constexpr UINT WM_ORDERMGR_RELOAD = WM_USER + 2000;
inline constexpr UINT WM_ORDERMGR_DELETE_ONLINE = WM_USER + 2001;
inline constexpr UINT WM_ORDERMGR_LOCATE_BUYGROUP = WM_USER + 3010;
inline constexpr UINT WM_ORDERMGR_LOCATE_SELLGROUP = WM_USER + 3011;
inline constexpr UINT WM_ORDERMGR_ONEKEY = WM_USER + 3030;
// The view's own: opens the buy window instead of a refused conditional-order view.
inline constexpr UINT WM_WEALTHVIEW_OPEN_BUY = WM_USER + 4000;
// A fund account was disconnected (wParam: the low half of its number).
inline constexpr UINT WM_ACCOUNT_DISCONNECTED = WM_USER + 110;

// lParam of the delete and locate messages: sent, or posted with plat::PostMessageWithRecord.
struct SGroupRef {
    DWORD tradeDate = 0;
    std::int32_t groupId = 0;
    WORD direction = 0;  // 0 buy, 1 sell
};
