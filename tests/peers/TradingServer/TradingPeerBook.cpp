/*
 * Runs a paper account as changes laid over fixture answers. The fixtures give the starting funds,
 * holdings and orders of the day and are not altered; m_balanceChanges, m_frozen, m_holdings and
 * m_cancelledFixtureOrders record what has happened since, and the queries add the two together.
 * Place checks an order, matches it against the levels Market seeds from the quote and then
 * updates these ledgers, while Cancel releases an open rest. Prices are integer thousandths and
 * money is integer cents. Fund orders go through m_otcFunds, with their money frozen here.
 */
#include "peers/TradingServer/TradingPeerBook.h"

#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/PriceLimits.h"
#include "peers/TradingServer/TradingPeerBookCells.h"

#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace peers::trading {
namespace {

using namespace book_cells;

// Every level of a fixture quote holds this many shares until fills use them.
constexpr std::int64_t kLevelVolume = 1000;
// FiveOrCancel and FiveThenLimit stop after this many opposite levels, however much of the order
// is left.
constexpr std::size_t kFiveLevels = 5;
// A repo's 张 is 100 yuan.
constexpr std::int64_t kCentsPerRepoUnit = 10000;

// The open rest of an order of the fixture's today's orders.
std::int64_t FixtureOrderRest(const CPeerAnswerTable& orders, std::size_t row)
{
    // An order of 1000 with 300 matched and 200 cancelled has 500 open. FixtureOrders raises a
    // negative result to 0.
    return std::atoll(orders.Get(row, "orderqty").c_str()) - std::atoll(orders.Get(row, "matchqty").c_str()) -
           std::atoll(orders.Get(row, "cancelqty").c_str());
}

// The rows of the funds table that are the account's: those naming its fund account, or every
// row when none does (a fixture shared by the demo accounts).
std::vector<std::size_t> AccountRows(const CPeerAnswerTable& table, const std::string& account)
{
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < table.RowCount(); ++row)
        if (table.Get(row, "fundid") == account)
            rows.push_back(row);
    // The fallback is decided for the table as a whole: a single row naming the account is enough
    // to leave out the rows that do not.
    if (rows.empty())
        for (std::size_t row = 0; row < table.RowCount(); ++row)
            rows.push_back(row);
    return rows;
}

// The first of the columns the table has.
std::string FirstOf(const CPeerAnswerTable& table, std::size_t row, std::initializer_list<const char*> columns)
{
    // The presence of the column decides, not its content: an empty cell in the first column found
    // is returned as it is.
    for (const char* column : columns)
        if (table.Has(column))
            return table.Get(row, column);
    return {};
}

}  // namespace

SOrderKind OrderKindOf(const std::string& bsflag)
{
    // A one-letter flag is read as its two-character form, so "B" and "0B" are the same. Case
    // counts: 'B' is a limit buy and 'b' a buy at the own side's best price. A flag outside the
    // table yields the default kind.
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
    // The list holds the sell letters of OrderKindOf (S, f to j, r) and some it does not know. A
    // sell letter added there belongs here too, or MaxQuantity would work out its maximum from the
    // funds instead of the holding.
    const std::string letter = bsflag.size() == 2 && bsflag[0] == '0' ? bsflag.substr(1) : bsflag;
    return letter.size() == 1 && std::string("SfghijrGHYE").find(letter[0]) != std::string::npos;
}

