/*
 * Feeds the request handler with client packets and watches what leaves it: boxes and notices in
 * the recording ui, packets to the client in the peer manager, and the dates handed to
 * setTransferInfo. A data query has to pass the checks of account and date, the user's consent and
 * the download before its batch goes out. A transfer run needs the same consent before its
 * requests are served. The last case closes an open question from outside and empties the queue
 * behind it.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestHandler.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CTransDataManager.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/ClientLinkTestKit.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/SQORBRequestItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "support/ScriptedPresenter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace client_link_test;

namespace {

// The high half is 7 and the low half 0x11; requests carry the two separately, low half first, as
// 0x11, 0x7.
constexpr std::int64_t kAccount = 0x0000000700000011;

// A query of 28 bytes with its date at offset 8, sent for the current account.
SQORBRequestItem Query(DWORD date)
{
    std::vector<BYTE> packet = Packet(8050, 28);
    le::Put32(packet.data() + 8, date);
    return {0x11, 0x7, packet};
}

class ClientRequestHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        CClientRequestHandler::SDependencies deps;
        deps.manager = &manager;
        deps.ui = &ui;
        // The callbacks capture this and read the members when called, so a test can still change
        // the client, the lists or the refresh result after SetUp.
        deps.client = [this] { return client; };
        deps.fundAccount = [] { return kAccount; };
        deps.data.serverDate = [] { return DWORD{20261215}; };
        deps.data.setTransferInfo = [this](DWORD date, DWORD time) {
            transfers.push_back(std::to_string(date) + "/" + std::to_string(time));
        };
        deps.data.refresh = [this](std::string& text) {
            text = refreshText;
            return refreshResult;
        };
        // The completeness check passes in every test here, so an incomplete download can only
        // come from refreshResult.
        deps.data.checkComplete = [](std::string&) { return 1; };
        deps.data.lists = [this] { return lists; };
        deps.transfer = &transfer;
        deps.store = &store;
        handler = std::make_unique<CClientRequestHandler>(std::move(deps));
    }

    // The order of the members matters: the transfer manager and the handler point to those
    // declared above them, and the handler, declared last, is destroyed first.
    ClientPeerManager manager;
    RecordingUi ui;
    SClientIdentity client{"行情", 20240101};
    std::vector<std::string> transfers;
    std::string refreshText;
    int refreshResult = 1;
    SAccountDataLists lists;
    CTransDataManager transfer{&manager, nullptr, {}};
    CRichesManagerSetting settings;
    CPolicyGroupManager store{settings};
    std::unique_ptr<CClientRequestHandler> handler;
};

TEST_F(ClientRequestHandler, QueryDatedInTheFutureIsRefusedWithoutAQuestion)
{
    // One day past the server date of 20261215. The box ends with the date asked for, and the user
    // is never asked for consent.
    handler->HandleClientRequest(Query(20261216));
    EXPECT_EQ(ui.log, std::vector<std::string>{"box1:错误:请确认查询日期，不能大于当前日期-20261216"});
    EXPECT_TRUE(manager.toClient.empty());
    EXPECT_TRUE(transfers.empty());
}

TEST_F(ClientRequestHandler, QueryTooShortForItsDateIsDropped)
{
    // The date takes bytes 8 to 11, so a packet needs 12 of them; this one is a byte short and is
    // dropped with neither a box nor a notice.
    handler->HandleClientRequest(SQORBRequestItem(0x11, 0x7, Packet(8050, 11)));
    EXPECT_TRUE(ui.log.empty());
    EXPECT_TRUE(manager.toClient.empty());
}

TEST_F(ClientRequestHandler, RefusedQuestionTellsTheClient)
{
    // The scripted Cancel answers the consent question; the refusal then goes to the client as an
    // 8010 notice, logged by the ui and not by the manager.
    ui.answers = {IDCANCEL};
    handler->HandleClientRequest(Query(20261215));
    EXPECT_EQ(ui.log, (std::vector<std::string>{
                          "box2:查询信息:  是否授权 行情 查询您的信息\r\n\r\n     查询内容包括：成交、持仓等信息\r\n",
                          "8010:用户点击取消"}));
    EXPECT_TRUE(transfers.empty());
}

TEST_F(ClientRequestHandler, AllowedQuerySendsTheListsWithRecordsInOneBatch)
{
    lists.funds.resize(1);
    lists.holdings.resize(2);
    handler->HandleClientRequest(Query(20261201));
    EXPECT_EQ(ui.log.size(), 1u);  // the question only
    EXPECT_EQ(manager.ClientKinds(), (std::vector<DWORD>{8110, 8060, 8070, 8120}));
    // The start packet bears the server date, not the earlier date the query asked for.
    EXPECT_EQ(le::Get32(manager.toClient[0].data() + 12), 20261215u);
    EXPECT_EQ(le::Get32(manager.toClient[0].data() + 16), 93005u);
    EXPECT_EQ(le::Get64(manager.toClient[2].data() + 8), static_cast<std::uint64_t>(kAccount));
    // Two calls: the date asked for with time 0, and then the date and time stamped on the batch.
    // Without records, as in the next test, only the first one is made.
    EXPECT_EQ(transfers, (std::vector<std::string>{"20261201/0", "20261215/93005"}));
}

TEST_F(ClientRequestHandler, AllowedQueryWithoutRecordsSendsNothingAtAll)
{
    handler->HandleClientRequest(Query(20261215));
    EXPECT_TRUE(manager.toClient.empty());
    EXPECT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(transfers, std::vector<std::string>{"20261215/0"});
}

TEST_F(ClientRequestHandler, IncompleteDownloadIsToldWithItsReason)
{
    // A record is there to be sent, so the empty client list below is owed to the failed refresh
    // and not to a lack of data.
    lists.funds.resize(1);
    // Without a reason the notice stands alone; with one, a full-width colon and the reason are
    // added to it.
    for (const auto& [reason, notice] :
         {std::pair<std::string, std::string>{"", "8010:交易端数据未全部下载完成"},
          std::pair<std::string, std::string>{"数据下载超时。", "8010:交易端数据未全部下载完成：数据下载超时。"}}) {
        ui.log.clear();
        refreshResult = 0;
        refreshText = reason;
        handler->HandleClientRequest(Query(20261215));
        ASSERT_EQ(ui.log.size(), 2u);
        EXPECT_EQ(ui.log[1], notice);
        EXPECT_TRUE(manager.toClient.empty());
    }
}

TEST_F(ClientRequestHandler, TransferRunOpensOnlyAfterTheUsersYes)
{
    const SQORBRequestItem start(0x11, 0x7, RunStart(2));
    ui.answers = {IDCANCEL};
    handler->HandleClientRequest(start);
    EXPECT_EQ(ui.log.back(), "8010:用户点击取消");
    // This question is indented by one space more than that of a data query, so the whole text is
    // compared.
    EXPECT_EQ(ui.log.front(),
              "box2:查询信息:  是否授权 行情 查询您的信息\r\n\r\n      查询内容包括：成交、持仓等信息\r\n");
    EXPECT_FALSE(transfer.RunActive());
    // A request of a run nobody allowed is refused by a notice.
    handler->HandleClientRequest(SQORBRequestItem(0x11, 0x7, Request(1, 0, 8180, std::vector<BYTE>(16))));
    EXPECT_EQ(ui.log.back(), "8010:数据请求未经用户授权");
    EXPECT_TRUE(manager.toClient.empty());

    // The one scripted Cancel is used up, and the ui now agrees. The same start packet opens the
    // run, and the request refused above is served with 8200 and 8201.
    handler->HandleClientRequest(start);
    EXPECT_TRUE(transfer.RunActive());
    handler->HandleClientRequest(SQORBRequestItem(0x11, 0x7, Request(1, 0, 8180, std::vector<BYTE>(16))));
    EXPECT_EQ(manager.ClientKinds(), (std::vector<DWORD>{8200, 8201}));
}

TEST_F(ClientRequestHandler, GroupListWithoutASubmittableGroupStillAnswers)
{
    // The store holds no groups: the user is told so, and the client still gets an 8140 packet
    // that is nothing but its 28-byte head.
    handler->HandleClientRequest(SQORBRequestItem(0x11, 0x7, Packet(8130, 24)));
    EXPECT_EQ(ui.log, std::vector<std::string>{"box1:提示:交易端无可申请的条件单或所申请的条件单不能删除。"});
    ASSERT_EQ(manager.toClient.size(), 1u);
    EXPECT_EQ(manager.toClient[0], ClientPacket(8140, 28));
}

TEST_F(ClientRequestHandler, RequestOfAnotherAccountGoesNoFurther)
{
    // Only the high half differs, 8 in place of 7. The same packet was answered in the test above,
    // so the account is checked before the request is worked on.
    handler->HandleClientRequest(SQORBRequestItem(0x11, 0x8, Packet(8130, 24)));
    EXPECT_EQ(ui.log, std::vector<std::string>{"box1:错误:非当前资金账号，请确认资金账号一致性"});
    EXPECT_TRUE(manager.toClient.empty());
}

// The client's end of run with its drop flag while the question is open: the question closes
// and what waited behind it is freed unworked.
TEST_F(ClientRequestHandler, CancelClosesTheOpenQuestionAndDropsTheQueue)
{
    CClientRequestQueue queue;
    ASSERT_TRUE(queue.Post(0x11, 0x7, Packet(8130, 24)));
    ASSERT_TRUE(queue.Post(0x11, 0x7, Packet(8130, 24)));
    ScriptedPresenter presenter;
    int result = 0;
    // The callback runs in place of the modal loop, so the cancel arrives while DoModal is still
    // on the stack, as it would from a client.
    presenter.RunNextDialog([&](CDialog& d) {
        handler->CancelPendingRequests(queue);
        EXPECT_EQ(queue.Count(), 0u);
        EXPECT_TRUE(d.IsModalRunning());  // closed by its own loop, not from inside this call
        // Delivers the close that the cancel has posted; only now may the dialog end. The -1
        // returned for a dialog still running cannot pass for IDCANCEL in the final check.
        QCoreApplication::sendPostedEvents();
        return d.IsModalRunning() ? -1 : d.GetModalResult();
    });
    CDlgQORBRequestMsg question(nullptr);
    question.SetMessage(2, CClientRequestHandler::PermissionQuestion("行情", true), "查询信息");
    result = question.DoModal();
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
