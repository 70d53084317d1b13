// The conditional-order data manager against the trading-server peer over a logged-in channel:
// the full download at start to its end, the refresh download through trades of 250 days, and
// the conditional-order right as the customer service answers it.
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/EndToEnd/PolicyDataFlowFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using policy_server_test::kTue;

// A trade in each 100-day window, one on the day where two windows meet, one before the transfer
// date.
std::string DatedAnswer(const char* function)
{
    std::string text = std::string("FUN=") + function + "&TBL_OUT=bizdate,stkcode,matchqty,poststr;";
    int row = 0;
    for (const int back : {10, 100, 150, 240, 300})
        text += std::to_string(AddDays(kTue, -back)) + ",600000,100,p" + std::to_string(++row) + ";";
    return text;
}

peers::trading::STradingServerPeerOptions DownloadOptions()
{
    peers::trading::STradingServerPeerOptions options;
    options.fixtures = kyvern_test::RigFixtures();
    options.fixtures.policyBook = "holiday 20261225\nholiday 20270101\n"
                                  "group 100200300 20261215 93000001 1 2\n"
                                  "order 100200300 20261215 1 93000001 1\n";
    options.fixtures.policyStaticCodes = 3;
    options.fixtures.answers["410503"] =
        "FUN=410503&TBL_OUT=stkcode,stkavl,lastprice,poststr;600000,1000,10.80,h1;000001,500,11.90,h2;";
    options.fixtures.answers["410512"] = "FUN=410512&TBL_OUT=stkcode,matchqty,poststr;600000,100,t1;";
    options.fixtures.answers["411513"] = DatedAnswer("411513");
    options.fixtures.answers["411520"] = DatedAnswer("411520");
    return options;
}

class PolicyDataDownloadFlow : public PolicyDataFlowFixture {
protected:
    PolicyDataDownloadFlow() : PolicyDataFlowFixture(DownloadOptions()) {}
};

TEST_F(PolicyDataDownloadFlow, FullDownloadRunsToItsEnd)
{
    ASSERT_EQ(data->RequestAllDataNeeded(), 1) << data->ProgressWindow()->Text();
    EXPECT_FALSE(data->ProgressWindow()->IsWindowVisible());
    EXPECT_TRUE(host.mainWindow.IsWindowEnabled());
    EXPECT_EQ(data->ServerVersion(), "1.0.0.0");
    EXPECT_EQ(clock.Date(), kTue);
    EXPECT_FALSE(calendar.IsTradingDay(20261225));
    EXPECT_EQ(calendar.TradeDate(), kTue);

    const CMarketStaticData& codes = data->StaticData();
    EXPECT_EQ(codes.GetStockName("600000"), "浦发银行");
    EXPECT_EQ(codes.GetStockName("600001"), "") << "below the value kept";
    EXPECT_EQ(codes.GetStockName("603002"), "生成样本");
    EXPECT_EQ(codes.GetStockName("002002"), "生成样本");
    EXPECT_TRUE(codes.HasRiskFlag("600002"));
    EXPECT_TRUE(codes.HasRiskFlag("300750"));
    EXPECT_TRUE(codes.IsCodeAllowed("204001", false));
    EXPECT_FALSE(codes.IsCodeAllowed("204001", true));
    EXPECT_FALSE(codes.IsCodeAllowed("601688", true)) << "a new listing";
    EXPECT_TRUE(codes.IsCodeAllowed("000001", true));
    // The opening information is that of the server's trading day.
    EXPECT_FLOAT_EQ(data->GetPreClosePrice("600000", kTue), 10.25f);
    EXPECT_FLOAT_EQ(data->GetPreClosePrice("000001", kTue), 11.5f);
    EXPECT_FLOAT_EQ(data->GetPreClosePrice("000001", 20261214), 0.0f) << "another day's is not known";
    EXPECT_EQ(data->GetHoldingAvailable("600000"), 1000);
    EXPECT_EQ(rig.peer.CountReceived(503), 4u);

    // A second start sends the date and tag held: nothing new comes, the tables stay.
    ASSERT_EQ(data->RequestAllDataNeeded(), 1);
    EXPECT_EQ(codes.GetStockName("600000"), "浦发银行");
}

TEST_F(PolicyDataDownloadFlow, RefreshWalksBackThroughTwoHundredAndFiftyDays)
{
    ASSERT_EQ(data->RequestAllDataNeeded(), 1);
    settings.SetTransferInfo(AddDays(kTue, -250), 0);
    std::string error;
    ASSERT_EQ(data->RequestPolicyData(&error), 1) << error;
    EXPECT_EQ(data->State(), EDownloadState::Complete);
    EXPECT_EQ(data->TodayTrades().GetRowCount(), 2);
    // Each trade of the span once, the one where two windows meet too; the one before the
    // transfer date is never asked for.
    EXPECT_EQ(data->HistoryTrades().GetRowCount(), 5);
    EXPECT_EQ(data->DeliverySlips().GetRowCount(), 5);
    EXPECT_EQ(data->ExecRecords().size(), 1u);
    EXPECT_FALSE(data->ProgressWindow()->IsWindowVisible());
}

TEST_F(PolicyDataDownloadFlow, RightAsTheCustomerServiceAnswers)
{
    using peers::trading::RightScript;
    std::string error;
    EXPECT_EQ(data->QueryPolicyRight(&error), 1) << error;
    rig.peer.ScriptPolicyRight(RightScript::ErrorCode5);
    EXPECT_EQ(data->QueryPolicyRight(&error), 0);
    EXPECT_EQ(error, "查询用户条件单权限失败：ErrCode=5;客户状态不正常");
    rig.peer.ScriptPolicyRight(RightScript::Refused);
    EXPECT_EQ(data->QueryPolicyRight(&error), 0);
    EXPECT_EQ(error, "查询用户条件单权限失败：ErrCode=1;客户未开通条件单权限");
    rig.peer.ScriptPolicyRight(RightScript::NoResult);
    EXPECT_EQ(data->QueryPolicyRight(&error), 0);
    EXPECT_EQ(error, "");
}

}  // namespace