SMatch MatchOrder(EMarketRule rule, EOrderSide side, std::int64_t limit, std::int64_t quantity,
                  const std::vector<SBookLevel>& opposite, const std::vector<SBookLevel>& own)
{
    // Works on the levels without changing them; Place takes the fills out afterwards, once the
    // order has passed its funds or holding check. Both lists must run from the best price to the
    // worst.
    SMatch match;
    const auto crosses = [&](std::int64_t price) { return side == EOrderSide::Buy ? price <= limit : price >= limit; };
    // The number of opposite levels the order may touch. BestOwn gets 0, so it fills nothing and
    // its whole quantity becomes the rest.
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
        // With the levels sorted, the first price beyond the limit ends the walk. A buy of 2500 at
        // 10.02 against 1000 each at 10.01, 10.02 and 10.03 fills 1000 and 1000, stops at 10.03
        // and leaves 500. The other rules do not look at the limit.
        if (rule == EMarketRule::Limit && !crosses(opposite[level].price))
            break;
        const std::int64_t taken = std::min(left, opposite[level].volume);
        if (taken > 0)
            match.fills.push_back({opposite[level].price, taken});
        left -= taken;
    }
    // Levels may have been used before the shortage shows, so the collected fills are dropped and
    // the whole quantity becomes the rest again.
    if (rule == EMarketRule::AllOrNothing && left > 0) {
        match.fills.clear();
        left = quantity;
    }
    match.rest = left;
    if (left == 0)
        return match;
    // Settles whether the unfilled rest stays open and at what price. FillOrCancel, FiveOrCancel
    // and AllOrNothing set nothing here; Place books a rest that is not open as cancelled.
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
        // The rest waits at the last, and so the worst, price filled. Without a fill there is no
        // price to wait at, and it is not left open.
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
    // An answer stored for the account, such as "410502@<account>", wins over the shared "410502".
    // With neither, a static empty string is returned, so the reference does not dangle.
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
    // Up to three sources are asked in turn, the later ones only while the name is still empty:
    // the security information, the account's holdings, then the issue list. Type and unit come
    // from the first alone, so a security named by a later source keeps the defaults if the first
    // has none.
    SSecurity security;
    const auto found = context.answers.find("410203@" + code);
    if (found != context.answers.end()) {
        const CPeerAnswerTable& table = Parsed(found->second);
        security.name = table.Get(0, "stkname");
        security.fullName = table.Get(0, "stkfullname");
        security.type = table.Get(0, "stktype");
        if (!table.Get(0, "moneytype").empty())
            security.moneytype = table.Get(0, "moneytype");
        // A missing or zero buyunit leaves the default in place, because MaxQuantity and
        // RepoMaximum divide by the unit.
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
            security.moneytype = MoneytypeOf(holdings, row);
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
    // Looks without adding: a code with neither a held market nor a quote gives null, where Market
    // would create an empty entry. Queries come through here so that asking about an unknown code
    // leaves no trace.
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
    // Seeded from the quote on first use and kept from then on, so fills can use up its levels. A
    // later change of the quote does not reach an entry that already exists.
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

std::vector<CDemoBook::SFixtureOrder> CDemoBook::FixtureOrders(const SBookContext& context) const
{
    std::vector<SFixtureOrder> orders;
    const CPeerAnswerTable& table = Parsed(Fixture("410510", context));
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        SFixtureOrder order;
        order.number = table.Get(row, "ordersno");
        order.code = table.Get(row, "stkcode");
        order.side = OrderKindOf(table.Get(row, "bsflag")).side;
        order.price = Thousandths(table.Get(row, "orderprice"));
        // A cancelled order stays in the list with a rest of 0. Cancel can then still find it and
        // say why it refuses, while the sums of held funds and shares gain nothing from it.
        order.rest = m_cancelledFixtureOrders.count(order.number) != 0
                         ? 0
                         : std::max<std::int64_t>(0, FixtureOrderRest(table, row));
        orders.push_back(std::move(order));
    }
    return orders;
}

std::optional<std::int64_t> CDemoBook::FixtureBalance(const std::string& moneytype, const SBookContext& context) const
{
    const CPeerAnswerTable& table = Parsed(Fixture("410502", context));
    for (const std::size_t row : AccountRows(table, m_account)) {
        if (MoneytypeOf(table, row) != moneytype)
            continue;
        if (table.Has("fundbal"))
            return Cents(table.Get(row, "fundbal"));
        // A fixture that gives only the available funds: the balance is that and what its open
        // orders hold.
        std::int64_t held = FixtureFundHolds(moneytype, context);
        // Frozen counts these same holds, so AvailableFunds takes them off again. Available funds
        // of 1000.00 with an open buy of 100 at 10.00 give a balance of 2000.00, and 2000.00 less
        // the 1000.00 held is the figure the fixture states.
        for (const SFixtureOrder& order : FixtureOrders(context))
            if (order.side == EOrderSide::Buy && Security(order.code, context).moneytype == moneytype)
                held += AmountCents(order.price, order.rest);
        return Cents(table.Get(row, "fundavl")) + held;
    }
    // No row in this currency is kept apart from a zero balance: AvailableFunds counts it as 0,
    // while Funds keeps the figures its own table gives and moves those.
    return std::nullopt;
}

