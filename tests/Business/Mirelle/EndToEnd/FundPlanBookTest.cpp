// The peer's fund cancels and periodic purchase plans: the demo's refused order, the plans the
// fixture and the applications give, listed within the asked dates until cancelled.
#include "peers/TradingServer/OtcFundOrders.h"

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

TEST(PeerFundCancels, AcceptRefuseOneOrderAndLeaveAnotherUnanswered)
{
    std::string answer;
    std::string refusal;
    EXPECT_TRUE(COtcFundOrders::CancelOrder("FUN=410804&TBL_IN=fundid,sno;1,5001;", &answer, &refusal));
    EXPECT_EQ(answer, "FUN=410804&TBL_OUT=sno;5001;");
    EXPECT_FALSE(COtcFundOrders::CancelOrder("FUN=410862&TBL_IN=fundid,sno;1,5002;", &answer, &refusal));
    EXPECT_FALSE(refusal.empty());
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
