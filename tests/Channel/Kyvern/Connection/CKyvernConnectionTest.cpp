// The connection worker's time-outs and its routing of requests, answers and closes, against
// the trading-server peer under a fake clock.
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"

#include <gtest/gtest.h>

using namespace kyvern_test;
using peers::trading::PeerFault;
using peers::trading::PeerStage;

namespace {

std::string HelperErrorText(CKyvernHelper* helper)
{
    std::string text;
    helper->GetLastErrorText(text);
    return text;
}

// Sends a request that is answered at once and waits for its answer: everything the worker
// had to do before it is done.
void Sync(CKyvernChannelRig& rig)
{
    const unsigned id = rig.SendText("410501");
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(id) == 1; }));
}

}  // namespace

TEST(KyvernConnection, KeyAgreementGetsTenSeconds)
{
    CKyvernChannelRig rig;
    rig.peer.SetFault(PeerStage::KeyAgreement, PeerFault::Stall);
    rig.AdvanceWhen([&] { return rig.peer.CountReceived(101) == 1; }, 10'001);
    EXPECT_EQ(rig.helper->Connect(), 0);
    EXPECT_EQ(HelperErrorText(rig.helper), "超时未完成协商密钥卡断");
    EXPECT_EQ(rig.helper->State(), 0);
}

TEST(KyvernConnection, LoginGetsThirtySecondsFromTheStartOfTheAttempt)
{
    CKyvernChannelRig rig;
    rig.peer.SetFault(PeerStage::Login, PeerFault::Stall);
    rig.SetLogin(kAccount);
    ASSERT_EQ(rig.helper->Connect(), 1);
    rig.Drive([&] {
        EXPECT_TRUE(rig.peer.WaitFor([&] { return rig.peer.CountReceived(2010) == 1; }));
        // Halfway the server says something, so the silence limit cannot be what ends it.
        rig.Advance(15'000);
        rig.peer.SendServerPair(7, 41);
        EXPECT_TRUE(rig.peer.WaitFor([&] { return rig.KeepAlivesAnswered() == 41; }));
        rig.Advance(15'001);
    });
    char* records = nullptr;
    int count = -1;
    EXPECT_EQ(rig.helper->Login(&records, &count), 0);
    EXPECT_EQ(HelperErrorText(rig.helper), "超时未完成登录卡断");
    EXPECT_EQ(records, nullptr);
}

TEST(KyvernConnection, AFetchedVerificationCodeGivesTheLogin121Seconds)
{
    peers::trading::STradingServerPeerOptions options;
    options.helloFlag = 1;
    CKyvernChannelRig rig(options);
    rig.peer.SetFault(PeerStage::Login, PeerFault::Stall);
    rig.SetLogin(kAccount, kPassword, kVerificationCode);
    ASSERT_EQ(rig.helper->Connect(), kKyvernConnectedVerify);
    const BYTE size[8] = {80, 0, 0, 0, 25, 0, 0, 0};
    unsigned id = 0;
    rig.helper->SendRequest(&id, 112, size, sizeof size, rig.window.GetSafeHwnd(), 30);
    ASSERT_TRUE(rig.WaitForEvents(1));
    ASSERT_EQ(rig.window.events[0].functionCode, 112);

    rig.Drive([&] {
        EXPECT_TRUE(rig.peer.WaitFor([&] { return rig.peer.CountReceived(2010) == 1; }));
        // The hello flag lets keep-alives go before login; each answer keeps the line alive.
        for (int k = 1; k <= 12; ++k) {
            rig.Advance(10'001);
            EXPECT_TRUE(rig.peer.WaitFor([&] { return rig.KeepAlivesAnswered() == k; })) << k;
            if (k == 4) {
                EXPECT_EQ(rig.helper->State(), 30);  // past the 30 s a login without a code gets
            }
        }
        rig.Advance(1'000);  // 121,012 ms since the attempt began
    });
    char* records = nullptr;
    int count = 0;
    EXPECT_EQ(rig.helper->Login(&records, &count), 0);
    EXPECT_EQ(HelperErrorText(rig.helper), "验证码已经过期，请重新登录！");
}

TEST(KyvernConnection, LoginOnAnIdleHelperOnlyConnects)
{
    CKyvernChannelRig rig;
    rig.SetLogin(kAccount);
    // Once the client has the server's key (it then reports the address the server saw).
    rig.AdvanceWhen([&] { return rig.library->TerminalInfo().internetPort != "NA"; }, 30'001);
    char* records = nullptr;
    int count = 0;
    EXPECT_EQ(rig.helper->Login(&records, &count), 0);
    EXPECT_EQ(rig.peer.CountReceived(2010), 0u);
    // The silence limit ends it (nothing was received since the server's key), in the same
    // timer call that names a closed line.
    EXPECT_EQ(HelperErrorText(rig.helper), "创建连接失败！");
}

TEST(KyvernConnection, KeepAliveGoesAfterTenQuietSecondsAndTheAnswerKeepsTheLine)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.Advance(10'000);
    Sync(rig);  // the timer looked at exactly 10 s: not yet
    EXPECT_EQ(rig.peer.CountReceived(110), 0u);
    rig.Advance(10'001);
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.KeepAlivesAnswered() == 1; }));
    rig.Advance(10'001);
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.KeepAlivesAnswered() == 2; }));
    EXPECT_TRUE(rig.helper->IsLoggedIn());
    // The keep-alive: code 110, id 0, eight zero bytes, plain.
    for (const auto& r : rig.peer.Received()) {
        if (r.header.code != 110)
            continue;
        EXPECT_EQ(r.header.requestId, 0u);
        EXPECT_EQ(r.header.encrypted, 0);
        EXPECT_EQ(r.body, peers::trading::Bytes(8, 0));
    }
}

TEST(KyvernConnection, ThirtySilentSecondsCloseALoggedInChannel)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.SetAnswerKeepAlive(false);
    rig.peer.HoldAnswers(true);
    const unsigned id = rig.SendText("410502", 60);
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    rig.Advance(10'001);
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.CountReceived(110) == 1; }));
    rig.Advance(20'000);
    ASSERT_TRUE(rig.WaitForEvents(2));
    EXPECT_EQ(rig.window.events[0].event, KyvernEventDropped);
    EXPECT_EQ(rig.window.events[0].requestId, id);
    EXPECT_EQ(rig.window.events[0].functionCode, 0);
    EXPECT_EQ(rig.window.events[1].event, KyvernEventChannelLost);
    EXPECT_FALSE(rig.helper->IsLoggedIn());
}

