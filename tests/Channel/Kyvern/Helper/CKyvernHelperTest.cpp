// The helper's operations: request ids, the one-event rule for requests that cannot be sent,
// cancel, release, and what the setters keep.
#include "Channel/Kyvern/Helper/CKyvernHelper.h"
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Channel/Kyvern/Terminal/KyvernTerminalInfo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using namespace kyvern_test;

namespace {

// A loopback port nobody listens on.
std::uint16_t ClosedPort()
{
    // sin_port stays 0, so bind lets the kernel choose a free port and getsockname reads the
    // choice back. The socket is closed without ever calling listen, so a connect to that port is
    // refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace

TEST(KyvernHelper, AWorkerThatCannotStartFailsInitAndLeavesNothingToWaitFor)
{
    CKyvernChannelRig rig;
    auto* helper = new CKyvernHelper(rig.library, [](CKyvernConnection&) -> BOOL { return FALSE; });
    EXPECT_EQ(helper->Init(), FALSE);
    // A connection kept here would have Release wait for a worker that never ran.
    ASSERT_EQ(helper->Connection(), nullptr);
    // The port is that of the rig's live peer, so a Connect that tried the network would show up
    // in ConnectionCount.
    helper->SetServer("127.0.0.1", rig.peer.Port(), nullptr);
    EXPECT_EQ(helper->Connect(), 0);
    EXPECT_EQ(rig.peer.ConnectionCount(), 0);
    helper->Release();
}

TEST(KyvernHelper, SendRequestWithoutBodyWritesNothing)
{
    CKyvernChannelRig rig;
    const BYTE body[4] = {1, 2, 3, 4};
    // 777 marks the id as untouched: a request turned down for its body must neither write through
    // the pointer nor stay pending. A null body with length 4 and a real body with length 0 are
    // treated alike.
    unsigned id = 777;
    rig.helper->SendRequest(&id, 2015, nullptr, 4, rig.window.GetSafeHwnd(), 30);
    EXPECT_EQ(id, 777u);
    rig.helper->SendRequest(&id, 2015, body, 0, rig.window.GetSafeHwnd(), 30);
    EXPECT_EQ(id, 777u);
    EXPECT_EQ(rig.helper->PendingRequestCount(), 0u);
}

TEST(KyvernHelper, RequestIdsAreNeverZeroNorPendingAfterTheCounterWraps)
{
    CKyvernChannelRig rig;
    // Nothing is pumped, so every id stays pending until the end.
    const unsigned first = rig.SendText("410502");
    EXPECT_EQ(first, 1u);
    // The next id is one above the counter, so UINT_MAX - 1 gives UINT_MAX. The step after that
    // wraps to 0, which is skipped, and 1 still belongs to the first request, so 2 is handed out.
    // Pending are then 1, UINT_MAX and 2.
    rig.helper->SetRequestCounter(UINT_MAX - 1);
    const unsigned last = rig.SendText("410502");
    const unsigned wrapped = rig.SendText("410502");
    EXPECT_EQ(last, UINT_MAX);
    EXPECT_EQ(wrapped, 2u);  // 0 is never an id and 1 is still pending
    EXPECT_EQ(rig.helper->PendingRequestCount(), 3u);
}

// The rig's helper was never connected here, so neither request can be sent. Each still ends in
// one event, which carries the request's own function code and window but no data.
TEST(KyvernHelper, EveryRequestOnAnIdleChannelIsDroppedExactlyOnce)
{
    CKyvernChannelRig rig;
    const unsigned a = rig.SendText("410502");
    const unsigned b = rig.SendText("410501");
    ASSERT_TRUE(rig.WaitForEvents(2));
    for (const unsigned id : {a, b}) {
        ASSERT_EQ(rig.window.CountFor(id), 1u);
        const SSeenEvent* e = rig.window.Find(id);
        EXPECT_EQ(e->event, KyvernEventDropped);
        EXPECT_EQ(e->functionCode, 2015);
        EXPECT_EQ(e->window, rig.window.GetSafeHwnd());
        EXPECT_TRUE(e->dataWasNull);
    }
    EXPECT_EQ(rig.helper->PendingRequestCount(), 0u);
}

TEST(KyvernHelper, ACancelledRequestGetsNoEvent)
{
    CKyvernChannelRig rig;
    const unsigned cancelled = rig.SendText("410502");
    const unsigned kept = rig.SendText("410502");
    rig.helper->CancelRequest(cancelled);
    rig.helper->CancelRequest(999'999);  // unknown: nothing happens
    ASSERT_TRUE(rig.WaitForEvents(1));
    // WaitForEvents(1) is satisfied by the kept request alone. Emptying the queue as well gives an
    // event for the cancelled one the chance to arrive and be counted.
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.helper->QueuedEventCount() == 0; }));
    EXPECT_EQ(rig.window.CountFor(cancelled), 0u);
    EXPECT_EQ(rig.window.CountFor(kept), 1u);
    EXPECT_EQ(rig.window.events.size(), 1u);
}

