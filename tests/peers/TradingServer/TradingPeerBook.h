#pragma once

// One demo account's book at the peer's paper counter: the market it trades against (each
// security's five levels on both sides, seeded from the fixtures' quotes and used up by its
// fills), its funds and holdings as changes to what the fixture answers say, and the orders and
// trades of the day. Every answer of the account about them reads this book. Money is kept in
// cents, prices in thousandths; texts in the code page. Not thread-safe: the peer calls it
// under its lock.
//
// Matching: a limit buy at or above the best ask (a sell at or below the best bid) fills at
// once at the book's levels, best first, up to their volumes, and its rest stays open at the
// limit until cancelled. Market-price orders follow their type's rule (MarketRule). Fills settle
// at once (the demo knows no settlement day): a buy's shares are available to sell at once.
// Funds are frozen for the open rest of a buy at its price and shares for the open rest of a
// sell; a cancel frees them. The fixture's answers give the state the day starts from (its
// funds' balances, its holdings, its open orders of the day, which hold their funds and shares
// as the book's do); every figure of the answers is the book's, so that they agree with each
// other: the available funds are the balance less what the open buys hold, the assets the
// balance and the market value of the holdings at the last prices.
#include "peers/TradingServer/OtcFundOrders.h"
#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace peers::trading {

enum class EOrderSide { Buy, Sell, Other };

// How the rest of a market-price order is met.
enum class EMarketRule {
    Limit,          // a limit order: fills while the level crosses, the rest rests at the limit
    BestOpposite,   // fills at the best opposite level only, the rest rests at that price
    BestOwn,        // rests at the best level of its own side, fills nothing at once
    FillOrCancel,   // fills at every level it reaches, the rest is cancelled
    FiveOrCancel,   // fills at up to five levels, the rest is cancelled
    AllOrNothing,   // fills whole or is cancelled whole
    FiveThenLimit,  // fills at up to five levels, the rest rests at the last fill's price
};

// The side and rule of an order's "bsflag" ("0B", "0S", "0a" ... "0e", "0q" buy, "0f" ... "0j",
// "0r" sell, one-letter forms alike); other flags (conversion, tender offers, after hours) are
// EOrderSide::Other: accepted and kept open, nothing matched.
struct SOrderKind {
    EOrderSide side = EOrderSide::Other;
    EMarketRule rule = EMarketRule::Limit;
};
[[nodiscard]] SOrderKind OrderKindOf(const std::string& bsflag);
// Whether a maximum-quantity flag ("B", "S", "a" ... "r", "G", "H", "Y", "E", "3m", "3n") asks for
// the available holding rather than what the funds buy.
[[nodiscard]] bool AsksHolding(const std::string& bsflag);

struct SBookLevel {
    std::int64_t price = 0;  // thousandths
    std::int64_t volume = 0;
};

struct SBookFill {
    std::int64_t price = 0;
    std::int64_t quantity = 0;
};

// What an order meets at the levels: its fills, and its rest (open at restPrice, or cancelled).
struct SMatch {
    std::vector<SBookFill> fills;
    std::int64_t rest = 0;
    bool restOpen = false;
    std::int64_t restPrice = 0;
};
// opposite: the levels it takes from, best first; own: its own side's, best first.
[[nodiscard]] SMatch MatchOrder(EMarketRule rule, EOrderSide side, std::int64_t limit, std::int64_t quantity,
                                const std::vector<SBookLevel>& opposite, const std::vector<SBookLevel>& own);

// What the book needs of the peer for one request: the fixture answers (code page, by
// "<function>", "<function>@<account>" or "<function>@<code>"), the quotes, the peer clock.
struct SBookContext {
    const std::map<std::string, std::string>& answers;
    const std::map<std::string, SPeerQuote>& quotes;
    std::int32_t date = 0;                     // yyyymmdd
    std::int32_t time = 0;                     // hhmmss
    CParsedAnswers* parsed = nullptr;          // long fixture texts read once; null: read each time
    CFundOrderSerial* fundSerial = nullptr;    // the peer's fund order numbers; null: the book's own
    CStockOrderSerial* orderSerial = nullptr;  // the peer's stock order numbers; null: the book's own
    CFundPlanSerial* planSerial = nullptr;     // the peer's plan numbers; null: the book's own
};

// One order as the request gives it.
struct SOrderRequest {
    std::string market;
    std::string secuid;
    std::string fundid;
    std::string code;
    std::string bsflag;
    std::string price;  // as typed; empty for most market-price orders
    std::int64_t quantity = 0;
    bool subscription = false;  // to a new issue: kept open, nothing matched or frozen
};

class CDemoBook {
public:
    explicit CDemoBook(std::string account) : m_account(std::move(account)) {}

