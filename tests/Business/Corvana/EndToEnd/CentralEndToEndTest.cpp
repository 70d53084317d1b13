// The central plug-in against the trading-server peer as the program runs it: the channel
// library bound from the program folder, a channel logged in with the demo account and taken
// into the session, a request sent through the manager to a window, its answer parsed.
#include "Business/Corvana/Session/CCorvanaObject.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Folders.h"
#include "Platform/Wait.h"
#include "Services/Settings/CSettings.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerDeployment.h"
#include "support/FakeClockScope.h"
#include "support/TempFolder.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

using namespace central_test;

namespace {

// A business window as far as answers go: it keeps the body of each answer it is sent.
class CReplyWindow final : public CWnd {
public:
    CReplyWindow()
    {
        (void)CreateMessageWindow();
        OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            events.push_back(record->event);
            ids.push_back(record->requestId);
            codes.push_back(record->functionCode);
            bodies.emplace_back(record->data, record->data + record->dataLength);
            return 0;
        });
    }
    ~CReplyWindow() override { DestroyWindow(); }

    std::vector<int> events;
    std::vector<unsigned> ids;
    std::vector<WORD> codes;
    std::vector<std::vector<BYTE>> bodies;
};

// Waits while messages flow; the real-time cap only keeps a broken channel from hanging the
// run, no outcome depends on it.
bool WaitUntil(const std::function<bool()>& condition)
{
    bool expired = false;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, [&expired] { expired = true; });
    cap.start(10'000);
    (void)plat::PumpUntil([&] { return expired || condition(); }, plat::kWaitForever);
    return condition();
}

TEST(CentralEndToEnd, ALoggedInChannelCarriesAManagerRequestAndItsAnswerIsParsed)
{
    FakeClockScope clock;
    TempFolder folder;
    const std::string program = folder.File("program/");
    std::filesystem::create_directories(program + "Settings");
    std::filesystem::create_directories(folder.File("app/"));
    std::filesystem::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini", program + "Settings/Deployment.ini");
    const std::string library = BuiltFile("Kyvern.so");
    ASSERT_TRUE(std::filesystem::exists(library)) << library;
    std::filesystem::create_symlink(library, program + "Kyvern.so");
    plat::SetProgramFolder(program);
    plat::SetUserFolders(folder.File("config/"), folder.File("data/"), folder.File("run/"));

    // The peer with the program's own deployment values and the demo accounts and answers.
    peers::trading::STradingServerPeerOptions options;
    std::string error;
    ASSERT_TRUE(peers::trading::LoadPeerDeployment(program + "Settings/Deployment.ini", options, error)) << error;
    auto fixtures =
        peers::trading::LoadPeerFixtures(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo", error);
    ASSERT_TRUE(fixtures) << error;
    options.fixtures = std::move(*fixtures);
    peers::trading::CTradingServerPeer peer(options);
    ASSERT_TRUE(peer.Start(error)) << error;
    peer.SetObserver([] { plat::WakeWaiters(); });

    CFakeHost host;
    int bridge = 0;
    host.appDir = folder.File("app/");
    host.stockBridge = &bridge;
    CSettings settings;
    CStandInTradeView view;
    CReplyWindow business;
    auto* object = new CCorvanaObject(settings);
    ASSERT_TRUE(object->Initialize(&host));
    object->SetTradeView(&view);

    // The login as the login step runs it, with the view as the channel's event window.
    IKyvernHelper* channel = object->CreateChannel();
    ASSERT_NE(channel, nullptr);
    channel->SetServer("127.0.0.1", peer.Port(), nullptr);
    const BYTE digest[16] = {};
    channel->SetLoginInfo("Z", "", "100200300", "123456", 0, "", "", digest, view.GetHwnd());
    object->Channels().SetPending(channel);
    ASSERT_EQ(channel->Connect() & 1, 1);
    char* records = nullptr;
    int count = 0;
    ASSERT_EQ(channel->Login(&records, &count), 1);
    ASSERT_EQ(count, 2);
    object->LoginParam().SetLoginKind("Z");
    object->LoginParam().SetAccount("100200300");
    object->LoginParam().SetPassword("123456");
    const auto adopted = object->AdoptLoggedInChannel(channel, records, count);
    channel->FreeBuffer(records);
    ASSERT_TRUE(adopted);
    EXPECT_EQ(object->Channels().Pending(), nullptr);
    EXPECT_EQ(object->GetCurrentChannel(), channel);
    EXPECT_TRUE(object->IsCurrentAccountLoggedIn());
    EXPECT_EQ(object->GetCurrentAccount()->FundAccount(0), 100200300);

    unsigned id = 0;
    object->Manager()->SendFundQuery(&id, business.GetSafeHwnd());
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitUntil([&] { return !business.events.empty(); }));
    EXPECT_EQ(business.events[0], KyvernEventAnswer);
    EXPECT_EQ(business.ids[0], id);
    EXPECT_EQ(business.codes[0], 2015);

    std::string function;
    CTextTable table;
    ASSERT_TRUE(object->Manager()->ParseAnswer(business.bodies[0].data(), &function, &table, FALSE));
    EXPECT_EQ(function, "410502");
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_STREQ(table.GetValue(1, "fundavl"), "185320.50");

    // The server got the head of login record 0 and the session's terminal text.
    const auto received = peer.Received();
    const auto request = std::find_if(received.rbegin(), received.rend(),
                                      [](const peers::trading::SPeerReceived& r) { return r.header.code == 2015; });
    ASSERT_NE(request, received.rend());
    SBizRequestHead head;
    ASSERT_TRUE(ReadBizRequestHead(request->body, head));
    EXPECT_EQ(head.customerId, 880001);
    EXPECT_EQ(head.branchCode, "0001");
    EXPECT_EQ(head.password, "123456");
    EXPECT_EQ(head.terminalText.rfind("PC;IIP=", 0), 0u) << head.terminalText;
    EXPECT_NE(head.terminalText.find(";100200300;OS="), std::string::npos) << head.terminalText;
    EXPECT_EQ(RequestTextOf(request->body), "FUN=410502&TBL_IN=fundid,moneytype,remark;,,;");

    object->Uninitialize();
    peer.Stop();
    plat::SetProgramFolder("");
    plat::SetUserFolders("", "", "");
}

}  // namespace
