// The peer's fund purchases, cancels and periodic purchase plans: a purchase held out of the
// funds and given back by its cancel, which takes effect once; the demo's refused order; the
// plans the fixture and the applications give, listed within the asked dates until cancelled.
#include "peers/TradingServer/OtcFundOrders.h"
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

TEST(PeerFundCancels, APurchaseIsHeldAndACancelTakesEffectOnceAndGivesItsMoneyBack)
{
    using peers::trading::CDemoBook;
    std::map<std::string, std::string> answers = kAnswers;
    answers["410502"] = "FUN=410502&TBL_OUT=fundid,moneytype,fundbal,fundavl;A,0,10000.00,10000.00;";
    answers["410815"] = "FUN=410815&TBL_OUT=sno,ofcode,businesscode,orderamt,orderqty,status;"
                        "5001,960001,022,1000.00,0.00,2;5002,960002,024,0.00,5000.00,0;"
                        "5003,960001,022,500.00,0.00,8;5004,960002,024,0.00,100.00,0;";
    const std::map<std::string, peers::trading::SPeerQuote> quotes;
    const peers::trading::SBookContext context{answers, quotes, 20240315, 93000};
    CDemoBook book("A");
    std::string answer;
    std::string refusal;
    ASSERT_TRUE(book.PlaceFundPurchase("FUN=410801&TBL_IN=fundid,ofcode,trdid,orderamt;A,960001,240022,3000;", context,
                                       &answer, &refusal))
        << refusal;
    EXPECT_EQ(answer, "FUN=410801&TBL_OUT=sno;8001;");
    EXPECT_EQ(book.AvailableFunds(context), 700'000);
    EXPECT_FALSE(book.PlaceFundPurchase("FUN=410801&TBL_IN=fundid,ofcode,trdid,orderamt;A,960001,240022,7000.01;",
                                        context, &answer, &refusal));
    EXPECT_EQ(refusal, "可用资金不足");

    struct Case {
        const char* sno;
        const char* refusal;  // empty: cancelled
        std::int64_t funds;   // available cents after it
    };
    const Case cases[] = {
        {"8001", "", 1'000'000},  // the hold freed
        {"8001", "委托8001已撤单，不能再撤", 1'000'000},
        {"5001", "", 1'100'000},  // the fixture's purchase repaid
        {"5001", "委托5001已撤单，不能再撤", 1'100'000},
        {"5004", "", 1'100'000},  // a redemption: no money
        {COtcFundOrders::kRefusedCancel, "该委托已确认，不能撤单", 1'100'000},
        {"5003", "委托5003已确认，不能撤单", 1'100'000},
        {"9999", "没有委托9999", 1'100'000},
        {"", "委托编号不能为空", 1'100'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sno);
        answer.clear();
        refusal.clear();
        const bool done = book.CancelFundOrder(std::string("FUN=410804&TBL_IN=fundid,sno;A,") + c.sno + ";", context,
                                               &answer, &refusal);
        EXPECT_EQ(done, *c.refusal == '\0');
        EXPECT_EQ(done ? answer : refusal, done ? std::string("FUN=410804&TBL_OUT=sno;") + c.sno + ";" : c.refusal);
        EXPECT_EQ(book.AvailableFunds(context), c.funds);
    }
    // The list of the day shows the cancelled orders 已撤 ("6"), every amount with two decimals.
    EXPECT_EQ(book.OtcFunds().TodaysOrders(answers["410815"]),
              "FUN=410815&TBL_OUT=sno,ofcode,businesscode,orderamt,orderqty,status;5001,960001,022,1000.00,0.00,6;"
              "5002,960002,024,0.00,5000.00,0;5003,960001,022,500.00,0.00,8;5004,960002,024,0.00,100.00,6;"
              "8001,960001,022,3000.00,0.00,6;");
    EXPECT_TRUE(COtcFundOrders::LeavesUnanswered("410862", "FUN=410862&TBL_IN=fundid,sno;1,6002;"));
    EXPECT_FALSE(COtcFundOrders::LeavesUnanswered("410810", "FUN=410810&TBL_IN=fundid,sno;1,6002;"));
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
