/*
 * Declares the registered-message names that every deliverable shares, each as a text and as a
 * process-wide number. The list macro only names the entries; the define macro at the end runs
 * over it twice, first to make the text constants in MessageName and then to make the global
 * numbers, which are registered from those texts when the deliverable loads. Sender and receiver
 * agree because they register equal text, so no number is written down here. Since the numbers are
 * known only at run time, a handler compares a message with them in if statements; they cannot be
 * case labels.
 */
#pragma once

// The common block, registered by every deliverable: notices of the host's frame and the
// trading screen, the answer relay, the communication error and the account switch.
#include "Common/Messages/MessageBlock.h"

// Each entry stands for itself twice: X(WM_KYVERN_EVENT) gives MessageName::WM_KYVERN_EVENT, the
// text "WM_KYVERN_EVENT", and ::WM_KYVERN_EVENT, the number registered for it. The group notes
// inside the list gate nothing: a deliverable that includes this header registers the whole list.
// Renaming an entry changes its text and so its number, which cuts it off from peers built with
// the earlier spelling. Notes in the list must be block comments, because the joined lines would
// let a line comment swallow the entries after it. Each line but the last needs its backslash.
#define CALVOX_COMMON_MESSAGES(X)                                                                                      \
    X(KVR_WM_DIALOGBAR_GETSIZEINFO)                                                                                    \
    X(KVR_WM_BALLOONHELP_HIDE)                                                                                         \
    X(KVR_WM_GET_INTERFACE_PTR)                                                                                        \
    X(BROVA_WM_IFRAME_GETPTR)                                                                                          \
    X(TUVOMAIN_NOTIFY_THEME_CHANGED)                                                                                   \
    X(TUVOMAIN_XTOOLBAR_ERASEBKGND_EX)                                                                                 \
    X(ZELTMAIN_NOTIFY_WEBFORM_CLOSED)                                                                                  \
    X(ZELTMAIN_GOODS_FUTUREDATA_DATELIST_CHANGED)                                                                      \
    X(ZELTMAIN_GOODS_FUTUREDATA_CHANGED)                                                                               \
    X(TUVOMAIN_WM_WINDOWLESS_DRAW)                                                                                     \
    X(ChangeFundSelTreeNode)                                                                                           \
    X(YRB_CHILD_WEBFORM_RESIZE)                                                                                        \
    X(YRB_WebBrowser_OnSize)                                                                                           \
    X(TUVOMAIN_WM_DEBUG_CHECKPLUGIN)                                                                                   \
    X(BROVA_WM_VIEW_GETUSERSTATPTR)                                                                                    \
    X(WM_CHANGEWND_ITEMDATA)                                                                                           \
    X(WM_CLOSEMODELDLG)                                                                                                \
    X(WM_COMMERROR_MESSAGE)                                                                                            \
    X(WM_RECVPACKET_MESSAGE)                                                                                           \
    X(WM_HQWND_PRICESEL_CHANGE)                                                                                        \
    X(WM_RELOGIN_MESSAGE)                                                                                              \
    X(WM_ACCOUNT_SWITCH_BEFORE)                                                                                        \
    X(WM_ACCOUNT_SWITCH_AFTER)                                                                                         \
    /* Used by all deliverables but Ostavi. */                                                                         \
    X(YRB_WebBrowserOnKeyDown)                                                                                         \
    X(WM_HQWND_LBUTTONDOWN)                                                                                            \
    /* Used by all deliverables but the secure channel. */                                                             \
    X(WM_SSLEX_SESSION_EVENT)                                                                                          \
    X(WM_SSLEX_SIGN_EXTERNAL_EVENT)                                                                                    \
    X(WM_SSLEX_REQUEST_EVENT)                                                                                          \
    X(WM_SSLEX_900_2848_SVREND)                                                                                        \
    /* Used by all deliverables but the secure channel and Ostavi. */                                                  \
    X(WM_TUVOMAIN_MAINWINDOW_MOVE)                                                                                     \
    X(TUVOMAIN_WM_BVEVENT_FOCUSLINE_CHANGE)                                                                            \
    X(WM_HQWND_SET_BUYSELLPRICE)                                                                                       \
    /* Used by all deliverables but the host: the secure channel's events, sent to the window                          \
       that made the request (wParam: the event record, valid during the call only). */                                \
    X(WM_KYVERN_EVENT)

CALVOX_DEFINE_MESSAGE_BLOCK(CALVOX_COMMON_MESSAGES)
