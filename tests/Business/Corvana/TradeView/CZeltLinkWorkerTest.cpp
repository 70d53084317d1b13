#include "Business/Corvana/TradeView/CZeltLinkWorker.h"

#include "Business/Corvana/MarketLink/CZeltAnnouncementEndpoint.h"
#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Business/Corvana/MarketLink/ZeltPacket.h"
#include "Business/Corvana/NetworkTestSupport.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Platform/CLocalEndpoint.h"
#include "Platform/Clock.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "peers/MarketDataClient/CMarketDataClientPeer.h"
#include "support/FakeClockScope.h"
#include "support/HangWatch.h"

#include <gtest/gtest.h>

#include <cstring>

using peers::Bytes;
using peers::CMarketDataClientPeer;

namespace {

// A logged-in central object in the test's own folders (so the announcement endpoint is the
// test's), a frame for its trading view and the market-data client's stand-in. The fake clock
// moves only when a test moves it.
class TradeViewMarketLink : public central_test::CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        if (HasFatalFailure())
            return;
        AdoptLogin(channel, {central_test::AnswerRecord("1", "A100", 100200300)});
        object->SetTradeView(nullptr);
        frame = std::make_unique<tradeview_test::CStubFrame>();
    }
    void TearDown() override
    {
        if (IView* view = dynamic_cast<IView*>(object->TradeView()))
            view->Destroy();
        frame.reset();
        CentralWithHost::TearDown();
    }
    [[nodiscard]] bool Announce(const std::string& name = CZeltAnnouncementEndpoint::kEndpointName)
    {
        return CMarketDataClientPeer::Announce(CLocalEndpoint::SocketPath(name),
                                               "BROKERID:10;IP:127.0.0.1;PORT:" + std::to_string(client.Port()));
    }
    // Moves the clock a second and waits until the link's worker has run that second's check.
    void Second(CZeltClientThread& link)
    {
        clock.Advance(1000);
        link.Wake();
        const DWORD now = plat::GetTickCount();
        ASSERT_TRUE(WaitUntil([&] { return link.LastCheckTick() == now && !link.IsSendPending(); }));
    }

    FakeClockScope clock;
    CMarketDataClientPeer client;
    std::unique_ptr<tradeview_test::CStubFrame> frame;
};

TEST_F(TradeViewMarketLink, TheCentralObjectsViewStartsTheLinkAndItsDestructionClosesIt)
{
    object->CreateTradeView();
    ASSERT_EQ(host.views.size(), 1u);
    ASSERT_EQ(host.views[0]->Create(frame.get(), 0), 1);
    EXPECT_TRUE(Announce());  // the endpoint listens once the view runs

    host.views[0]->Destroy();
    EXPECT_EQ(object->TradeView(), nullptr);
    EXPECT_FALSE(Announce());
}

TEST_F(TradeViewMarketLink, APacketTheViewSendsReachesTheClient)
{
    CZeltLinkWorker* worker = nullptr;
    auto* view = new CTradeView(
        *object,
        [&] {
            auto made = std::make_unique<CZeltLinkWorker>(*object, "trade-view-link-test");
            worker = made.get();
            return made;
        },
        temp.File("win.ini"));
    object->SetTradeView(view);
    ASSERT_EQ(view->Create(frame.get(), 0), 1);
    ASSERT_NE(worker, nullptr);
    CZeltClientThread& link = worker->Link();

    // The client announces itself through the UI thread; the link connects at its next check
    // and introduces the account.
    ASSERT_TRUE(Announce("trade-view-link-test"));
    ASSERT_TRUE(WaitUntil([&] {
        plat::ProcessPendingMessages();
        return link.HasAddress();
    }));
    for (int i = 0; i < 10 && link.ConnectAttempts() == 0; ++i)
        Second(link);
    ASSERT_TRUE(client.WaitForPackets(2));

    ZeltPacket packet = AllocateZeltPacket(zelt_kind::kClientPacket, 16);
    ASSERT_TRUE(packet);
    const BYTE body[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(packet.get() + 8, body, sizeof body);
    EXPECT_EQ(object->SendToZeltClient(packet.release()), TRUE);
    ASSERT_TRUE(client.WaitForPackets(3));
    const auto packets = client.Packets();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[2].bytes, (Bytes{0x68, 0x1F, 0, 0, 16, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// The adapter on its own: Start settles the state at once; after a stop its end wakes the UI
// thread waiting for it (the fake clock gives that wait no deadline).
TEST_F(TradeViewMarketLink, TheWorkerRunsWhenStartReturnsAndItsEndWakesTheWait)
{
    CZeltLinkWorker never(*object, "zelt-worker-never");
    EXPECT_TRUE(never.HasEnded());
    EXPECT_EQ(never.State(), 0);

    CZeltLinkWorker worker(*object, "zelt-worker-test");
    ASSERT_TRUE(worker.Start());
    EXPECT_EQ(worker.State(), IZeltLinkWorker::kRunning);
    EXPECT_FALSE(worker.HasEnded());
    EXPECT_TRUE(worker.IsListening());
    worker.RequestStop();
    HangWatch watch("the wait for the link worker's end");
    EXPECT_EQ(plat::PumpUntil([&] { return worker.HasEnded(); }, plat::kWaitForever), plat::WaitOutcome::Done);
    EXPECT_EQ(worker.State(), IZeltLinkWorker::kEnded);
    EXPECT_FALSE(worker.IsListening());
    EXPECT_FALSE(Announce("zelt-worker-test"));
}

}  // namespace
