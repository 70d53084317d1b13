// The peer's paper counter cancels the orders it took: the order then reads cancelled in
// today's orders, and a second cancel or one of an unknown order is refused.
#include "peers/TradingServer/TradingPeerCounter.h"

#include <gtest/gtest.h>

namespace {

using peers::trading::CPaperCounter;

constexpr const char* kListed = "FUN=410510&TBL_OUT=ordersno,orderstatus,cancelflag;";

std::string CancelOf(const std::string& number)
{
    return "FUN=410413&TBL_IN=orderdate,fundid,ordersno,bsflag;20261215,100200300," + number + ",0B;";
}

TEST(TradingPeerCancel, ACancelledOrderReadsCancelledAndCannotBeCancelledAgain)
{
    CPaperCounter counter;
    for (int i = 0; i < 2; ++i)
        (void)counter.Accept("410411", "FUN=410411&TBL_IN=market,stkcode,bsflag,price,qty;1,600000,0B,10.00,100;");
    const std::string listed = kListed;
    EXPECT_EQ(counter.TodaysOrders(&listed), listed + "1,2,F;2,2,F;");

    std::string refusal;
    EXPECT_EQ(counter.Cancel(CancelOf("2"), &refusal), "FUN=410413&TBL_OUT=ordersno;2;");
    EXPECT_EQ(counter.TodaysOrders(&listed), listed + "1,2,F;2,6,T;");

    EXPECT_EQ(counter.Cancel(CancelOf("2"), &refusal), std::nullopt);
    EXPECT_EQ(refusal, "委托2已撤单，不能再撤");
    EXPECT_EQ(counter.Cancel(CancelOf("9"), &refusal), std::nullopt);
    EXPECT_EQ(refusal, "没有委托9");
}

}  // namespace