TEST(KyvernConnection, ARequestTimesOutOnceAndItsLateAnswerIsDropped)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.HoldAnswers(true);
    const unsigned id = rig.SendText("410502", 5);
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    rig.peer.HoldAnswers(false);

    rig.Advance(5'000);
    Sync(rig);
    EXPECT_EQ(rig.window.CountFor(id), 0u);  // exactly 5 s is not yet late

    rig.Advance(1'000);  // the next one-second timer
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(id) == 1; }));
    EXPECT_EQ(rig.window.Find(id)->event, KyvernEventTimeout);
    EXPECT_EQ(rig.window.Find(id)->functionCode, 0);

    rig.peer.ReleaseHeldAnswers();
    Sync(rig);
    EXPECT_EQ(rig.window.CountFor(id), 1u);
}

TEST(KyvernConnection, KeepAlivesCarryAThirtySecondRequestToItsTimeOut)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.HoldAnswers(true);
    const unsigned id = rig.SendText("410502", 30);
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    for (int k = 1; k <= 2; ++k) {
        rig.Advance(10'001);
        ASSERT_TRUE(PumpUntilOrCap([&] { return rig.KeepAlivesAnswered() == k; }));
    }
    EXPECT_EQ(rig.window.CountFor(id), 0u);
    rig.Advance(9'999);  // 30,001 ms after it was queued
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(id) == 1; }));
    EXPECT_EQ(rig.window.Find(id)->event, KyvernEventTimeout);
    EXPECT_TRUE(rig.helper->IsLoggedIn());
}

