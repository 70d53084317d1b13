// The market-data client's account-data query from end to end: the client stand-in sends 8050
// over a loopback link whose reader thread queues it, the queue's timer hands it to the request
// handler, the user allows it in the question dialog, the data manager downloads the account's
// data from the trading-server peer over a logged-in channel, and the batch reaches the client;
// once with the client-link pieces on their own, once through the stock plug-in's bridge and
// the open conditional-order view.
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestHandler.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CQueuedRequestProcessor.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CTransDataManager.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/TransferPackets.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImporter.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewClientRequests.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ImportSignalFixture.h"
#include "Business/Pentrix/EndToEnd/ClientLinkManager.h"
#include "Business/Pentrix/EndToEnd/PolicyChannelManager.h"
#include "Business/Pentrix/EndToEnd/StockPluginStart.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Records/ZeltTextPacket.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"
#include "peers/MarketDataClient/CMarketDataClientPeer.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"
#include "support/TempFolder.h"
#include "support/Waits.h"

#include <QPushButton>

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using peers::CMarketDataClientPeer;
using policy_server_test::kTue;

// Canned answers keyed by function number. After TBL_OUT= come the column names, then one row per
// semicolon, so 411513 holds two rows and 411520 one. The expected counts and values in the tests
// below rest on these rows; change them together.
peers::trading::STradingServerPeerOptions AccountDataOptions()
{
    peers::trading::STradingServerPeerOptions options;
    options.fixtures = kyvern_test::RigFixtures();
    options.fixtures.policyBook = "holiday 20261225\n";
    // Two rows, for moneytype 0 and 1. The batch test expects a single funds record holding the
    // first row's balance, so the second row checks that the other one is left out.
    options.fixtures.answers["410502"] =
        "FUN=410502&TBL_OUT=custid,fundid,moneytype,fundbal;100200300,100200300,0,200000.29;100200300,100200300,1,5;";
    options.fixtures.answers["410503"] = "FUN=410503&TBL_OUT=custid,market,stkname,stkcode,moneytype,stkbal,stkavl,"
                                         "lastprice,poststr;100200300,1,浦发银行,600000,0,1000,1000,10.80,h1;";
    options.fixtures.answers["410512"] =
        "FUN=410512&TBL_OUT=trddate,orderid,ordersno,stkcode,matchqty,matchprice,poststr;20261215,8812,4711,600000,100,"
        "10.29,t1;";
    options.fixtures.answers["411513"] =
        "FUN=411513&TBL_OUT=bizdate,stkcode,matchqty,poststr;20261210,600000,100,p1;20261211,600000,200,p2;";
    options.fixtures.answers["411520"] = "FUN=411520&TBL_OUT=bizdate,stkcode,matchqty,poststr;20261211,600000,200,d1;";
    return options;
}

// The view's side of the user: the question and notices through the real dialog, answered by
// a click, and the client's notices as 8010 packets.
class CDialogUi final : public IClientRequestUi {
public:
    // Keeps references only, so presenter and manager must outlive this object.
    CDialogUi(ScriptedPresenter& presenter, ITradeBusiWndManager& manager) : m_presenter(presenter), m_manager(manager)
    {
    }
    // DoModal blocks until the dialog closes, so the click on OK has to be scripted first. The
    // text is recorded as title, colon, text, which is the form the tests compare against.
    int ShowRequestMessage(int mode, const std::string& text, const std::string& title) override
    {
        questions.push_back(title + ":" + text);
        m_presenter.RunNextDialog([](CDialog& d) {
            qobject_cast<QPushButton*>(d.GetDlgItem(IDOK))->click();
            return d.GetModalResult();
        });
        CDlgQORBRequestMsg dialog(nullptr);
        dialog.SetMessage(mode, text, title);
        return dialog.DoModal();
    }
    void NotifyClientText(const std::string& text) override
    {
        (void)SendClientPacket(&m_manager, BuildZeltTextPacket(text));
    }
    void CloseRequestMessage() override { CDlgQORBRequestMsg::CloseOpen(); }
    // The import test also appends its importer's messages here, to print the first one if its
    // wait fails.
    std::vector<std::string> questions;

private:
    ScriptedPresenter& m_presenter;
    ITradeBusiWndManager& m_manager;
};

