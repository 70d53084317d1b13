#pragma once

// The market-data client block.
//
// Including this header registers every name below when the including deliverable loads
// (one number per name and deliverable; the platform gives equal names equal numbers
// process-wide), so its windows can post and handle them without shared constants.
// The names are the vocabulary's own texts, misspellings included: peers match them exactly.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

namespace MessageName {
// Pentrix and Corvana.
inline constexpr const char* WM_TRADE2ZELTECLIENT_ACCINFO = "WM_TRADE2ZELTECLIENT_ACCINFO";
inline constexpr const char* WmMsgTradeDataChangedNotify = "WmMsgTradeDataChangedNotify";
// Pentrix.
inline constexpr const char* WM_STOCK_ORDER_ARRIVE = "WM_STOCK_ORDER_ARRIVE";
}  // namespace MessageName

// Pentrix and Corvana.
inline const UINT WM_TRADE2ZELTECLIENT_ACCINFO = plat::RegisterWindowMessage(MessageName::WM_TRADE2ZELTECLIENT_ACCINFO);
inline const UINT WmMsgTradeDataChangedNotify = plat::RegisterWindowMessage(MessageName::WmMsgTradeDataChangedNotify);
// Pentrix.
inline const UINT WM_STOCK_ORDER_ARRIVE = plat::RegisterWindowMessage(MessageName::WM_STOCK_ORDER_ARRIVE);