    // Takes an order: its number, or nothing with the counter's refusal in *refusal.
    [[nodiscard]] std::optional<int> Place(const SOrderRequest& order, const SBookContext& context,
                                           std::string* refusal);
    // Cancels the open rest of one of the book's orders, or of an open order of the fixture's
    // today's orders (410510); false with the refusal.
    [[nodiscard]] bool Cancel(const std::string& number, const SBookContext& context, std::string* refusal);
    // Money moved into (cents > 0) or out of the securities account in a currency ("0" renminbi,
    // "1" Hong Kong dollars, "2" US dollars) by a bank transfer, listed among the day's flows
    // under its digest (UTF-8).
    void MoveFunds(const std::string& moneytype, std::int64_t cents, const std::string& digest,
                   const SBookContext& context);

    // The answers, built on the fixture answer of the function (or, without one, on a table of
    // the book's own columns).
    // Funds (410502) or the maximum draw (410529): in each currency the balance, what the open
    // buys hold, the available funds (balance less held), what may be drawn (the available), the
    // market value of the holdings counted in it ("mtkcalflag" 1) and the assets (balance and
    // market value).
    [[nodiscard]] std::string Funds(const std::string& function, const SBookContext& context) const;
    // Holdings (410503) or positions (410504, on its own fixture or else on the holdings'): every
    // row at the book's last price, with its cost, profit and share of its currency's market value.
    [[nodiscard]] std::string Holdings(const std::string& function, const SBookContext& context) const;
    [[nodiscard]] std::string TodaysOrders(const SBookContext& context) const;
    [[nodiscard]] std::string Trades(const SBookContext& context) const;
    // Today's fund flows (410523): the fixture's trades and transfers of the day, then the
    // book's fills and transfers, each with the balance it left.
    [[nodiscard]] std::string FundFlows(const SBookContext& context) const;
    // The trade summary (410516): today's trades by security and side.
    [[nodiscard]] std::string TradeSummary(const SBookContext& context) const;
    // "maxstkqty": buy flags what the available funds buy at the price (or the best ask without
    // one) in whole lots of the security's unit; holding flags the available holding.
    [[nodiscard]] std::string MaxQuantity(const std::string& function, const std::string& code,
                                          const std::string& bsflag, const std::string& price,
                                          const SBookContext& context) const;
    // The quote of a code as the book's levels stand; nothing without a fixture quote.
    [[nodiscard]] std::optional<SPeerQuote> Quote(const std::string& code, const SBookContext& context) const;
    // A repo's "maxstkqty" in 张 of 100 yuan, whole lots of the code's unit: lending ("0Q") what
    // the funds lend, financing ("0R") what the standard bonds of the code's market back.
    [[nodiscard]] std::int64_t RepoMaximum(const std::string& code, const std::string& bsflag, std::int64_t funds,
                                           const SBookContext& context) const;

    // An OTC fund purchase (410801) within the available funds of the fund's currency, which
    // then hold its amount until it is cancelled: its answer, or false with the refusal.
    bool PlaceFundPurchase(const std::string& requestText, const SBookContext& context, std::string* answer,
                           std::string* refusal);
    // A cancel of an OTC fund order (410804, 410862): the order is cancelled and a purchase's
    // hold freed (the book's own order's, or a fixture order's, which held its amount as the
    // book's do); its answer, or false with the refusal.
    bool CancelFundOrder(const std::string& requestText, const SBookContext& context, std::string* answer,
                         std::string* refusal);

    // The OTC fund shares (410809) with what the fixture's open redemptions and conversions hold.
    [[nodiscard]] std::string FundShares(const SBookContext& context) const;

    [[nodiscard]] std::size_t OrderCount() const { return m_orders.size(); }
    // The account's OTC fund orders.
    [[nodiscard]] COtcFundOrders& OtcFunds() { return m_otcFunds; }
    // The account the fixture's fund orders are read for (COtcFundOrders::FixtureHeld): the
    // account, or none (every order) for an account the common funds answer serves.
    [[nodiscard]] std::string FixtureFundAccount(const SBookContext& context) const;

