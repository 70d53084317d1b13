#include "peers/TradingServer/TradingPeerBook.h"

#include "peers/TradingServer/PeerAnswerTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace peers::trading {
namespace {

// Every level of a fixture quote holds this many shares until fills use them.
constexpr std::int64_t kLevelVolume = 1000;
constexpr std::size_t kFiveLevels = 5;
// A repo's 张 is 100 yuan.
constexpr std::int64_t kCentsPerRepoUnit = 10000;

std::int64_t Scaled(const std::string& text, double scale)
{
    return static_cast<std::int64_t>(std::llround(std::atof(text.c_str()) * scale));
}
std::int64_t Cents(const std::string& text)
{
    return Scaled(text, 100);
}
std::int64_t Thousandths(const std::string& text)
{
    return Scaled(text, 1000);
}
std::int64_t Thousandths(float price)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(price) * 1000));
}
// The cents a quantity costs at a price in thousandths.
// The open rest of an order of the fixture's today's orders.
std::int64_t FixtureOrderRest(const CPeerAnswerTable& orders, std::size_t row)
{
    return std::atoll(orders.Get(row, "orderqty").c_str()) - std::atoll(orders.Get(row, "matchqty").c_str()) -
           std::atoll(orders.Get(row, "cancelqty").c_str());
}

std::int64_t AmountCents(std::int64_t price, std::int64_t quantity)
{
    return (price * quantity + 5) / 10;
}

std::string MoneyText(std::int64_t cents)
{
    char text[32];
    const std::int64_t whole = std::llabs(cents);
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", static_cast<long long>(whole / 100),
                  static_cast<long long>(whole % 100));
    return text;
}

std::string PriceText(std::int64_t price)
{
    char text[32];
    if (price % 10 == 0)
        std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(price / 1000),
                      static_cast<long long>(price % 1000 / 10));
    else
        std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(price / 1000),
                      static_cast<long long>(price % 1000));
    return text;
}

std::string Numbered(const char* prefix, int number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%s%06d", prefix, number);
    return text;
}

// The row of the account's own-currency funds: moneytype "0" and, where the table names fund
// accounts, the account's; the first row otherwise.
std::size_t FundsRow(const CPeerAnswerTable& table, const std::string& account)
{
    for (std::size_t row = 0; row < table.RowCount(); ++row)
        if ((!table.Has("moneytype") || table.Get(row, "moneytype") == "0") &&
            (!table.Has("fundid") || table.Get(row, "fundid") == account))
            return row;
    return table.RowCount() > 0 ? 0 : CPeerAnswerTable::npos;
}

// The first of the columns the table has.
std::string FirstOf(const CPeerAnswerTable& table, std::size_t row, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        if (table.Has(column))
            return table.Get(row, column);
    return {};
}

// Set on each of the columns the table has.
void SetEach(CPeerAnswerTable& table, std::size_t row, std::initializer_list<const char*> columns,
             const std::string& value)
{
    for (const char* column : columns)
        (void)table.Set(row, column, value);
}

}  // namespace

SOrderKind OrderKindOf(const std::string& bsflag)
{
    std::string flag = bsflag;
    if (flag.size() == 1)
        flag.insert(0, 1, '0');
    if (flag.size() != 2 || flag[0] != '0')
        return {};
    switch (flag[1]) {
    case 'B': return {EOrderSide::Buy, EMarketRule::Limit};
    case 'S': return {EOrderSide::Sell, EMarketRule::Limit};
    case 'a': return {EOrderSide::Buy, EMarketRule::BestOpposite};
    case 'b': return {EOrderSide::Buy, EMarketRule::BestOwn};
    case 'c': return {EOrderSide::Buy, EMarketRule::FillOrCancel};
    case 'd': return {EOrderSide::Buy, EMarketRule::FiveOrCancel};
    case 'e': return {EOrderSide::Buy, EMarketRule::AllOrNothing};
    case 'q': return {EOrderSide::Buy, EMarketRule::FiveThenLimit};
    case 'f': return {EOrderSide::Sell, EMarketRule::BestOpposite};
    case 'g': return {EOrderSide::Sell, EMarketRule::BestOwn};
    case 'h': return {EOrderSide::Sell, EMarketRule::FillOrCancel};
    case 'i': return {EOrderSide::Sell, EMarketRule::FiveOrCancel};
    case 'j': return {EOrderSide::Sell, EMarketRule::AllOrNothing};
    case 'r': return {EOrderSide::Sell, EMarketRule::FiveThenLimit};
    default: return {};
    }
}