TEST(KyvernConnection, ACancelledRequestsAnswerIsDropped)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.HoldAnswers(true);
    const unsigned id = rig.SendText("410502", 5);
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    rig.helper->CancelRequest(id);
    rig.peer.HoldAnswers(false);
    rig.peer.ReleaseHeldAnswers();
    Sync(rig);
    rig.Advance(5'001);  // nor does its time-out come
    Sync(rig);
    EXPECT_EQ(rig.window.CountFor(id), 0u);
}

TEST(KyvernConnection, DisconnectEndsPendingRequestsAtOnce)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.HoldAnswers(true);
    const unsigned id = rig.SendText("410502", 5);
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    rig.helper->Disconnect();
    EXPECT_EQ(rig.helper->State(), 0);
    // The clock stands still: the request ends with the close, not by its time-out.
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(id) == 1; }));
    EXPECT_EQ(rig.window.Find(id)->event, KyvernEventDropped);
    EXPECT_EQ(rig.window.CountOf(KyvernEventChannelLost), 0u);  // a close we asked for is no loss
    rig.Advance(5'001);                                         // nor does its time-out come afterwards
    rig.peer.HoldAnswers(false);
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    Sync(rig);
    EXPECT_EQ(rig.window.CountFor(id), 1u);
}

// Answers the channel cannot use on a channel that stays open: their requests end at once
// rather than wait out their time-outs on the fake clock, which stands still here.
TEST(KyvernConnection, AnAnswerNamingARequestNeverSentClosesTheChannel)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.HoldAnswers(true);
    const unsigned waiting = rig.SendText("410502");
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    rig.peer.HoldAnswers(false);
    rig.peer.SetFault(PeerStage::Answers, PeerFault::ChangedRequestId);
    const unsigned changed = rig.SendText("410501");
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountOf(KyvernEventChannelLost) == 1; }));
    for (const unsigned id : {waiting, changed}) {
        ASSERT_EQ(rig.window.CountFor(id), 1u) << id;
        EXPECT_EQ(rig.window.Find(id)->event, KyvernEventDropped) << id;
    }
    EXPECT_EQ(rig.helper->State(), 0);
}

TEST(KyvernConnection, AnAnswerWhoseBodyCannotBeReadEndsItsRequestAndTheChannelStays)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.SetFault(PeerStage::Answers, PeerFault::BadPlainLength);
    const unsigned refused = rig.SendText("410502");
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(refused) == 1; }));
    EXPECT_EQ(rig.window.Find(refused)->event, KyvernEventDropped);
    rig.peer.SetFault(PeerStage::Answers, PeerFault::None);
    Sync(rig);
    EXPECT_EQ(rig.helper->IsLoggedIn(), TRUE);
    EXPECT_EQ(rig.window.CountOf(KyvernEventChannelLost), 0u);
}

