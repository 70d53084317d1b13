/*
 * Declares the registered messages exchanged around account information, changed trade data and
 * arriving stock orders.
 */
#pragma once

// The market-data client block.
#include "Common/Messages/MessageBlock.h"

// The two groups show who uses a name, not who registers it: including the header registers all
// three, in the order listed.
#define CALVOX_MARKET_DATA_CLIENT_MESSAGES(X)                                                                          \
    /* Pentrix and Corvana. */                                                                                         \
    X(WM_TRADE2ZELTECLIENT_ACCINFO)                                                                                    \
    X(WmMsgTradeDataChangedNotify)                                                                                     \
    /* Pentrix. */                                                                                                     \
    X(WM_STOCK_ORDER_ARRIVE)

CALVOX_DEFINE_MESSAGE_BLOCK(CALVOX_MARKET_DATA_CLIENT_MESSAGES)