bool AsksHolding(const std::string& bsflag)
{
    if (bsflag == "3n")
        return true;
    const std::string letter = bsflag.size() == 2 && bsflag[0] == '0' ? bsflag.substr(1) : bsflag;
    return letter.size() == 1 && std::string("SfghijrGHYE").find(letter[0]) != std::string::npos;
}

SMatch MatchOrder(EMarketRule rule, EOrderSide side, std::int64_t limit, std::int64_t quantity,
                  const std::vector<SBookLevel>& opposite, const std::vector<SBookLevel>& own)
{
    SMatch match;
    const auto crosses = [&](std::int64_t price) { return side == EOrderSide::Buy ? price <= limit : price >= limit; };
    std::size_t reach = opposite.size();
    switch (rule) {
    case EMarketRule::Limit: break;
    case EMarketRule::BestOpposite: reach = std::min<std::size_t>(reach, 1); break;
    case EMarketRule::BestOwn: reach = 0; break;
    case EMarketRule::FiveOrCancel:
    case EMarketRule::FiveThenLimit: reach = std::min(reach, kFiveLevels); break;
    case EMarketRule::FillOrCancel:
    case EMarketRule::AllOrNothing: break;
    }
    std::int64_t left = quantity;
    for (std::size_t level = 0; level < reach && left > 0; ++level) {
        if (rule == EMarketRule::Limit && !crosses(opposite[level].price))
            break;
        const std::int64_t taken = std::min(left, opposite[level].volume);
        if (taken > 0)
            match.fills.push_back({opposite[level].price, taken});
        left -= taken;
    }
    if (rule == EMarketRule::AllOrNothing && left > 0) {
        match.fills.clear();
        left = quantity;
    }
    match.rest = left;
    if (left == 0)
        return match;
    switch (rule) {
    case EMarketRule::Limit: match.restOpen = true, match.restPrice = limit; break;
    case EMarketRule::BestOpposite:
        match.restOpen = !opposite.empty();
        match.restPrice = opposite.empty() ? 0 : opposite.front().price;
        break;
    case EMarketRule::BestOwn:
        match.restOpen = !own.empty();
        match.restPrice = own.empty() ? 0 : own.front().price;
        break;
    case EMarketRule::FiveThenLimit:
        match.restOpen = !match.fills.empty();
        match.restPrice = match.fills.empty() ? 0 : match.fills.back().price;
        break;
    default: break;
    }
    return match;
}

const std::string& CDemoBook::Fixture(const std::string& function, const SBookContext& context) const
{
    static const std::string kNone;
    auto found = context.answers.find(function + "@" + m_account);
    if (found == context.answers.end())
        found = context.answers.find(function);
    return found != context.answers.end() ? found->second : kNone;
}

const CPeerAnswerTable& CDemoBook::Parsed(const std::string& text) const
{
    // A test may change fixtures while the peer runs: the cache is by text, and kept small.
    constexpr std::size_t kTexts = 256;
    if (const auto found = m_parsed.find(text); found != m_parsed.end())
        return found->second;
    if (m_parsed.size() >= kTexts)
        m_parsed.clear();
    return m_parsed.try_emplace(text, text).first->second;
}