std::int64_t CDemoBook::FixtureFundHolds(const std::string& moneytype, const SBookContext& context) const
{
    return m_otcFunds.FixtureHeld(context.answers, FixtureFundAccount(context), moneytype);
}

std::string CDemoBook::FixtureFundAccount(const SBookContext& context) const
{
    // The fixture's fund orders are those of every account the common funds answer is, as its
    // orders of the day are; an account with funds of its own has only those naming it.
    return context.answers.contains("410502@" + m_account) ? m_account : std::string();
}

std::string CDemoBook::FundShares(const SBookContext& context) const
{
    return m_otcFunds.Shares(context.answers, FixtureFundAccount(context), Fixture("410809", context));
}

std::int64_t CDemoBook::Frozen(const std::string& moneytype, const SBookContext& context) const
{
    const auto held = m_frozen.find(moneytype);
    // Adds three parts: what this book froze for open buys and fund purchases, the holds of the
    // fixture's fund orders, and the fixture's open buys. The last are worked out on every call,
    // so a cancelled one drops out without any entry in m_frozen.
    std::int64_t frozen = (held != m_frozen.end() ? held->second : 0) + FixtureFundHolds(moneytype, context);
    for (const SFixtureOrder& order : FixtureOrders(context))
        if (order.side == EOrderSide::Buy && Security(order.code, context).moneytype == moneytype)
            frozen += AmountCents(order.price, order.rest);
    return frozen;
}

std::int64_t CDemoBook::AvailableFunds(const SBookContext& context, const std::string& moneytype) const
{
    // A filled buy lowers m_balanceChanges and an open one raises m_frozen, so the same money is
    // not taken off twice. A currency missing from either map counts as 0.
    const auto change = m_balanceChanges.find(moneytype);
    return FixtureBalance(moneytype, context).value_or(0) + (change != m_balanceChanges.end() ? change->second : 0) -
           Frozen(moneytype, context);
}

std::int64_t CDemoBook::AvailableHolding(const std::string& code, const SBookContext& context) const
{
    const CPeerAnswerTable& table = Parsed(Fixture("410503", context));
    const std::size_t row = table.Find("stkcode", code);
    std::int64_t base = 0;
    if (row != CPeerAnswerTable::npos)
        base = std::atoll(FirstOf(table, row, {"stkavl", "stkbal", "stkqty"}).c_str());
    // The fixture's open sells of the day hold their shares.
    for (const SFixtureOrder& order : FixtureOrders(context))
        if (order.side == EOrderSide::Sell && order.code == code)
            base -= order.rest;
    // The stored change may be negative: after selling 300 of a fixture's 1000 shares it is -300,
    // and the sum is 700.
    const auto change = m_holdings.find(code);
    return base + (change != m_holdings.end() ? change->second.available : 0);
}

