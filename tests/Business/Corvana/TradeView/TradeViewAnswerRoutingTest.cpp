// The order in which the trading view routes what the channel brings, with a logged-in channel
// to the trading-server peer: each kind of answer to a request that named the view's window,
// while a query window is active, reaches the view's own handling, a box or the active window
// as the table says. A probe window's request sent right after each row's tells when the row's
// record has been handled: the channel hands records over in order and waits for each.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Downloads/CodeTableRecords.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Utility/LittleEndian.h"
#include "peers/TradingServer/CTradingServerPeer.h"

#include <gtest/gtest.h>

namespace tradeview_test {
namespace {

constexpr WORD kUnknownCode = 7001;

// A window that counts the records it is sent.
class CProbeWindow final : public CWnd {
public:
    CProbeWindow()
    {
        (void)CreateMessageWindow();
        OnMessage(WM_KYVERN_EVENT, [this](WPARAM, LPARAM) -> LRESULT {
            ++records;
            return 0;
        });
    }
    ~CProbeWindow() override { DestroyWindow(); }
    int records = 0;
};

struct RouteCase {
    const char* name;
    WORD code;
    bool dropped;  // sent after the connection fell: the channel answers 130 at once
    bool ownAnswer;
    bool relayed;
    bool box;
};

const RouteCase kRoutes[] = {
    {"droppedCodeTable", 503, true, false, false, false}, {"serverTime", 601, false, false, true, false},
    {"errorText", 2009, false, false, false, true},       {"publicFile", 2016, false, false, true, false},
    {"codeTable", 503, false, true, true, false},         {"unknownCode", kUnknownCode, false, false, true, false},
};

std::vector<BYTE> RequestBody(WORD code)
{
    switch (code) {
    case 503: {
        const auto body = WriteCodeTableRequest("SHHQ", kCodeTableKind, CodeTableValues{});
        return {body.begin(), body.end()};
    }
    case 2009: return MakeTextRequestBuffer("FUN=410999&TBL_IN=a;1;");  // the peer's error fixture
    case 2016: return MakeTextRequestBuffer("PUBLICID=PUB0001&TBL_IN=filename,md5,position;RiskTipInfo.ini,,0;");
    default: return std::vector<BYTE>(16, 0);
    }
}

class TradeViewAnswerRouting : public TradeViewFixture, public ::testing::WithParamInterface<RouteCase> {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        peer = central_test::StartDemoPeer(Program(), {{kUnknownCode, {'R', 'A', 'W', 0}}});
        ASSERT_NE(peer, nullptr);
        channel = central_test::LogInToPeer(*object, peer->Port(), tradeView->GetHwnd());
        ASSERT_NE(channel, nullptr);
        // The new account's new-issue wins are the view's own first request.
        ASSERT_TRUE(PumpUntilOrCap([&] { return !ownAnswers.empty(); }));
        ownAnswers.clear();
        Register("\\股票\\查询\\当日委托", orders);
        tradeView->OpenBusinessWindow("查询\\当日委托", prototypes.back().get());
        orders->relayBodyBytes = 0;
    }

    void TearDown() override
    {
        TradeViewFixture::TearDown();
        if (peer)
            peer->Stop();
    }

    // Sends a request answered with code (2009: a text request the peer answers with an error),
    // with window as reply window, through the manager as a business window does; its id.
    unsigned Send(WORD code, HWND window)
    {
        const std::vector<BYTE> body = RequestBody(code);
        unsigned id = 0;
        const WORD channelCode = code == 2009 ? 2015 : code;
        EXPECT_TRUE(object->Manager()->SendRequestDefault(&id, channelCode, body.data(),
                                                          static_cast<unsigned>(body.size()), window));
        return id;
    }

    std::shared_ptr<SBusinessLog> orders = std::make_shared<SBusinessLog>();
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    IKyvernHelper* channel = nullptr;
    CProbeWindow probe;
};

TEST_P(TradeViewAnswerRouting, FollowsTheViewsOrderForEachCode)
{
    const RouteCase& c = GetParam();
    if (c.dropped) {
        // The lost channel is reported, and its relogin declined.
        presenter.AnswerNextBox(IDOK);
        presenter.RunNextDialog([](CDialog&) { return IDCANCEL; });
        peer->DropConnections();
        ASSERT_TRUE(PumpUntilOrCap([&] { return channel->IsLoggedIn() == FALSE && presenter.PendingAnswers() == 0; }));
    }
    if (c.box)
        presenter.AnswerNextBox(IDOK);
    const unsigned id = Send(c.code, tradeView->GetHwnd());
    (void)Send(601, probe.GetSafeHwnd());
    ASSERT_TRUE(PumpUntilOrCap([&] { return probe.records > 0; }));

    EXPECT_EQ(ownAnswers.size(), c.ownAnswer ? 1u : 0u);
    EXPECT_EQ(presenter.Boxes().size(), (c.box ? 1u : 0u) + (c.dropped ? 1u : 0u));
    ASSERT_EQ(orders->relayed.size(), c.relayed ? 1u : 0u);
    if (c.relayed) {
        EXPECT_EQ(le::Get16(orders->relayed[0].data()), c.code);
        EXPECT_EQ(le::Get32(orders->relayed[0].data() + 6), id);
    }
    // A code table the view saw is the session's code table as well.
    if (c.code == 503 && !c.dropped) {
        EXPECT_TRUE(object->Downloads().CodeTable().Contains("SHHQ600000"));
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, TradeViewAnswerRouting, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tradeview_test