CDemoBook::SSecurity CDemoBook::Security(const std::string& code, const SBookContext& context) const
{
    SSecurity security;
    const auto found = context.answers.find("410203@" + code);
    if (found != context.answers.end()) {
        const CPeerAnswerTable& table = Parsed(found->second);
        security.name = table.Get(0, "stkname");
        security.fullName = table.Get(0, "stkfullname");
        security.type = table.Get(0, "stktype");
        if (const std::int64_t unit = std::atoll(table.Get(0, "buyunit").c_str()); unit > 0)
            security.unit = unit;
    }
    if (security.name.empty()) {
        // A security the account holds is named by its holding.
        const CPeerAnswerTable& holdings = Parsed(Fixture("410503", context));
        const std::size_t row = holdings.Find("stkcode", code);
        if (row != CPeerAnswerTable::npos) {
            security.name = holdings.Get(row, "stkname");
            security.fullName = holdings.Get(row, "stkfullname");
        }
    }
    if (security.name.empty()) {
        // An issue of today's subscriptions is named by the issue list.
        const CPeerAnswerTable& issues = Parsed(Fixture("411549", context));
        const std::size_t row = issues.Find("stkcode", code);
        if (row != CPeerAnswerTable::npos) {
            security.name = issues.Get(row, "stkname");
            security.fullName = issues.Get(row, "stkfullname");
        }
    }
    if (security.fullName.empty())
        security.fullName = security.name;
    return security;
}

const CDemoBook::SMarket* CDemoBook::MarketOf(const std::string& code, const SBookContext& context) const
{
    const auto held = m_markets.find(code);
    if (held != m_markets.end())
        return &held->second;
    return context.quotes.contains(code) ? &Market(code, context) : nullptr;
}

CDemoBook::SMarket& CDemoBook::Market(const std::string& code, const SBookContext& context) const
{
    const auto held = m_markets.find(code);
    if (held != m_markets.end())
        return held->second;
    SMarket& market = m_markets[code];
    const auto quote = context.quotes.find(code);
    if (quote == context.quotes.end())
        return market;
    market.previousClose = quote->second.previousClose;
    market.last = Thousandths(quote->second.lastPrice);
    market.second = quote->second.secondPrice;
    for (const float price : quote->second.asks)
        market.asks.push_back({Thousandths(price), kLevelVolume});
    for (const float price : quote->second.bids)
        market.bids.push_back({Thousandths(price), kLevelVolume});
    return market;
}

std::int64_t CDemoBook::AvailableFunds(const SBookContext& context) const
{
    const CPeerAnswerTable& table = Parsed(Fixture("410502", context));
    const std::size_t row = FundsRow(table, m_account);
    return (row == CPeerAnswerTable::npos ? 0 : Cents(table.Get(row, "fundavl"))) + m_availableCents;
}

std::int64_t CDemoBook::AvailableHolding(const std::string& code, const SBookContext& context) const
{
    const CPeerAnswerTable& table = Parsed(Fixture("410503", context));
    const std::size_t row = table.Find("stkcode", code);
    std::int64_t base = 0;
    if (row != CPeerAnswerTable::npos)
        base = std::atoll(FirstOf(table, row, {"stkavl", "stkbal", "stkqty"}).c_str());
    const auto change = m_holdings.find(code);
    return base + (change != m_holdings.end() ? change->second.available : 0);
}

