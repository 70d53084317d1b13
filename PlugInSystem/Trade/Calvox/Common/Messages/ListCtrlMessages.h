#pragma once

// The list-control block: notices of the report list control and its header to the list's
// parent (the plug-ins that carry the list control).
//
// Including this header registers every name below when the including deliverable loads
// (one number per name and deliverable; the platform gives equal names equal numbers
// process-wide), so its windows can post and handle them without shared constants.
// The names are the vocabulary's own texts, misspellings included: peers match them exactly.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

namespace MessageName {
inline constexpr const char* WM_LISTCTRL_HEADER_FILTER = "WM_LISTCTRL_HEADER_FILTER";
inline constexpr const char* WM_LISTCTRL_EDITEND = "WM_LISTCTRL_EDITEND";
inline constexpr const char* WM_LISTCTRL_EDITEND_STRINGTYPE = "WM_LISTCTRL_EDITEND_STRINGTYPE";
inline constexpr const char* WM_CHECKROW_CHANGED = "WM_CHECKROW_CHANGED";
inline constexpr const char* WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE = "WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE";
inline constexpr const char* WM_LISTCTRL_COMBOX_SELCHANGED = "WM_LISTCTRL_COMBOX_SELCHANGED";
inline constexpr const char* WM_LISTCTRL_DBLCLK = "WM_LISTCTRL_DBLCLK";
inline constexpr const char* WM_LISTCTRL_STK_INTEREST = "WM_LISTCTRL_STK_INTEREST";
// Not used by Ostavi.
inline constexpr const char* WM_LISTCTRL_EDITEND_BIDPRICE = "WM_LISTCTRL_EDITEND_BIDPRICE";
inline constexpr const char* WM_LISTCTRL_CLICKED = "WM_LISTCTRL_CLICKED";
inline constexpr const char* WM_LISTCTRL_BTNCLK = "WM_LISTCTRL_BTNCLK";
}  // namespace MessageName

inline const UINT WM_LISTCTRL_HEADER_FILTER = plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_HEADER_FILTER);
inline const UINT WM_LISTCTRL_EDITEND = plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_EDITEND);
inline const UINT WM_LISTCTRL_EDITEND_STRINGTYPE =
    plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_EDITEND_STRINGTYPE);
inline const UINT WM_CHECKROW_CHANGED = plat::RegisterWindowMessage(MessageName::WM_CHECKROW_CHANGED);
inline const UINT WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE =
    plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE);
inline const UINT WM_LISTCTRL_COMBOX_SELCHANGED =
    plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_COMBOX_SELCHANGED);
inline const UINT WM_LISTCTRL_DBLCLK = plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_DBLCLK);
inline const UINT WM_LISTCTRL_STK_INTEREST = plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_STK_INTEREST);
// Not used by Ostavi.
inline const UINT WM_LISTCTRL_EDITEND_BIDPRICE = plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_EDITEND_BIDPRICE);
inline const UINT WM_LISTCTRL_CLICKED = plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_CLICKED);
inline const UINT WM_LISTCTRL_BTNCLK = plat::RegisterWindowMessage(MessageName::WM_LISTCTRL_BTNCLK);