std::optional<int> CDemoBook::Place(const SOrderRequest& request, const SBookContext& context, std::string* refusal)
{
    // The refusals all come before the order number is drawn and leave funds, holdings and orders
    // as they were. From the number on, the ledgers change and the order is no longer refused, so
    // a new check belongs above that point.
    if (request.quantity <= 0) {
        *refusal = "委托数量错误";
        return std::nullopt;
    }
    // A subscription gets the default kind whatever its flag says, so its flag cannot send it into
    // the matching below.
    const SOrderKind kind = request.subscription ? SOrderKind{} : OrderKindOf(request.bsflag);
    const SSecurity security = Security(request.code, context);
    SOrder order;
    order.request = request;
    order.name = security.name;
    order.moneytype = security.moneytype;
    order.side = kind.side;
    order.date = context.date;
    order.time = context.time;
    // An order without a buy or sell side is recorded as it came: no price check, no matching, and
    // neither funds nor shares held for it.
    if (kind.side == EOrderSide::Other) {
        order.restPrice = Thousandths(request.price);
        order.number = NextOrderNumber(context);
        m_orders.push_back(order);
        return order.number;
    }
    // The market rules get 0 here, since MatchOrder reads the limit for EMarketRule::Limit alone.
    const std::int64_t limit = kind.rule == EMarketRule::Limit ? Thousandths(request.price) : 0;
    if (kind.rule == EMarketRule::Limit && limit <= 0) {
        *refusal = "委托价格错误";
        return std::nullopt;
    }
    // A limit beyond the day's price limits, which the security information reports too.
    if (const std::optional<SPriceLimits> limits = kind.rule == EMarketRule::Limit
                                                       ? PriceLimitsOf(request.code, context.answers, context.quotes)
                                                       : std::nullopt) {
        // The limit prices themselves are allowed: with an up limit of 11.28, an order at 11.28
        // passes and one at 11.29 is refused. A code for which PriceLimitsOf finds no limits skips
        // this check.
        if (limit > limits->up || limit < limits->down) {
            *refusal = limit > limits->up ? "委托价格高于涨停价" + LimitPriceText(limits->up, limits->decimals)
                                          : "委托价格低于跌停价" + LimitPriceText(limits->down, limits->decimals);
            return std::nullopt;
        }
    }
    SMarket& market = Market(request.code, context);
    const bool buy = kind.side == EOrderSide::Buy;
    // A reference into the held market, not a copy, so the volume taken below is gone for the
    // orders that follow.
    std::vector<SBookLevel>& opposite = buy ? market.asks : market.bids;
    const SMatch match =
        MatchOrder(kind.rule, kind.side, limit, request.quantity, opposite, buy ? market.bids : market.asks);
    if (buy) {
        // A limit order holds its whole amount at its limit, as a counter freezes it.
        std::int64_t needed = 0;
        if (kind.rule == EMarketRule::Limit) {
            // Checked at the limit even where the asks are cheaper: 1000 shares at a limit of
            // 10.00 need 10000.00 although they may fill at 9.98. What is paid in the end is the
            // fills' own amount.
            needed = AmountCents(limit, request.quantity);
        } else {
            // Without a limit price the need is the fills at their own prices, plus an open rest
            // at the price it will wait at. A rest that is to be cancelled needs no money.
            for (const SBookFill& fill : match.fills)
                needed += AmountCents(fill.price, fill.quantity);
            if (match.restOpen)
                needed += AmountCents(match.restPrice, match.rest);
        }
        if (needed > AvailableFunds(context, order.moneytype)) {
            *refusal = "可用资金不足";
            return std::nullopt;
        }
    } else if (request.quantity > AvailableHolding(request.code, context)) {
        *refusal = "可用股份不足";
        return std::nullopt;
    }
    // Numbered once taken: a refused order uses no number.
    order.number = NextOrderNumber(context);
    // Levels are found again by price because erasing a used-up one shifts the positions of the
    // others. A buy of 1500 against two levels of 1000 removes the first and leaves 500 in the
    // second. The last price ends at that of the final fill.
    for (const SBookFill& fill : match.fills) {
        auto level =
            std::find_if(opposite.begin(), opposite.end(), [&](const SBookLevel& l) { return l.price == fill.price; });
        if (level != opposite.end() && (level->volume -= fill.quantity) <= 0)
            opposite.erase(level);
        market.last = fill.price;
    }
    // The entry is made even for a buy that fills nothing; HoldingsTable passes over entries whose
    // balance and available change are both 0.
    SHolding& holding = m_holdings[request.code];
    holding.market = request.market;
    holding.secuid = request.secuid;
    if (!buy)
        holding.available -= request.quantity;  // held for the order; freed again by a cancel
    order.restPrice = match.restPrice;
    // Needs order.number set, as Settle copies it into the trades, and has to come before m_orders
    // takes its copy, as Settle adds the filled shares to order.matched.
    Settle(order, match.fills, context);
    if (match.restOpen) {
        if (buy) {
            // The fills are already paid through the balance, so just the rest is frozen. The
            // amount is kept with the order so that Cancel releases the same sum.
            order.frozenCents = AmountCents(match.restPrice, match.rest);
            m_frozen[order.moneytype] += order.frozenCents;
        }
    } else {
        // The whole sell quantity was taken off above, so the unfilled part goes back: selling
        // 1500 with 1000 filled comes to -1500 + 500 = -1000. For an order filled completely the
        // rest is 0 and nothing changes here.
        order.cancelled = match.rest;
        if (!buy)
            holding.available += match.rest;
    }
    m_orders.push_back(order);
    return order.number;
}

