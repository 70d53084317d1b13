/*
 * Drives the service that answers a client's data requests during a transfer run, and checks what
 * goes to the server side and what comes back to the client. A run start opens the run for one
 * account; requests are then forwarded through the recording manager or answered from local data,
 * until a run end, a failure, a timeout or a cancel closes it. Serving a forwarded request blocks
 * while it waits, so each test queues the answer, clock step or window message before the wait
 * begins. The answers are then compared by byte offset.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/CTransDataManager.h"

#include "../Engine/RecordFixture.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/ClientLinkTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Records/ZeltPacketHead.h"
#include "Platform/GbkCodec.h"
#include "support/FakeClockScope.h"
#include "support/LaterQueue.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace client_link_test;

namespace {

// In little-endian hex this is 81 6d 0d 00, the form in which it turns up in the expected
// shareholder bytes below.
constexpr std::int64_t kTransAccount = 880001;

// A failure answer carries its text as zero-terminated GBK from byte 13, behind the request number
// at 8 and the 4-byte result at 9.
std::string FailureText(const std::vector<BYTE>& packet)
{
    return plat::GbkToUtf8(reinterpret_cast<const char*>(packet.data() + 13));
}

// Holds the service together with the clock, host and manager it works on. The service is declared
// after them because it keeps pointers to the manager and the clock, and it is created in SetUp
// once the host is in place.
class TransDataManager : public ::testing::Test {
protected:
    LaterQueue m_later;

    void SetUp() override
    {
        ASSERT_TRUE(clock.SetServerTime(20261215, 100000));
        host.CreateMainWindow();
        SetPentrixHost(&host);
        service = std::make_unique<CTransDataManager>(
            &manager, &clock,
            CTransDataManager::SLocalData{[this](DWORD date) {
                                              // Keeps the date the service passes in, so a test
                                              // can tell that it was read from the right place in
                                              // the request body.
                                              askedDate = date;
                                              return importedIds;
                                          },
                                          [] {
                                              return SGroupSettingsValues{3, 1, 2.5f};
                                          }});
    }
    void TearDown() override
    {
        // The service goes first, while the host and its main window still exist.
        service.reset();
        SetPentrixHost(nullptr);
        host.mainWindow.DestroyWindow();
    }

    // Queued work runs when messages are next pumped, which for a forwarded request is inside the
    // service's own wait.
    void Later(std::function<void()> work) { m_later.Post(std::move(work)); }
    // Answers every forwarded request later, through the progress window, as the channel does.
    void AnswerWith(std::function<std::unique_ptr<reqdata_test::Event>(const SentForClient&)> answer)
    {
        // The answer function is captured by value because the handler is called long after
        // AnswerWith has returned.
        manager.onRequest = [this, answer](const SentForClient& sent) {
            // The event is held by a shared pointer since std::function needs a copyable capture,
            // and it must live until the queued message is delivered.
            std::shared_ptr<reqdata_test::Event> event = answer(sent);
            Later([this, event] {
                // The work may run late, so it checks that there is an event to deliver and that
                // the service still exists.
                if (event != nullptr && service != nullptr)
                    (void)service->ProgressWindow()->SendMessage(::WM_KYVERN_EVENT, event->Param());
            });
        };
    }
    // Returns the service's result. The error goes through a local string, so the caller's string
    // is overwritten even when no error is set, and a text from an earlier call cannot linger.
    int Serve(const std::vector<BYTE>& packet, std::string* error = nullptr, std::int64_t account = kTransAccount)
    {
        std::string text;
        const int result = service->RequestDataFromCalvox(packet, account, &text);
        if (error != nullptr)
            *error = text;
        return result;
    }
    void OpenRun()
    {
        ASSERT_EQ(Serve(RunStart(5)), 1);
        // Drops the acknowledgement of the run start, so that tests count just the packets that
        // follow it.
        manager.toClient.clear();
    }

    FakeClockScope fake;
    CPolicyClock clock;
    PentrixTestHost host;
    ClientPeerManager manager;
    std::vector<std::int32_t> importedIds;
    DWORD askedDate = 0;
    std::unique_ptr<CTransDataManager> service;
};

TEST_F(TransDataManager, RunIsAcknowledgedAndShowsTheProgressUntilItEnds)
{
    ASSERT_EQ(Serve(RunStart(3)), 1);
    EXPECT_TRUE(service->ProgressWindow()->IsShowing());
    // The count at offset 8 of the run start becomes the progress maximum.
    EXPECT_EQ(service->ProgressWindow()->Maximum(), 3);
    EXPECT_EQ(service->State(), CTransDataManager::EState::RunStarted);
    ASSERT_EQ(Serve(Packet(transfer_kind::kRunEnd, 8)), 1);
    EXPECT_FALSE(service->ProgressWindow()->IsShowing());
    EXPECT_EQ(service->State(), CTransDataManager::EState::RunEnded);
    ASSERT_EQ(manager.toClient.size(), 2u);
    // Acknowledgements repeat the kind in a 24-byte packet whose bytes after the head are zero.
    EXPECT_EQ(manager.toClient[0], Packet(transfer_kind::kRunStart, 24));
    EXPECT_EQ(manager.toClient[1], Packet(transfer_kind::kRunEnd, 24));

    std::string error;
    // An empty packet and, below, a kind the service does not handle give 0. A refused request of
    // its own kind still gives 1, so the result alone does not tell success.
    EXPECT_EQ(service->RequestDataFromCalvox({}, kTransAccount, &error), 0);
    EXPECT_EQ(error, "CTransDataManager::RequestDataFromCalvox  pPacket==NULL");
    EXPECT_EQ(Serve(Packet(8040, 40)), 0);
}

// Requests and ends of run only inside a run the user allowed for that very account.
TEST_F(TransDataManager, RequestsOutsideAnAllowedRunAreRefused)
{
    // The kind and the 16-byte body are ones an allowed run would serve, so the refusal can come
    // from the missing run alone.
    const auto request = Request(1, 0, transfer_kind::kGroupSettings, std::vector<BYTE>(16));
    std::string error;
    EXPECT_EQ(Serve(request, &error), 1);
    EXPECT_EQ(error, "数据请求未经用户授权");

    OpenRun();
    EXPECT_EQ(Serve(request, &error, kTransAccount + 1), 1);
    EXPECT_EQ(error, "数据请求未经用户授权");
    EXPECT_EQ(Serve(Packet(transfer_kind::kRunEnd, 8), &error, kTransAccount + 1), 1);
    EXPECT_EQ(error, "数据请求未经用户授权");
    // An unauthorized packet is reported through the error text alone; the client gets no answer
    // packet for it.
    EXPECT_TRUE(manager.toClient.empty());
    // The run end sent for the other account must not close this account's run.
    EXPECT_TRUE(service->RunActive());

    ASSERT_EQ(Serve(Packet(transfer_kind::kRunEnd, 8)), 1);
    manager.toClient.clear();
    EXPECT_EQ(Serve(request, &error), 1);
    EXPECT_EQ(error, "数据请求未经用户授权");
    EXPECT_TRUE(manager.toClient.empty());
}

// One request kind with its body and the code expected at the manager. The code differs from the
// kind for text queries: 410502 goes out as 2015.
struct KindCase {
    const char* name;
    DWORD kind;
    std::vector<BYTE> body;
    int sentCode;  // 0: refused with "不支持的包类型"
};

class TransDataAllowList : public TransDataManager, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TransDataAllowList, ForwardsOnlyReadOnlyQueries)
{
    OpenRun();
    const KindCase& c = GetParam();
    AnswerWith([](const SentForClient& sent) {
        // A text query is answered with text, the other kinds with three raw bytes under the code
        // they were sent with.
        return sent.code == 2015
                   ? reqdata_test::TextAnswer(sent.id, sent.reply, "410502", "fundbal;1;")
                   : std::make_unique<reqdata_test::Event>(KyvernEventAnswer, sent.id, sent.reply,
                                                           static_cast<WORD>(sent.code), std::vector<BYTE>{7, 8, 9});
    });
    std::string error;
    ASSERT_EQ(Serve(Request(2, 0, c.kind, c.body), &error), 1);
    ASSERT_EQ(manager.toClient.size(), 1u);
    const std::vector<BYTE>& answer = manager.toClient[0];
    if (c.sentCode == 0) {
        EXPECT_TRUE(manager.requests.empty());
        EXPECT_EQ(error, "不支持的包类型");
        // A refusal is an answer head without any data behind it, and it ends the run, unlike the
        // authorization refusal above.
        EXPECT_EQ(answer.size(), kTransferAnswerHeadSize);
        EXPECT_EQ(FailureText(answer), "不支持的包类型");
        EXPECT_FALSE(service->RunActive());
        return;
    }
    ASSERT_EQ(manager.requests.size(), 1u);
    const SentForClient& sent = manager.requests[0];
    EXPECT_EQ(sent.code, c.sentCode);
    EXPECT_EQ(sent.reply, service->GetProgressWnd());
    if (c.sentCode == 2015) {
        // Our head, not the client's: bytes 0-706 come from the account's own head fill.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.body.data() + 8), 4), "0102");
        // TextBody fills the client's head with 'X', so a zero here shows that the head was
        // replaced and not just patched at offset 8.
        EXPECT_EQ(sent.body[0], 0);
        // From byte 707 on, the client's query goes out unchanged.
        EXPECT_EQ(std::vector<BYTE>(sent.body.begin() + 707, sent.body.end()),
                  std::vector<BYTE>(c.body.begin() + 707, c.body.end()));
    } else {
        EXPECT_EQ(sent.body, c.body);
    }
    EXPECT_TRUE(error.empty());
    // A result of 1 marks success.
    EXPECT_EQ(le::Get32(answer.data() + 9), 1u);
    // The answer names a text query by its function number, 410502, and not by the 2015 it
    // travelled under.
    EXPECT_EQ(le::Get32(answer.data() + 118), c.sentCode == 2015 ? 410502u : c.kind);
    EXPECT_EQ(le::Get32(answer.data() + 114), answer.size() - kTransferAnswerHeadSize);
    // The request's own number comes back, so the client can match the answer to it.
    EXPECT_EQ(answer[8], 2);
}

// For a text query the number after FUN= has to be the requested kind as a whole: FUN=4105021
// starts with 410502 and is still refused. Orders, transfers and changes are refused whatever
// their body says.
INSTANTIATE_TEST_SUITE_P(
    ClientLink, TransDataAllowList,
    ::testing::Values(KindCase{"fundsAsTextQuery", 410502, TextBody("FUN=410502&TBL_IN=fundid;1;"), 2015},
                      KindCase{"groupListAsItself", 6110, {1, 2, 3, 4}, 6110},
                      KindCase{"historyGroups", 5400, {5}, 5400},
                      KindCase{"orderRefused", 410411, TextBody("FUN=410411&TBL_IN=a;1;"), 0},
                      KindCase{"bankTransferRefused", 410608, TextBody("FUN=410608&TBL_IN=a;1;"), 0},
                      KindCase{"rawTextRequestRefused", 2015, TextBody("FUN=410411&TBL_IN=a;1;"), 0},
                      KindCase{"groupChangeRefused", 6112, {1}, 0}, KindCase{"watchListChangeRefused", 7002, {1}, 0},
                      KindCase{"textNamingAnotherFunction", 410502, TextBody("FUN=410411&TBL_IN=a;1;"), 0},
                      KindCase{"textPrefixOnly", 410502, TextBody("FUN=4105021"), 0},
                      KindCase{"textLengthWrong", 410502,
                               [] {
                                   // One byte behind an otherwise valid query is enough to have it
                                   // refused.
                                   auto body = TextBody("FUN=410502");
                                   body.push_back(0);
                                   return body;
                               }(),
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs the timeout byte of a request with the seconds the service should wait: 1 and 179 are used
// as they are, while 0 and 200 give 60.
struct TimeoutCase {
    const char* name;
    BYTE byte;
    int seconds;
};

class TransDataTimeouts : public TransDataManager, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TransDataTimeouts, WaitsTheRequestsOwnTimeOutOrAMinute)
{
    OpenRun();
    const int seconds = GetParam().seconds;
    // Nothing answers: just before the limit the wait goes on, at the limit it gives up.
    manager.onRequest = [this, seconds](const SentForClient&) {
        Later([this, seconds] {
            // For the byte 179 this is 178,999 ms, one short of the limit.
            fake.Advance(static_cast<std::uint64_t>(seconds) * 1000 - 1);
            EXPECT_TRUE(manager.toClient.empty());
            // The last millisecond is queued as separate work, so the service's wait gets a turn
            // in between and would show if it gave up too early.
            Later([this] { fake.Advance(1); });
        });
    };
    std::string error;
    ASSERT_EQ(Serve(Request(4, GetParam().byte, 410503, TextBody("FUN=410503&TBL_IN=a;1;")), &error), 1);
    ASSERT_EQ(manager.requests.size(), 1u);
    EXPECT_EQ(manager.requests[0].timeout, seconds);
    EXPECT_EQ(error, "持仓明细-数据下载超时！");
    ASSERT_EQ(manager.toClient.size(), 1u);
    EXPECT_EQ(FailureText(manager.toClient[0]), "持仓明细-数据下载超时！");
    EXPECT_EQ(manager.toClient[0][8], 4);
    // Giving up also cancels the request at the manager, under the id it was sent with.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{manager.requests[0].id});
    EXPECT_EQ(service->ProgressWindow()->Text(), "持仓明细-数据下载超时！");
}

INSTANTIATE_TEST_SUITE_P(ClientLink, TransDataTimeouts,
                         ::testing::Values(TimeoutCase{"zeroByte", 0, 60}, TimeoutCase{"overLimit", 200, 60},
                                           TimeoutCase{"atLimit", 179, 179}, TimeoutCase{"oneSecond", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransDataManager, AnswerFailuresReachTheClientAndEndTheRun)
{
    // Each case is one way for a forwarded request to fail, with the text that both the client and
    // the progress window must then show.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<reqdata_test::Event>(const SentForClient&)> answer;
        std::string text;
    };
    const Case cases[] = {
        {"error", [](const SentForClient& s) { return reqdata_test::ErrorAnswer(s.id, s.reply, "无此账户"); },
         "无此账户"},
        {"rejection",
         [](const SentForClient& s) {
             // In a rejection the GBK text starts behind 20 other bytes of the body and ends with
             // a zero.
             std::vector<BYTE> body(20, 0);
             const std::string gbk = plat::Utf8ToGbk("服务器拒绝");
             body.insert(body.end(), gbk.begin(), gbk.end());
             body.push_back(0);
             return std::make_unique<reqdata_test::Event>(KyvernEventAnswer, s.id, s.reply, 6100, body);
         },
         "服务器拒绝"},
        {"channelTimeout",
         [](const SentForClient& s) {
             // This event brings no text, so the expected one has to come from the service itself.
             return std::make_unique<reqdata_test::Event>(KyvernEventTimeout, s.id, s.reply, 6110, std::vector<BYTE>{});
         },
         "数据请求超时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every failure ends the run, so each round needs a new one; opening it also empties the
        // list of client packets.
        OpenRun();
        AnswerWith(c.answer);
        std::string error;
        ASSERT_EQ(Serve(Request(1, 5, 6110, {1}), &error), 1);
        ASSERT_EQ(manager.toClient.size(), 1u);
        EXPECT_EQ(FailureText(manager.toClient[0]), c.text);
        EXPECT_FALSE(service->RunActive());
        EXPECT_EQ(service->ProgressWindow()->Text(), c.text);
    }
}

TEST_F(TransDataManager, AnswerOfAnotherRequestIsNotTaken)
{
    OpenRun();
    manager.onRequest = [this](const SentForClient& sent) {
        // The stray event differs from the right one in its id and data alone, and it is delivered
        // first, so a service that ignored the id would answer with 6, 6.
        auto stray = std::make_shared<reqdata_test::Event>(KyvernEventAnswer, sent.id + 7, sent.reply, 6110,
                                                           std::vector<BYTE>{6, 6});
        auto own = std::make_shared<reqdata_test::Event>(KyvernEventAnswer, sent.id, sent.reply, 6110,
                                                         std::vector<BYTE>{1, 2});
        Later([this, stray, own] {
            (void)service->ProgressWindow()->SendMessage(::WM_KYVERN_EVENT, stray->Param());
            (void)service->ProgressWindow()->SendMessage(::WM_KYVERN_EVENT, own->Param());
        });
    };
    ASSERT_EQ(Serve(Request(1, 5, 6110, {1})), 1);
    ASSERT_EQ(manager.toClient.size(), 1u);
    // The data of an answer starts at byte 138, behind the head.
    EXPECT_EQ(std::vector<BYTE>(manager.toClient[0].begin() + 138, manager.toClient[0].end()),
              (std::vector<BYTE>{1, 2}));
}

TEST_F(TransDataManager, SecondRequestWhileOneWaitsIsRefusedAsBusy)
{
    OpenRun();
    std::string nestedError;
    int nestedResult = -1;
    manager.onRequest = [&](const SentForClient& sent) {
        // The manager records a request before it calls this handler, so the size is 1 for the
        // first one. The check keeps a wrongly forwarded second request from nesting again.
        if (manager.requests.size() > 1)
            return;
        auto own =
            std::make_shared<reqdata_test::Event>(KyvernEventAnswer, sent.id, sent.reply, 6120, std::vector<BYTE>{1});
        Later([&, own] {
            // This runs inside the wait of the first request, and the first answer is delivered
            // only after the nested call has returned.
            nestedResult = Serve(Request(2, 5, 6111, {2}), &nestedError);
            (void)service->ProgressWindow()->SendMessage(::WM_KYVERN_EVENT, own->Param());
        });
    };
    ASSERT_EQ(Serve(Request(1, 5, 6120, {1})), 1);
    EXPECT_EQ(nestedResult, 1);
    EXPECT_EQ(nestedError, "数据请求中...");
    // The busy refusal neither reaches the manager nor sends the client a packet, and the first
    // request still completes.
    EXPECT_EQ(manager.requests.size(), 1u);
    ASSERT_EQ(manager.toClient.size(), 1u);  // only the first request's answer
    EXPECT_EQ(le::Get32(manager.toClient[0].data() + 118), 6120u);
}

TEST_F(TransDataManager, RunOlderThanFiveMinutesTimesOutOnceItHasMadeRequests)
{
    // Only started: the run waits for its first request as long as it takes.
    OpenRun();
    // 301,000 ms is one second past the five minutes, yet a run without requests stays open.
    fake.Advance(301'000);
    EXPECT_TRUE(manager.toClient.empty());
    EXPECT_TRUE(service->RunActive());

    AnswerWith([](const SentForClient& s) {
        return std::make_unique<reqdata_test::Event>(KyvernEventAnswer, s.id, s.reply, 6110, std::vector<BYTE>{1});
    });
    // The request itself succeeds although the run is already too old; the age is acted on at the
    // next tick of the window's timer.
    ASSERT_EQ(Serve(Request(1, 5, 6110, {1})), 1);
    manager.toClient.clear();
    fake.Advance(1'000);  // the progress window's second timer looks at the run
    ASSERT_EQ(manager.toClient.size(), 1u);
    // A failure of the run as a whole carries this number in the byte where an answer has its
    // request number.
    EXPECT_EQ(manager.toClient[0][8], kRunFailureNumber);
    EXPECT_EQ(FailureText(manager.toClient[0]), "数据请求超时！");
    EXPECT_FALSE(service->RunActive());
    // Five more seconds must not send the failure a second time.
    fake.Advance(5'000);
    EXPECT_EQ(manager.toClient.size(), 1u);
}

TEST_F(TransDataManager, UserCancelInTheProgressWindowEndsTheRun)
{
    OpenRun();
    manager.onRequest = [this](const SentForClient&) {
        // The close message arrives while the service waits for an answer that never comes, so
        // cancelling is what ends the wait.
        Later([this] { service->ProgressWindow()->SendMessage(WM_CLOSE); });
    };
    ASSERT_EQ(Serve(Request(1, 5, 6110, {1})), 1);
    ASSERT_FALSE(manager.toClient.empty());
    EXPECT_EQ(manager.toClient[0][8], kRunFailureNumber);
    EXPECT_EQ(FailureText(manager.toClient[0]), "用户点击取消！");
    // The request still open at the manager is cancelled along with the run.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{manager.requests[0].id});
    EXPECT_FALSE(service->RunActive());
}

TEST_F(TransDataManager, MalformedPacketsAreDroppedWhole)
{
    OpenRun();
    std::vector<BYTE> bodyPastEnd = Request(1, 5, 6110, {1, 2});
    // The body length now claims 3 bytes where 2 follow.
    le::Put32(bodyPastEnd.data() + 10, 3);
    std::vector<BYTE> sizeNotItsOwn = Request(1, 5, 6110, {1});
    // The length in the packet head no longer matches the bytes handed over.
    le::Put32(sizeNotItsOwn.data() + 4, 40);
    // The list also holds requests of too few bytes, a body one byte over the maximum, a run start
    // one byte short of its count, and four bytes that cannot even hold a head.
    const std::vector<std::vector<BYTE>> packets = {
        Packet(transfer_kind::kRequest, 18),
        Packet(transfer_kind::kRequest, 33),
        bodyPastEnd,
        Request(1, 5, 6110, std::vector<BYTE>(kRequestMaxSize - kRequestHeadSize + 1)),
        sizeNotItsOwn,
        Packet(transfer_kind::kRunStart, 11),
        std::vector<BYTE>{7, 0, 0, 0}};
    for (const auto& packet : packets) {
        std::string error;
        // Dropping is silent: the result is 1 and there is no error text, no answer, and the run
        // goes on.
        EXPECT_EQ(Serve(packet, &error), 1);
        EXPECT_TRUE(error.empty());
    }
    EXPECT_TRUE(manager.requests.empty());
    EXPECT_TRUE(manager.toClient.empty());
    EXPECT_TRUE(service->RunActive());
}

TEST_F(TransDataManager, LocalRequestsAreBuiltHere)
{
    OpenRun();
    importedIds = {17, -2};
    std::vector<BYTE> body(16, 0);
    // The date is read from offset 8 of the body; the 99 behind it shows up again in the settings
    // answer.
    le::Put32(body.data() + 8, 20261215);
    le::Put32(body.data() + 12, 99);
    ASSERT_EQ(Serve(Request(1, 0, transfer_kind::kImportedGroups, body)), 1);
    EXPECT_EQ(askedDate, 20261215u);

    std::vector<BYTE> own(16, 0);
    // For shareholders the same offset holds a 64-bit fund id, here the account the run was opened
    // for.
    le::Put64(own.data() + 8, kTransAccount);
    ASSERT_EQ(Serve(Request(2, 0, transfer_kind::kShareholders, own)), 1);
    std::vector<BYTE> foreign(16, 0);
    le::Put64(foreign.data() + 8, 123);
    ASSERT_EQ(Serve(Request(3, 0, transfer_kind::kShareholders, foreign)), 1);
    ASSERT_EQ(Serve(Request(4, 0, transfer_kind::kGroupSettings, body)), 1);
    // A body too short for its values is dropped.
    ASSERT_EQ(Serve(Request(5, 0, transfer_kind::kGroupSettings, std::vector<BYTE>(15))), 1);
    // Five requests but four answers, since the short one gets none; none of them went to the
    // manager.
    ASSERT_EQ(manager.toClient.size(), 4u);
    EXPECT_TRUE(manager.requests.empty());

    const auto data = [&](std::size_t i) {
        return std::vector<BYTE>(manager.toClient[i].begin() + 138, manager.toClient[i].end());
    };
    EXPECT_EQ(le::Get32(manager.toClient[0].data() + 118), 8160u);
    // The length 0x28 is 40 bytes: 28 up to the count, 4 for the count of 2, and 4 for each id.
    // 5f293501 is the date 20261215, and feffffff is the id -2.
    EXPECT_TRUE(SameBytes(data(0), FromHex("e01f0000 28000000 5f293501 00000000 00000000 00000000 00000000 "
                                           "02000000 11000000 feffffff")));

    // A 36-byte head and one record of 353 bytes make 389, which is the 0x185 in the length field.
    // The record count stands at offset 32.
    std::vector<BYTE> shareholders(36 + 353, 0);
    PutHexAt(shareholders, 0, "ea1f0000 85010000 816d0d00 00000000");
    PutHexAt(shareholders, 32, "01000000");
    PutTextAt(shareholders, 36, "1");
    PutTextAt(shareholders, 38, "A123456789");
    PutHexAt(shareholders, 36 + 34, "816d0d00 00000000");
    EXPECT_TRUE(SameBytes(data(1), shareholders));
    // The requested id 123 (7b) is repeated in the answer, with a record count of zero.
    EXPECT_TRUE(SameBytes(data(2), FromHex("ea1f0000 24000000 7b000000 00000000 00000000 00000000 00000000 "
                                           "00000000 00000000")));  // another fund id: none, 36 bytes

    std::vector<BYTE> settings(158, 0);
    // 0x9e is the full 158 bytes; the date and the 99 (63) are copied from the request body.
    PutHexAt(settings, 0, "f41f0000 9e000000 5f293501 63000000");
    // The three values follow each other without padding, so the float starts at offset 34.
    PutHexAt(settings, 32, "03 01 00002040");  // 2.5f
    EXPECT_TRUE(SameBytes(data(3), settings));
    // Five requests came in, and the position stands at 5 with the dropped one among them.
    EXPECT_EQ(service->ProgressWindow()->Pos(), 5);
}

}  // namespace
