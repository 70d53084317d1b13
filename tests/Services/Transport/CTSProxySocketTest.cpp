/*
 * These tests cover how a proxy socket picks its way to the destination and how it reports
 * failure. The settings select a direct connection, a relay on the destination host or a proxy,
 * and GetMode tells the first two apart as soon as the connect has started. Failures show up in
 * different places: a proxy host that is not found fails in Connect, while a refused connection
 * arrives later through OnConnect. The last test moves the whole exchange onto a worker thread,
 * where the socket lives in the worker's own map and the test thread sees only an atomic flag.
 */
#include "Services/Transport/CTSProxySocket.h"

#include "Platform/SocketErrors.h"
#include "Services/Transport/CTSThread.h"
#include "TransportTestSupport.h"
#include "peers/Proxies/CEchoServer.h"
#include "peers/Proxies/CFakeSocksProxy.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>

using namespace transport_test;

namespace {

// The fake relay expects this word as both user and password, and the socket gets it through
// SetRelayCredential. It has seven characters, and the expected bytes in the relay test spell that
// length out.
constexpr const char* kProxyCredential = "qwertyu";

// The inputs of ProxyErrorMessage and the text they must give. In the table, socketError matters
// for code 1 and stepText for code 2; the other rows leave them at 0 and empty.
struct MessageCase {
    const char* name;
    int code;
    std::string stepText;
    int socketError;
    std::string message;
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class ProxyErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ProxyErrorMessage, FollowsTheCode)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(CTSProxySocket::ProxyErrorMessage(c.code, c.stepText, c.socketError), c.message);
}

// The text for code 1 is taken from the platform, so the row fixes only the number added in
// brackets. For code 2 a step text replaces the general sentence. Code 9 has no sentence of its
// own and falls back to one that ends in the number.
const MessageCase kMessages[] = {
    {"connectFailed", 1, "", WSAECONNREFUSED, plat::SocketErrorText(WSAECONNREFUSED) + "(10061)"},
    {"negotiationWithText", 2, "收到未期待的代理响应：x", 0, "收到未期待的代理响应：x"},
    {"negotiationWithoutText", 2, "", 0, "发送数据到代理服务器时失败"},
    {"otherVersion", 3, "", 0, "连接到代理服务器需要身份认证"},
    {"unsupportedMethod", 4, "", 0, "代理服务器不支持提交的认证类型"},
    {"credentialsRefused", 5, "", 0, "代理服务器认证失败，请检查代理配置"},
    {"credentialsMissing", 6, "", 0, "代理服务器需要认证信息，请检查代理配置"},
    {"nameNotAllowed", 7, "", 0, "代理服务器不能解析到主机域名，请检查代理配置"},
    {"unknownCode", 9, "", 0, "连接到代理服务器错误代码：9"},
};

INSTANTIATE_TEST_SUITE_P(CTSProxySocket, ProxyErrorMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

class ProxySocket : public ::testing::Test {
protected:
    ResolverScope resolver;
    peers::CEchoServer echo;
    CTSSocketMap map;
};

TEST_F(ProxySocket, WithoutAProxyItConnectsDirectly)
{
    SProxySettings none;  // all zero: no proxy
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&none);
    ASSERT_TRUE(StartConnect(socket, "127.0.0.1", echo.Port()));
    // The mode is settled by the time the connect has started, before any socket is pumped.
    EXPECT_EQ(socket.GetMode(), CTSProxySocket::kModeDirect);
    EXPECT_FALSE(socket.IsNegotiating());
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.connects.size() == 1; }));
    EXPECT_EQ(socket.connects[0], 0);
    EXPECT_TRUE(EchoThrough(map, socket, "direct"));
}

TEST_F(ProxySocket, ARelayPortAloneGoesToTheRelayOnTheDestinationHost)
{
    peers::SSocksProxyOptions options;
    options.method = 2;
    options.user = options.password = kProxyCredential;
    peers::CFakeSocksProxy relay(options);
    SProxySettings settings;
    // Only the port is set. The relay's host comes from the destination, which works here because
    // relay and echo server share the loopback address.
    settings.nRelayPort = relay.Port();
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    socket.SetRelayCredential(kProxyCredential);
    ASSERT_TRUE(StartConnect(socket, "127.0.0.1", echo.Port()));
    EXPECT_EQ(socket.GetMode(), CTSProxySocket::kModeRelay);
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Finished(); }));
    ASSERT_TRUE(socket.ready);
    const peers::SSocksRecord record = relay.Records()[0];
    // The socket offers user and password (2) although bAuth was not set: in relay mode the
    // credential comes from SetRelayCredential and not from the settings.
    EXPECT_EQ(record.greeting, (peers::Bytes{5, 2, 2, 0}));
    // Version 5, then the word as user name and as password, each after its length.
    const std::string word = kProxyCredential;
    // The relay expects 5 as the first byte, where the plain SOCKS5 exchange has 1. In all it is 1
    // + (1 + 7) + (1 + 7) = 17 bytes, and a word of another length needs both 7s changed.
    const std::string credential = std::string("\x05\x07") + word + "\x07" + word;
    EXPECT_EQ(record.authentication, peers::Bytes(credential.begin(), credential.end()));
    EXPECT_TRUE(EchoThrough(map, socket, "relay"));
}