int CDemoBook::NextOrderNumber(const SBookContext& context) const
{
    // The context's serial goes first when there is one. Otherwise the number is one above the
    // last stored order's, starting from 1, which relies on m_orders being in the order of its
    // numbers.
    if (context.orderSerial != nullptr)
        return context.orderSerial->Next();
    return m_orders.empty() ? 1 : m_orders.back().number + 1;
}

void CDemoBook::Settle(SOrder& order, const std::vector<SBookFill>& fills, const SBookContext& context)
{
    const bool buy = order.side == EOrderSide::Buy;
    SHolding& holding = m_holdings[order.request.code];
    // A new order's fills, numbered from 1 in the order they came.
    int fillNumber = 0;
    for (const SBookFill& fill : fills) {
        const std::int64_t amount = AmountCents(fill.price, fill.quantity);
        // Money moves at the fill's price, not the order's limit, so a better price leaves the
        // difference in the account.
        m_balanceChanges[order.moneytype] += buy ? -amount : amount;
        // For a sell the available shares are left alone here, because Place has already taken off
        // the full quantity; lowering them again would count the fill twice.
        holding.balance += buy ? fill.quantity : -fill.quantity;
        if (buy)
            holding.available += fill.quantity;
        // Sale proceeds lower the cost of what is left. After buying 1000 at 10.00 and selling 500
        // at 12.00 the cost is 10000.00 - 6000.00 = 4000.00 for 500 shares, or 8.000 a share.
        holding.costCents += buy ? amount : -amount;
        order.matched += fill.quantity;
        m_trades.push_back({++fillNumber, order.number, fill.price, fill.quantity, context.date, context.time});
        m_flows.push_back({context.date, context.time, plat::Utf8ToGbk(buy ? "证券买入" : "证券卖出"), order.moneytype,
                           buy ? -amount : amount, order.request.market, order.request.code, order.name, fill.quantity,
                           fill.price, order.request.bsflag});
    }
}

void CDemoBook::MoveFunds(const std::string& moneytype, std::int64_t cents, const std::string& digest,
                          const SBookContext& context)
{
    // cents is signed, positive for money coming in. The available funds are not checked here, so
    // a caller that must not overdraw has to ask AvailableFunds first. The flow's security and
    // quantity fields keep their defaults.
    m_balanceChanges[moneytype] += cents;
    SFlow flow;
    flow.date = context.date;
    flow.time = context.time;
    flow.digest = plat::Utf8ToGbk(digest);
    flow.moneytype = moneytype;
    flow.cents = cents;
    m_flows.push_back(std::move(flow));
}

bool CDemoBook::PlaceFundPurchase(const std::string& requestText, const SBookContext& context, std::string* answer,
                                  std::string* refusal)
{
    COtcFundOrders::SFundMoney money;
    // The callback lets the fund book ask for the available funds in the currency it needs, with
    // all holds of this book counted. If it returns false, nothing is frozen.
    if (!m_otcFunds.Place(
            context.answers, requestText, context.date, context.time,
            [&](const std::string& moneytype) { return AvailableFunds(context, moneytype); }, answer, refusal, &money,
            context.fundSerial))
        return false;
    // Frozen rather than taken from the balance: the available funds fall by the amount while the
    // balance stays as it is.
    m_frozen[money.moneytype] += money.cents;
    return true;
}