// The logged-in channel, the client stand-in and the link between them, whose thread frames
// each packet the client sends and hands it on.
class ClientLinkFixture : public ::testing::Test {
protected:
    // The login comes first because the link manager is built on the rig's helper. A failed
    // connect leaves link negative and ends SetUp before the manager exists.
    void SetUp() override
    {
        ASSERT_EQ(rig.ConnectAndLogin(), 1);
        link = peers::ConnectLoopback(client.Port());
        ASSERT_GE(link, 0);
        manager = std::make_unique<CClientLinkManager>(*rig.helper, link, kTue);
    }
    // The thread is joined before the descriptor is closed; otherwise it could still be reading
    // from a number the system may hand out again.
    void TearDown() override
    {
        StopLink();
        peers::CloseFd(link);
    }
    // The link's thread: take gets every whole packet, until the link is stopped.
    void StartLink(std::function<void(const std::vector<BYTE>&)> take)
    {
        // Runs until a read fails, be it by StopLink's shutdown, the peer closing or the 60-second
        // limit. The callback is called on this thread, not on the test's, so it may only touch
        // what is built for that.
        reader = std::thread([this, take = std::move(take)] {
            for (;;) {
                std::vector<BYTE> packet(8);
                if (!peers::ReadExact(link, packet.data(), 8, 60'000))
                    return;
                // The second head word is the length of the whole packet including the 8-byte
                // head: a 16-byte body gives 24, so 16 more bytes are read. A bare head of length
                // 8 skips the second read.
                packet.resize(le::Get32(packet.data() + 4));
                if (packet.size() > 8 && !peers::ReadExact(link, packet.data() + 8, packet.size() - 8, 60'000))
                    return;
                take(packet);
            }
        });
    }
    // The shutdown makes a blocked read return while the descriptor itself stays open. Derived
    // fixtures call this before their own cleanup and the base calls it again; the joinable check
    // makes the second join a no-op.
    void StopLink()
    {
        ::shutdown(link, SHUT_RDWR);
        if (reader.joinable())
            reader.join();
    }

    // Declared first and so destroyed last, after the manager that uses its helper.
    kyvern_test::CKyvernChannelRig rig{AccountDataOptions()};
    CMarketDataClientPeer client;
    int link = -1;
    std::unique_ptr<CClientLinkManager> manager;
    // Must be joined before the fixture is destroyed, since destroying a joinable std::thread
    // terminates the program.
    std::thread reader;
};

class ClientAccountDataFlow : public ClientLinkFixture {
protected:
    // Builds from the bottom up: HandlerParts takes raw pointers to ui and transfer and an access
    // to data, so these must exist before the handler. The link thread starts last because it
    // posts into the processor's queue.
    void SetUp() override
    {
        ClientLinkFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function; without this check
        // the code below would go on without a manager.
        if (HasFatalFailure())
            return;
        host.CreateMainWindow();
        SetPentrixHost(&host);
        data = std::make_unique<CRichesDataManagerEx>(manager.get(), clock, calendar, settings, nullptr);
        ASSERT_EQ(data->RequestAllDataNeeded(), 1);
        ui = std::make_unique<CDialogUi>(presenter, *manager);
        transfer = std::make_unique<CTransDataManager>(manager.get(), &clock, CTransDataManager::SLocalData{});

        handler = std::make_unique<CClientRequestHandler>(HandlerParts());
        // The lambda looks up the handler member for each request rather than binding one object,
        // which lets the import test swap in another handler later.
        processor = std::make_unique<CQueuedRequestProcessor>(
            [this](const SQORBRequestItem& item) { handler->HandleClientRequest(item); });
        StartLink([this](const std::vector<BYTE>& packet) {
            // The queue takes the 64-bit account as two 32-bit halves; an account below 2^32 has a
            // high half of 0.
            const auto account = static_cast<std::uint64_t>(kyvern_test::kFundAccount);
            (void)processor->Queue().Post(static_cast<DWORD>(account), static_cast<DWORD>(account >> 32), packet);
        });
    }
    // The reverse of SetUp: first the thread that posts, then the processor that calls the
    // handler, then the handler and what it points to. Resetting an empty pointer does nothing, so
    // this also works after a SetUp that stopped early.
    void TearDown() override
    {
        StopLink();
        processor.reset();
        handler.reset();
        transfer.reset();
        data.reset();
        SetPentrixHost(nullptr);
        host.mainWindow.DestroyWindow();
        ClientLinkFixture::TearDown();
    }
    // Returns a fresh set of dependencies on each call; the import test takes one and adds
    // importSignals. The client name given here is the one the question dialog shows.
    CClientRequestHandler::SDependencies HandlerParts()
    {
        CClientRequestHandler::SDependencies deps;
        deps.manager = manager.get();
        deps.ui = ui.get();
        deps.client = [] { return SClientIdentity{"行情客户端", 20240101}; };
        deps.fundAccount = [] { return kyvern_test::kFundAccount; };
        deps.data = AccountDataAccessOf(*data, settings, clock);
        deps.transfer = transfer.get();
        return deps;
    }
    // The client writes once the link's connection is its latest.
    bool ClientSends(const std::vector<peers::Bytes>& packets)
    {
        return WaitUntil([&] { return client.SendScript(packets); });
    }
    // Once the link's thread has queued that many requests, the next tick of the queue's timer
    // works them off (the rig's clock is a fake one).
    void WorkOff(std::size_t queued)
    {
        // A tick before the last packet is queued could work off only part of the script, so the
        // count is awaited first. Advancing by exactly one interval then brings the timer due.
        ASSERT_TRUE(WaitUntil([&] { return processor->Queue().Count() >= queued; }));
        rig.clock.Advance(CQueuedRequestProcessor::kIntervalMs);
    }
    // The UI thread writes the packet, then the stand-in's thread records it.
    bool WaitForClientKind(std::uint32_t kind)
    {
        return PumpUntilOrCap([&] { return std::ranges::count(manager->sentKinds, kind) > 0; }) &&
               client.WaitForKind(kind);
    }

    ScriptedPresenter presenter;
    PentrixTestHost host;
    CPolicyClock clock;
    // Built on the clock, so it has to stay declared after it.
    CTradeCalendar calendar{clock};
    CRichesManagerSetting settings;
    std::unique_ptr<CRichesDataManagerEx> data;
    std::unique_ptr<CDialogUi> ui;
    std::unique_ptr<CTransDataManager> transfer;
    std::unique_ptr<CClientRequestHandler> handler;
    std::unique_ptr<CQueuedRequestProcessor> processor;
};

TEST_F(ClientAccountDataFlow, AllowedQueryDeliversTheAccountsDataInOneBatch)
{
    ASSERT_TRUE(ClientSends({CMarketDataClientPeer::AccountDataQuery(AddDays(kTue, -10))}));
    WorkOff(1);
    ASSERT_TRUE(WaitForClientKind(8120));
    ASSERT_EQ(ui->questions.size(), 1u);
    EXPECT_EQ(ui->questions[0],
              "查询信息:  是否授权 行情客户端 查询您的信息\r\n\r\n     查询内容包括：成交、持仓等信息\r\n");

    const auto packets = client.Packets();
    std::vector<std::uint32_t> kinds;
    for (const auto& packet : packets)
        kinds.push_back(packet.kind);
    // 8110 opens the batch and 8120 closes it, with five data packets between; the table below
    // relies on this order.
    ASSERT_EQ(kinds, (std::vector<std::uint32_t>{8110, 8060, 8070, 8080, 8090, 8100, 8120}));
    // Offset 8 is the first body word, right behind the 8-byte head.
    EXPECT_EQ(le::Get32(packets[0].bytes.data() + 8), 5u);
    EXPECT_EQ(le::Get32(packets[0].bytes.data() + 12), kTue);
    struct Expected {
        std::size_t head, record, countAt;
        std::uint32_t count;
    };
    // Each row gives head size, record size, the offset of the record count and the count itself,
    // for 8060 to 8100 in turn. The count is the last word of the head, as 24 + 4 = 28 and 32 + 4
    // = 36. For 8090 the size is 36 + 2 * 251 = 538 bytes, its two records matching the two rows
    // of 411513.
    const Expected expected[] = {
        {28, 123, 24, 1}, {36, 126, 32, 1}, {36, 232, 32, 1}, {36, 251, 32, 2}, {28, 261, 24, 1}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Shifted by one to pass over the opening 8110.
        const auto& bytes = packets[i + 1].bytes;
        EXPECT_EQ(le::Get32(bytes.data() + expected[i].countAt), expected[i].count) << kinds[i + 1];
        EXPECT_EQ(bytes.size(), expected[i].head + expected[i].count * expected[i].record) << kinds[i + 1];
    }
    // The funds of the peer's fixture and today's trade at their exact values.
    EXPECT_EQ(le::Get64(packets[1].bytes.data() + 28 + 23), 2'000'002'900u);
    // Amounts travel as integers scaled by 10000: the price 10.29 becomes 102900, as the balance
    // 200000.29 becomes 2000002900. The value sits at offset 156 of the first record behind the
    // 36-byte head.
    EXPECT_EQ(le::Get64(packets[3].bytes.data() + 36 + 156), 102'900u);
    EXPECT_EQ(le::Get64(packets[3].bytes.data() + 8), static_cast<std::uint64_t>(kyvern_test::kFundAccount));
    // A notice here would mean that something was refused along the way.
    EXPECT_TRUE(client.PacketsOfKind(8010).empty());
}

TEST_F(ClientAccountDataFlow, TransferRunAnswersEachRequestFromTheCounter)
{
    std::vector<BYTE> settingsBody(16, 0);
    const std::string text = "FUN=410502&TBL_IN=fundid,moneytype;100200300,0;";
    std::vector<BYTE> funds = MakeTextRequestBuffer(text);
    // Three requests: a counter query, the client's own kind 8180 and an order function the run
    // must not carry out.
    ASSERT_TRUE(ClientSends(CMarketDataClientPeer::TransferRun(
        {{1, 30, 410502, funds}, {2, 0, 8180, settingsBody}, {3, 0, 410411, MakeTextRequestBuffer("FUN=410411")}})));
    // The run's opening and end are packets as well, so three requests make five in the queue.
    WorkOff(5);
    ASSERT_TRUE(WaitForClientKind(8202));
    std::vector<std::uint32_t> kinds;
    for (const auto& packet : client.Packets())
        kinds.push_back(packet.kind);
    // The order request ends the run: its end still closes the run it no longer holds open.
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{8200, 8201, 8201, 8201, 8010, 8202}));
    const auto answers = client.PacketsOfKind(8201);
    ASSERT_EQ(answers.size(), 3u);
    // Offset 118 holds the number that was requested: 410502 for the first answer, 8180 for the
    // second.
    EXPECT_EQ(le::Get32(answers[0].bytes.data() + 118), 410502u);
    EXPECT_EQ(le::Get32(answers[0].bytes.data() + 9), 1u);
    EXPECT_EQ(le::Get32(answers[1].bytes.data() + 118), 8180u);
    // The refused request still gets its answer, but as a bare head with no data behind it. The
    // reason is GBK text from offset 13, read here up to its first zero byte.
    EXPECT_EQ(answers[2].bytes.size(), kTransferAnswerHeadSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answers[2].bytes.data() + 13)),
              plat::Utf8ToGbk("不支持的包类型"));
}

// The same query through the program's own pieces: the stock plug-in started over the
// logged-in channel, the conditional-order view open under a window, and a link thread that
// hands each packet of the client to the plug-in's bridge as the central plug-in's link does.
class ClientRequestsThroughTheView : public ClientLinkFixture {
protected:
    // The plug-in has to run before the view is created, and the view must be open before the link
    // thread starts, since the bridge asks for it when a query arrives.
    void SetUp() override
    {
        ClientLinkFixture::SetUp();
        if (HasFatalFailure())
            return;
        stock = StartStockPlugin(temp.File("stock/"), stockHost, stockManager, manager.get());
        ASSERT_NE(stock, nullptr);
        stockHost.CreateMainWindow();
        ASSERT_TRUE(parent.CreateWidgetWindow(nullptr));
        view = new CViewWealthManageEx;
        ASSERT_EQ(view->Create(&hostView), TRUE);
        StartLink([this](const std::vector<BYTE>& packet) { Dispatch(packet); });
    }
    // The link thread calls into the plug-in, so it is stopped before the view closes and the
    // plug-in goes. The view is ended through Close, not deleted here, and is null if SetUp
    // stopped before creating it.
    void TearDown() override
    {
        StopLink();
        if (view != nullptr)
            view->Close();
        parent.DestroyWindow();
        stockHost.mainWindow.DestroyWindow();
        StopStockPlugin(stock);
        ClientLinkFixture::TearDown();
    }
    // The link's thread: hands the packet to the bridge by its kind.
    void Dispatch(const std::vector<BYTE>& packet)
    {
        const auto account = static_cast<std::uint64_t>(kyvern_test::kFundAccount);
        const auto low = static_cast<DWORD>(account);
        const auto high = static_cast<DWORD>(account >> 32);
        // A fresh buffer for each packet, since the bridge calls want one to write to.
        std::array<BYTE, 512> scratch{};
        // The first head word is the kind. For 8050 only the date at offset 8, the first body
        // word, is passed on; 8130 passes none of its body; the default case passes the whole
        // packet.
        switch (le::Get32(packet.data())) {
        case 8030: (void)stock->SendVersionInfoToCalvox(packet.data(), scratch.data()); break;
        case 8050: (void)stock->PostValueNotice(low, high, 0, le::Get32(packet.data() + 8), scratch.data()); break;
        case 8130: (void)stock->PostQueryNotice(low, high, 0, scratch.data()); break;
        default: (void)stock->PostCommandPacket(low, high, 0, packet.data(), scratch.data()); break;
        }
        // The UI thread waits for this count without a message of its own to wake it.
        queued.fetch_add(1);
        plat::WakeWaiters();
    }
    // The body is the packet size less the 8-byte head: the version in the first word, the GBK
    // name from offset 4, zeros behind it. The five characters used in the tests take 10 bytes, so
    // body bytes 4 to 13. A longer name must still fit the body.
    static peers::Bytes VersionPacket(const std::string& name, DWORD version)
    {
        peers::Bytes body(kZeltVersionPacketSize - 8, 0);
        le::Put32(body.data(), version);
        const std::string text = plat::Utf8ToGbk(name);
        std::copy(text.begin(), text.end(), body.begin() + 4);
        return CMarketDataClientPeer::Packet(8030, body);
    }

    ScriptedPresenter presenter;
    TempFolder temp;
    PentrixTestManager stockManager;
    PentrixTestHost stockHost;
    CPentrixObject* stock = nullptr;
    CWidgetWnd parent;
    // Refers to parent, so it is declared after it.
    StubHostView hostView{parent};
    CViewWealthManageEx* view = nullptr;
    // Atomic because the link thread raises it while the test's thread polls it.
    std::atomic<int> queued{0};
};

TEST_F(ClientRequestsThroughTheView, TheUserAllowsTheQueryAndTheBatchReachesTheClient)
{
    std::vector<std::string> questions;
    // Scripted before anything is sent, so that the click is ready when the question opens during
    // the tick.
    presenter.RunNextDialog([&questions](CDialog& dialog) {
        questions.push_back(dialog.GetWindowText());
        qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
        return dialog.GetModalResult();
    });
    ASSERT_TRUE(WaitUntil([&] {
        return client.SendScript(
            {VersionPacket("行情客户端", 20240101), CMarketDataClientPeer::AccountDataQuery(AddDays(kTue, -10))});
    }));
    // The bridge asks the UI thread whether the view is open before it queues the query; the
    // view's next tick works it off, and the batch is written before the tick returns.
    ASSERT_TRUE(PumpUntilOrCap([&] { return queued.load() == 2; }));
    // Two packets went through the bridge but only the query waits here; the version packet does
    // not enter this queue.
    ASSERT_EQ(view->ClientRequests()->Queue().Count(), 1u);
    rig.clock.Advance(CQueuedRequestProcessor::kIntervalMs);
    ASSERT_TRUE(client.WaitForKind(8120));

    // Exactly one question was asked; its window title is what gets recorded here.
    EXPECT_EQ(questions, std::vector<std::string>{"查询信息"});
    std::vector<std::uint32_t> kinds;
    for (const auto& packet : client.Packets())
        kinds.push_back(packet.kind);
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{8110, 8060, 8070, 8080, 8090, 8100, 8120}));
    EXPECT_EQ(le::Get64(client.PacketsOfKind(8070)[0].bytes.data() + 8),
              static_cast<std::uint64_t>(kyvern_test::kFundAccount));
}

