#include "peers/TradingServer/TradingPeerCounter.h"

#include "peers/TradingServer/TradingPeerServices.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace peers::trading {
namespace {

constexpr std::size_t kQuoteCode = 4;
constexpr std::size_t kQuoteCodeBytes = 21;
constexpr std::size_t kRequestCodeBytes = 13;
constexpr std::size_t kPreviousClose = 25;
constexpr std::size_t kSecondPrice = 29;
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
    PutFloat(answer, kSecondPrice, quote->second.secondPrice);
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

SOrderScript CPaperCounter::NextArrival()
{
    const auto script = m_scripts.find(++m_arrivals);
    return script != m_scripts.end() ? script->second : SOrderScript{};
}

std::string CPaperCounter::Accept(const std::string& function, const std::string& requestText)
{
    SOrder order;
    order.sequence = static_cast<int>(m_orders.size()) + 1;
    order.market = TableValue(requestText, "market");
    order.secuid = TableValue(requestText, "secuid");
    order.fundid = TableValue(requestText, "fundid");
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

std::optional<std::string> CPaperCounter::Cancel(const std::string& requestText, std::string* refusal)
{
    const std::string number = TableValue(requestText, "ordersno");
    for (SOrder& order : m_orders) {
        if (std::to_string(order.sequence) != number)
            continue;
        if (order.cancelled) {
            *refusal = "委托" + number + "已撤单，不能再撤";
            return std::nullopt;
        }
        order.cancelled = true;
        return "FUN=410413&TBL_OUT=ordersno;" + number + ";";
    }
    *refusal = "没有委托" + number;
    return std::nullopt;
}

std::string CPaperCounter::TodaysOrders(const std::string* answerGbk) const
{
    std::string text =
        answerGbk != nullptr
            ? *answerGbk
            : "FUN=410510&TBL_OUT=ordersno,orderid,market,secuid,fundid,stkcode,bsflag,price,qty,matchqty,"
              "orderstatus,cancelflag,opertime,poststr;";
    const std::size_t table = text.find("TBL_OUT=");
    const std::size_t headEnd = table == std::string::npos ? std::string::npos : text.find(';', table);
    if (headEnd == std::string::npos)
        return text;
    std::vector<std::string> columns;
    for (std::size_t start = table + 8; start <= headEnd;) {
        const std::size_t end = std::min(text.find(',', start), headEnd);
        columns.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (!text.empty() && text.back() != ';')
        text += ';';
    for (const SOrder& order : m_orders) {
        char orderId[16];
        std::snprintf(orderId, sizeof orderId, "P%06d", order.sequence);
        std::string row;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string& column = columns[i];
            std::string value;
            if (column == "ordersno")
                value = std::to_string(order.sequence);
            else if (column == "orderid")
                value = orderId;
            else if (column == "market")
                value = order.market;
            else if (column == "secuid")
                value = order.secuid;
            else if (column == "fundid")
                value = order.fundid;
            else if (column == "stkcode")
                value = order.stkcode;
            else if (column == "bsflag")
                value = order.bsflag;
            else if (column == "price" || column == "orderprice")
                value = order.price;
            else if (column == "qty" || column == "orderqty")
                value = order.quantity;
            else if (column == "matchqty" || column == "cancelqty")
                value = "0";
            else if (column == "orderstatus")
                value = order.cancelled ? "6" : "2";  // cancelled, or reported and waiting
            else if (column == "cancelflag")
                value = order.cancelled ? "T" : "F";
            else if (column == "opertime")
                value = "93000";
            else if (column == "poststr")
                value = "P" + std::to_string(order.sequence);
            row += (i == 0 ? "" : ",") + value;
        }
        text += row + ";";
    }
    return text;
}

}  // namespace peers::trading