bool CDemoBook::CancelFundOrder(const std::string& requestText, const SBookContext& context, std::string* answer,
                                std::string* refusal)
{
    COtcFundOrders::SFundMoney money;
    if (!m_otcFunds.CancelOrder(context.answers, requestText, answer, refusal, &money, FixtureFundAccount(context)))
        return false;
    // The counterpart of the freeze in PlaceFundPurchase. Currency and amount are those the fund
    // book reports for the cancelled order, not values read from the request here.
    m_frozen[money.moneytype] -= money.cents;
    return true;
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
    // atoi reads "12x" as 12, so the number is written back and compared. A text that does not
    // come out the same is looked up among the fixture's orders instead of cancelling order 12.
    if (found == nullptr || std::to_string(found->number) != number) {
        // An order of the fixture's today's orders: while open it holds what FixtureOrders says.
        const std::vector<SFixtureOrder> orders = FixtureOrders(context);
        const auto order = std::find_if(orders.begin(), orders.end(),
                                        [&](const SFixtureOrder& o) { return !number.empty() && o.number == number; });
        if (order == orders.end()) {
            *refusal = "没有委托" + number;
            return false;
        }
        if (order->rest <= 0) {
            const CPeerAnswerTable& table = Parsed(Fixture("410510", context));
            const std::size_t row = table.Find("ordersno", number);
            // Chooses between the two refusals: a cancellation made here is known from the set,
            // one already in the fixture from its cancelqty. With neither, the order counts as
            // filled.
            const bool cancelled =
                m_cancelledFixtureOrders.count(number) != 0 || std::atoll(table.Get(row, "cancelqty").c_str()) > 0;
            *refusal = "委托" + number + (cancelled ? "已撤单，不能再撤" : "已成交，不能撤单");
            return false;
        }
        // No ledger is touched: with the number in this set FixtureOrders reports a rest of 0, and
        // Frozen and AvailableHolding stop counting the order by themselves.
        m_cancelledFixtureOrders.insert(number);
        return true;
    }
    // FindOrder gives a const pointer into m_orders; its distance from the start is the index of
    // the same element, which may be changed.
    SOrder& order = m_orders[static_cast<std::size_t>(found - m_orders.data())];
    const std::int64_t rest = order.request.quantity - order.matched - order.cancelled;
    if (rest <= 0) {
        *refusal = "委托" + number + (order.cancelled > 0 ? "已撤单，不能再撤" : "已成交，不能撤单");
        return false;
    }
    order.cancelled += rest;
    // Releases exactly what Place froze and then clears it. A sell gets its open shares back
    // below; a buy's unfilled shares were never added to the holding, so there is nothing to undo
    // for them.
    m_frozen[order.moneytype] -= order.frozenCents;
    order.frozenCents = 0;
    if (order.side == EOrderSide::Sell)
        m_holdings[order.request.code].available += rest;
    return true;
}

CPeerAnswerTable CDemoBook::HoldingsTable(const std::string& function, const SBookContext& context) const
{
    std::string fixture = Fixture(function, context);
    // A holdings query without a fixture of its own borrows that of 410503. The six digits after
    // "FUN=" are replaced, so the answer names the function that was asked.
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
    // The holdings the book made, after the fixture's.
    for (const auto& [code, holding] : m_holdings) {
        // Codes the fixture lists already have a row, and their changes are added in the loop
        // below. Entries with both figures 0, such as that of a buy still waiting, get no row.
        if (table.Find("stkcode", code) != CPeerAnswerTable::npos || (holding.balance == 0 && holding.available == 0))
            continue;
        const SSecurity security = Security(code, context);
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "market", holding.market);
        (void)table.Set(row, "secuid", holding.secuid);
        (void)table.Set(row, "fundid", m_account);
        (void)table.Set(row, "stkcode", code);
        (void)table.Set(row, "stkname", security.name);
        (void)table.Set(row, "stkfullname", security.fullName);
        (void)table.Set(row, "stktype", security.type);
        (void)table.Set(row, "moneytype", security.moneytype);
        (void)table.Set(row, "mtkcalflag", "1");
        (void)table.Set(row, "poststr", "b" + code);
        // New rows start from 0 because the loop below adds the book's change to every row, these
        // included; writing the balance here would count it twice.
        SetEach(table, row, {"stkbal", "stkqty", "stkavl"}, "0");
    }
    const std::vector<SFixtureOrder> fixtureOrders = FixtureOrders(context);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        const std::string code = table.Get(row, "stkcode");
        const auto change = m_holdings.find(code);
        const SHolding none;
        const SHolding& holding = change != m_holdings.end() ? change->second : none;
        std::int64_t held = 0;
        // Shares in the fixture's open sells are taken off the available figure alone; they stay
        // in the balance until sold.
        for (const SFixtureOrder& order : fixtureOrders)
            if (order.side == EOrderSide::Sell && order.code == code)
                held += order.rest;
        const std::int64_t balance = std::atoll(FirstOf(table, row, {"stkbal", "stkqty"}).c_str()) + holding.balance;
        const std::int64_t available =
            std::atoll(FirstOf(table, row, {"stkavl", "stkbal", "stkqty"}).c_str()) - held + holding.available;
        // The fixture's cost plus the book's signed change. In the cost price below, 4000.00 over
        // 500 shares is 400000 × 10 / 500 = 8000 thousandths; a balance of 0 is not divided by and
        // leaves that cell as it was.
        const std::int64_t cost = Cents(table.Get(row, "buycost")) + holding.costCents;
        const SMarket* market = MarketOf(code, context);
        // The held market's last price follows the fills and is the one Quote reports, so it goes
        // before the fixture's cell, which serves codes without a market.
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
    // Each holding's share of the market value its currency counts, in percent.
    if (table.Has("assetspercent")) {
        // Two passes, because a share needs the finished total of its currency. Values of 3000.00
        // and 1000.00 in one currency give 75.00 and 25.00; a total of 0 gives 0.00 instead of a
        // division by zero.
        std::map<std::string, std::int64_t> totals;
        for (std::size_t row = 0; row < table.RowCount(); ++row)
            if (!table.Has("mtkcalflag") || table.Get(row, "mtkcalflag") == "1")
                totals[MoneytypeOf(table, row)] += Cents(table.Get(row, "mktval"));
        for (std::size_t row = 0; row < table.RowCount(); ++row) {
            const std::int64_t total = totals[MoneytypeOf(table, row)];
            char share[32];
            std::snprintf(share, sizeof share, "%.2f",
                          total > 0 ? static_cast<double>(Cents(table.Get(row, "mktval"))) * 100 / total : 0.0);
            (void)table.Set(row, "assetspercent", share);
        }
    }
    return table;
}