// The client sends two orders (8040); the user imports them in the import dialog and the
// store holds two prepared groups.
TEST_F(ClientAccountDataFlow, TwoSignalsConfirmedBecomeTwoPreparedGroups)
{
    // The scope, store and importer are locals and die before TearDown resets the handler that
    // refers to them. No tick may therefore run that handler once the test body has ended.
    AccountFolderScope folders;
    TempFolder profile;
    CPolicyGroupManager store{settings};
    store.SetDataManager(&calendar, &clock);
    store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
    ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
    CPolicyImporter::SDependencies parts;
    parts.store = &store;
    parts.settings = &settings;
    parts.lookups = import_fixture::Lookups();
    parts.lookups.isTradingDay = [this](DWORD date) { return calendar.IsTradingDay(date); };
    parts.showRequestMessage = [this](const std::string& text, const std::string& title) {
        ui->questions.push_back(title + ":" + text);
    };
    std::size_t offered = 0;
    // Stands in for the view's side of the import: the click on the import button is scripted just
    // before DoModal blocks. The dialog gets a pointer to the orders, which stay valid for the
    // whole call, and only IDOK counts as a confirmed import.
    parts.runImportDialog = [this, &profile, &offered](const std::vector<STradeSignalItem>& orders) {
        offered = orders.size();
        // A file in a temporary folder keeps the dialog's settings apart from those of other runs.
        CDlgSignalImport dialog(nullptr, profile.Path() + "/win.ini");
        dialog.SetSignals(&orders);
        presenter.RunNextDialog([](CDialog& d) {
            qobject_cast<QPushButton*>(d.GetDlgItem(CDlgSignalImport::kImportId))->click();
            return d.GetModalResult();
        });
        return dialog.DoModal() == IDOK;
    };
    CPolicyImporter importer(parts);
    CClientRequestHandler::SDependencies deps = HandlerParts();
    deps.importSignals = [&importer](const SQORBRequestItem& item) { importer.ImportTradeSignals(item.Packet()); };
    // Replaces the handler from SetUp. The processor picks it up with the next request, and the
    // link thread is not disturbed, since it only posts to the queue.
    handler = std::make_unique<CClientRequestHandler>(std::move(deps));

    // A 28-byte block precedes the orders. Its first word, 41, is the mark checked in the settings
    // at the end, and its last word, at offset 24, is the number of orders that follow.
    peers::Bytes body(28, 0);
    le::Put32(body.data(), 41);
    le::Put32(body.data() + 8, 20240101);
    le::Put32(body.data() + 24, 2);
    for (const char* code : {"600000", "600036"}) {
        STradeSignalItem item = import_fixture::BuySignal(code);
        item.Set(signal_item_field::kTradeDate, kTue);
        // The fifth character tells the codes apart: '0' in 600000 gives group id 10, '3' in
        // 600036 gives 20. The ids differ so that the orders end up in two groups rather than one.
        item.Set(signal_item_field::kSignalGroupId, code[4] == '0' ? 10 : 20);
        body.insert(body.end(), item.Bytes().begin(), item.Bytes().end());
    }
    ASSERT_TRUE(ClientSends({CMarketDataClientPeer::Packet(8040, body)}));
    WorkOff(1);
    // Counts live groups only, so others in the store would not disturb the result.
    const auto live = [&store] {
        std::size_t n = 0;
        for (const SPolicyGroup* group : store.Groups())
            n += group->IsLive() ? 1 : 0;
        return n;
    };
    // On a timeout the importer's first message, if there was one, is printed as the likely
    // reason.
    ASSERT_TRUE(PumpUntilOrCap([&] { return live() == 2; })) << (ui->questions.empty() ? "" : ui->questions[0]);
    EXPECT_EQ(offered, 2u);
    // The packet's first word has been stored as the import mark.
    EXPECT_EQ(settings.Get(settings_field::kImportMark1), 41u);
}

}  // namespace

