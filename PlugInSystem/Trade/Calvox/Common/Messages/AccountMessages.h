#pragma once

// What the trading view tells the active business window of any plug-in about a fund account.
// The number is fixed: the trading view's private messages (WM_USER + 100 to + 114) hold it.
#include "Platform/Win32Types.h"

// The channel of a fund account was lost (wParam: the low 32 bits of its number).
inline constexpr UINT WM_ACCOUNT_DISCONNECTED = WM_USER + 110;