    // Cents and shares as the answers report them (funds in the currency given).
    [[nodiscard]] std::int64_t AvailableFunds(const SBookContext& context, const std::string& moneytype = "0") const;
    [[nodiscard]] std::int64_t AvailableHolding(const std::string& code, const SBookContext& context) const;

private:
    struct SSecurity {
        std::string name;
        std::string fullName;
        std::string type;
        std::string moneytype = "0";
        std::int64_t unit = 100;
    };
    struct SMarket {
        float previousClose = 0;
        std::int64_t last = 0;
        float second = 0;
        std::vector<SBookLevel> asks;
        std::vector<SBookLevel> bids;
    };
    struct SOrder {
        int number = 0;
        SOrderRequest request;
        std::string name;
        std::string moneytype = "0";
        EOrderSide side = EOrderSide::Other;
        std::int64_t matched = 0;
        std::int64_t cancelled = 0;
        std::int64_t restPrice = 0;
        std::int64_t frozenCents = 0;  // funds held for the open rest of a buy
        std::int32_t date = 0;
        std::int32_t time = 0;
    };
    struct STrade {
        int number = 0;  // the fill's place among its order's fills, 1 for the first
        int order = 0;
        std::int64_t price = 0;
        std::int64_t quantity = 0;
        std::int32_t date = 0;
        std::int32_t time = 0;
    };
    // Changes to a holding the fixtures list, or a holding the book made.
    struct SHolding {
        std::string market;
        std::string secuid;
        std::int64_t balance = 0;
        std::int64_t available = 0;
        std::int64_t costCents = 0;
    };
    // Money that moved: a fill (its security, quantity and price) or a transfer.
    struct SFlow {
        std::int32_t date = 0;
        std::int32_t time = 0;
        std::string digest;
        std::string moneytype = "0";
        std::int64_t cents = 0;  // into the account when positive
        std::string market;
        std::string code;
        std::string name;
        std::int64_t quantity = 0;
        std::int64_t price = 0;
        std::string bsflag;
    };
    // An order of the fixture's today's orders, with what it holds while open.
    struct SFixtureOrder {
        std::string number;
        std::string code;
        EOrderSide side = EOrderSide::Other;
        std::int64_t price = 0;
        std::int64_t rest = 0;  // 0 once filled or cancelled
    };

    // The fixture answer of the function for the account, else the common one; empty without.
    [[nodiscard]] const std::string& Fixture(const std::string& function, const SBookContext& context) const;
    // A fixture text as a table, parsed once: every order reads the funds, holdings and the
    // security's fixtures.
    [[nodiscard]] const CPeerAnswerTable& Parsed(const std::string& text) const;
    [[nodiscard]] SSecurity Security(const std::string& code, const SBookContext& context) const;
    // The code's levels, seeded from its fixture quote when first asked for (empty without one).
    SMarket& Market(const std::string& code, const SBookContext& context) const;
    [[nodiscard]] const SMarket* MarketOf(const std::string& code, const SBookContext& context) const;
    // The number of an order taken: the peer's serial's, else the book's own next.
    [[nodiscard]] int NextOrderNumber(const SBookContext& context) const;
    void Settle(SOrder& order, const std::vector<SBookFill>& fills, const SBookContext& context);
    [[nodiscard]] const SOrder* FindOrder(int number) const;
    [[nodiscard]] std::vector<SFixtureOrder> FixtureOrders(const SBookContext& context) const;

    // The balance the fixture's funds give a currency (its "fundbal", else its "fundavl" and what
    // the fixture's open orders hold), or nothing when it lists no such currency.
    [[nodiscard]] std::optional<std::int64_t> FixtureBalance(const std::string& moneytype,
                                                             const SBookContext& context) const;
    // What the fixture's open fund purchases of the account hold in the currency.
    [[nodiscard]] std::int64_t FixtureFundHolds(const std::string& moneytype, const SBookContext& context) const;
    // What the open buys and fund purchases of the currency hold.
    [[nodiscard]] std::int64_t Frozen(const std::string& moneytype, const SBookContext& context) const;
    // The holdings answer's table with every row at the book's figures.
    [[nodiscard]] CPeerAnswerTable HoldingsTable(const std::string& function, const SBookContext& context) const;
    // The value of the holdings a currency counts in its market value.
    [[nodiscard]] std::int64_t MarketValue(const std::string& moneytype, const SBookContext& context) const;
    // The day's flows: the fixture's trades and transfers (410608, those that went through) of
    // the day by their times, then the book's, each with the balance of its currency after it.
    [[nodiscard]] std::vector<std::pair<SFlow, std::int64_t>> DayFlows(const SBookContext& context) const;

    std::string m_account;
    mutable std::map<std::string, SMarket> m_markets;                    // by code, from the first use of the code on
    std::map<std::string, SHolding> m_holdings;                          // by code
    mutable std::unordered_map<std::string, CPeerAnswerTable> m_parsed;  // by fixture text
    std::vector<SOrder> m_orders;
    // By currency: the sum of the open orders' frozenCents, kept as they change, so a funds
    // figure does not walk every order of the day.
    std::map<std::string, std::int64_t> m_frozen;
    std::vector<STrade> m_trades;
    std::vector<SFlow> m_flows;
    std::set<std::string> m_cancelledFixtureOrders;        // the fixture's orders cancelled since, by number
    std::map<std::string, std::int64_t> m_balanceChanges;  // by currency: changes to the fixture's balance
    COtcFundOrders m_otcFunds;
};

}  // namespace peers::trading
