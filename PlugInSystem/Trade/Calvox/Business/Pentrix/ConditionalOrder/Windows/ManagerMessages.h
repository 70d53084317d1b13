#pragma once

// The messages the prepared and submitted group lists post to the conditional-order manager
// dialog that holds them. A group travels as its key (PackGroupKey): the receiver finds it in
// the store again, since a reload may free a group before the message arrives.
#include "Platform/Win32Types.h"

// wParam 0; lParam the group's key. Stops and deletes the group on the server.
inline constexpr UINT WM_ORDERMGR_DELETE_ONLINE = WM_USER + 2001;
// wParam 1 from a prepared list (locate in the submitted list), 0 from a submitted list;
// lParam the group's key.
inline constexpr UINT WM_ORDERMGR_LOCATE_BUYGROUP = WM_USER + 3010;
// wParam 0; lParam the one-key mode (0 submit, 4 delete, ...).
inline constexpr UINT WM_ORDERMGR_ONEKEY = WM_USER + 3030;