std::optional<int> CDemoBook::Place(const SOrderRequest& request, const SBookContext& context, std::string* refusal)
{
    if (request.quantity <= 0) {
        *refusal = "委托数量错误";
        return std::nullopt;
    }
    const SOrderKind kind = request.subscription ? SOrderKind{} : OrderKindOf(request.bsflag);
    SOrder order;
    order.number = static_cast<int>(m_orders.size()) + 1;
    order.request = request;
    order.name = Security(request.code, context).name;
    order.side = kind.side;
    order.time = context.time;
    if (kind.side == EOrderSide::Other) {
        order.restPrice = Thousandths(request.price);
        m_orders.push_back(order);
        return order.number;
    }
    const std::int64_t limit = kind.rule == EMarketRule::Limit ? Thousandths(request.price) : 0;
    if (kind.rule == EMarketRule::Limit && limit <= 0) {
        *refusal = "委托价格错误";
        return std::nullopt;
    }
    SMarket& market = Market(request.code, context);
    const bool buy = kind.side == EOrderSide::Buy;
    std::vector<SBookLevel>& opposite = buy ? market.asks : market.bids;
    const SMatch match =
        MatchOrder(kind.rule, kind.side, limit, request.quantity, opposite, buy ? market.bids : market.asks);
    if (buy) {
        // A limit order holds its whole amount at its limit, as a counter freezes it.
        std::int64_t needed = 0;
        if (kind.rule == EMarketRule::Limit) {
            needed = AmountCents(limit, request.quantity);
        } else {
            for (const SBookFill& fill : match.fills)
                needed += AmountCents(fill.price, fill.quantity);
            if (match.restOpen)
                needed += AmountCents(match.restPrice, match.rest);
        }
        if (needed > AvailableFunds(context)) {
            *refusal = "可用资金不足";
            return std::nullopt;
        }
    } else if (request.quantity > AvailableHolding(request.code, context)) {
        *refusal = "可用股份不足";
        return std::nullopt;
    }
    for (const SBookFill& fill : match.fills) {
        auto level =
            std::find_if(opposite.begin(), opposite.end(), [&](const SBookLevel& l) { return l.price == fill.price; });
        if (level != opposite.end() && (level->volume -= fill.quantity) <= 0)
            opposite.erase(level);
        market.last = fill.price;
    }
    SHolding& holding = m_holdings[request.code];
    holding.market = request.market;
    holding.secuid = request.secuid;
    if (!buy)
        holding.available -= request.quantity;  // held for the order; freed again by a cancel
    order.restPrice = match.restPrice;
    Settle(order, match.fills, context.time);
    if (match.restOpen) {
        if (buy) {
            order.frozenCents = AmountCents(match.restPrice, match.rest);
            m_availableCents -= order.frozenCents;
            m_frozenCents += order.frozenCents;
        }
    } else {
        order.cancelled = match.rest;
        if (!buy)
            holding.available += match.rest;
    }
    m_orders.push_back(order);
    return order.number;
}

void CDemoBook::Settle(SOrder& order, const std::vector<SBookFill>& fills, std::int32_t time)
{
    const bool buy = order.side == EOrderSide::Buy;
    SHolding& holding = m_holdings[order.request.code];
    for (const SBookFill& fill : fills) {
        const std::int64_t amount = AmountCents(fill.price, fill.quantity);
        m_availableCents += buy ? -amount : amount;
        m_balanceCents += buy ? -amount : amount;
        holding.balance += buy ? fill.quantity : -fill.quantity;
        if (buy)
            holding.available += fill.quantity;
        holding.costCents += buy ? amount : -amount;
        order.matched += fill.quantity;
        m_trades.push_back({static_cast<int>(m_trades.size()) + 1, order.number, fill.price, fill.quantity, time});
    }
}

const CDemoBook::SOrder* CDemoBook::FindOrder(int number) const
{
    for (const SOrder& order : m_orders)
        if (order.number == number)
            return &order;
    return nullptr;
}

bool CDemoBook::Cancel(const std::string& number, const SBookContext& context, std::string* refusal)
{
    const SOrder* found = number.empty() ? nullptr : FindOrder(std::atoi(number.c_str()));
    if (found == nullptr || std::to_string(found->number) != number)
        return CancelFixtureOrder(number, context, refusal);
    SOrder& order = m_orders[static_cast<std::size_t>(found - m_orders.data())];
    const std::int64_t rest = order.request.quantity - order.matched - order.cancelled;
    if (rest <= 0) {
        *refusal = "委托" + number + (order.cancelled > 0 ? "已撤单，不能再撤" : "已成交，不能撤单");
        return false;
    }
    order.cancelled += rest;
    Release(order.side, order.request.code, std::exchange(order.frozenCents, 0), rest);
    return true;
}

void CDemoBook::Release(EOrderSide side, const std::string& code, std::int64_t frozenCents, std::int64_t shares)
{
    if (side == EOrderSide::Buy) {
        m_availableCents += frozenCents;
        m_frozenCents -= frozenCents;
    } else if (side == EOrderSide::Sell) {
        m_holdings[code].available += shares;
    }
}

