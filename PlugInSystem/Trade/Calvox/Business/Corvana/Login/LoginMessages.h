#pragma once

// The private messages of the login: what the login sequence tells the dialog and what the
// login tells the trading view. The numbers are fixed (the trading view and the dialog agree on them).
#include "Platform/Win32Types.h"

// To the dialog: the channel logged in and its shareholder list arrived (lParam: a record for
// the account update, or 0).
inline constexpr UINT WM_LOGIN_FINISHED = WM_USER + 104;
// To the trading view after every login: build what depends on the login.
inline constexpr UINT WM_TRADEVIEW_LOGGEDIN = WM_USER + 109;
// To the trading view after a login of the conditional-order edition: look for disclosures to sign.
inline constexpr UINT WM_TRADEVIEW_CAPITALFLOWCHECK = WM_USER + 113;

// The text function of the shareholder list the login asks for and the dialog takes back.
inline constexpr const char* kShareholderListFunction = "410501";

// wParam of "WM_COMMERROR_MESSAGE" for a failed login (lParam: the error text, UTF-8,
// valid until the next login attempt). 101 is read the same way.
inline constexpr WPARAM kCommErrorLogin = 102;
inline constexpr WPARAM kCommErrorOther = 101;
