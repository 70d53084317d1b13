#pragma once

// The common block, registered by every deliverable: notices of the host's frame and the
// trading screen, the answer relay, the communication error and the account switch.
//
// Including this header registers every name below when the including deliverable loads
// (one number per name and deliverable; the platform gives equal names equal numbers
// process-wide), so its windows can post and handle them without shared constants.
// The names are the vocabulary's own texts, misspellings included: peers match them exactly.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

namespace MessageName {
inline constexpr const char* KVR_WM_DIALOGBAR_GETSIZEINFO = "KVR_WM_DIALOGBAR_GETSIZEINFO";
inline constexpr const char* KVR_WM_BALLOONHELP_HIDE = "KVR_WM_BALLOONHELP_HIDE";
inline constexpr const char* KVR_WM_GET_INTERFACE_PTR = "KVR_WM_GET_INTERFACE_PTR";
inline constexpr const char* BROVA_WM_IFRAME_GETPTR = "BROVA_WM_IFRAME_GETPTR";
inline constexpr const char* TUVOMAIN_NOTIFY_THEME_CHANGED = "TUVOMAIN_NOTIFY_THEME_CHANGED";
inline constexpr const char* TUVOMAIN_XTOOLBAR_ERASEBKGND_EX = "TUVOMAIN_XTOOLBAR_ERASEBKGND_EX";
inline constexpr const char* ZELTMAIN_NOTIFY_WEBFORM_CLOSED = "ZELTMAIN_NOTIFY_WEBFORM_CLOSED";
inline constexpr const char* ZELTMAIN_GOODS_FUTUREDATA_DATELIST_CHANGED = "ZELTMAIN_GOODS_FUTUREDATA_DATELIST_CHANGED";
inline constexpr const char* ZELTMAIN_GOODS_FUTUREDATA_CHANGED = "ZELTMAIN_GOODS_FUTUREDATA_CHANGED";
inline constexpr const char* TUVOMAIN_WM_WINDOWLESS_DRAW = "TUVOMAIN_WM_WINDOWLESS_DRAW";
inline constexpr const char* ChangeFundSelTreeNode = "ChangeFundSelTreeNode";
inline constexpr const char* YRB_CHILD_WEBFORM_RESIZE = "YRB_CHILD_WEBFORM_RESIZE";
inline constexpr const char* YRB_WebBrowser_OnSize = "YRB_WebBrowser_OnSize";
inline constexpr const char* TUVOMAIN_WM_DEBUG_CHECKPLUGIN = "TUVOMAIN_WM_DEBUG_CHECKPLUGIN";
inline constexpr const char* BROVA_WM_VIEW_GETUSERSTATPTR = "BROVA_WM_VIEW_GETUSERSTATPTR";
inline constexpr const char* WM_CHANGEWND_ITEMDATA = "WM_CHANGEWND_ITEMDATA";
inline constexpr const char* WM_CLOSEMODELDLG = "WM_CLOSEMODELDLG";
inline constexpr const char* WM_COMMERROR_MESSAGE = "WM_COMMERROR_MESSAGE";
inline constexpr const char* WM_RECVPACKET_MESSAGE = "WM_RECVPACKET_MESSAGE";
inline constexpr const char* WM_HQWND_PRICESEL_CHANGE = "WM_HQWND_PRICESEL_CHANGE";
inline constexpr const char* WM_RELOGIN_MESSAGE = "WM_RELOGIN_MESSAGE";
inline constexpr const char* WM_ACCOUNT_SWITCH_BEFORE = "WM_ACCOUNT_SWITCH_BEFORE";
inline constexpr const char* WM_ACCOUNT_SWITCH_AFTER = "WM_ACCOUNT_SWITCH_AFTER";
// Used by all deliverables but Ostavi.
inline constexpr const char* YRB_WebBrowserOnKeyDown = "YRB_WebBrowserOnKeyDown";
inline constexpr const char* WM_HQWND_LBUTTONDOWN = "WM_HQWND_LBUTTONDOWN";
// Used by all deliverables but the secure channel.
inline constexpr const char* WM_SSLEX_SESSION_EVENT = "WM_SSLEX_SESSION_EVENT";
inline constexpr const char* WM_SSLEX_SIGN_EXTERNAL_EVENT = "WM_SSLEX_SIGN_EXTERNAL_EVENT";
inline constexpr const char* WM_SSLEX_REQUEST_EVENT = "WM_SSLEX_REQUEST_EVENT";
inline constexpr const char* WM_SSLEX_900_2848_SVREND = "WM_SSLEX_900_2848_SVREND";
// Used by all deliverables but the secure channel and Ostavi.
inline constexpr const char* WM_TUVOMAIN_MAINWINDOW_MOVE = "WM_TUVOMAIN_MAINWINDOW_MOVE";
inline constexpr const char* TUVOMAIN_WM_BVEVENT_FOCUSLINE_CHANGE = "TUVOMAIN_WM_BVEVENT_FOCUSLINE_CHANGE";
inline constexpr const char* WM_HQWND_SET_BUYSELLPRICE = "WM_HQWND_SET_BUYSELLPRICE";
// Used by all deliverables but the host: the secure channel's events, sent to the window that
// made the request (wParam: the event record, valid during the call only).
inline constexpr const char* WM_KYVERN_EVENT = "WM_KYVERN_EVENT";
}  // namespace MessageName

