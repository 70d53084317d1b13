/*
 * These tests check the SOCKS5 negotiation step by step: the greeting, the proxy's choice of
 * method, the credentials, the connect request and its reply. Parameterized suites run the same
 * exchange over tables of proxy choices and reply formats against a fake proxy that records what
 * it received. Two further tests play the proxy by hand, so that they decide exactly which bytes
 * arrive and when. All sockets are pumped through the fixture's map, and a negotiation ends either
 * with the socket ready or with one recorded error.
 */
#include "Services/Transport/CProxyTypeHandler_Socks5.h"

#include "Platform/SocketErrors.h"
#include "TransportTestSupport.h"
#include "peers/Proxies/CEchoServer.h"
#include "peers/Proxies/CFakeSocksProxy.h"
#include "peers/Proxies/CScriptedPeer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

using namespace transport_test;

namespace {

peers::Bytes Joined(std::initializer_list<peers::Bytes> parts)
{
    peers::Bytes out;
    for (const peers::Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// High byte first: port 4242 gives 16 and 146, since 16 * 256 + 146 = 4242.
peers::Bytes Socks5PortBytes(std::uint16_t port)
{
    return {static_cast<BYTE>(port >> 8), static_cast<BYTE>(port)};
}

// A length byte, then the characters without a terminator: "QUOTE.EXAMPLE" becomes 13 and its 13
// letters. One byte holds the length, so s may have at most 255 characters.
peers::Bytes Field(const std::string& s)
{
    peers::Bytes out(1 + s.size());
    out[0] = static_cast<BYTE>(s.size());
    std::copy(s.begin(), s.end(), out.begin() + 1);
    return out;
}

// The proxy expects the same user and password whatever the method, so a case that needs a refusal
// varies only what the client is given.
peers::SSocksProxyOptions Socks5Options(BYTE method)
{
    peers::SSocksProxyOptions options;
    options.method = method;
    options.user = "trader";
    options.password = "s3cret";
    return options;
}

class Socks5 : public ::testing::Test {
protected:
    ResolverScope resolver;  // names other than localhost do not resolve
    peers::CEchoServer echo;
    CTSSocketMap map;

    // Connects through a SOCKS5 proxy at port and pumps until the negotiation ended.
    void Run(RecordingProxySocket& socket, SProxySettings& settings, const char* host = "127.0.0.1")
    {
        socket.SetProxySettings(&settings);
        // A failed ASSERT here leaves only Run, not the test that called it, so callers check the
        // outcome again themselves.
        ASSERT_TRUE(StartConnect(socket, host, echo.Port()));
        ASSERT_TRUE(PumpSockets(map, [&] { return socket.Finished(); }));
    }
};

// One row pairs a proxy choice with the client's settings. A code other than 0 is compared with
// the socket's last proxy error, and message with the text reported beside it.
struct Socks5Case {
    const char* name;
    BYTE method;           // what the proxy chooses
    int auth;              // credentials flag of the settings
    const char* password;  // the password configured
    int code;              // 0: the tunnel opens
    const char* message;
    friend void PrintTo(const Socks5Case& c, std::ostream* os) { *os << c.name; }
};

class Socks5Method : public Socks5, public ::testing::WithParamInterface<Socks5Case> {};

TEST_P(Socks5Method, EndsAsTheProxysChoiceAllows)
{
    const Socks5Case& c = GetParam();
    peers::CFakeSocksProxy proxy(Socks5Options(c.method));
    SProxySettings settings = LoopbackProxy(ProxyType::Socks5, proxy.Port());
    settings.bAuth = c.auth;
    settings.szUser = "trader";
    settings.szPassword = c.password;
    RecordingProxySocket socket(&map);
    Run(socket, settings);
    // Version, number of methods, then the methods. With credentials the client offers two, user
    // and password (2) before none (0); without them it offers only 0.
    const peers::Bytes greeting = c.auth != 0 ? peers::Bytes{5, 2, 2, 0} : peers::Bytes{5, 1, 0};
    ASSERT_FALSE(proxy.Records().empty());
    EXPECT_EQ(proxy.Records()[0].greeting, greeting);
    if (c.code == 0) {
        ASSERT_TRUE(socket.ready);
        EXPECT_TRUE(socket.errors.empty());
        // Version 5, command 1 for connect, a reserved zero, address type 1 for IPv4, the four
        // address bytes and the port.
        EXPECT_EQ(proxy.Records()[0].request, Joined({{5, 1, 0, 1, 127, 0, 0, 1}, Socks5PortBytes(echo.Port())}));
        EXPECT_TRUE(EchoThrough(map, socket, "through socks5"));
        return;
    }
    ASSERT_EQ(socket.errors.size(), 1u);
    EXPECT_FALSE(socket.ready);
    EXPECT_EQ(socket.errors[0].code, 1);
    EXPECT_EQ(socket.errors[0].lastProxyError, c.code);
    EXPECT_EQ(socket.errors[0].message, c.message);
    EXPECT_EQ(socket.GetHandle(), INVALID_SOCKET);
}

// Whether the client offered the chosen method decides the code. Method 2 against a client without
// credentials gives 6, while method 1, which is not in either greeting, gives 4. With 255 the
// proxy accepts none of the offers, which gives 3. Code 5 needs one more round: method 2 is agreed
// on, and then the password is turned down.
const Socks5Case kSocks5Cases[] = {
    {"noAuthentication", 0, 0, "", 0, ""},
    {"userAndPassword", 2, 1, "s3cret", 0, ""},
    {"credentialsWantedNoneConfigured", 2, 0, "", 6, "代理服务器需要认证信息，请检查代理配置"},
    {"noAcceptableMethod", 255, 1, "s3cret", 3, "连接到代理服务器需要身份认证"},
    {"methodNotOffered", 1, 1, "s3cret", 4, "代理服务器不支持提交的认证类型"},
    {"passwordRefused", 2, 1, "wrong", 5, "代理服务器认证失败，请检查代理配置"},
};

// The name becomes part of the test's name, so each row needs a unique one made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Socks5, Socks5Method, ::testing::ValuesIn(kSocks5Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Socks5, CredentialsGoOutWithTheSubNegotiationsOwnVersion)
{
    peers::CFakeSocksProxy proxy(Socks5Options(2));
    SProxySettings settings = LoopbackProxy(ProxyType::Socks5, proxy.Port());
    settings.bAuth = 1;
    settings.szUser = "trader";
    settings.szPassword = "s3cret";
    RecordingProxySocket socket(&map);
    Run(socket, settings);
    ASSERT_TRUE(socket.ready);
    // The first byte is the version of the user and password exchange, 1, and not the 5 of the
    // greeting. With two fields of 1 + 6 bytes the message is 15 bytes long.
    EXPECT_EQ(proxy.Records()[0].authentication, Joined({{1}, Field("trader"), Field("s3cret")}));
}

// The address type sets the length of the reply. Around the address there are 4 bytes in front and
// 2 for the port, so IPv4 makes 10 bytes and IPv6 makes 22.
struct ReplyCase {
    const char* name;
    BYTE addressType;
    bool slow;
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class Socks5Reply : public Socks5, public ::testing::WithParamInterface<ReplyCase> {};

// The reply is read to its exact end: the first bytes the tunnel then brings are the echo.
TEST_P(Socks5Reply, IsReadToItsEndAndNoFurther)
{
    const ReplyCase& c = GetParam();
    // Method 0 skips the credentials, so the connect reply comes straight after the method choice.
    peers::SSocksProxyOptions options = Socks5Options(0);
    options.replyAddressType = c.addressType;
    options.replyName = "ABCDEFGHIJ";  // 10 bytes: 17 in all
    options.slowReplies = c.slow;
    peers::CFakeSocksProxy proxy(options);
    SProxySettings settings = LoopbackProxy(ProxyType::Socks5, proxy.Port());
    RecordingProxySocket socket(&map);
    Run(socket, settings);
    ASSERT_TRUE(socket.ready);
    // Reply bytes left unread would come out in front of the echoed text, and reading too far
    // would take bytes from it.
    EXPECT_TRUE(EchoThrough(map, socket, "after the reply"));
}

const ReplyCase kReplyCases[] = {
    {"ipv4Address", 1, false},   {"tenByteName", 3, false},   {"ipv6Address", 4, false},
    {"ipv4ByteByByte", 1, true}, {"nameByteByByte", 3, true}, {"ipv6ByteByByte", 4, true},
};

INSTANTIATE_TEST_SUITE_P(Socks5, Socks5Reply, ::testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Socks5, AnUnresolvableDestinationIsNamedUpperCased)
{
    peers::CFakeSocksProxy proxy(Socks5Options(0));
    proxy.AddName("QUOTE.EXAMPLE", Loopback());
    SProxySettings settings = LoopbackProxy(ProxyType::Socks5, proxy.Port());
    RecordingProxySocket socket(&map);
    Run(socket, settings, "quote.example");
    ASSERT_TRUE(socket.ready);
    EXPECT_EQ(proxy.Records()[0].request, Joined({{5, 1, 0, 3}, Field("QUOTE.EXAMPLE"), Socks5PortBytes(echo.Port())}));
}

TEST_F(Socks5, TheMethodChoiceIsActedOnOnlyWhenBothBytesAreThere)
{
    ScriptedNegotiation n(map, ProxyType::Socks5);
    ASSERT_TRUE(n.started);
    auto& proxy = n.proxy;
    auto& socket = n.socket;
    EXPECT_EQ(proxy.Read(3), (peers::Bytes{5, 1, 0}));

    // The choice is two bytes, version and method. Sending them apart shows that the handler keeps
    // the first until the second is in.
    ASSERT_TRUE(proxy.Write(peers::Bytes{5}));
    // Waiting for the receive to be counted makes the next check meaningful: the client has seen
    // the byte and still sent nothing.
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.negotiationReceives == 1; }));
    EXPECT_FALSE(proxy.HasPending(20));  // nothing sent on half a choice
    EXPECT_TRUE(socket.IsNegotiating());

    ASSERT_TRUE(proxy.Write(peers::Bytes{0}));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.negotiationReceives == 2; }));
    EXPECT_EQ(proxy.Read(10), Joined({{5, 1, 0, 1, 127, 0, 0, 1}, Socks5PortBytes(4242)}));

    // A name reply of 10 bytes: nothing is finished until all 17 are in.
    const peers::Bytes reply = Joined({{5, 0, 0, 3}, Field("ABCDEFGHIJ"), Socks5PortBytes(4242)});
    ASSERT_EQ(reply.size(), 17u);
    // Sixteen of the 17 bytes go out. They may reach the socket in more than one piece, hence "at
    // least 3" receives in the next wait rather than exactly 3.
    ASSERT_TRUE(proxy.Write(peers::Bytes(reply.begin(), reply.end() - 1)));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.negotiationReceives >= 3; }));
    EXPECT_FALSE(socket.ready);
    // The last reply byte and the first tunnel byte travel in one write, so a handler that read
    // more than it needed would swallow the x.
    ASSERT_TRUE(proxy.Write(peers::Bytes{reply.back(), 'x'}));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.ready; }));
    EXPECT_TRUE(socket.errors.empty());
    // The byte after the reply belongs to the owner.
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.received == "x"; }));
}

TEST_F(Socks5, AProxyThatClosesBeforeItsConnectReplyEndsTheNegotiation)
{
    ScriptedNegotiation n(map, ProxyType::Socks5);
    ASSERT_TRUE(n.started);
    auto& proxy = n.proxy;
    auto& socket = n.socket;
    ASSERT_TRUE(proxy.Read(3).size() == 3);
    ASSERT_TRUE(proxy.Write(peers::Bytes{5, 0}));
    // The proxy closes after its choice: the connect reply never comes.
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.negotiationReceives >= 1 && proxy.HasPending(0); }));
    // The connect request is already waiting at the proxy, so the client is past the method choice
    // and waits for the reply when the connection ends.
    proxy.CloseConnection();
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Finished(); }));
    ASSERT_EQ(socket.errors.size(), 1u);
    EXPECT_EQ(socket.errors[0].lastProxyError, CTSProxySocket::kProxyErrorNegotiation);
}

}  // namespace
