// The demo counter's book without a channel: how each kind of order meets the levels, and the
// refusals and cancels the counter answers with. The flows through the channel are
// DemoCounterAgainstThePeer (CentralEndToEndTests).
#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerBook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace peers::trading;

// Asks 10.01 (300), 10.02 (300), 10.03 ... 10.06 (300 each); bids 10.00, 9.99 (300 each).
const std::vector<SBookLevel> kAsks = {{10010, 300}, {10020, 300}, {10030, 300},
                                       {10040, 300}, {10050, 300}, {10060, 300}};
// Prices are in thousandths, so 10000 is 10.00. Both lists run from the best level outwards: asks
// rise and bids fall.
const std::vector<SBookLevel> kBids = {{10000, 300}, {9990, 300}};

// One order and its expected outcome. The limit is 0 for the kinds that take their price from the
// levels. The rest is the quantity left unmatched, whether it stays open or is cancelled; restOpen
// tells the two apart.
struct SMatchCase {
    const char* name;
    const char* bsflag;
    std::int64_t limit;
    std::int64_t quantity;
    std::vector<SBookFill> fills;
    std::int64_t rest;
    bool restOpen;
    std::int64_t restPrice;
};

class OrderRules : public ::testing::TestWithParam<SMatchCase> {};

TEST_P(OrderRules, MeetTheLevelsAsTheirTypeSays)
{
    const SMatchCase& c = GetParam();
    const SOrderKind kind = OrderKindOf(c.bsflag);
    // The table is written for buys, which take from the asks. A flag read as anything else stops
    // the case here, before its fills are compared with the wrong side.
    ASSERT_EQ(kind.side, EOrderSide::Buy);
    const SMatch match = MatchOrder(kind.rule, kind.side, c.limit, c.quantity, kAsks, kBids);
    // Both lists are reduced to price and quantity pairs in the order of filling, so a fill at the
    // right price but in the wrong sequence also fails.
    std::vector<std::pair<std::int64_t, std::int64_t>> fills, expected;
    for (const SBookFill& f : match.fills)
        fills.emplace_back(f.price, f.quantity);
    for (const SBookFill& f : c.fills)
        expected.emplace_back(f.price, f.quantity);
    EXPECT_EQ(fills, expected);
    EXPECT_EQ(match.rest, c.rest);
    EXPECT_EQ(match.restOpen, c.restOpen);
    // A cancelled or fully filled order has no resting price, so the 0 in those rows is a filler
    // and is not compared.
    if (c.restOpen) {
        EXPECT_EQ(match.restPrice, c.restPrice);
    }
}