inline const UINT KVR_WM_DIALOGBAR_GETSIZEINFO = plat::RegisterWindowMessage(MessageName::KVR_WM_DIALOGBAR_GETSIZEINFO);
inline const UINT KVR_WM_BALLOONHELP_HIDE = plat::RegisterWindowMessage(MessageName::KVR_WM_BALLOONHELP_HIDE);
inline const UINT KVR_WM_GET_INTERFACE_PTR = plat::RegisterWindowMessage(MessageName::KVR_WM_GET_INTERFACE_PTR);
inline const UINT BROVA_WM_IFRAME_GETPTR = plat::RegisterWindowMessage(MessageName::BROVA_WM_IFRAME_GETPTR);
inline const UINT TUVOMAIN_NOTIFY_THEME_CHANGED =
    plat::RegisterWindowMessage(MessageName::TUVOMAIN_NOTIFY_THEME_CHANGED);
inline const UINT TUVOMAIN_XTOOLBAR_ERASEBKGND_EX =
    plat::RegisterWindowMessage(MessageName::TUVOMAIN_XTOOLBAR_ERASEBKGND_EX);
inline const UINT ZELTMAIN_NOTIFY_WEBFORM_CLOSED =
    plat::RegisterWindowMessage(MessageName::ZELTMAIN_NOTIFY_WEBFORM_CLOSED);
inline const UINT ZELTMAIN_GOODS_FUTUREDATA_DATELIST_CHANGED =
    plat::RegisterWindowMessage(MessageName::ZELTMAIN_GOODS_FUTUREDATA_DATELIST_CHANGED);
inline const UINT ZELTMAIN_GOODS_FUTUREDATA_CHANGED =
    plat::RegisterWindowMessage(MessageName::ZELTMAIN_GOODS_FUTUREDATA_CHANGED);
inline const UINT TUVOMAIN_WM_WINDOWLESS_DRAW = plat::RegisterWindowMessage(MessageName::TUVOMAIN_WM_WINDOWLESS_DRAW);
inline const UINT ChangeFundSelTreeNode = plat::RegisterWindowMessage(MessageName::ChangeFundSelTreeNode);
inline const UINT YRB_CHILD_WEBFORM_RESIZE = plat::RegisterWindowMessage(MessageName::YRB_CHILD_WEBFORM_RESIZE);
inline const UINT YRB_WebBrowser_OnSize = plat::RegisterWindowMessage(MessageName::YRB_WebBrowser_OnSize);
inline const UINT TUVOMAIN_WM_DEBUG_CHECKPLUGIN =
    plat::RegisterWindowMessage(MessageName::TUVOMAIN_WM_DEBUG_CHECKPLUGIN);
inline const UINT BROVA_WM_VIEW_GETUSERSTATPTR = plat::RegisterWindowMessage(MessageName::BROVA_WM_VIEW_GETUSERSTATPTR);
inline const UINT WM_CHANGEWND_ITEMDATA = plat::RegisterWindowMessage(MessageName::WM_CHANGEWND_ITEMDATA);
inline const UINT WM_CLOSEMODELDLG = plat::RegisterWindowMessage(MessageName::WM_CLOSEMODELDLG);
inline const UINT WM_COMMERROR_MESSAGE = plat::RegisterWindowMessage(MessageName::WM_COMMERROR_MESSAGE);
inline const UINT WM_RECVPACKET_MESSAGE = plat::RegisterWindowMessage(MessageName::WM_RECVPACKET_MESSAGE);
inline const UINT WM_HQWND_PRICESEL_CHANGE = plat::RegisterWindowMessage(MessageName::WM_HQWND_PRICESEL_CHANGE);
inline const UINT WM_RELOGIN_MESSAGE = plat::RegisterWindowMessage(MessageName::WM_RELOGIN_MESSAGE);
inline const UINT WM_ACCOUNT_SWITCH_BEFORE = plat::RegisterWindowMessage(MessageName::WM_ACCOUNT_SWITCH_BEFORE);
inline const UINT WM_ACCOUNT_SWITCH_AFTER = plat::RegisterWindowMessage(MessageName::WM_ACCOUNT_SWITCH_AFTER);
// Used by all deliverables but Ostavi.
inline const UINT YRB_WebBrowserOnKeyDown = plat::RegisterWindowMessage(MessageName::YRB_WebBrowserOnKeyDown);
inline const UINT WM_HQWND_LBUTTONDOWN = plat::RegisterWindowMessage(MessageName::WM_HQWND_LBUTTONDOWN);
// Used by all deliverables but the secure channel.
inline const UINT WM_SSLEX_SESSION_EVENT = plat::RegisterWindowMessage(MessageName::WM_SSLEX_SESSION_EVENT);
inline const UINT WM_SSLEX_SIGN_EXTERNAL_EVENT = plat::RegisterWindowMessage(MessageName::WM_SSLEX_SIGN_EXTERNAL_EVENT);
inline const UINT WM_SSLEX_REQUEST_EVENT = plat::RegisterWindowMessage(MessageName::WM_SSLEX_REQUEST_EVENT);
inline const UINT WM_SSLEX_900_2848_SVREND = plat::RegisterWindowMessage(MessageName::WM_SSLEX_900_2848_SVREND);
// Used by all deliverables but the secure channel and Ostavi.
inline const UINT WM_TUVOMAIN_MAINWINDOW_MOVE = plat::RegisterWindowMessage(MessageName::WM_TUVOMAIN_MAINWINDOW_MOVE);
inline const UINT TUVOMAIN_WM_BVEVENT_FOCUSLINE_CHANGE =
    plat::RegisterWindowMessage(MessageName::TUVOMAIN_WM_BVEVENT_FOCUSLINE_CHANGE);
inline const UINT WM_HQWND_SET_BUYSELLPRICE = plat::RegisterWindowMessage(MessageName::WM_HQWND_SET_BUYSELLPRICE);
// Used by all deliverables but the host: the secure channel's events, sent to the window that
// made the request (wParam: the event record, valid during the call only).
inline const UINT WM_KYVERN_EVENT = plat::RegisterWindowMessage(MessageName::WM_KYVERN_EVENT);
