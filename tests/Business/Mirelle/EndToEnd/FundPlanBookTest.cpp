// The peer's fund purchases, cancels and periodic purchase plans: a purchase, the fixture's as
// the book's own, held out of the funds and freed by its cancel, which takes effect once or is
// refused by the order's listed state; the plans the fixture and the applications give, listed within the asked dates
// until cancelled.
#include "peers/TradingServer/OtcFundOrders.h"
#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerBook.h"

#include <gtest/gtest.h>

namespace {

using peers::trading::COtcFundOrders;

const std::map<std::string, std::string> kAnswers = {
    {"410810", "FUN=410810&TBL_OUT=tacode,ofcode,ofname;98,960001,A;99,960002,B;"},
    {"410849", "FUN=410849&TBL_OUT=agentid,fundid,tacode,ofcode,trdid,orderdate,sno,orderamt,actionmode,sendday,"
               "dealflag,begindate,enddate,status;0,100200300,98,960001,240059,{today},9000,300.00,0,8,1,{today},"
               "20351231,0;"}};

std::string Dates(const char* begin, const char* end)
{
    return std::string("FUN=410849&TBL_IN=begindate,enddate,fundid;") + begin + "," + end + ",100200300;";
}

// The fixture's open purchases hold their amounts as the book's own do, and every cancel, the
// fixture's orders' as the book's, is taken or refused by the order's listed state: a cancel
// frees a hold once and never pays back money that was not taken.
TEST(PeerFundCancels, APurchaseIsHeldAndACancelTakesEffectOnceByTheListedState)
{
    using peers::trading::CDemoBook;
    std::map<std::string, std::string> answers = kAnswers;
    // The account's own funds: the fixture's orders naming another account are that account's.
    answers["410502@A"] = "FUN=410502&TBL_OUT=fundid,moneytype,fundbal,fundavl,fundfrz;A,0,10000.00,6600.00,3400.00;";
    answers["410815"] = "FUN=410815&TBL_OUT=sno,ofcode,businesscode,orderamt,orderqty,status,fundid;"
                        "5001,960001,022,1000.00,0.00,2,A;5002,960002,024,0.00,5000.00,0,A;"
                        "5003,960001,022,500.00,0.00,8,A;5004,960002,024,0.00,100.00,0,A;"
                        "5005,960001,022,200.00,0.00,9,A;5006,960001,022,400.00,0.00,0,A;"
                        "5007,960001,022,800.00,0.00,2,B;";
    answers["410863"] = "FUN=410863&TBL_OUT=sno,ofcode,orderamt,status,fundid;6001,960001,2000.00,2,A;"
                        "6002,960001,300.00,6,A;";
    const std::map<std::string, peers::trading::SPeerQuote> quotes;
    const peers::trading::SBookContext context{answers, quotes, 20240315, 93000};
    CDemoBook book("A");
    // The open purchases 5001, 5006 and 6001 of the account hold 3,400.00; B's 5007, the
    // confirmed, void and cancelled ones nothing.
    const auto funds = [&] {
        const peers::trading::CPeerAnswerTable table(book.Funds("410502", context));
        return std::make_pair(table.Get(0, "fundavl"), table.Get(0, "fundfrz"));
    };
    EXPECT_EQ(funds(), std::make_pair(std::string("6600.00"), std::string("3400.00")));
    // The open redemptions 5002 and 5004 hold the shares they redeem, no more than are held.
    answers["410809"] = "FUN=410809&TBL_OUT=ofcode,ofbal,ofavl,oftrdfrz;960001,10.00,10.00,0;960002,5000.00,5000.00,0;";
    const std::string heldShares = "FUN=410809&TBL_OUT=ofcode,ofbal,ofavl,oftrdfrz;960001,10.00,10.00,0;";
    EXPECT_EQ(book.FundShares(context), heldShares + "960002,5000.00,0.00,5000.00;");
    std::string answer;
    std::string refusal;
    ASSERT_TRUE(book.PlaceFundPurchase("FUN=410801&TBL_IN=fundid,ofcode,trdid,orderamt;A,960001,240022,3000;", context,
                                       &answer, &refusal))
        << refusal;
    // Numbered past every number of the fixture's lists.
    EXPECT_EQ(answer, "FUN=410801&TBL_OUT=sno;8001;");
    EXPECT_EQ(book.AvailableFunds(context), 360'000);
    EXPECT_FALSE(book.PlaceFundPurchase("FUN=410801&TBL_IN=fundid,ofcode,trdid,orderamt;A,960001,240022,3600.01;",
                                        context, &answer, &refusal));
    EXPECT_EQ(refusal, "可用资金不足");

    struct Case {
        const char* function;
        const char* sno;
        const char* refusal;  // empty: cancelled
        std::int64_t funds;   // available cents after it
    };
    const Case cases[] = {
        {"410804", "8001", "", 660'000},  // the hold freed
        {"410804", "8001", "委托8001已撤单，不能再撤", 660'000},
        {"410804", "5001", "", 760'000},  // the fixture's purchase's hold freed
        {"410804", "5001", "委托5001已撤单，不能再撤", 760'000},
        {"410804", "5002", "", 760'000},  // 未报, a redemption: no money
        {"410804", "5004", "", 760'000},
        {"410804", "5006", "", 800'000},  // 未报
        {"410804", "5003", "委托5003已确认，不能撤单", 800'000},
        {"410804", "5005", "委托5005是废单，不能撤单", 800'000},
        {"410862", "6001", "", 1'000'000},
        {"410862", "6002", "委托6002已撤单，不能再撤", 1'000'000},
        {"410804", "9999", "没有委托9999", 1'000'000},
        {"410804", "", "委托编号不能为空", 1'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.sno);
        answer.clear();
        refusal.clear();
        const bool done = book.CancelFundOrder(std::string("FUN=") + c.function + "&TBL_IN=fundid,sno;A," + c.sno + ";",
                                               context, &answer, &refusal);
        EXPECT_EQ(done, *c.refusal == '\0');
        EXPECT_EQ(done ? answer : refusal,
                  done ? std::string("FUN=") + c.function + "&TBL_OUT=sno;" + c.sno + ";" : c.refusal);
        EXPECT_EQ(book.AvailableFunds(context), c.funds);
    }
    // Every order cancelled: no share and no money held, the balance as it was, nothing paid back.
    EXPECT_EQ(book.FundShares(context), heldShares + "960002,5000.00,5000.00,0;");
    EXPECT_EQ(funds(), std::make_pair(std::string("10000.00"), std::string("0.00")));
    EXPECT_EQ(peers::trading::CPeerAnswerTable(book.Funds("410502", context)).Get(0, "fundbal"), "10000.00");
    EXPECT_EQ(book.FundFlows(context).find("8001"), std::string::npos);
    EXPECT_EQ(peers::trading::CPeerAnswerTable(book.FundFlows(context)).RowCount(), 0u);
    // The list of the day shows the cancelled orders 已撤 ("6"), every amount with two decimals.
    EXPECT_EQ(book.OtcFunds().TodaysOrders(answers["410815"]),
              "FUN=410815&TBL_OUT=sno,ofcode,businesscode,orderamt,orderqty,status,fundid;"
              "5001,960001,022,1000.00,0.00,6,A;5002,960002,024,0.00,5000.00,6,A;5003,960001,022,500.00,0.00,8,A;"
              "5004,960002,024,0.00,100.00,6,A;5005,960001,022,200.00,0.00,9,A;5006,960001,022,400.00,0.00,6,A;"
              "5007,960001,022,800.00,0.00,2,B;8001,960001,022,3000.00,0.00,6,A;");
}

// The US dollars have their own funds row: a transfer and a purchase of the US-dollar fund move
// it, never the renminbi, and the day's flows give the balance the funds answer gives.
TEST(PeerFundCancels, AUsDollarFundIsBoughtOutOfTheUsDollarRow)
{
    using peers::trading::CDemoBook;
    using peers::trading::CPeerAnswerTable;
    std::map<std::string, std::string> answers = kAnswers;
    answers["410810"] = "FUN=410810&TBL_OUT=tacode,ofcode,ofname;98,960001,A;98,960005,D;";
    answers["410809"] = "FUN=410809&TBL_OUT=ofcode,moneytype,ofbal;960005,2,800.00;";
    answers["410502"] = "FUN=410502&TBL_OUT=fundid,moneytype,fundbal,fundavl,fundfrz,marketvalue;"
                        "A,0,5000.00,5000.00,0.00,5000.00;A,2,1000.00,1000.00,0.00,1000.00;";
    answers["410523"] = "FUN=410523&TBL_OUT=digestname,fundeffect,fundbal,moneytype;";
    const std::map<std::string, peers::trading::SPeerQuote> quotes;
    const peers::trading::SBookContext context{answers, quotes, 20240315, 93000};
    CDemoBook book("A");
    const auto row = [&](const char* moneytype) {
        const CPeerAnswerTable table(book.Funds("410502", context));
        const std::size_t at = table.Find("moneytype", moneytype);
        return table.Get(at, "fundbal") + " " + table.Get(at, "fundavl") + " " + table.Get(at, "fundfrz") + " " +
               table.Get(at, "marketvalue");
    };
    book.MoveFunds("2", 10'000, "银行转证券", context);
    EXPECT_EQ(row("2"), "1100.00 1100.00 0.00 1100.00");
    std::string answer;
    std::string refusal;
    EXPECT_FALSE(book.PlaceFundPurchase("FUN=410801&TBL_IN=fundid,ofcode,trdid,orderamt;A,960005,240022,1100.01;",
                                        context, &answer, &refusal));
    EXPECT_EQ(refusal, "可用资金不足") << "dollars beyond the dollars held, whatever the renminbi";
    ASSERT_TRUE(book.PlaceFundPurchase("FUN=410801&TBL_IN=fundid,ofcode,trdid,orderamt;A,960005,240022,600;", context,
                                       &answer, &refusal))
        << refusal;
    EXPECT_EQ(row("2"), "1100.00 500.00 600.00 1100.00");
    EXPECT_EQ(row("0"), "5000.00 5000.00 0.00 5000.00");
    book.MoveFunds("2", -40'000, "证券转银行", context);
    EXPECT_EQ(row("2"), "700.00 100.00 600.00 700.00");
    const CPeerAnswerTable flows(book.FundFlows(context));
    ASSERT_EQ(flows.RowCount(), 2u);
    EXPECT_EQ(flows.Get(0, "fundeffect") + " " + flows.Get(0, "fundbal") + " " + flows.Get(0, "moneytype"),
              "100.00 1100.00 2");
    EXPECT_EQ(flows.Get(1, "fundeffect") + " " + flows.Get(1, "fundbal"), "-400.00 700.00");
    ASSERT_TRUE(book.CancelFundOrder("FUN=410804&TBL_IN=fundid,sno;A,8001;", context, &answer, &refusal)) << refusal;
    EXPECT_EQ(row("2"), "700.00 700.00 0.00 700.00");
}

TEST(PeerFundPlans, AreListedWithinTheirDatesUntilCancelled)
{
    COtcFundOrders orders;
    std::string answer;
    std::string refusal;
    EXPECT_EQ(orders.Plans(kAnswers, Dates("20240308", "20240315"), 20240315),
              "FUN=410849&TBL_OUT=agentid,fundid,tacode,ofcode,trdid,orderdate,sno,orderamt,actionmode,sendday,"
              "dealflag,begindate,enddate,status;0,100200300,98,960001,240059,20240315,9000,300.00,0,8,1,20240315,"
              "20351231,0;");
    ASSERT_TRUE(orders.AddPlan(kAnswers,
                               "FUN=410847&TBL_IN=agentid,fundid,ofcode,trdid,orderamt,begindate,enddate,sendday,"
                               "actionmode,chargetype,risksignsno;0,100200300,960002,240059,500.00,20240315,20340315,"
                               "1,0,0,;",
                               20240315, &answer, &refusal));
    EXPECT_EQ(answer, "FUN=410847&TBL_OUT=sno;9001;");
    EXPECT_NE(orders.Plans(kAnswers, Dates("20240308", "20240315"), 20240315).find(",99,960002,240059,20240315,9001,"),
              std::string::npos);
    EXPECT_EQ(orders.Plans(kAnswers, Dates("20240101", "20240131"), 20240315).find("9001"), std::string::npos);
    EXPECT_TRUE(orders.CancelPlan(kAnswers, "FUN=410848&TBL_IN=agentid,sno;0,9001;", &answer, &refusal));
    EXPECT_FALSE(orders.CancelPlan(kAnswers, "FUN=410848&TBL_IN=agentid,sno;0,9001;", &answer, &refusal));
    EXPECT_EQ(orders.Plans(kAnswers, Dates("20240308", "20240315"), 20240315).find("9001"), std::string::npos);
    EXPECT_FALSE(
        orders.AddPlan(kAnswers, "FUN=410847&TBL_IN=ofcode,orderamt;999999,500.00;", 20240315, &answer, &refusal));
}

}  // namespace