TEST_F(ProxySocket, AProxyThatRefusesTheConnectionEndsTheNegotiation)
{
    std::uint16_t closedPort = 0;
    {
        // The inner scope ends the listener before the connect starts; while it lived, the
        // connection would be accepted and not refused.
        peers::CPeerListener gone;
        closedPort = gone.Port();
    }
    SProxySettings settings = LoopbackProxy(ProxyType::Socks5, closedPort);
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    ASSERT_TRUE(StartConnect(socket, "127.0.0.1", echo.Port()));
    ASSERT_TRUE(PumpSockets(map, [&] { return !socket.connects.empty(); }));
    EXPECT_EQ(socket.connects[0], WSAECONNREFUSED);
    EXPECT_FALSE(socket.IsNegotiating());
    EXPECT_TRUE(socket.errors.empty());  // the owner decides what a failed connect means
}

TEST_F(ProxySocket, AProxyHostThatCannotBeFoundFailsAtConnect)
{
    SProxySettings settings = LoopbackProxy(ProxyType::Socks5, 1080);
    settings.szHost.clear();
    settings.szDomain = "proxy.nowhere";  // where a proxy entered by name is kept
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    ASSERT_TRUE(socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
    EXPECT_FALSE(socket.Connect("127.0.0.1", echo.Port()));
    EXPECT_EQ(plat::WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(socket.GetLastProxyError(), CTSProxySocket::kProxyErrorConnect);
    // One lookup, for the proxy alone: the destination is a literal address and needs none.
    EXPECT_EQ(resolver.Asked(), std::vector<std::string>{"proxy.nowhere"});
}

TEST_F(ProxySocket, ANamedDestinationThroughAProxyIsUnderWayLikeAnyConnect)
{
    peers::CFakeSocksProxy proxy(peers::SSocksProxyOptions{});
    SProxySettings settings = LoopbackProxy(ProxyType::Socks5, proxy.Port());
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    ASSERT_TRUE(socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
    const BOOL result = socket.Connect("quote.example", 9000);
    // Either connected at once or under way with "would block", never a success while the
    // connection is still being made.
    if (result == FALSE) {
        EXPECT_EQ(plat::WSAGetLastError(), WSAEWOULDBLOCK);
        EXPECT_EQ(socket.GetState(), CTSSocket::kStateConnecting);
    }
}

// A worker that reaches an echo server through a SOCKS5 proxy, all on its own thread.
class ProxyWorker : public CTSThread {
public:
    // CTSThreadBase is a virtual base, so this most derived class has to initialize it itself. The
    // bases are complete before the members, which is why m_socket can already ask its owner for
    // the socket map.
    ProxyWorker(SProxySettings settings, std::uint16_t port)
        : CTSThreadBase(100), CTSThread(100, 10'039, 1024 * 1024), m_settings(std::move(settings)), m_socket(this),
          m_port(port)
    {
    }
    // The final command only announces the end, so it must not open the socket again. The result
    // of Connect is dropped because FALSE is also the normal answer for a connect under way; the
    // outcome shows in echoed.
    void OnCommand(int, DWORD, DWORD, BOOL final) override
    {
        if (final)
            return;
        m_socket.SetProxySettings(&m_settings);
        if (m_socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4))
            (void)m_socket.Connect("127.0.0.1", m_port);
    }
    // Closing here takes the socket out of the map on the thread that polls it.
    void OnThreadExit() override { m_socket.Close(); }
    // Written by the worker while the test thread polls it, hence atomic.
    std::atomic<bool> echoed{false};

private:
    class Socket : public CTSProxySocket {
    public:
        explicit Socket(ProxyWorker* owner) : CTSProxySocket(owner->GetSocketMap()), m_owner(owner) {}
        // While negotiating, the base class must see the event, as it takes the next protocol
        // step. Afterwards the events belong to the tunnel.
        void OnConnect(int error) override
        {
            if (IsNegotiating())
                CTSProxySocket::OnConnect(error);
        }
        void OnReceive(int error) override
        {
            if (IsNegotiating()) {
                CTSProxySocket::OnReceive(error);
                return;
            }
            char buffer[16];
            const int n = Receive(buffer, sizeof buffer);
            if (n > 0)
                m_text.append(buffer, static_cast<std::size_t>(n));
            // The echo may come in pieces, such as "pi" and "ng", so the text collected so far is
            // compared and not the last read.
            m_owner->echoed = m_text == "ping";
        }
        void OnProxyReady() override { (void)Send("ping", 4); }
        // A failed negotiation just leaves echoed false, and the test's wait then fails.
        void OnProxyError(int, const char*) override {}

    private:
        ProxyWorker* m_owner;
        std::string m_text;
    };
    SProxySettings m_settings;
    Socket m_socket;
    std::uint16_t m_port;
};

TEST_F(ProxySocket, AWorkerRunsTheNegotiationAndTheTunnelOnItsThread)
{
    FakeClockScope clock;  // only the sockets wake the worker
    peers::CFakeSocksProxy proxy(peers::SSocksProxyOptions{});
    ProxyWorker worker(LoopbackProxy(ProxyType::Socks5, proxy.Port()), echo.Port());
    ASSERT_TRUE(worker.StartThread(FALSE));
    worker.PostCommand(1, 0, 0);
    // This is an EXPECT so that the worker is still stopped when the echo never came.
    EXPECT_TRUE(WaitUntil([&] { return worker.echoed.load(); }));
    worker.Stop(3);
    // The worker must have ended before it goes out of scope, because its thread uses the members.
    ASSERT_TRUE(WaitUntil([&] { return worker.GetState() == CTSThreadBase::kStateEnded; }));
}

}  // namespace
