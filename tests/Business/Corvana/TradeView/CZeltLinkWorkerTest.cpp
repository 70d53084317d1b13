#include "Business/Corvana/TradeView/CZeltLinkWorker.h"

#include "Business/Corvana/MarketLink/CZeltAnnouncementEndpoint.h"
#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Business/Corvana/MarketLink/ZeltPacket.h"
#include "Business/Corvana/NetworkTestSupport.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Interfaces/IFlashOrerDlg.h"
#include "Platform/CLocalEndpoint.h"
#include "Platform/Clock.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "peers/MarketDataClient/CMarketDataClientPeer.h"
#include "support/FakeClockScope.h"
#include "support/HangWatch.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <cstring>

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
    EXPECT_EQ(packets[2].bytes, (peers::Bytes{0x68, 0x1F, 0, 0, 16, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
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

// The market-data client drives the screen as it does in the program: it announces itself,
// the link connects, and its commands and selections, sent in the code page to the same
// endpoint, reach the flash-order dialog and open business windows.
class MarketDataClientDrivesTheView : public TradeViewMarketLink {
protected:
    class CFlashDlg final : public IFlashOrerDlg {
    public:
        void* QueryInterface(int) override { return nullptr; }
        void ExecuteFlashCommand(const char* command) override { commands.emplace_back(command); }
        int Reserved2(std::intptr_t) override { return 0; }
        HWND GetFlashOrderHwnd() override { return kNullHwnd; }
        std::vector<std::string> commands;
    };
};

TEST_F(MarketDataClientDrivesTheView, AnnouncementCommandsAndSelectionsThroughOneEndpoint)
{
    ScriptedPresenter presenter;  // any box fails the test
    const auto buy = std::make_shared<tradeview_test::SBusinessLog>();
    tradeview_test::CTestBusinessWnd buyWnd(buy, "\\股票\\买入");
    object->BusinessWnds().Register("\\股票\\买入", &buyWnd);
    const auto cancel = std::make_shared<tradeview_test::SBusinessLog>();
    const auto orders = std::make_shared<tradeview_test::SBusinessLog>();
    tradeview_test::CTestBusinessWnd cancelWnd(cancel, "\\股票\\撤单");
    tradeview_test::CTestBusinessWnd ordersWnd(orders, "\\股票\\查询\\当日委托");
    object->BusinessWnds().Register("\\股票\\撤单", &cancelWnd);
    object->BusinessWnds().Register("\\股票\\查询\\当日委托", &ordersWnd);
    CFlashDlg flash;
    object->SetFlashOrderDlg(&flash);

    CZeltLinkWorker* worker = nullptr;
    auto* view = new CTradeView(
        *object,
        [&] {
            auto made = std::make_unique<CZeltLinkWorker>(*object, "trade-view-commands-test");
            worker = made.get();
            return made;
        },
        temp.File("win.ini"));
    object->SetTradeView(view);
    ASSERT_EQ(view->Create(frame.get(), 0), 1);
    (void)plat::SendMessage(view->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0);
    CZeltClientThread& link = worker->Link();
    auto send = [&](const std::string& text) {
        const int before = worker->Endpoint().Accepted();
        ASSERT_TRUE(CMarketDataClientPeer::Announce(CLocalEndpoint::SocketPath("trade-view-commands-test"),
                                                    plat::Utf8ToGbk(text)));
        ASSERT_TRUE(WaitUntil([&] {
            plat::ProcessPendingMessages();
            return worker->Endpoint().Accepted() == before + 1;
        }));
        plat::ProcessPendingMessages();
    };

    send("BROKERID:10;IP:127.0.0.1;PORT:" + std::to_string(client.Port()));
    EXPECT_TRUE(link.HasAddress());
    for (int i = 0; i < 10 && link.ConnectAttempts() == 0; ++i)
        Second(link);
    ASSERT_TRUE(client.WaitForPackets(2));

    send("buy,600000,105000");
    send("cancelallorder,000001");
    send("/selwnd=\\股票\\查询\\当日委托;/pageidx=1");
    EXPECT_EQ(flash.commands, std::vector<std::string>({"buy,600000,105000"}));
    EXPECT_EQ(cancel->itemData, std::vector<int>({1 * 16 + 2}));
    EXPECT_EQ(orders->itemData, std::vector<int>({0}));

    view->Destroy();
    object->SetFlashOrderDlg(nullptr);
}

}  // namespace