bool CDemoBook::CancelFixtureOrder(const std::string& number, const SBookContext& context, std::string* refusal)
{
    const std::string& fixture = Fixture("410510", context);
    const CPeerAnswerTable orders(fixture);
    const std::size_t row = number.empty() ? CPeerAnswerTable::npos : orders.Find("ordersno", number);
    if (row == CPeerAnswerTable::npos) {
        *refusal = "没有委托" + number;
        return false;
    }
    const bool cancelledHere = m_cancelledFixtureOrders.count(number) != 0;
    const std::int64_t rest = FixtureOrderRest(orders, row);
    if (rest <= 0 || cancelledHere) {
        const bool cancelled = cancelledHere || std::atoll(orders.Get(row, "cancelqty").c_str()) > 0;
        *refusal = "委托" + number + (cancelled ? "已撤单，不能再撤" : "已成交，不能撤单");
        return false;
    }
    m_cancelledFixtureOrders.insert(number);
    const EOrderSide side = OrderKindOf(orders.Get(row, "bsflag")).side;
    const std::int64_t frozen =
        side == EOrderSide::Buy ? AmountCents(Thousandths(orders.Get(row, "orderprice")), rest) : 0;
    Release(side, orders.Get(row, "stkcode"), frozen, rest);
    return true;
}

std::string CDemoBook::Funds(const std::string& function, const SBookContext& context) const
{
    const std::string fixture = Fixture(function, context);
    CPeerAnswerTable table = !fixture.empty() ? CPeerAnswerTable(fixture)
                             : function == "410529"
                                 ? CPeerAnswerTable(function, {"moneytype", "maxdraw"})
                                 : CPeerAnswerTable(function, {"fundid", "moneytype", "fundbal", "fundavl", "fundfrz",
                                                               "marketvalue", "stkvalue", "fund"});
    std::size_t row = FundsRow(table, m_account);
    if (row == CPeerAnswerTable::npos) {
        row = table.AddRow();
        (void)table.Set(row, "fundid", m_account);
        (void)table.Set(row, "moneytype", "0");
    }
    // What the fills did to the value of the holdings, at the last prices.
    std::int64_t valueCents = 0;
    for (const auto& [code, holding] : m_holdings)
        if (const SMarket* market = MarketOf(code, context))
            valueCents += AmountCents(market->last, holding.balance);
    const auto add = [&](const char* column, std::int64_t cents) {
        if (table.Has(column))
            (void)table.Set(row, column, MoneyText(Cents(table.Get(row, column)) + cents));
    };
    add("fundavl", m_availableCents);
    add("maxdraw", m_availableCents);  // what may be drawn moves with the available funds
    add("fundbal", m_balanceCents);
    add("fundfrz", m_frozenCents);
    add("marketvalue", valueCents);
    add("stkvalue", valueCents);
    add("fund", m_balanceCents + valueCents);
    return table.Text();
}

