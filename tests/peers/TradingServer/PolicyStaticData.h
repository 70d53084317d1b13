#pragma once

// The conditional-order server's market static data (request 503 of kinds 5 and 6) and its
// customer-service right query (15001), as the peer answers them. Written from the wire layout,
// independently of the client's codecs.
#include "peers/TradingServer/TradingPeerFixtures.h"
#include "peers/TradingServer/TradingPeerWire.h"

#include <cstdint>
#include <map>
#include <string>

namespace peers::trading {

// 503 of kind 5 (opening information) or 6 (code table): market word at 0, u16 kind at 4.
[[nodiscard]] bool IsPolicyStaticRequest(const Bytes& request);
// Answer: market word at 0, u16 kind at 4, content flag at 6, u32 count at 9, u32 data date at
// 13, a 16-byte tag at 17, records from 45 (code table 48 bytes: id at 0, market word at 4, code
// at 8, name at 21, u32 value at 42, risk bits 28 and 29 of the u32 at 44; opening 20 bytes:
// id at 0, previous close f32 at 4). A request that names the date and tag held gets the head
// alone with content flag 0. Each market has a fixed set of codes (some below the value the
// client keeps, some with risk bits) and extraCodes generated ones after them. The previous close
// of a code the quotes hold is the quote's, so the editors' previous-close checks agree with the
// quotes they show. The data are dated date (yyyymmdd): the day of the last session that opened
// (SessionDate), whose previous closes the quotes hold, so that between midnight and the open
// the client takes the quote's last price as the next day's previous close, as in the evening.
[[nodiscard]] Bytes PolicyStaticAnswer(const Bytes& request, std::uint32_t extraCodes,
                                       const std::map<std::string, SPeerQuote>& quotes, std::uint32_t date);
// How the right query is answered.
enum class RightScript { Granted, Refused, NoResult, ErrorCode5 };
// 15001: u32 body length at 0, u32 error code at 20, the body (a text answer) or error text at 24.
[[nodiscard]] Bytes PolicyRightAnswer(const Bytes& request, RightScript script);

}  // namespace peers::trading