// An answer whose header claims 4,096 bytes more than its body: the answer after it and the
// keep-alive answers are read as the rest of that body. While the request of that packet still
// waits, the connection stays; once it has run out its time, the connection is given up, and
// after the new login (the trading view's relogin) the next request is answered.
TEST(KyvernConnection, ATimeOutAmidAPacketNoRequestWaitsForGivesTheConnectionUp)
{
    CKyvernChannelRig rig;
    rig.peer.SetAnswer("410501", "FUN=410501&TBL_OUT=a;1;");
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.SetFault(PeerStage::Answers, PeerFault::LongerBody);
    rig.peer.HoldAnswers(true);
    const unsigned longer = rig.SendText("410502", 60);
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    rig.peer.SetFault(PeerStage::Answers, PeerFault::None);
    rig.peer.HoldAnswers(false);
    rig.peer.ReleaseHeldAnswers();
    const std::size_t textsBefore = rig.peer.CountReceived(2015);
    const unsigned swallowed = rig.SendText("410501", 30);
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.CountReceived(2015) == textsBefore + 1; }));

    // A keep-alive every ten seconds; their answers keep the line from falling silent.
    std::size_t keepAlives = 0;
    const auto tenSeconds = [&] {
        rig.Advance(10'001);
        ++keepAlives;
        ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.CountReceived(110) == keepAlives; }));
    };
    tenSeconds();
    tenSeconds();
    rig.Advance(9'999);  // 30,001 ms after the second request went
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(swallowed) == 1; }));
    EXPECT_EQ(rig.window.Find(swallowed)->event, KyvernEventTimeout);
    EXPECT_EQ(rig.window.CountOf(KyvernEventChannelLost), 0u);  // the packet's own request still waits
    EXPECT_TRUE(rig.helper->IsLoggedIn());

    tenSeconds();
    tenSeconds();
    tenSeconds();  // 60,004 ms after the first request went
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountOf(KyvernEventChannelLost) == 1; }));
    ASSERT_EQ(rig.window.CountFor(longer), 1u);
    EXPECT_EQ(rig.window.Find(longer)->event, KyvernEventTimeout);
    EXPECT_FALSE(rig.helper->IsLoggedIn());

    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    const unsigned after = rig.SendText("410501", 30);
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(after) == 1; }));
    EXPECT_EQ(rig.window.Find(after)->event, KyvernEventAnswer);
    EXPECT_EQ(rig.peer.ConnectionCount(), 2);
}

TEST(KyvernConnection, ALoggedInChannelThatFallsRaisesEvent100WithTheFundAccount)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.HoldAnswers(true);
    const unsigned id = rig.SendText("410502");
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    rig.peer.DropConnections();
    ASSERT_TRUE(rig.WaitForEvents(2));
    EXPECT_EQ(rig.window.events[0].event, KyvernEventDropped);
    EXPECT_EQ(rig.window.events[0].requestId, id);
    const SSeenEvent& lost = rig.window.events[1];
    EXPECT_EQ(lost.event, KyvernEventChannelLost);
    EXPECT_EQ(lost.requestId, 0u);
    EXPECT_EQ(lost.functionCode, 0);
    EXPECT_EQ(lost.window, rig.window.GetSafeHwnd());
    ASSERT_EQ(lost.data.size(), 8u);
    EXPECT_EQ(AccountIn(lost), kFundAccount);
}

TEST(KyvernConnection, ALoggedInChannelWithoutRecordsFallsWithoutData)
{
    CKyvernChannelRig rig;
    int count = -1;
    ASSERT_EQ(rig.ConnectAndLogin(kAccountNoRecords, &count), 1);
    ASSERT_EQ(count, 0);
    rig.peer.DropConnections();
    ASSERT_TRUE(rig.WaitForEvents(1));
    EXPECT_EQ(rig.window.events[0].event, KyvernEventChannelLost);
    EXPECT_TRUE(rig.window.events[0].dataWasNull);
}

TEST(KyvernConnection, AChannelThatFallsBeforeLoginRaisesNoEvent100)
{
    CKyvernChannelRig rig;
    rig.peer.SetFault(PeerStage::Login, PeerFault::Drop);
    rig.SetLogin(kAccount);
    ASSERT_EQ(rig.helper->Connect(), 1);
    char* records = nullptr;
    int count = 0;
    EXPECT_EQ(rig.helper->Login(&records, &count), 0);
    EXPECT_EQ(HelperErrorText(rig.helper), "登录超时，连接关闭！");
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.helper->QueuedEventCount() == 0; }));
    EXPECT_EQ(rig.window.events.size(), 0u);
}