std::int64_t CDemoBook::MarketValue(const std::string& moneytype, const SBookContext& context) const
{
    // Taken from 410503 whatever function the caller answers, so the funds answers rest on the
    // same value. Rows whose mtkcalflag is not "1" are left out; without that column every row of
    // the currency counts.
    const CPeerAnswerTable table = HoldingsTable("410503", context);
    std::int64_t value = 0;
    for (std::size_t row = 0; row < table.RowCount(); ++row)
        if (MoneytypeOf(table, row) == moneytype && (!table.Has("mtkcalflag") || table.Get(row, "mtkcalflag") == "1"))
            value += Cents(table.Get(row, "mktval"));
    return value;
}

std::string CDemoBook::Funds(const std::string& function, const SBookContext& context) const
{
    const std::string fixture = Fixture(function, context);
    CPeerAnswerTable table = !fixture.empty() ? CPeerAnswerTable(fixture)
                             : function == "410529"
                                 ? CPeerAnswerTable(function, {"moneytype", "maxdraw"})
                                 : CPeerAnswerTable(function, {"fundid", "moneytype", "fundbal", "fundavl", "fundfrz",
                                                               "marketvalue", "stkvalue", "fund"});
    // An account without a funds row still gets one, in currency "0", so that the loop below has a
    // row to fill.
    if (table.RowCount() == 0) {
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "fundid", m_account);
        (void)table.Set(row, "moneytype", "0");
    }
    for (const std::size_t row : AccountRows(table, m_account)) {
        const std::string moneytype = MoneytypeOf(table, row);
        const auto change = m_balanceChanges.find(moneytype);
        const std::int64_t moved = change != m_balanceChanges.end() ? change->second : 0;
        // The base comes from 410502 even when another function is answered, so the functions
        // agree on the balance.
        const std::optional<std::int64_t> base = FixtureBalance(moneytype, context);
        if (!base) {
            // A currency the funds do not list keeps its figures, moved by what the book moved.
            for (const char* column : {"fundbal", "fundavl", "maxdraw", "fund"})
                if (table.Has(column))
                    (void)table.Set(row, column, MoneyText(Cents(table.Get(row, column)) + moved));
            continue;
        }
        const std::int64_t balance = *base + moved;
        const std::int64_t frozen = Frozen(moneytype, context);
        const std::int64_t value = function == "410529" ? 0 : MarketValue(moneytype, context);
        (void)table.Set(row, "fundbal", MoneyText(balance));
        (void)table.Set(row, "fundfrz", MoneyText(frozen));
        // A balance of 5000.00 with 1200.00 frozen gives 3800.00 here. The totals below keep the
        // frozen money in, since it still belongs to the account.
        SetEach(table, row, {"fundavl", "maxdraw"}, MoneyText(balance - frozen));
        SetEach(table, row, {"marketvalue", "fund"}, MoneyText(balance + value));
        (void)table.Set(row, "stkvalue", MoneyText(value));
    }
    return table.Text();
}

