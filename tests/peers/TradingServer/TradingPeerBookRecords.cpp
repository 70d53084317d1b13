// The demo book's lists of the day: today's orders and trades, fund flows and trade summary.
#include "peers/TradingServer/TradingPeerBook.h"

#include "peers/TradingServer/TradingPeerBookCells.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

namespace peers::trading {
namespace {

using namespace book_cells;

std::string Numbered(const char* prefix, std::size_t number)
{
    return prefix + std::to_string(number);
}

// Which fixture rows of a list of the day are of today's session: none while the clock is before
// the day's open (the fixture's day is then the weekday's before, all of it past), else the rows
// dated "{today}", the clock's date or not at all (a row a test dates otherwise keeps its time).
class CTodaysRows {
public:
    explicit CTodaysRows(const SBookContext& context)
        : m_today(SessionDate(context.date, context.time) == context.date), m_date(std::to_string(context.date))
    {
    }
    [[nodiscard]] bool Any() const { return m_today; }
    [[nodiscard]] bool operator()(const CPeerAnswerTable& table, std::size_t row, const char* dateColumn) const
    {
        if (!m_today)
            return false;
        const std::string date = table.Get(row, dateColumn);
        return date.empty() || date == "{today}" || date == m_date;
    }

private:
    bool m_today;
    std::string m_date;
};

// Whether a list of the day has a row of today stamped later than the clock.
bool HasTimeAfterTheClock(const CPeerAnswerTable& table, const char* dateColumn, const char* column,
                          const SBookContext& context)
{
    const CTodaysRows todays(context);
    if (!todays.Any() || !table.Has(column))
        return false;
    for (std::size_t row = 0; row < table.RowCount(); ++row)
        if (std::atoi(table.Get(row, column).c_str()) > context.time && todays(table, row, dateColumn))
            return true;
    return false;
}

// The times of a list of the day no later than the clock: what the fixture lists happened by the
// clock's time at the latest (the book's own rows are stamped by the clock already).
void StampNoLaterThanTheClock(CPeerAnswerTable& table, const char* dateColumn, const char* column,
                              const SBookContext& context)
{
    const CTodaysRows todays(context);
    if (todays.Any())
        (void)TimesNoLaterThan(table, column, context.time,
                               [&](std::size_t row) { return todays(table, row, dateColumn); });
}

}  // namespace

std::string CDemoBook::TodaysOrders(const SBookContext& context) const
{
    const std::string fixture = Fixture("410510", context);
    CPeerAnswerTable table =
        fixture.empty()
            ? CPeerAnswerTable("410510", {"orderdate", "ordersno", "orderid", "market", "secuid", "fundid", "stkcode",
                                          "stkname", "bsflag", "orderprice", "orderqty", "matchqty", "matchamt",
                                          "cancelqty", "orderstatus", "cancelflag", "opertime", "poststr"})
            : CPeerAnswerTable(fixture);
    for (const std::string& number : m_cancelledFixtureOrders) {
        const std::size_t row = table.Find("ordersno", number);
        if (row == CPeerAnswerTable::npos)
            continue;
        const std::int64_t rest = std::atoll(table.Get(row, "orderqty").c_str()) -
                                  std::atoll(table.Get(row, "matchqty").c_str()) -
                                  std::atoll(table.Get(row, "cancelqty").c_str());
        const bool matched = std::atoll(table.Get(row, "matchqty").c_str()) > 0;
        (void)table.Set(row, "cancelqty", std::to_string(std::atoll(table.Get(row, "cancelqty").c_str()) + rest));
        (void)table.Set(row, "orderstatus", matched ? "5" : "6");  // part cancelled, or cancelled
        (void)table.Set(row, "cancelflag", "T");
    }
    StampNoLaterThanTheClock(table, "orderdate", "opertime", context);
    for (const SOrder& order : m_orders) {
        const std::size_t row = table.AddRow();
        const SOrderRequest& r = order.request;
        std::int64_t amount = 0;
        for (const STrade& trade : m_trades)
            if (trade.order == order.number)
                amount += AmountCents(trade.price, trade.quantity);
        const bool open = order.request.quantity > order.matched + order.cancelled;
        std::string state = "8";  // filled
        if (open)
            state = order.matched > 0 ? "7" : "2";  // part filled, or reported and waiting
        else if (order.cancelled > 0)
            state = order.matched > 0 ? "5" : "6";  // part cancelled, or cancelled
        std::string price = r.price;
        if (price.empty())
            price = PriceText(order.restPrice);
        // One number names the order in every answer: its serial is its contract number.
        const std::string number = std::to_string(order.number);
        (void)table.Set(row, "orderdate", std::to_string(order.date));
        SetEach(table, row, {"ordersno", "orderid"}, number);
        (void)table.Set(row, "ordergroup", "0");
        (void)table.Set(row, "market", r.market);
        (void)table.Set(row, "secuid", r.secuid);
        (void)table.Set(row, "fundid", r.fundid);
        (void)table.Set(row, "stkcode", r.code);
        (void)table.Set(row, "stkname", order.name);
        (void)table.Set(row, "bsflag", r.bsflag);
        SetEach(table, row, {"price", "orderprice"}, price);
        SetEach(table, row, {"qty", "orderqty"}, std::to_string(r.quantity));
        (void)table.Set(row, "matchqty", std::to_string(order.matched));
        (void)table.Set(row, "matchamt", MoneyText(amount));
        (void)table.Set(row, "cancelqty", std::to_string(order.cancelled));
        (void)table.Set(row, "orderstatus", state);
        (void)table.Set(row, "cancelflag", order.cancelled > 0 ? "T" : "F");
        (void)table.Set(row, "opertime", TimeText(order.time));
        (void)table.Set(row, "moneytype", order.moneytype);
        (void)table.Set(row, "poststr", "P" + number);
    }
    return table.Text();
}

std::string CDemoBook::Trades(const SBookContext& context) const
{
    const std::string fixture = Fixture("410512", context);
    // A long fixture (a paged query's) is read once; without trades of the book, and with no time
    // to bring back to the clock, it is the answer.
    const CParsedAnswers::SParsed* read = context.parsed != nullptr ? context.parsed->Find(fixture) : nullptr;
    if (read != nullptr && m_trades.empty() && !HasTimeAfterTheClock(read->table, "trddate", "matchtime", context))
        return read->written;
    CPeerAnswerTable table =
        fixture.empty()   ? CPeerAnswerTable("410512", {"trddate", "fundid", "market", "secuid", "stkcode", "stkname",
                                                        "stkfullname", "bsflag", "matchtime", "matchqty", "matchprice",
                                                        "matchamt", "matchtype", "ordersno", "poststr"})
        : read != nullptr ? read->table
                          : CPeerAnswerTable(fixture);
    StampNoLaterThanTheClock(table, "trddate", "matchtime", context);
    for (const STrade& trade : m_trades) {
        const SOrder* order = FindOrder(trade.order);
        if (order == nullptr)
            continue;
        const SOrderRequest& r = order->request;
        const SSecurity security = Security(r.code, context);
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "trddate", std::to_string(trade.date));
        (void)table.Set(row, "fundid", r.fundid);
        (void)table.Set(row, "market", r.market);
        (void)table.Set(row, "secuid", r.secuid);
        (void)table.Set(row, "stkcode", r.code);
        (void)table.Set(row, "stkname", order->name);
        (void)table.Set(row, "stkfullname", security.fullName);
        (void)table.Set(row, "bsflag", r.bsflag);
        (void)table.Set(row, "matchtime", TimeText(trade.time));
        (void)table.Set(row, "matchqty", std::to_string(trade.quantity));
        (void)table.Set(row, "matchprice", PriceText(trade.price));
        (void)table.Set(row, "matchamt", MoneyText(AmountCents(trade.price, trade.quantity)));
        (void)table.Set(row, "matchtype", "0");
        SetEach(table, row, {"ordersno", "orderid"}, std::to_string(trade.order));
        (void)table.Set(row, "moneytype", order->moneytype);
        // Named by its order's number and its place among the order's fills: the orders number on
        // across the peer's starts, so a trade is never named as one of an earlier run was.
        char serial[32];
        std::snprintf(serial, sizeof serial, "T%08d%03d", trade.order, trade.number);
        (void)table.Set(row, "poststr", std::to_string(trade.date) + "|" + serial);
    }
    return table.Text();
}