TEST(KyvernConnection, BeforeLoginOnlyTheVerificationExchangeGoesOut)
{
    peers::trading::STradingServerPeerOptions options;
    options.helloFlag = 1;
    CKyvernChannelRig rig(options);
    ASSERT_EQ(rig.helper->Connect(), kKyvernConnectedVerify);
    const unsigned text = rig.SendText("410502");
    const BYTE size[8] = {80, 0, 0, 0, 25, 0, 0, 0};
    unsigned verification = 0;
    rig.helper->SendRequest(&verification, 112, size, sizeof size, rig.window.GetSafeHwnd(), 30);
    ASSERT_TRUE(rig.WaitForEvents(2));
    EXPECT_EQ(rig.window.Find(text)->event, KyvernEventDropped);
    EXPECT_EQ(rig.window.Find(text)->functionCode, 2015);
    const SSeenEvent* answer = rig.window.Find(verification);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->event, KyvernEventAnswer);
    ASSERT_GT(answer->data.size(), 34u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer->data.data()), 11), "VC-RIG-0001");
    EXPECT_EQ(rig.peer.CountReceived(2015), 0u);
    for (const auto& r : rig.peer.Received()) {
        if (r.header.code != 112)
            continue;
        EXPECT_EQ(r.header.encrypted, 0);  // the code goes out before the keys are trusted with it
    }
}

TEST(KyvernConnection, TheServerPairFollowsPackets110ButNotAZeroFirstValue)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    int first = 0;
    int second = -1;
    // The peer sends its pair right behind the login answer.
    ASSERT_TRUE(PumpUntilOrCap([&] {
        rig.helper->GetServerPair(&first, &second);
        return first == 7;
    }));
    EXPECT_EQ(second, 0);
    rig.peer.SendServerPair(0, 5);
    Sync(rig);
    rig.helper->GetServerPair(&first, &second);
    EXPECT_EQ(second, 0);
    rig.peer.SendServerPair(8, 6);
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.KeepAlivesAnswered() == 6; }));
    rig.helper->GetServerPair(&first, &second);
    EXPECT_EQ(first, 8);
}

// The calling thread writes a request itself while the worker sleeps, and queues it while the
// worker is busy with the answers flowing back; either way the requests keep their order.
TEST(KyvernConnection, RequestsReachTheServerInTheOrderTheyWereSentAndEachEndsOnce)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    constexpr std::size_t kRequests = 400;
    std::vector<unsigned> sent;
    for (std::size_t i = 0; i < kRequests; ++i)
        sent.push_back(rig.SendText(i % 2 == 0 ? "410501" : "410502"));
    ASSERT_TRUE(rig.WaitForEvents(kRequests));
    std::vector<unsigned> arrived;
    for (const auto& r : rig.peer.Received())
        if (r.header.code == 2015)
            arrived.push_back(r.header.requestId);
    EXPECT_EQ(arrived, sent);
    for (const unsigned id : sent) {
        ASSERT_EQ(rig.window.CountFor(id), 1u) << id;
        EXPECT_EQ(rig.window.Find(id)->event, KyvernEventAnswer) << id;
    }
}

// More than the socket takes in one write: what the calling thread could not write, the worker
// writes once the server has read, and a request behind it waits its turn.
TEST(KyvernConnection, ARequestLargerThanTheSocketTakesGoesOutWholeBeforeTheNext)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    const unsigned large = rig.SendText("410502&PAD=" + std::string(8u << 20, 'x'));
    const unsigned small = rig.SendText("410501");
    ASSERT_TRUE(rig.WaitForEvents(2, 60'000));
    std::vector<unsigned> arrived;
    std::size_t largeBody = 0;
    for (const auto& r : rig.peer.Received()) {
        if (r.header.code != 2015)
            continue;
        arrived.push_back(r.header.requestId);
        if (r.header.requestId == large)
            largeBody = r.body.size();
    }
    EXPECT_EQ(arrived, (std::vector<unsigned>{large, small}));
    EXPECT_GT(largeBody, std::size_t{8u << 20});
    EXPECT_EQ(rig.window.CountFor(large), 1u);
    EXPECT_EQ(rig.window.CountFor(small), 1u);
}
