/*
 * Declares the registered messages of the market views: activation, category and state changes,
 * patched pages, queries for cells and date ranges, and layout adjustments. Each becomes a text
 * constant and a number of the same name.
 */
#pragma once

// The market-view block (Pentrix).
#include "Common/Messages/MessageBlock.h"

// Entries in mixed case, such as SSDrawExGetColor, look like functions but become UINT message
// numbers like the others. CHANGD and REQUESTPREGRESS are spelled as registered; a corrected
// spelling would be a different message.
#define CALVOX_MARKET_VIEW_MESSAGES(X)                                                                                 \
    X(WM_GOODSVIEW_MDI_ACTIVESTATECHANGE)                                                                              \
    X(WM_GOODSVIEW_CATEGORY_CHANGE)                                                                                    \
    X(WM_GOODSVIEW_KLINE_PATCHED)                                                                                      \
    X(WM_GOODSVIEW_STATE_CHANGD)                                                                                       \
    X(XKESTRUNE_F10_PATCHED)                                                                                           \
    X(XKESTRUNE_F10_REQUESTPREGRESS)                                                                                   \
    X(SSDrawExGetColor)                                                                                                \
    X(WM_GOODSPAGE_PASSTOPARENT)                                                                                       \
    X(WM_SINGLESTOCK_GETREPLAYFENSHICELL)                                                                              \
    X(WM_SINGLESTOCK_GETDATERANGE)                                                                                     \
    X(WM_SINGLESTOCK_ADJUST_TOP_MARGIN)                                                                                \
    X(WM_XKestrune_Broadcast_DefaultTrader_Changed)                                                                    \
    X(WM_REALTIMEPAGE_CHANGESIZE)

// A name may appear in just one of the blocks a source file includes, because a second listing
// would define its text and number again.
CALVOX_DEFINE_MESSAGE_BLOCK(CALVOX_MARKET_VIEW_MESSAGES)
