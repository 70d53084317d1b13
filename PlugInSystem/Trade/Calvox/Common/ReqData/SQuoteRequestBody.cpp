/*
 * Maps a market code to its quote service tag and lays out the fixed-size body of a quote request.
 */
#include "Common/ReqData/SQuoteRequestBody.h"

#include "Common/Utility/LittleEndian.h"

#include <algorithm>
#include <cstring>

std::optional<std::uint32_t> QuoteTagOfMarket(char market)
{
    switch (market) {
    case '0':
    case '2': return kQuoteTagShenzhen;
    case '1':
    case '3': return kQuoteTagShanghai;
    case 'B': return kQuoteTagBeijing;
    default: return std::nullopt;
    }
}

QuoteRequestBytes WriteQuoteRequestBody(const SQuoteRequestBody& body)
{
    QuoteRequestBytes bytes{};
    le::Put32(bytes.data(), body.serviceTag);
    // One byte stays zero as terminator: a 15-byte code is cut to 12, a 6-byte one leaves 7 zeros.
    const std::size_t n = std::min(body.code.size(), kQuoteRequestCodeBytes - 1);
    std::memcpy(bytes.data() + kQuoteRequestCodeOffset, body.code.data(), n);
    return bytes;
}
