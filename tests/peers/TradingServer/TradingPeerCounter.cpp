#include "peers/TradingServer/TradingPeerCounter.h"

#include <cstdio>
#include <cstring>

namespace peers::trading {
namespace {

constexpr std::size_t kQuoteCode = 4;
constexpr std::size_t kQuoteCodeBytes = 21;
constexpr std::size_t kRequestCodeBytes = 13;
constexpr std::size_t kPreviousClose = 25;
constexpr std::size_t kLastPrice = 41;
constexpr std::size_t kAsks = 61;
constexpr std::size_t kBids = 101;
constexpr std::size_t kLevelBytes = 8;

void PutFloat(Bytes& out, std::size_t offset, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The cells of a table text's header or row, split at ','.
std::vector<std::string> Cells(const std::string& text)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        cells.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return cells;
        start = comma + 1;
    }
}

}  // namespace

Bytes QuoteAnswer(const Bytes& request, const std::map<std::string, SPeerQuote>& quotes)
{
    Bytes answer(kQuoteAnswerBytes, 0);
    if (request.size() < 4)
        return answer;
    std::memcpy(answer.data(), request.data(), 4);
    const std::size_t codeBytes = std::min(request.size() - 4, kRequestCodeBytes);
    const std::string code(reinterpret_cast<const char*>(request.data()) + 4,
                           ::strnlen(reinterpret_cast<const char*>(request.data()) + 4, codeBytes));
    std::memcpy(answer.data() + kQuoteCode, code.data(), std::min(code.size(), kQuoteCodeBytes - 1));
    const auto quote = quotes.find(code);
    if (quote == quotes.end())
        return answer;
    PutFloat(answer, kPreviousClose, quote->second.previousClose);
    PutFloat(answer, kLastPrice, quote->second.lastPrice);
    for (std::size_t level = 0; level < quote->second.asks.size() && level < 5; ++level) {
        PutFloat(answer, kAsks + level * kLevelBytes, quote->second.asks[level]);
        PutFloat(answer, kAsks + level * kLevelBytes + 4, 1000);
    }
    for (std::size_t level = 0; level < quote->second.bids.size() && level < 5; ++level) {
        PutFloat(answer, kBids + level * kLevelBytes, quote->second.bids[level]);
        PutFloat(answer, kBids + level * kLevelBytes + 4, 1000);
    }
    return answer;
}

std::string TableValue(const std::string& requestText, const std::string& name)
{
    const std::size_t table = requestText.find("TBL_IN=");
    if (table == std::string::npos)
        return {};
    const std::size_t headEnd = requestText.find(';', table);
    if (headEnd == std::string::npos)
        return {};
    const std::size_t rowEnd = requestText.find(';', headEnd + 1);
    const std::vector<std::string> names = Cells(requestText.substr(table + 7, headEnd - table - 7));
    const std::vector<std::string> values =
        Cells(requestText.substr(headEnd + 1, rowEnd == std::string::npos ? std::string::npos : rowEnd - headEnd - 1));
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i] == name)
            return values[i];
    return {};
}

std::string CPaperCounter::Accept(const std::string& function, const std::string& requestText)
{
    SOrder order;
    order.sequence = static_cast<int>(m_orders.size()) + 1;
    order.market = TableValue(requestText, "market");
    order.secuid = TableValue(requestText, "secuid");
    order.stkcode = TableValue(requestText, "stkcode");
    order.bsflag = TableValue(requestText, "bsflag");
    order.price = TableValue(requestText, "price");
    order.quantity = TableValue(requestText, "qty");
    m_orders.push_back(order);
    char orderId[16];
    std::snprintf(orderId, sizeof orderId, "P%06d", order.sequence);
    return "FUN=" + function + "&TBL_OUT=ordersno,orderid,ordergroup;" + std::to_string(order.sequence) + "," +
           orderId + ",0;";
}

std::string CPaperCounter::TodaysOrders() const
{
    std::string text =
        "FUN=410510&TBL_OUT=ordersno,orderid,market,secuid,stkcode,bsflag,price,qty,matchqty,orderstatus;";
    for (const SOrder& order : m_orders) {
        char orderId[16];
        std::snprintf(orderId, sizeof orderId, "P%06d", order.sequence);
        // Status "2": reported to the exchange and waiting.
        text += std::to_string(order.sequence) + "," + orderId + "," + order.market + "," + order.secuid + "," +
                order.stkcode + "," + order.bsflag + "," + order.price + "," + order.quantity + ",0,2;";
    }
    return text;
}

}  // namespace peers::trading
