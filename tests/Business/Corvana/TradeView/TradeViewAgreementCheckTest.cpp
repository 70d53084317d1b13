/*
 * Exercises the web requests the trading view makes for its agreement checks, when a
 * conditional-order window is opened and when the check message arrives. The fixture writes the
 * settings, adopts a login and replaces the web exchange with a lambda that records each URL and
 * reports failure, so the tests compare the recorded list with the one expected request.
 */
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Platform/FileIo.h"
#include "Platform/WindowMessages.h"

#include <gtest/gtest.h>

namespace tradeview_test {
namespace {

// The conditional-order edition with the agreement checks switched on; the web service never
// answers, so every check ends after its first request.
class AgreementCheck : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the steps below
        // must be stopped here.
        if (HasFatalFailure())
            return;
        const std::string ini = temp.File("CapitalFlowInfo.ini");
        ASSERT_TRUE(plat::WriteFileAtomic(ini, "[BaseTip]\r\nFUNCTION_SWITCH=1\r\n[CapitalFlow]\r\n"
                                               "URL_GET_CAPITAL_FLOW=https://svc/flow\r\nsigntype=1\r\n"));
        settings.ReadCapitalFlowInfo(ini);
        AdoptLogin(channel, {central_test::AnswerRecord("1", "A100", 100200300)});
        tradeView->SetPolicyTraceExchanger([this](const SWebRequest& request) {
            urls.push_back(request.url);
            return SWebAnswer{false, "", "打开会话失败!"};
        });
        Register("\\股票\\条件下单", conditional);
        Register("\\股票\\买入", buy);
        (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0);
        // Drops whatever the login message requested, leaving only what the test body causes.
        urls.clear();
    }

    std::vector<std::string> urls;
    std::shared_ptr<SBusinessLog> conditional = std::make_shared<SBusinessLog>();
    std::shared_ptr<SBusinessLog> buy = std::make_shared<SBusinessLog>();
};

TEST_F(AgreementCheck, TheConditionalOrderWindowOpensAfterTheShortCheck)
{
    ASSERT_TRUE(tradeView->OpenBusinessFunction("\\股票\\条件下单", 0));
    EXPECT_EQ(urls, std::vector<std::string>({"https://svc/flow"}));
    // The failed answer does not keep the window from opening.
    EXPECT_EQ(conditional->instances, 1);
    // Other windows open without it.
    ASSERT_TRUE(tradeView->OpenBusinessFunction("\\股票\\买入", 0));
    // The list was not cleared in between, so still 1 means no new request.
    EXPECT_EQ(urls.size(), 1u);
}

TEST_F(AgreementCheck, TheLoginsCheckMessageRunsTheFullCheck)
{
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_CAPITALFLOWCHECK, 0, 0);
    // The message is sent, not posted, so no pumping is needed first.
    EXPECT_EQ(urls, std::vector<std::string>({"https://svc/flow"}));
}

}  // namespace
}  // namespace tradeview_test
