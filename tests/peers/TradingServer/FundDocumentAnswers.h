#pragma once

// The brokerage's fund-document service as the trading server forwards it (15001 around a text
// request "FUN=ZEZO.…"): the summary document, the first-trade risk-disclosure flag and the
// risk-disclosure book of a fund, answered by the fund code. Written from the wire layout,
// independently of the client's codecs.
#include "peers/TradingServer/TradingPeerWire.h"

namespace peers::trading {

// A 15001 request whose text names a "ZEZO." service.
[[nodiscard]] bool IsFundDocumentRequest(const Bytes& request);

// Fund codes with scripted answers; every other code has its documents.
inline constexpr const char* kFundDocumentErrorCode = "969998";     // error 5 of the service
inline constexpr const char* kFundDocumentNoResultCode = "969999";  // "没有查询结果"

// u32 text length at 0, u32 error code at 20, the answer table or the error text from 24.
// Summary "ZEZO.S710069": ATT_CON "demo/summary-<code>.html". Book "ZEZO.710028": ATT_CON
// "demo/book-<code>.html", VERSION "2.0". Flag "ZEZO.710013": " 1 " for an odd last digit, "0"
// for an even one. Another service: error 1.
[[nodiscard]] Bytes FundDocumentAnswer(const Bytes& request);

}  // namespace peers::trading