std::vector<std::pair<CDemoBook::SFlow, std::int64_t>> CDemoBook::DayFlows(const SBookContext& context) const
{
    std::vector<SFlow> flows;
    // The fixture's trades of the day moved the fixture's balances before the book began.
    const CPeerAnswerTable& trades = Parsed(Fixture("410512", context));
    const CTodaysRows todays(context);
    for (std::size_t row = 0; row < trades.RowCount(); ++row) {
        const EOrderSide side = OrderKindOf(trades.Get(row, "bsflag")).side;
        if (side == EOrderSide::Other)
            continue;
        SFlow flow;
        flow.date = SessionDate(context.date, context.time);
        flow.time = std::atoi(trades.Get(row, "matchtime").c_str());
        if (todays(trades, row, "trddate"))
            flow.time = NoLaterThan(flow.time, context.time);
        flow.digest = plat::Utf8ToGbk(side == EOrderSide::Buy ? "证券买入" : "证券卖出");
        flow.code = trades.Get(row, "stkcode");
        flow.moneytype = Security(flow.code, context).moneytype;
        const std::int64_t amount = Cents(trades.Get(row, "matchamt"));
        flow.cents = side == EOrderSide::Buy ? -amount : amount;
        flow.market = trades.Get(row, "market");
        flow.name = trades.Get(row, "stkname");
        flow.quantity = std::atoll(trades.Get(row, "matchqty").c_str());
        flow.price = Thousandths(trades.Get(row, "matchprice"));
        flow.bsflag = trades.Get(row, "bsflag");
        flows.push_back(std::move(flow));
    }
    // So did the fixture's transfers of the day that went through (成功, 调整为成功).
    const CPeerAnswerTable& transfers = Parsed(Fixture("410608", context));
    for (std::size_t row = 0; row < transfers.RowCount(); ++row) {
        const std::string kind = transfers.Get(row, "banktrantype");
        const std::string status = transfers.Get(row, "status");
        if ((kind != "1" && kind != "2") || (status != "2" && status != "7"))
            continue;
        SFlow flow;
        flow.date = context.date;
        // Transfers are of the calendar day: none is later than the clock either.
        flow.time = NoLaterThan(std::atoi(transfers.Get(row, "opertime").c_str()), context.time);
        flow.digest = plat::Utf8ToGbk(kind == "1" ? "银行转证券" : "证券转银行");
        flow.moneytype = MoneytypeOf(transfers, row);
        const std::int64_t amount = Cents(transfers.Get(row, "tranamt"));
        flow.cents = kind == "1" ? amount : -amount;
        flows.push_back(std::move(flow));
    }
    std::stable_sort(flows.begin(), flows.end(), [](const SFlow& a, const SFlow& b) { return a.time < b.time; });
    flows.insert(flows.end(), m_flows.begin(), m_flows.end());
    // Each currency's balance before the day: today's balance less everything that moved it.
    std::map<std::string, std::int64_t> balance;
    for (const SFlow& flow : flows)
        if (!balance.contains(flow.moneytype)) {
            const auto change = m_balanceChanges.find(flow.moneytype);
            balance[flow.moneytype] = FixtureBalance(flow.moneytype, context).value_or(0) +
                                      (change != m_balanceChanges.end() ? change->second : 0);
            for (const SFlow& each : flows)
                if (each.moneytype == flow.moneytype)
                    balance[flow.moneytype] -= each.cents;
        }
    std::vector<std::pair<SFlow, std::int64_t>> day;
    for (SFlow& flow : flows) {
        balance[flow.moneytype] += flow.cents;
        day.emplace_back(std::move(flow), balance[flow.moneytype]);
    }
    return day;
}