std::string CDemoBook::Holdings(const std::string& function, const SBookContext& context) const
{
    std::string fixture = Fixture(function, context);
    if (fixture.empty() && function != "410503") {
        fixture = Fixture("410503", context);
        if (fixture.rfind("FUN=410503&", 0) == 0)
            fixture.replace(4, 6, function);
    }
    CPeerAnswerTable table =
        fixture.empty() ? CPeerAnswerTable(function, {"market", "secuid", "fundid", "stkcode", "stkname", "stkfullname",
                                                      "stktype", "stkbal", "stkavl", "stkqty", "buycost", "mktval",
                                                      "lastprice", "income", "moneytype", "mtkcalflag", "poststr"})
                        : CPeerAnswerTable(fixture);
    for (const auto& [code, holding] : m_holdings) {
        std::size_t row = table.Find("stkcode", code);
        if (row == CPeerAnswerTable::npos) {
            if (holding.balance == 0 && holding.available == 0)
                continue;
            const SSecurity security = Security(code, context);
            row = table.AddRow();
            (void)table.Set(row, "market", holding.market);
            (void)table.Set(row, "secuid", holding.secuid);
            (void)table.Set(row, "fundid", m_account);
            (void)table.Set(row, "stkcode", code);
            (void)table.Set(row, "stkname", security.name);
            (void)table.Set(row, "stkfullname", security.fullName);
            (void)table.Set(row, "stktype", security.type);
            (void)table.Set(row, "moneytype", "0");
            (void)table.Set(row, "mtkcalflag", "1");
            (void)table.Set(row, "poststr", "b" + code);
        }
        const std::int64_t balance = std::atoll(FirstOf(table, row, {"stkbal", "stkqty"}).c_str()) + holding.balance;
        const std::int64_t available =
            std::atoll(FirstOf(table, row, {"stkavl", "stkbal", "stkqty"}).c_str()) + holding.available;
        const std::int64_t cost = Cents(table.Get(row, "buycost")) + holding.costCents;
        const SMarket* market = MarketOf(code, context);
        const std::int64_t last = market != nullptr ? market->last : Thousandths(table.Get(row, "lastprice"));
        const std::int64_t value = AmountCents(last, balance);
        SetEach(table, row, {"stkbal", "stkqty"}, std::to_string(balance));
        (void)table.Set(row, "stkavl", std::to_string(available));
        (void)table.Set(row, "buycost", MoneyText(cost));
        // The cost price a share, rounded to the thousandth.
        if (balance > 0)
            (void)table.Set(row, "profitprice", PriceText((cost * 10 + balance / 2) / balance));
        (void)table.Set(row, "lastprice", PriceText(last));
        (void)table.Set(row, "mktval", MoneyText(value));
        SetEach(table, row, {"income", "proincome"}, MoneyText(value - cost));
    }
    return table.Text();
}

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
        const std::int64_t rest = FixtureOrderRest(table, row);
        const bool matched = std::atoll(table.Get(row, "matchqty").c_str()) > 0;
        (void)table.Set(row, "cancelqty", std::to_string(std::atoll(table.Get(row, "cancelqty").c_str()) + rest));
        (void)table.Set(row, "orderstatus", matched ? "5" : "6");  // part cancelled, or cancelled
        (void)table.Set(row, "cancelflag", "T");
    }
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
        (void)table.Set(row, "orderdate", std::to_string(context.date));
        (void)table.Set(row, "ordersno", std::to_string(order.number));
        (void)table.Set(row, "orderid", Numbered("P", order.number));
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
        (void)table.Set(row, "opertime", std::to_string(order.time));
        (void)table.Set(row, "moneytype", "0");
        (void)table.Set(row, "poststr", "P" + std::to_string(order.number));
    }
    return table.Text();
}

std::string CDemoBook::Trades(const SBookContext& context) const
{
    const std::string fixture = Fixture("410512", context);
    // A long fixture (a paged query's) is read once; without trades of the book it is the answer.
    const CParsedAnswers::SParsed* read = context.parsed != nullptr ? context.parsed->Find(fixture) : nullptr;
    if (read != nullptr && m_trades.empty())
        return read->written;
    CPeerAnswerTable table =
        fixture.empty()   ? CPeerAnswerTable("410512", {"trddate", "fundid", "market", "secuid", "stkcode", "stkname",
                                                        "stkfullname", "bsflag", "matchtime", "matchqty", "matchprice",
                                                        "matchamt", "matchtype", "ordersno", "poststr"})
        : read != nullptr ? read->table
                          : CPeerAnswerTable(fixture);
    for (const STrade& trade : m_trades) {
        const SOrder* order = FindOrder(trade.order);
        if (order == nullptr)
            continue;
        const SOrderRequest& r = order->request;
        const SSecurity security = Security(r.code, context);
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "trddate", std::to_string(context.date));
        (void)table.Set(row, "fundid", r.fundid);
        (void)table.Set(row, "market", r.market);
        (void)table.Set(row, "secuid", r.secuid);
        (void)table.Set(row, "stkcode", r.code);
        (void)table.Set(row, "stkname", order->name);
        (void)table.Set(row, "stkfullname", security.fullName);
        (void)table.Set(row, "bsflag", r.bsflag);
        (void)table.Set(row, "matchtime", std::to_string(trade.time));
        (void)table.Set(row, "matchqty", std::to_string(trade.quantity));
        (void)table.Set(row, "matchprice", PriceText(trade.price));
        (void)table.Set(row, "matchamt", MoneyText(AmountCents(trade.price, trade.quantity)));
        (void)table.Set(row, "matchtype", "0");
        (void)table.Set(row, "ordersno", std::to_string(trade.order));
        (void)table.Set(row, "orderid", Numbered("P", trade.order));
        (void)table.Set(row, "poststr", std::to_string(context.date) + "|" + Numbered("T", trade.number));
    }
    return table.Text();
}

