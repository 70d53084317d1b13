#include "peers/TradingServer/FundOrderBook.h"

#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerBookCells.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <cstdio>
#include <cstdlib>

namespace peers::trading {

namespace {

// The business codes today's orders show: redemption, conversion, dividend mode.
const char* BusinessCode(const std::string& function)
{
    return function == "410803" ? "024" : function == "410805" ? "036" : "029";
}

}  // namespace

std::optional<std::string> CFundOrderBook::Accept(const std::string& account, const std::string& function,
                                                  const std::string& requestGbk, std::int32_t date, std::int32_t time)
{
    if (function != "410803" && function != "410805" && function != "410806")
        return std::nullopt;
    SOrder order{account,
                 function,
                 std::to_string(m_next++),
                 TableValue(requestGbk, "ofcode"),
                 function == "410806" ? std::string() : TableValue(requestGbk, "orderqty"),
                 date,
                 time};
    m_orders.push_back(order);
    return "FUN=" + function + "&TBL_OUT=sno;" + order.sno + ";";
}

std::string CFundOrderBook::Apply(const std::string& account, const std::string& function,
                                  const std::string& answerGbk) const
{
    if (function != "410809" && function != "410815")
        return answerGbk;
    CPeerAnswerTable table(answerGbk);
    for (const SOrder& order : m_orders) {
        if (order.account != account)
            continue;
        if (function == "410809") {
            const std::size_t row = table.Find("ofcode", order.ofcode);
            if (row == CPeerAnswerTable::npos || order.quantity.empty())
                continue;
            const double left = std::atof(table.Get(row, "ofavl").c_str()) - std::atof(order.quantity.c_str());
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", left > 0 ? left : 0.0);
            (void)table.Set(row, "ofavl", text);
            continue;
        }
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "orderdate", std::to_string(order.date));
        (void)table.Set(row, "opertime", book_cells::TimeText(order.time));
        (void)table.Set(row, "ordersno", order.sno);
        (void)table.Set(row, "ofcode", order.ofcode);
        (void)table.Set(row, "businesscode", BusinessCode(order.function));
        (void)table.Set(row, "orderqty", order.quantity);
        (void)table.Set(row, "status", "0");
        (void)table.Set(row, "poststr", order.sno);
    }
    return table.Text();
}

}  // namespace peers::trading
