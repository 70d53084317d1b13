#pragma once

// The market-view block (Pentrix).
//
// Including this header registers every name below when the including deliverable loads
// (one number per name and deliverable; the platform gives equal names equal numbers
// process-wide), so its windows can post and handle them without shared constants.
// The names are the vocabulary's own texts, misspellings included: peers match them exactly.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

namespace MessageName {
inline constexpr const char* WM_GOODSVIEW_MDI_ACTIVESTATECHANGE = "WM_GOODSVIEW_MDI_ACTIVESTATECHANGE";
inline constexpr const char* WM_GOODSVIEW_CATEGORY_CHANGE = "WM_GOODSVIEW_CATEGORY_CHANGE";
inline constexpr const char* WM_GOODSVIEW_KLINE_PATCHED = "WM_GOODSVIEW_KLINE_PATCHED";
inline constexpr const char* WM_GOODSVIEW_STATE_CHANGD = "WM_GOODSVIEW_STATE_CHANGD";
inline constexpr const char* XKESTRUNE_F10_PATCHED = "XKESTRUNE_F10_PATCHED";
inline constexpr const char* XKESTRUNE_F10_REQUESTPREGRESS = "XKESTRUNE_F10_REQUESTPREGRESS";
inline constexpr const char* SSDrawExGetColor = "SSDrawExGetColor";
inline constexpr const char* WM_GOODSPAGE_PASSTOPARENT = "WM_GOODSPAGE_PASSTOPARENT";
inline constexpr const char* WM_SINGLESTOCK_GETREPLAYFENSHICELL = "WM_SINGLESTOCK_GETREPLAYFENSHICELL";
inline constexpr const char* WM_SINGLESTOCK_GETDATERANGE = "WM_SINGLESTOCK_GETDATERANGE";
inline constexpr const char* WM_SINGLESTOCK_ADJUST_TOP_MARGIN = "WM_SINGLESTOCK_ADJUST_TOP_MARGIN";
inline constexpr const char* WM_XKestrune_Broadcast_DefaultTrader_Changed =
    "WM_XKestrune_Broadcast_DefaultTrader_Changed";
inline constexpr const char* WM_REALTIMEPAGE_CHANGESIZE = "WM_REALTIMEPAGE_CHANGESIZE";
}  // namespace MessageName

inline const UINT WM_GOODSVIEW_MDI_ACTIVESTATECHANGE =
    plat::RegisterWindowMessage(MessageName::WM_GOODSVIEW_MDI_ACTIVESTATECHANGE);
inline const UINT WM_GOODSVIEW_CATEGORY_CHANGE = plat::RegisterWindowMessage(MessageName::WM_GOODSVIEW_CATEGORY_CHANGE);
inline const UINT WM_GOODSVIEW_KLINE_PATCHED = plat::RegisterWindowMessage(MessageName::WM_GOODSVIEW_KLINE_PATCHED);
inline const UINT WM_GOODSVIEW_STATE_CHANGD = plat::RegisterWindowMessage(MessageName::WM_GOODSVIEW_STATE_CHANGD);
inline const UINT XKESTRUNE_F10_PATCHED = plat::RegisterWindowMessage(MessageName::XKESTRUNE_F10_PATCHED);
inline const UINT XKESTRUNE_F10_REQUESTPREGRESS =
    plat::RegisterWindowMessage(MessageName::XKESTRUNE_F10_REQUESTPREGRESS);
inline const UINT SSDrawExGetColor = plat::RegisterWindowMessage(MessageName::SSDrawExGetColor);
inline const UINT WM_GOODSPAGE_PASSTOPARENT = plat::RegisterWindowMessage(MessageName::WM_GOODSPAGE_PASSTOPARENT);
inline const UINT WM_SINGLESTOCK_GETREPLAYFENSHICELL =
    plat::RegisterWindowMessage(MessageName::WM_SINGLESTOCK_GETREPLAYFENSHICELL);
inline const UINT WM_SINGLESTOCK_GETDATERANGE = plat::RegisterWindowMessage(MessageName::WM_SINGLESTOCK_GETDATERANGE);
inline const UINT WM_SINGLESTOCK_ADJUST_TOP_MARGIN =
    plat::RegisterWindowMessage(MessageName::WM_SINGLESTOCK_ADJUST_TOP_MARGIN);
inline const UINT WM_XKestrune_Broadcast_DefaultTrader_Changed =
    plat::RegisterWindowMessage(MessageName::WM_XKestrune_Broadcast_DefaultTrader_Changed);
inline const UINT WM_REALTIMEPAGE_CHANGESIZE = plat::RegisterWindowMessage(MessageName::WM_REALTIMEPAGE_CHANGESIZE);