std::string CDemoBook::FundFlows(const SBookContext& context) const
{
    const std::string fixture = Fixture("410523", context);
    CPeerAnswerTable table = fixture.empty()
                                 ? CPeerAnswerTable("410523", {"digestname", "fundeffect", "fundbal", "moneytype",
                                                               "stkcode", "stkname", "poststr"})
                                 : CPeerAnswerTable(fixture);
    // The day's flows are the book's; the fixture gives the columns.
    table.KeepRows([](std::size_t) { return false; });
    std::size_t number = 0;
    for (const auto& [flow, after] : DayFlows(context)) {
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "digestname", flow.digest);
        (void)table.Set(row, "fundeffect", MoneyText(flow.cents));
        (void)table.Set(row, "fundbal", MoneyText(after));
        (void)table.Set(row, "moneytype", flow.moneytype);
        (void)table.Set(row, "stkcode", flow.code);
        (void)table.Set(row, "stkname", flow.name);
        (void)table.Set(row, "opertime", TimeText(flow.time));
        (void)table.Set(row, "poststr", Numbered("f", ++number));
    }
    return table.Text();
}

std::string CDemoBook::TradeSummary(const SBookContext& context) const
{
    const std::string fixture = Fixture("410516", context);
    CPeerAnswerTable table = fixture.empty()
                                 ? CPeerAnswerTable("410516", {"market", "stkcode", "stkname", "stkfullname", "bsflag",
                                                               "matchqty", "matchamt", "matchtype", "remark"})
                                 : CPeerAnswerTable(fixture);
    table.KeepRows([](std::size_t) { return false; });
    // By security and side, in the order of their first trade.
    using Key = std::tuple<std::string, std::string, EOrderSide>;
    std::vector<std::pair<Key, SFlow>> sums;
    for (const auto& [flow, after] : DayFlows(context)) {
        if (flow.code.empty())
            continue;
        const Key key{flow.market, flow.code, OrderKindOf(flow.bsflag).side};
        auto sum = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == key; });
        if (sum == sums.end()) {
            sums.emplace_back(key, flow);
            sums.back().second.cents = 0;
            sums.back().second.quantity = 0;
            sum = sums.end() - 1;
        }
        sum->second.cents += flow.cents < 0 ? -flow.cents : flow.cents;
        sum->second.quantity += flow.quantity;
    }
    for (const auto& [key, sum] : sums) {
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "market", sum.market);
        (void)table.Set(row, "stkcode", sum.code);
        SetEach(table, row, {"stkname", "stkfullname"}, sum.name);
        (void)table.Set(row, "stkfullname", Security(sum.code, context).fullName);
        (void)table.Set(row, "bsflag", std::get<2>(key) == EOrderSide::Buy ? "0B" : "0S");
        (void)table.Set(row, "matchqty", std::to_string(sum.quantity));
        (void)table.Set(row, "matchamt", MoneyText(sum.cents));
        (void)table.Set(row, "matchtype", "0");
    }
    return table.Text();
}

}  // namespace peers::trading
