#pragma once

// The channel function codes a business window sends and gets back (the functionCode of
// ITradeBusiWndManager::SendRequest and of a TradeEventRecord).
#include <cstdint>

enum RequestKind : std::uint16_t {
    RequestKindQuote = 502,                 // a quote record of one security
    RequestKindErrorText = 2009,            // answer only: the error of any request
    RequestKindTextTable = 2015,            // "FUN=…" request texts and their answer tables
    RequestKindStockInterestList = 7001,    // the watched securities
    RequestKindStockInterestUpdate = 7002,  // adds or removes watched securities
    RequestKindBinaryDocument = 15001,      // a document service ("ZEZO.…") answering a text table
};