std::string CDemoBook::Holdings(const std::string& function, const SBookContext& context) const
{
    return HoldingsTable(function, context).Text();
}

std::string CDemoBook::MaxQuantity(const std::string& function, const std::string& code, const std::string& bsflag,
                                   const std::string& price, const SBookContext& context) const
{
    const std::string fixture = Fixture(function, context);
    CPeerAnswerTable table =
        fixture.empty() ? CPeerAnswerTable(function, {"maxstkqty", "fundavl"}) : CPeerAnswerTable(fixture);
    const std::size_t row = table.RowCount() > 0 ? 0 : table.AddRow();
    std::int64_t funds = AvailableFunds(context);
    std::int64_t maximum = 0;
    if (bsflag == "0R" || bsflag == "0Q") {
        maximum = RepoMaximum(code, bsflag, funds, context);
    } else if (AsksHolding(bsflag)) {
        // A negative holding is reported as 0. The figure is not cut to whole lots, so an odd
        // remainder of shares can be sold.
        maximum = std::max<std::int64_t>(0, AvailableHolding(code, context));
    } else {
        // Without a price the maximum is worked out at the best ask, or at the last price when no
        // ask is left. If that gives no price either, it stays 0.
        std::int64_t at = Thousandths(price);
        if (const SMarket* market = at > 0 ? nullptr : MarketOf(code, context))
            at = !market->asks.empty() ? market->asks.front().price : market->last;
        const std::int64_t unit = Security(code, context).unit;
        funds = AvailableFunds(context, Security(code, context).moneytype);
        // Cents times 10 are thousandths, the unit of the price. Funds of 10000.00 at 11.57 give
        // 10000000 / 11570 = 864 shares, and with a unit of 100 the result is 800. Fees are not
        // counted.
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
        // Funds of 25500.00 are 2550000 cents, or 255 units; with a lot of 10 the result below is
        // 250. Negative funds lend nothing.
        units = std::max<std::int64_t>(0, funds) / kCentsPerRepoUnit;
    } else {
        const auto security = context.answers.find("410203@" + code);
        const std::string market = security != context.answers.end() ? Parsed(security->second).Get(0, "market") : "";
        const CPeerAnswerTable& bonds = Parsed(Fixture("410574", context));
        double standard = 0;
        for (std::size_t row = 0; row < bonds.RowCount(); ++row)
            if (bonds.Get(row, "market") == market)
                standard += std::atof(bonds.Get(row, "stdqty").c_str());
        // The fraction is cut after the sum, not row by row: two rows of 10.5 give 21 units.
        units = static_cast<std::int64_t>(standard);
    }
    return units / unit * unit;
}

std::optional<SPeerQuote> CDemoBook::Quote(const std::string& code, const SBookContext& context) const
{
    // Answers from the held market rather than the fixture quote, so fills show: an ask level of
    // 1000 with 400 taken is reported as 600, and a used-up level is gone. A null market means no
    // quote at all.
    const SMarket* market = MarketOf(code, context);
    if (market == nullptr)
        return std::nullopt;
    SPeerQuote quote;
    quote.previousClose = market->previousClose;
    quote.lastPrice = static_cast<float>(static_cast<double>(market->last) / 1000);
    quote.secondPrice = market->second;
    for (const SBookLevel& level : market->asks) {
        quote.asks.push_back(static_cast<float>(static_cast<double>(level.price) / 1000));
        // Prices and volumes are pushed in pairs, so the same index in both lists describes one
        // level.
        quote.askVolumes.push_back(static_cast<float>(level.volume));
    }
    for (const SBookLevel& level : market->bids) {
        quote.bids.push_back(static_cast<float>(static_cast<double>(level.price) / 1000));
        quote.bidVolumes.push_back(static_cast<float>(level.volume));
    }
    return quote;
}

}  // namespace peers::trading