// The asks hold 6 x 300 = 1,800 in all, and the quantities are chosen around that. An order for
// 2,000 under 0c takes all six levels and cancels 200; under 0d it stops after five and cancels
// 500. 0e for 1,900 finds too little and fills nothing. 0q for 1,600 takes 1,500 from five levels
// and leaves 100 open at 10050, the price of its last fill.
INSTANTIATE_TEST_SUITE_P(
    Buys, OrderRules,
    ::testing::Values(SMatchCase{"limitAcrossTwoLevels", "0B", 10020, 500, {{10010, 300}, {10020, 200}}, 0, false, 0},
                      SMatchCase{
                          "limitRestsAtItsPrice", "B", 10020, 800, {{10010, 300}, {10020, 300}}, 200, true, 10020},
                      SMatchCase{"limitBelowTheAskRestsWhole", "0B", 10000, 100, {}, 100, true, 10000},
                      SMatchCase{"bestOppositeTakesOneLevel", "0a", 0, 500, {{10010, 300}}, 200, true, 10010},
                      SMatchCase{"bestOwnRestsAtTheBid", "0b", 0, 500, {}, 500, true, 10000},
                      SMatchCase{"immediateRestCancelled",
                                 "0c",
                                 0,
                                 2000,
                                 {{10010, 300}, {10020, 300}, {10030, 300}, {10040, 300}, {10050, 300}, {10060, 300}},
                                 200,
                                 false,
                                 0},
                      SMatchCase{"fiveLevelsRestCancelled",
                                 "0d",
                                 0,
                                 2000,
                                 {{10010, 300}, {10020, 300}, {10030, 300}, {10040, 300}, {10050, 300}},
                                 500,
                                 false,
                                 0},
                      SMatchCase{"allOrNothingFillsWhole", "0e", 0, 600, {{10010, 300}, {10020, 300}}, 0, false, 0},
                      SMatchCase{"allOrNothingCancelsWhole", "0e", 0, 1900, {}, 1900, false, 0},
                      SMatchCase{"fiveThenLimitRestsAtTheLastFill",
                                 "0q",
                                 0,
                                 1600,
                                 {{10010, 300}, {10020, 300}, {10030, 300}, {10040, 300}, {10050, 300}},
                                 100,
                                 true,
                                 10050}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrderKinds, SellFlagsMirrorTheBuysAndOtherFlagsMatchNothing)
{
    EXPECT_EQ(OrderKindOf("0S").side, EOrderSide::Sell);
    EXPECT_EQ(OrderKindOf("0f").rule, EMarketRule::BestOpposite);
    EXPECT_EQ(OrderKindOf("0r").rule, EMarketRule::FiveThenLimit);
    // These flags are neither a buy nor a sell for matching, so they must come back as Other and
    // not fall into one of the two sides.
    for (const char* other : {"0G", "0Y", "E", "3m", "10"})
        EXPECT_EQ(OrderKindOf(other).side, EOrderSide::Other) << other;
    // AsksHolding answers a separate question from OrderKindOf: G asks for the holding although 0G
    // has no matching side, and 3n does while 3m does not.
    EXPECT_TRUE(AsksHolding("S"));
    EXPECT_TRUE(AsksHolding("G"));
    EXPECT_TRUE(AsksHolding("3n"));
    EXPECT_FALSE(AsksHolding("B"));
    EXPECT_FALSE(AsksHolding("q"));
    EXPECT_FALSE(AsksHolding("3m"));
}

// One account with 20,000.00 available and 1,000 shares of 600000 against a book whose best ask
// is 10.53 and best bid 10.52 (1,000 shares a level).
class DemoBook : public ::testing::Test {
protected:
    // Answers are keyed by function number, with @ and the security code added where the answer
    // belongs to one security. The quote gives prices but no volumes; the book still shows 1,000
    // shares at each level.
    DemoBook()
    {
        answers["410502"] = "FUN=410502&TBL_OUT=fundid,moneytype,fundbal,fundavl,fundfrz;100200300,0,20000.00,"
                            "20000.00,0.00;";
        answers["410503"] = "FUN=410503&TBL_OUT=market,stkcode,stkname,stkbal,stkavl,stkqty,buycost,profitprice,"
                            "lastprice,mktval;1,600000,PF,1000,1000,1000,10000.00,10.00,10.52,10520.00;";
        answers["410203@600000"] = "FUN=410203&TBL_OUT=market,stkcode,stkname,buyunit;1,600000,PF,100;";
        SPeerQuote quote;
        quote.previousClose = 10.48f;
        quote.lastPrice = 10.52f;
        quote.asks = {10.53f, 10.54f};
        quote.bids = {10.52f, 10.51f};
        quotes["600000"] = quote;
    }
    // Fixes the market, the accounts and the security, so a test varies only flag, price and
    // quantity. The price stays text, which lets a test pass an empty one.
    SOrderRequest Order(const char* bsflag, const char* price, std::int64_t quantity) const
    {
        return {"1", "A100200300", "100200300", "600000", bsflag, price, quantity};
    }
    // Reads one cell by its column title, from the first row unless told otherwise. The text is
    // parsed anew on each call, so tests that read many cells keep a CPeerAnswerTable instead.
    [[nodiscard]] std::string Cell(const std::string& text, const char* column, std::size_t row = 0) const
    {
        return CPeerAnswerTable(text).Get(row, column);
    }

    // Both maps must stay declared above the context: members are initialised in declaration
    // order, and the context is built from them.
    std::map<std::string, std::string> answers;
    std::map<std::string, SPeerQuote> quotes;
    // The context is built before the constructor body fills the maps, and tests add answers later
    // still. The book sees those entries, so the context has to refer to the maps and not hold
    // copies. The time 93000 is 09:30:00 without its leading zero.
    SBookContext context{answers, quotes, 20261215, 93000};
    CDemoBook book{"100200300"};
};

TEST_F(DemoBook, RefusesWhatTheAccountCannotPayOrDoesNotHold)
{
    std::string refusal;
    // 1,900 x 10.53 = 20,007.00, just 7.00 more than the account has.
    EXPECT_FALSE(book.Place(Order("0B", "10.53", 1900), context, &refusal));
    EXPECT_EQ(refusal, "可用资金不足");
    // 100 shares more than the 1,000 held.
    EXPECT_FALSE(book.Place(Order("0S", "10.52", 1100), context, &refusal));
    EXPECT_EQ(refusal, "可用股份不足");
    // 0B is a limit order, so it cannot do without a price; the empty text is refused before
    // anything is booked.
    EXPECT_FALSE(book.Place(Order("0B", "", 100), context, &refusal));
    EXPECT_EQ(refusal, "委托价格错误");
    EXPECT_FALSE(book.Place(Order("0B", "10.53", 0), context, &refusal));
    EXPECT_EQ(refusal, "委托数量错误");
    // Nothing of it stays: no order, the funds and the levels as they were.
    EXPECT_EQ(book.OrderCount(), 0u);
    // Funds are counted in hundredths, so 2'000'000 is 20,000.00, while the levels in the matching
    // cases above use thousandths.
    EXPECT_EQ(book.AvailableFunds(context), 2'000'000);
    EXPECT_EQ(book.Quote("600000", context)->askVolumes, (std::vector<float>{1000, 1000}));
}

TEST_F(DemoBook, ASellFillsAtTheBidsAndTheSharesItHoldsAreFreedByTheCancel)
{
    std::string refusal;
    // 600 at 10.52 fills at the best bid and leaves 400 there.
    ASSERT_EQ(book.Place(Order("0S", "10.52", 600), context, &refusal), 1) << refusal;
    EXPECT_EQ(book.AvailableHolding("600000", context), 400);
    // The proceeds are available at once: 600 x 10.52 = 6,312.00, or 631'200 in hundredths.
    EXPECT_EQ(book.AvailableFunds(context), 2'000'000 + 631'200);
    EXPECT_EQ(book.Quote("600000", context)->bidVolumes, (std::vector<float>{400, 1000}));
    // A sell above the bid rests and holds its shares until cancelled.
    ASSERT_EQ(book.Place(Order("0S", "10.60", 300), context, &refusal), 2) << refusal;
    // 400 are left after the first sell, and the open order holds 300 of them.
    EXPECT_EQ(book.AvailableHolding("600000", context), 100);
    const std::string holdings = book.Holdings("410503", context);
    // The balance still counts the 300 shares of the open sell; only the available figure is
    // reduced by them.
    EXPECT_EQ(Cell(holdings, "stkbal"), "400");
    EXPECT_EQ(Cell(holdings, "stkavl"), "100");
    // Orders are cancelled by the number Place returned, passed as text.
    ASSERT_TRUE(book.Cancel("2", context, &refusal)) << refusal;
    EXPECT_EQ(book.AvailableHolding("600000", context), 400);
    // Row 1 is the second order. Status 6 is a cancel with nothing matched; an order cancelled
    // after a partial fill shows 5, as the next test has it.
    EXPECT_EQ(Cell(book.TodaysOrders(context), "orderstatus", 1), "6");
    // A cancelled or a filled order cannot be cancelled; an unknown one is not there.
    EXPECT_FALSE(book.Cancel("2", context, &refusal));
    EXPECT_EQ(refusal, "委托2已撤单，不能再撤");
    EXPECT_FALSE(book.Cancel("1", context, &refusal));
    EXPECT_EQ(refusal, "委托1已成交，不能撤单");
    EXPECT_FALSE(book.Cancel("9", context, &refusal));
    EXPECT_EQ(refusal, "没有委托9");
}

// The orders the fixture lists as open are the book's too: they hold their funds until their
// cancel frees them, and are listed cancelled, once.
TEST_F(DemoBook, AnOpenOrderOfTheFixtureIsCancelledOnceAndFreesItsFunds)
{
    // Order 1001 has 1,000 - 400 matched - 0 cancelled = 600 still open, while 1002 is filled
    // completely and holds nothing.
    answers["410510"] =
        "FUN=410510&TBL_OUT=ordersno,stkcode,bsflag,orderprice,orderqty,matchqty,cancelqty,"
        "orderstatus,cancelflag;1001,600000,0B,10.20,1000,400,0,7,F;1002,600000,0B,10.30,100,100,0,8,F;";
    EXPECT_EQ(book.AvailableFunds(context), 2'000'000 - 612'000) << "600 left open at 10.20";
    // The frozen amount comes from the open order, 600 x 10.20 = 6,120.00, although the fixture's
    // own funds row says 0.00.
    EXPECT_EQ(CPeerAnswerTable(book.Funds("410502", context)).Get(0, "fundfrz"), "6120.00");
    std::string refusal;
    ASSERT_TRUE(book.Cancel("1001", context, &refusal)) << refusal;
    EXPECT_EQ(book.AvailableFunds(context), 2'000'000);
    const std::string orders = book.TodaysOrders(context);
    // Only the open 600 are cancelled. The 400 matched earlier stand, which is why the status is 5
    // and not 6.
    EXPECT_EQ(Cell(orders, "cancelqty"), "600");
    EXPECT_EQ(Cell(orders, "orderstatus"), "5");
    EXPECT_EQ(Cell(orders, "cancelflag"), "T");
    EXPECT_FALSE(book.Cancel("1001", context, &refusal));
    EXPECT_EQ(refusal, "委托1001已撤单，不能再撤");
    EXPECT_FALSE(book.Cancel("1002", context, &refusal));
    EXPECT_EQ(refusal, "委托1002已成交，不能撤单");
    // The refused second cancel must leave the funds alone; freeing the same 6,120.00 twice would
    // show here as too much money.
    EXPECT_EQ(book.AvailableFunds(context), 2'000'000);
}

TEST_F(DemoBook, ABoughtSecurityTheAccountDidNotHoldBecomesAHoldingWithItsName)
{
    // The security has its own answer and quote but no row in the holdings fixture, so the name of
    // the new holding has to come from here.
    answers["410203@000001"] = "FUN=410203&TBL_OUT=market,stkcode,stkname,stkfullname,buyunit;0,000001,PA,PAYH,100;";
    SPeerQuote quote;
    quote.lastPrice = 11.20f;
    quote.asks = {11.21f};
    quotes["000001"] = quote;
    std::string refusal;
    ASSERT_EQ(book.Place({"0", "0100200300", "100200300", "000001", "0B", "11.21", 200}, context, &refusal), 1);
    const CPeerAnswerTable holdings(book.Holdings("410503", context));
    // The fixture's holding keeps row 0 and the bought security is added behind it as row 1.
    ASSERT_EQ(holdings.RowCount(), 2u);
    EXPECT_EQ(holdings.Get(1, "stkcode"), "000001");
    EXPECT_EQ(holdings.Get(1, "stkname"), "PA");
    EXPECT_EQ(holdings.Get(1, "stkbal"), "200");
    // 200 x 11.21 = 2,242.00, with no fee added, so the price per share in the next check is again
    // 11.21.
    EXPECT_EQ(holdings.Get(1, "buycost"), "2242.00");
    EXPECT_EQ(holdings.Get(1, "profitprice"), "11.21");
    const CPeerAnswerTable trades(book.Trades(context));
    ASSERT_EQ(trades.RowCount(), 1u);
    EXPECT_EQ(trades.Get(0, "stkname"), "PA");
    EXPECT_EQ(trades.Get(0, "stkfullname"), "PAYH");
    EXPECT_EQ(trades.Get(0, "trddate"), "20261215");
    EXPECT_EQ(trades.Get(0, "matchtime"), "093000") << "six digits, as every time of the day";
    // The funds' maximum: what remains buys whole lots of 100.
    EXPECT_EQ(Cell(book.MaxQuantity("410410", "000001", "B", "11.21", context), "maxstkqty"), "1500");
    // The shares just bought can be sold at once in this book, and a sell maximum needs no price
    // because it depends on the holding alone.
    EXPECT_EQ(Cell(book.MaxQuantity("410410", "000001", "S", "", context), "maxstkqty"), "200");
    // What may be drawn moves with the available funds.
    answers["410529"] = "FUN=410529&TBL_OUT=moneytype,maxdraw;0,20000.00;2,700.00;";
    const CPeerAnswerTable draw(book.Funds("410529", context));
    // 20,000.00 - 2,242.00 = 17,758.00. The buy maximum above rests on the same sum: it pays for
    // 1,584 shares at 11.21, cut down to 1,500 by the lot of 100. The row in currency 2 has seen
    // no order and keeps its 700.00.
    EXPECT_EQ(draw.Get(0, "maxdraw"), "17758.00");
    EXPECT_EQ(draw.Get(1, "maxdraw"), "700.00");
}

// After a buy that fills in part, a sell and a transfer, every figure of the funds and holdings
// is the one book's: in each currency the balance less what the open buys hold is available
// and may be drawn, the assets are the balance and the market value of the counted holdings at
// the last prices, and the holdings' shares of it add up to 100%.
TEST_F(DemoBook, TheFundsAndHoldingsAgreeInEachCurrency)
{
    // The cells of 1.00 here and in the next two answers fit none of the expected sums, so a
    // figure handed through from the fixture instead of being worked out by the book fails below.
    answers["410502"] = "FUN=410502&TBL_OUT=fundid,moneytype,fundbal,fundavl,fundfrz,marketvalue,stkvalue,fund;"
                        "100200300,0,20000.00,1.00,1.00,1.00,1.00,1.00;100200300,2,1000.00,1.00,0,1.00,1.00,1.00;";
    answers["410503"] = "FUN=410503&TBL_OUT=market,stkcode,stkname,stkbal,stkavl,stkqty,buycost,profitprice,"
                        "lastprice,mktval,proincome,moneytype,mtkcalflag,assetspercent;"
                        "1,600000,PF,1000,1000,1000,10000.00,10.00,10.52,1.00,1.00,0,1,0;"
                        "1,019547,GZ,100,100,100,10000.00,100.00,100.15,1.00,1.00,0,1,0;"
                        "3,900901,BG,2000,2000,2000,900.00,0.45,0.50,1.00,1.00,2,1,0;"
                        "3,900902,BX,100,100,100,100.00,1.00,1.00,1.00,1.00,2,0,0;";
    answers["410529"] = "FUN=410529&TBL_OUT=moneytype,maxdraw;0,1.00;2,1.00;";
    answers["410203@900901"] = "FUN=410203&TBL_OUT=market,stkcode,stkname,moneytype;3,900901,BG,2;";
    std::string refusal;
    // 1,500 at 10.53 takes the 1,000 asked there; 500 rest open at 10.53 and hold 5,265.00.
    ASSERT_EQ(book.Place(Order("0B", "10.53", 1500), context, &refusal), 1) << refusal;
    // This sell fills at the bid of 10.52 and not against the account's own buy resting at 10.53:
    // the proceeds expected below are 300 x 10.52 = 3,156.00, and the 500 stay open.
    ASSERT_EQ(book.Place(Order("0S", "10.52", 300), context, &refusal), 2) << refusal;
    // The amount is in hundredths, so 10'000 adds 100.00, and only to currency 2.
    book.MoveFunds("2", 10'000, "银行转证券", context);

    // Each answer is a text made at the moment of the call. All three are taken after the last
    // booking so that they describe the same state.
    const CPeerAnswerTable funds(book.Funds("410502", context));
    const CPeerAnswerTable holdings(book.Holdings("410503", context));
    const CPeerAnswerTable draw(book.Funds("410529", context));
    // One entry per row of the funds answer, in the same order; the loop below uses one index for
    // both.
    const struct {
        const char* moneytype;
        const char* balance;
        const char* frozen;
        const char* value;
    } expected[] = {
        // 20,000.00 - 10,530.00 + 3,156.00; 1,700 shares at 10.52 and the bond.
        {"0", "12626.00", "5265.00", "27899.00"},
        // 1,000.00 + 100.00; 2,000 at 0.50, the holding the currency does not count left out.
        {"2", "1100.00", "0.00", "1000.00"},
    };
    for (std::size_t row = 0; row < 2; ++row) {
        const auto& e = expected[row];
        SCOPED_TRACE(e.moneytype);
        // Stops the test if the rows come in another order, since the later checks would compare
        // one currency with the figures of the other.
        ASSERT_EQ(funds.Get(row, "moneytype"), e.moneytype);
        EXPECT_EQ(funds.Get(row, "fundbal"), e.balance);
        EXPECT_EQ(funds.Get(row, "fundfrz"), e.frozen);
        EXPECT_EQ(funds.Get(row, "stkvalue"), e.value);
        const double balance = std::atof(e.balance);
        // For currency 0 this is 12,626.00 - 5,265.00 = 7,361.00, and the funds answer and the
        // drawable amount must both give it.
        const double available = balance - std::atof(e.frozen);
        EXPECT_DOUBLE_EQ(std::atof(funds.Get(row, "fundavl").c_str()), available);
        EXPECT_DOUBLE_EQ(std::atof(draw.Get(row, "maxdraw").c_str()), available);
        // Despite its title, marketvalue holds the total assets: 12,626.00 + 27,899.00 = 40,525.00
        // in currency 0. The value of the holdings alone is in stkvalue.
        EXPECT_DOUBLE_EQ(std::atof(funds.Get(row, "marketvalue").c_str()), balance + std::atof(e.value));
        EXPECT_EQ(funds.Get(row, "fund"), funds.Get(row, "marketvalue"));
        double counted = 0;
        double shares = 0;
        // Adds up the holdings of this currency that carry the counting flag. 900902 has the flag
        // at 0, so its 100.00 stays out of both sums.
        for (std::size_t h = 0; h < holdings.RowCount(); ++h)
            if (holdings.Get(h, "moneytype") == e.moneytype && holdings.Get(h, "mtkcalflag") == "1") {
                counted += std::atof(holdings.Get(h, "mktval").c_str());
                shares += std::atof(holdings.Get(h, "assetspercent").c_str());
            }
        EXPECT_NEAR(counted, std::atof(e.value), 0.005);
        // The shares are parts of the counted holdings' value, without the cash: 17,884.00 and
        // 10,015.00 of 27,899.00 are about 64.10 and 35.90. The tolerance leaves room for the
        // rounding of each cell.
        EXPECT_NEAR(shares, 100.0, 0.02);
    }
    // Each holding at the last price: 600000 last filled at 10.52, its profit against its cost.
    EXPECT_EQ(holdings.Get(0, "stkbal"), "1700");
    EXPECT_EQ(holdings.Get(0, "lastprice"), "10.52");
    EXPECT_EQ(holdings.Get(0, "mktval"), "17884.00");
    // A sell takes its proceeds off the cost: 10,000.00 + 10,530.00 - 3,156.00 = 17,374.00. The
    // profit is the market value less this, 17,884.00 - 17,374.00 = 510.00.
    EXPECT_EQ(holdings.Get(0, "buycost"), "17374.00");
    EXPECT_EQ(holdings.Get(0, "proincome"), "510.00");
    // One number names an order in every answer.
    const CPeerAnswerTable orders(book.TodaysOrders(context));
    EXPECT_EQ(orders.Get(0, "orderid"), orders.Get(0, "ordersno"));
    // The context's 93000 has to be padded to six digits here, as in the list of trades.
    EXPECT_EQ(orders.Get(0, "opertime"), "093000");
}

// A subscription to a new issue is taken and kept open: nothing matched, no funds held.
TEST_F(DemoBook, ASubscriptionIsKeptOpenWithoutHoldingFunds)
{
    answers["410203@787001"] = "FUN=410203&TBL_OUT=market,stkcode,stkname,buyunit;1,787001,XG,500;";
    // 8,000 x 30.00 = 240,000.00 is twelve times the available funds, so an ordinary buy of this
    // size would be refused.
    SOrderRequest subscription{"1", "A100200300", "100200300", "787001", "0B", "30.00", 8000};
    // The flag 0B is the one ordinary limit buys use; only this field makes the order a
    // subscription.
    subscription.subscription = true;
    std::string refusal;
    ASSERT_EQ(book.Place(subscription, context, &refusal), 1) << refusal;
    EXPECT_EQ(book.AvailableFunds(context), 2'000'000);
    const CPeerAnswerTable orders(book.TodaysOrders(context));
    ASSERT_EQ(orders.RowCount(), 1u);
    EXPECT_EQ(orders.Get(0, "stkname"), "XG");
    EXPECT_EQ(orders.Get(0, "matchqty"), "0");
    EXPECT_EQ(CPeerAnswerTable(book.Trades(context)).RowCount(), 0u);
}

}  // namespace
