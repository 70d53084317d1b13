#pragma once

// The control block: notices of the price edits, the state button and the hyperlink label to
// their parent.
//
// Including this header registers every name below when the including deliverable loads
// (one number per name and deliverable; the platform gives equal names equal numbers
// process-wide), so its windows can post and handle them without shared constants.
// The names are the vocabulary's own texts, misspellings included: peers match them exactly.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

namespace MessageName {
inline constexpr const char* WM_PRICEEDIT_CHANGE = "WM_PRICEEDIT_CHANGE";
inline constexpr const char* WM_PRICEEDIT_MOUSEWHEEL = "WM_PRICEEDIT_MOUSEWHEEL";
inline constexpr const char* WM_BTN_CHANGE = "WM_BTN_CHANGE";
inline constexpr const char* WM_XHYPERLINK_CLICKED = "WM_XHYPERLINK_CLICKED";
}  // namespace MessageName

inline const UINT WM_PRICEEDIT_CHANGE = plat::RegisterWindowMessage(MessageName::WM_PRICEEDIT_CHANGE);
inline const UINT WM_PRICEEDIT_MOUSEWHEEL = plat::RegisterWindowMessage(MessageName::WM_PRICEEDIT_MOUSEWHEEL);
inline const UINT WM_BTN_CHANGE = plat::RegisterWindowMessage(MessageName::WM_BTN_CHANGE);
inline const UINT WM_XHYPERLINK_CLICKED = plat::RegisterWindowMessage(MessageName::WM_XHYPERLINK_CLICKED);
