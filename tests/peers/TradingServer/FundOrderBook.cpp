/*
 * Keeps the accepted fund orders in memory and replays them onto the fixture answers. Accept
 * appends an order with the fund's details copied in at that moment, Cancel only marks it, and
 * Apply lays the account's orders over a fresh copy of the answer on each call. As the fixture
 * text itself is never changed, a cancel needs no reversal: the next Apply simply leaves that
 * order's shares alone. Orders are applied in the order they were accepted, which decides who gets
 * the shares when they run short.
 */
#include "peers/TradingServer/FundOrderBook.h"

#include "Platform/GbkCodec.h"
#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerBookCells.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace peers::trading {

namespace {

// The business codes today's orders show: redemption, conversion, dividend mode.
const char* BusinessCode(const std::string& function)
{
    // Everything but the two named functions falls to the dividend mode, which is right only
    // because Accept lets no fourth function in. TradeId and TradeName choose the same way, so a
    // new function has to be added to all three.
    return function == "410803" ? "024" : function == "410805" ? "036" : "029";
}

// The trade ids and their names (UTF-8) of the same orders.
const char* TradeId(const std::string& function)
{
    return function == "410803" ? "240024" : function == "410805" ? "240036" : "240029";
}

const char* TradeName(const std::string& function)
{
    return function == "410803" ? "赎回" : function == "410805" ? "转换" : "分红设置";
}

// A column of the row of code in the answer kept under function, or empty.
std::string FundValue(const std::map<std::string, std::string>& answersGbk, const std::string& function,
                      const std::string& code, const char* column)
{
    // A missing answer and a fund without a row both give an empty text, which Accept takes as a
    // sign to try the next list.
    const auto answer = answersGbk.find(function);
    if (answer == answersGbk.end())
        return {};
    const CPeerAnswerTable table(answer->second);
    const std::size_t row = table.Find("ofcode", code);
    return row == CPeerAnswerTable::npos ? std::string() : table.Get(row, column);
}

}  // namespace

std::optional<std::string> CFundOrderBook::Accept(const std::string& account, const std::string& function,
                                                  const std::string& requestGbk, std::int32_t date, std::int32_t time,
                                                  const std::map<std::string, std::string>& answersGbk,
                                                  CFundOrderSerial& serial)
{
    // Tested before a number is drawn, so requests of other functions leave no gap in the serial.
    if (function != "410803" && function != "410805" && function != "410806")
        return std::nullopt;
    SOrder order;
    order.account = account;
    order.function = function;
    order.sno = std::to_string(serial.Next());
    order.ofcode = TableValue(requestGbk, "ofcode");
    // The empty quantity marks an order that takes no shares; Apply skips it for the shares
    // answer.
    order.quantity = function == "410806" ? std::string() : TableValue(requestGbk, "orderqty");
    // The fund as the account holds it, else as the fund list names it.
    for (const char* list : {"410809", "410810"}) {
        // Each field is filled on its own: a row in the shares answer that lacks only the name
        // still gets it from the fund list, while its company stays.
        if (order.tacode.empty())
            order.tacode = FundValue(answersGbk, list, order.ofcode, "tacode");
        if (order.name.empty())
            order.name = FundValue(answersGbk, list, order.ofcode, "ofname");
    }
    // These two come from the shares answer only, so they stay empty for a fund the account does
    // not hold.
    order.taacc = FundValue(answersGbk, "410809", order.ofcode, "taacc");
    order.transacc = FundValue(answersGbk, "410809", order.ofcode, "transacc");
    order.date = date;
    order.time = time;
    m_orders.push_back(order);
    return "FUN=" + function + "&TBL_OUT=sno;" + order.sno + ";";
}

std::optional<std::string> CFundOrderBook::Cancel(const std::string& account, const std::string& function,
                                                  const std::string& requestGbk, std::string* refusal)
{
    if (function != "410804")
        return std::nullopt;
    const std::string sno = TableValue(requestGbk, "sno");
    for (SOrder& order : m_orders) {
        // The account must match as well as the number, so one account cannot cancel another's
        // order; such a cancel ends in nullopt like an unknown number.
        if (order.account != account || order.sno != sno)
            continue;
        if (order.cancelled) {
            *refusal = "委托" + sno + "已撤单，不能再撤";
            // An engaged but empty answer tells the refusal apart from nullopt, which means the
            // book does not know the order. The refusal pointer is written without a test, so it
            // must not be null.
            return std::string();
        }
        order.cancelled = true;
        return "FUN=" + function + "&TBL_OUT=sno;" + sno + ";";
    }
    return std::nullopt;
}

std::string CFundOrderBook::Apply(const std::string& account, const std::string& function, std::string answerGbk) const
{
    if (function != "410809" && function != "410815")
        return answerGbk;
    CPeerAnswerTable table(answerGbk);
    for (const SOrder& order : m_orders) {
        if (order.account != account)
            continue;
        if (function == "410809") {
            const std::size_t row = table.Find("ofcode", order.ofcode);
            if (row == CPeerAnswerTable::npos || order.quantity.empty() || order.cancelled)
                continue;
            // The shares the order takes, never more than are available, are frozen until it is
            // cancelled.
            const double available = std::max(0.0, std::atof(table.Get(row, "ofavl").c_str()));
            // With 1000.00 available, an order of 300 leaves 700.00 and freezes 300.00. A
            // following order of 900 reads the 700.00 back from the table, takes just those and
            // leaves 0.00, with 1000.00 frozen in all.
            const double taken = std::min(available, std::atof(order.quantity.c_str()));
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", available - taken);
            (void)table.Set(row, "ofavl", text);
            std::snprintf(text, sizeof text, "%.2f", std::atof(table.Get(row, "oftrdfrz").c_str()) + taken);
            (void)table.Set(row, "oftrdfrz", text);
            // The shares answer only has its rows changed; going on would append an order row to
            // it.
            continue;
        }
        // Cancelled orders are listed too, and only their status differs.
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "orderdate", std::to_string(order.date));
        (void)table.Set(row, "opertime", book_cells::TimeText(order.time));
        (void)table.Set(row, "ordersno", order.sno);
        (void)table.Set(row, "tacode", order.tacode);
        (void)table.Set(row, "ofcode", order.ofcode);
        (void)table.Set(row, "ofname", order.name);
        (void)table.Set(row, "businesscode", BusinessCode(order.function));
        (void)table.Set(row, "orderamt", "0.00");
        (void)table.Set(row, "orderqty", book_cells::MoneyText(book_cells::Cents(order.quantity)));
        (void)table.Set(row, "status", order.cancelled ? "6" : "0");
        (void)table.Set(row, "poststr", order.sno);
        (void)table.Set(row, "sno", order.sno);
        (void)table.Set(row, "fundid", order.account);
        (void)table.Set(row, "taacc", order.taacc);
        (void)table.Set(row, "transacc", order.transacc);
        (void)table.Set(row, "trdid", TradeId(order.function));
        (void)table.Set(row, "trdname", plat::Utf8ToGbk(TradeName(order.function)));
    }
    return table.Text();
}

}  // namespace peers::trading