std::string CDemoBook::MaxQuantity(const std::string& function, const std::string& code, const std::string& bsflag,
                                   const std::string& price, const SBookContext& context) const
{
    const std::string fixture = Fixture(function, context);
    CPeerAnswerTable table =
        fixture.empty() ? CPeerAnswerTable(function, {"maxstkqty", "fundavl"}) : CPeerAnswerTable(fixture);
    const std::size_t row = table.RowCount() > 0 ? 0 : table.AddRow();
    const std::int64_t funds = AvailableFunds(context);
    std::int64_t maximum = 0;
    if (bsflag == "0R" || bsflag == "0Q") {
        maximum = RepoMaximum(code, bsflag, funds, context);
    } else if (AsksHolding(bsflag)) {
        maximum = std::max<std::int64_t>(0, AvailableHolding(code, context));
    } else {
        std::int64_t at = Thousandths(price);
        if (const SMarket* market = at > 0 ? nullptr : MarketOf(code, context))
            at = !market->asks.empty() ? market->asks.front().price : market->last;
        const std::int64_t unit = Security(code, context).unit;
        if (at > 0 && funds > 0)
            maximum = funds * 10 / at / unit * unit;
    }
    (void)table.Set(row, "maxstkqty", std::to_string(maximum));
    (void)table.Set(row, "fundavl", MoneyText(funds));
    return table.Text();
}

std::int64_t CDemoBook::RepoMaximum(const std::string& code, const std::string& bsflag, std::int64_t funds,
                                    const SBookContext& context) const
{
    // A repo counts 张 of 100 yuan in lots of the code's unit: lending ("0Q") is bounded by the
    // funds, financing ("0R") by the standard bonds of the code's market pledged as collateral.
    const std::int64_t unit = Security(code, context).unit;
    std::int64_t units = 0;
    if (bsflag == "0Q") {
        units = std::max<std::int64_t>(0, funds) / kCentsPerRepoUnit;
    } else {
        const auto security = context.answers.find("410203@" + code);
        const std::string market = security != context.answers.end() ? Parsed(security->second).Get(0, "market") : "";
        const CPeerAnswerTable& bonds = Parsed(Fixture("410574", context));
        double standard = 0;
        for (std::size_t row = 0; row < bonds.RowCount(); ++row)
            if (bonds.Get(row, "market") == market)
                standard += std::atof(bonds.Get(row, "stdqty").c_str());
        units = static_cast<std::int64_t>(standard);
    }
    return units / unit * unit;
}

std::optional<SPeerQuote> CDemoBook::Quote(const std::string& code, const SBookContext& context) const
{
    const SMarket* market = MarketOf(code, context);
    if (market == nullptr)
        return std::nullopt;
    SPeerQuote quote;
    quote.previousClose = market->previousClose;
    quote.lastPrice = static_cast<float>(static_cast<double>(market->last) / 1000);
    quote.secondPrice = market->second;
    for (const SBookLevel& level : market->asks) {
        quote.asks.push_back(static_cast<float>(static_cast<double>(level.price) / 1000));
        quote.askVolumes.push_back(static_cast<float>(level.volume));
    }
    for (const SBookLevel& level : market->bids) {
        quote.bids.push_back(static_cast<float>(static_cast<double>(level.price) / 1000));
        quote.bidVolumes.push_back(static_cast<float>(level.volume));
    }
    return quote;
}

}  // namespace peers::trading
