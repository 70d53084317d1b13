#pragma once

// The exit and update block: the trading screen and the login dialog ask the host's frame to
// end or restart; the updater reports a finished download.
//
// Including this header registers every name below when the including deliverable loads
// (one number per name and deliverable; the platform gives equal names equal numbers
// process-wide), so its windows can post and handle them without shared constants.
// The names are the vocabulary's own texts, misspellings included: peers match them exactly.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

namespace MessageName {
// The host and Corvana.
inline constexpr const char* WM_MAINFRM_EXIT_WITHOUT_EXITDLG = "WM_MAINFRM_EXIT_WITHOUT_EXITDLG";
inline constexpr const char* WM_CALVOX_EXIT_SETUP = "WM_CALVOX_EXIT_SETUP";
inline constexpr const char* WM_CALVOX_SETUP_RESTART = "WM_CALVOX_SETUP_RESTART";
// Corvana.
inline constexpr const char* WM_NARL_NOTIFY_DOWNLOAD_COMPLETE = "WM_NARL_NOTIFY_DOWNLOAD_COMPLETE";
inline constexpr const char* WM_USER_CLICK_SETUP_UPDATE = "WM_USER_CLICK_SETUP_UPDATE";
}  // namespace MessageName

// The host and Corvana.
inline const UINT WM_MAINFRM_EXIT_WITHOUT_EXITDLG =
    plat::RegisterWindowMessage(MessageName::WM_MAINFRM_EXIT_WITHOUT_EXITDLG);
inline const UINT WM_CALVOX_EXIT_SETUP = plat::RegisterWindowMessage(MessageName::WM_CALVOX_EXIT_SETUP);
inline const UINT WM_CALVOX_SETUP_RESTART = plat::RegisterWindowMessage(MessageName::WM_CALVOX_SETUP_RESTART);
// Corvana.
inline const UINT WM_NARL_NOTIFY_DOWNLOAD_COMPLETE =
    plat::RegisterWindowMessage(MessageName::WM_NARL_NOTIFY_DOWNLOAD_COMPLETE);
inline const UINT WM_USER_CLICK_SETUP_UPDATE = plat::RegisterWindowMessage(MessageName::WM_USER_CLICK_SETUP_UPDATE);
