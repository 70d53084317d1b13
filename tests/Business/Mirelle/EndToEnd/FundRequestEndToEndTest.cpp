// The fund request base against the trading-server peer through the central plug-in as the
// program runs it: log in with the demo account, page the 2,500 OTC funds into one table, read
// the fund companies, fund accounts and customer data, and sign the risk disclosure twice.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Mirelle/FundRequest/FundReqTestKit.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace central_test;
using namespace fundreq_test;

namespace {

// Fixture that logs the central object in to a freshly started demo peer and hands its manager to
// a FundOwner, whose data object sends the requests. Asynchronous answers show up as names in the
// owner's list of calls, which the tests wait for with Await, while the peer's own log of received
// messages tells how many requests were really sent.
class FundRequestsAgainstThePeer : public CentralWithHost {
protected:
    // A whole flow on loopback ends in well under a second; the cap only ends a broken one.
    static constexpr int kFlowCapMs = 20'000;

    // The order matters: the peer must be listening before the login uses its port, and the
    // manager is published and passed to the owner only once the login has succeeded. A failed
    // ASSERT leaves this method at once, so peer or owner may still be null when TearDown runs.
    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        SetPluginManager(object->Manager());
        owner = std::make_unique<FundOwner>(object->Manager());
    }
    void TearDown() override
    {
        // Destroyed first, while the manager it was built with is still published and the base
        // fixture is still up.
        owner.reset();
        SetPluginManager(nullptr);
        CentralWithHost::TearDown();
        // Null when SetUp ended before the peer was started.
        if (peer)
            peer->Stop();
    }

    // Pumps events while it waits, so that answers can be delivered on this thread; false means
    // the cap ran out first.
    [[nodiscard]] bool Await(const std::function<bool()>& done)
    {
        return plat::PumpUntil(done, kFlowCapMs) == plat::WaitOutcome::Done;
    }
    // The list is not cleared here, so an earlier call of the same name also counts.
    [[nodiscard]] bool Called(const std::string& call) const
    {
        const auto& calls = owner->data->calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    [[nodiscard]] std::size_t Requests(const std::string& function) const
    {
        std::size_t count = 0;
        // The code is tested first, so only messages with code 2015 have their body read as
        // request text.
        for (const peers::trading::SPeerReceived& r : peer->Received())
            if (r.header.code == 2015 && peers::trading::FunctionOf(std::string(RequestTextOf(r.body))) == function)
                ++count;
        return count;
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    std::unique_ptr<FundOwner> owner;
};

TEST_F(FundRequestsAgainstThePeer, TheFundListArrivesInThreePagesInOneTable)
{
    owner->data->RequestOtcFundList(nullptr, "");
    ASSERT_TRUE(Await([&] { return Called("otcFundList"); }));
    EXPECT_EQ(Requests("410810"), 3u);
    const CTextTable& funds = owner->data->Table(EFundKind::OtcFundList);
    // Row 0 holds the titles, so 2,500 funds make 2,501 rows.
    ASSERT_EQ(funds.GetRowCount(), 2501);
    // Row 1 must be 960001 and row 2500 must be 962500, so a page lost, repeated or joined out of
    // order fails at the first wrong row.
    for (int row = 1; row < funds.GetRowCount(); ++row)
        ASSERT_EQ(std::string(funds.GetValue(row, "ofcode")), std::to_string(960000 + row)) << row;
    EXPECT_STREQ(funds.GetValue(2500, "ofname"), "演示股票型基金2500");
    EXPECT_FALSE(owner->data->PagingFailed(EFundKind::OtcFundList));
    // Comparing the whole list proves that the three pages end in a single notification.
    EXPECT_EQ(owner->data->calls, std::vector<std::string>{"otcFundList"});
}

TEST_F(FundRequestsAgainstThePeer, TheAccountsDataIsAnsweredAndEverySigningGetsTheNextSerial)
{
    owner->data->RequestFundCompanies();
    owner->data->RequestFundAccounts(nullptr);
    owner->data->RequestCustomerInfo();
    // The three requests are outstanding together, so the wait assumes no order among their
    // answers.
    ASSERT_TRUE(Await([&] { return Called("fundCompanies") && Called("fundAccounts") && Called("customerInfo"); }));
    // The title row counts here too: four companies.
    EXPECT_EQ(owner->data->Table(EFundKind::FundCompanies).GetRowCount(), 5);
    EXPECT_STREQ(owner->data->Table(EFundKind::FundAccounts).GetValue(1, "taacc"), "TA98000001");
    EXPECT_STREQ(owner->data->Table(EFundKind::CustomerInfo).GetValue(1, "custname"), "演示客户");

    std::string error;
    // Signing needs no Await: the result and the serial are read as soon as the call returns.
    ASSERT_TRUE(owner->data->SignFundRiskDisclosure("11", "1.0", "98", "960001", &error)) << error;
    const std::uint32_t first = owner->data->RiskSignSerial();
    ASSERT_TRUE(owner->data->SignFundRiskDisclosure("11", "1.0", "98", "960002", &error)) << error;
    EXPECT_GT(first, 0u);
    EXPECT_EQ(owner->data->RiskSignSerial(), first + 1);
    ASSERT_TRUE(owner->data->QueryOtcFundInfo("98", "960001", &error)) << error;
    // More than the title row, so at least one record came back.
    EXPECT_GT(owner->data->OtcFundInfoTable().GetRowCount(), 1);
    EXPECT_TRUE(presenter.Boxes().empty());
}

}  // namespace

namespace {

// The document service behind the trading server: each kind answered by the fund code, a
// service error and the service's "no result".
TEST_F(FundRequestsAgainstThePeer, TheFundsDocumentsComeFromTheDocumentService)
{
    CFundDataReq& data = *owner->data;
    std::string out;
    EXPECT_TRUE(data.QueryFundSummaryDoc("960001", &out));
    EXPECT_EQ(out, "demo/summary-960001.html");
    EXPECT_TRUE(data.QueryFirstTradeRiskFlag("960001", &out));
    // The flag arrives with its surrounding spaces, so a caller comparing it with "1" has to trim
    // it.
    EXPECT_EQ(out, " 1 ");
    EXPECT_TRUE(data.QueryFirstTradeRiskFlag("960002", &out));
    EXPECT_EQ(out, "0");
    EXPECT_TRUE(data.QueryRiskBookDoc("960001", &out));
    EXPECT_EQ(out, "demo/book-960001.html");
    EXPECT_EQ(data.GetRiskBookVersion(), "2.0");
    EXPECT_FALSE(data.QueryFundSummaryDoc("969998", &out));
    // On failure the output string carries the error text instead of a document path, so the
    // return value must be checked before it is used.
    EXPECT_EQ(out, "查询基金概要信息失败：ErrCode=5;文档服务暂不可用");
    // Having no result counts as success, unlike the service error above.
    EXPECT_TRUE(data.QueryRiskBookDoc("969999", &out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(presenter.Boxes().empty());
}

}  // namespace
