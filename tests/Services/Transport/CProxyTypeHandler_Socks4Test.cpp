/*
 * These tests run a proxy socket through SOCKS4 and SOCKS4A and compare the request bytes a fake
 * proxy recorded with bytes put together by hand. A test that needs a proxy starts it, gives the
 * socket its settings, starts the connect and pumps the shared socket map until the negotiation
 * has ended. Where a tunnel opens, some tests also send text through it to the echo server. The
 * fixture's resolver decides which host names the client can turn into addresses itself, and with
 * that which form of request goes out.
 */
#include "Services/Transport/CProxyTypeHandler_Socks4.h"

#include "Platform/SocketErrors.h"
#include "TransportTestSupport.h"
#include "peers/Proxies/CEchoServer.h"
#include "peers/Proxies/CFakeSocksProxy.h"

#include <gtest/gtest.h>

using namespace transport_test;

namespace {

// High byte first, as the protocol sends it: port 1080 gives 4 and 56, since 4 * 256 + 56 = 1080.
peers::Bytes PortBytes(std::uint16_t port)
{
    return {static_cast<BYTE>(port >> 8), static_cast<BYTE>(port)};
}

peers::Bytes Concat(std::initializer_list<peers::Bytes> parts)
{
    peers::Bytes out;
    for (const peers::Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

peers::Bytes Text(const std::string& s, bool terminated)
{
    peers::Bytes out(s.begin(), s.end());
    if (terminated)
        out.push_back(0);
    return out;
}

peers::SSocksProxyOptions Socks4Options(bool grant = true)
{
    peers::SSocksProxyOptions options;
    options.version = 4;
    options.grant = grant;
    return options;
}

// Sockets are locals of each test body and are given a pointer to map, so the fixture's map
// outlives them.
class Socks4 : public ::testing::Test {
protected:
    ResolverScope resolver{std::map<std::string, std::string>{{"trade.example", "127.0.0.1"}}};
    peers::CEchoServer echo;
    CTSSocketMap map;
};

TEST_F(Socks4, AnAddressDestinationOpensATunnel)
{
    peers::CFakeSocksProxy proxy(Socks4Options());
    SProxySettings settings = LoopbackProxy(ProxyType::Socks4, proxy.Port());
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    ASSERT_TRUE(StartConnect(socket, "127.0.0.1", echo.Port()));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Finished(); }));
    ASSERT_TRUE(socket.ready);
    ASSERT_EQ(proxy.Records().size(), 1u);
    // Version 4, command 1 for connect, the port, four address bytes, and a zero that ends an
    // empty user id.
    EXPECT_EQ(proxy.Records()[0].request, Concat({{4, 1}, PortBytes(echo.Port()), {127, 0, 0, 1, 0}}));
    EXPECT_TRUE(EchoThrough(map, socket, "through socks4"));
}

TEST_F(Socks4, ANameTheClientResolvesGoesAsAnAddressEvenForSocks4A)
{
    peers::CFakeSocksProxy proxy(Socks4Options());
    SProxySettings settings = LoopbackProxy(ProxyType::Socks4A, proxy.Port());
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    ASSERT_TRUE(StartConnect(socket, "trade.example", echo.Port()));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Finished(); }));
    ASSERT_TRUE(socket.ready);
    EXPECT_EQ(proxy.Records()[0].request, Concat({{4, 1}, PortBytes(echo.Port()), {127, 0, 0, 1, 0}}));
}

TEST_F(Socks4, AnUnresolvableNameFailsAtConnectForSocks4)
{
    // The test starts no proxy: the failure has to come out of Connect itself, before anything is
    // pumped.
    SProxySettings settings = LoopbackProxy(ProxyType::Socks4, 1080);
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    ASSERT_TRUE(socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
    EXPECT_FALSE(socket.Connect("quote.example", 9000));
    EXPECT_EQ(plat::WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(socket.GetLastProxyError(), CTSProxySocket::kProxyErrorNameNotAllowed);
    EXPECT_EQ(CTSProxySocket::ProxyErrorMessage(socket.GetLastProxyError(), {}, 0),
              "代理服务器不能解析到主机域名，请检查代理配置");
}

TEST_F(Socks4, Socks4AHandsAnUnresolvableNameToTheProxyUpperCased)
{
    peers::CFakeSocksProxy proxy(Socks4Options());
    proxy.AddName("QUOTE.EXAMPLE", Loopback());
    SProxySettings settings = LoopbackProxy(ProxyType::Socks4A, proxy.Port());
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    ASSERT_TRUE(StartConnect(socket, "quote.example", echo.Port()));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Finished(); }));
    ASSERT_TRUE(socket.ready);
    EXPECT_EQ(proxy.Records()[0].request,
              Concat({{4, 1}, PortBytes(echo.Port()), {0, 0, 0, 1, 0}, Text("QUOTE.EXAMPLE", true)}));
    EXPECT_TRUE(EchoThrough(map, socket, "named"));
}

TEST_F(Socks4, ARejectedRequestClosesAndReportsANegotiationError)
{
    peers::CFakeSocksProxy proxy(Socks4Options(false));
    SProxySettings settings = LoopbackProxy(ProxyType::Socks4, proxy.Port());
    RecordingProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    ASSERT_TRUE(StartConnect(socket, "127.0.0.1", echo.Port()));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Finished(); }));
    // Finished also becomes true after a failure, so exactly one error must be there before
    // errors[0] is read.
    ASSERT_EQ(socket.errors.size(), 1u);
    EXPECT_EQ(socket.errors[0].code, 1);
    EXPECT_EQ(socket.errors[0].lastProxyError, CTSProxySocket::kProxyErrorNegotiation);
    EXPECT_EQ(socket.errors[0].message, "发送数据到代理服务器时失败");
    // The socket has closed itself and left the map by now; the test never calls Close.
    EXPECT_EQ(socket.GetHandle(), INVALID_SOCKET);
    EXPECT_TRUE(map.IsEmpty());
}

}  // namespace