TEST_F(ClientRequestsThroughTheView, TheClientsDropFlagFreesWhatWaitsBeforeItsEndIsQueued)
{
    std::vector<BYTE> settingsBody(16, 0);
    std::vector<peers::Bytes> script{VersionPacket("行情客户端", 20240101), CMarketDataClientPeer::GroupListRequest()};
    // The trailing 1 sets the drop flag of the run, which AllowedQuery's sibling test for transfer
    // runs leaves out.
    for (peers::Bytes& packet : CMarketDataClientPeer::TransferRun({{1, 0, 8180, settingsBody}}, 1))
        script.push_back(std::move(packet));
    ASSERT_TRUE(WaitUntil([&] { return client.SendScript(script); }));
    // Version, group list request and the run's opening, single request and end make five packets.
    ASSERT_TRUE(PumpUntilOrCap([&] { return queued.load() == 5; }));
    // Only the run's end is left; outside an allowed run it is refused with a notice.
    ASSERT_EQ(view->ClientRequests()->Queue().Count(), 1u);
    rig.clock.Advance(CQueuedRequestProcessor::kIntervalMs);
    ASSERT_TRUE(client.WaitForKind(8010));
    std::vector<std::uint32_t> kinds;
    for (const auto& packet : client.Packets())
        kinds.push_back(packet.kind);
    // The single notice is all the client receives: the group list request and the run's request
    // were dropped from the queue, so neither gets an answer.
    EXPECT_EQ(kinds, std::vector<std::uint32_t>{8010});
}