TEST(KyvernHelper, ReleaseDeliversNothingThatWasQueued)
{
    CKyvernChannelRig rig;
    CKyvernHelper* helper = rig.MakeHelper();
    rig.SendText("410502", 30, {}, helper);
    rig.SendText("410501", 30, {}, helper);
    // The worker answers both with 130 at once; wait (without dispatching, which would
    // deliver them) until both are queued.
    (void)WaitUntil([&] { return helper->QueuedEventCount() >= 2; });
    // The wait's result is dropped because this check stops the test if two events are not queued;
    // without them the Release below would prove nothing.
    ASSERT_EQ(helper->QueuedEventCount(), 2u);
    rig.Forget(helper);
    helper->Release();
    // Something else that goes through the same thread's messages, to be sure.
    rig.SendText("410502");
    ASSERT_TRUE(rig.WaitForEvents(1));
    // This one event belongs to the rig's own helper. Leftovers from the released one would raise
    // the count to 2 or 3.
    EXPECT_EQ(rig.window.events.size(), 1u);
}

TEST(KyvernHelper, DisconnectOnAnIdleHelperReturnsAtOnce)
{
    CKyvernChannelRig rig;
    rig.helper->Disconnect();
    EXPECT_EQ(rig.helper->State(), 0);
    EXPECT_FALSE(rig.helper->IsLoggedIn());
}

TEST(KyvernHelper, SetServerKeepsBoundedHostAndTheLastProxyBlock)
{
    CKyvernChannelRig rig;
    BYTE proxy[kKyvernProxyBlockBytes] = {};
    proxy[0] = 3;
    proxy[203] = 0x5A;
    rig.helper->SetServer("10.1.2.3", 7708, proxy);
    rig.helper->SetServer(std::string(300, 'h').c_str(), 7709, nullptr);
    rig.helper->SetServer(nullptr, 1, nullptr);  // ignored
    // The second call wins for host and port, the host cut from 300 characters to 255, while its
    // null proxy leaves the first call's block in place. The third has a null host and changes
    // nothing, so the port is 7709 and not 1.
    const CKyvernHelper::SServerTarget target = rig.helper->CopyServer();
    EXPECT_EQ(target.host, std::string(255, 'h'));
    EXPECT_EQ(target.port, 7709);
    EXPECT_EQ(target.proxyBlock[0], 3);
    EXPECT_EQ(target.proxyBlock[203], 0x5A);
}

TEST(KyvernHelper, SetLoginInfoIgnoresACallWithAMissingField)
{
    CKyvernChannelRig rig;
    const BYTE digest[16] = {9};
    // The seventh argument may be null and is then kept as an empty verificationId. The next call
    // lacks the password and is dropped as a whole: account stays 100200300 instead of becoming
    // 999.
    rig.helper->SetLoginInfo("Z", "1", "100200300", "123456", 0, "1234", nullptr, digest, rig.window.GetSafeHwnd());
    rig.helper->SetLoginInfo("Z", "1", "999", nullptr, 0, "1234", "x", digest, rig.window.GetSafeHwnd());
    const SKyvernLoginBlock block = rig.helper->CopyLoginBlock();
    EXPECT_EQ(block.account, "100200300");
    EXPECT_EQ(block.password, "123456");
    EXPECT_EQ(block.verificationId, "");
    EXPECT_EQ(block.block16[0], 9);
}

TEST(KyvernHelper, TerminalInfoIsTheLibraryRecordIn302Bytes)
{
    CKyvernChannelRig rig;
    const BYTE* bytes = rig.helper->GetTerminalInfo();
    KyvernTerminalInfo info;
    ASSERT_TRUE(ReadTerminalInfo(std::span(bytes, kKyvernTerminalInfoBytes), info));
    EXPECT_EQ(info.terminalType, "PC");
    EXPECT_EQ(info.cardAddress, "00163E5A0B1C");
    EXPECT_EQ(info.internetPort, "NA");
}

TEST(KyvernHelper, ConnectToAClosedPortFailsWithTheSystemsReason)
{
    CKyvernChannelRig rig;
    rig.helper->SetServer("127.0.0.1", ClosedPort(), nullptr);
    EXPECT_EQ(rig.helper->Connect(), 0);
    std::string text;
    rig.helper->GetLastErrorText(text);
    // rfind with position 0 can match only at the start, so this is a prefix test. 10061 is the
    // Winsock number for a refused connection.
    EXPECT_EQ(text.rfind("连接关闭！ 错误代码： 10061 内容： ", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(rig.helper->State(), 0);
}
