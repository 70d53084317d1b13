/*
 * Drives a proxy socket through HTTP CONNECT against fake peers on the loopback address. Up to the
 * last two tests, a CFakeHttpProxy gets its answers as a script, and the fixture's Run starts the
 * connection and pumps the socket map until the socket has finished; then the recorded requests or
 * the reported error are compared. Where the tunnel opens, bytes are sent through it to the echo
 * server. The last two tests use ScriptedNegotiation and write the answer by hand, to control how
 * it is split and what follows it.
 */
#include "Services/Transport/CProxyTypeHandler_Http.h"

#include "NtlmTestSupport.h"
#include "Platform/SocketErrors.h"
#include "Services/Settings/Base64.h"
#include "TransportTestSupport.h"
#include "peers/Proxies/CEchoServer.h"
#include "peers/Proxies/CFakeHttpProxy.h"
#include "peers/Proxies/CFakeSocksProxy.h"
#include "peers/Proxies/CScriptedPeer.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace transport_test;
using namespace ntlm_test;

namespace {

// The 502 test slices seven bytes, the length of this text, out of the recorded authentication; a
// change of length has to be made there too.
constexpr const char* kRelayCredential = "qwertyu";

// Spells the request byte for byte, header order included, because tests compare it whole. Each
// line in extra must bring its own CRLF; it lands just before the empty line.
std::string ConnectRequest(const std::string& target, const std::string& extra = {})
{
    return "CONNECT " + target + " HTTP/1.1\r\nHost: " + target +
           "\r\nConnection: Keep-Alive\r\nProxy-Connection: Keep-Alive\r\n" + extra + "\r\n";
}

// The value after "Proxy-Authorization: <scheme> " in a request, or empty.
std::string AuthorizationToken(const std::string& request, const std::string& scheme)
{
    const std::string name = "Proxy-Authorization: " + scheme + " ";
    const std::size_t at = request.find(name);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + name.size();
    // A missing header and an empty token both give an empty string. Without a line end, find
    // gives npos and the rest of the request is returned.
    return request.substr(start, request.find("\r\n", start) - start);
}

class Http : public ::testing::Test {
protected:
    ResolverScope resolver{std::map<std::string, std::string>{{"trade.example", "127.0.0.1"}}};
    peers::CEchoServer echo;
    CTSSocketMap map;
    std::string Target() const { return "127.0.0.1:" + std::to_string(echo.Port()); }

    // The settings stay with the caller, since the socket is given their address and a 502 changes
    // nRelayPort in them. The ASSERTs leave this function only, so a test must check ready or
    // errors itself.
    void Run(RecordingProxySocket& socket, SProxySettings& settings, const char* host = "127.0.0.1")
    {
        socket.SetProxySettings(&settings);
        socket.SetRelayCredential(kRelayCredential);
        ASSERT_TRUE(StartConnect(socket, host, echo.Port()));
        ASSERT_TRUE(PumpSockets(map, [&] { return socket.Finished(); }));
    }
    // The same as the user "user" with the password "pass".
    void RunAsUser(RecordingProxySocket& socket, const peers::CFakeHttpProxy& proxy)
    {
        userSettings = LoopbackProxy(ProxyType::Http, proxy.Port());
        userSettings.szUser = "user";
        userSettings.szPassword = "pass";
        Run(socket, userSettings);
    }
    // A member and not a local of RunAsUser, because the socket is given its address and outlives
    // that call.
    SProxySettings userSettings;
};

TEST_F(Http, A200ToTheFirstRequestOpensTheTunnel)
{
    peers::CFakeHttpProxy proxy({});
    proxy.AddName("trade.example", Loopback());
    SProxySettings settings = LoopbackProxy(ProxyType::Http, proxy.Port());
    RecordingProxySocket socket(&map);
    Run(socket, settings, "trade.example");
    ASSERT_TRUE(socket.ready);
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].text, ConnectRequest("TRADE.EXAMPLE:" + std::to_string(echo.Port())));
    EXPECT_TRUE(EchoThrough(map, socket, "through http"));
}

TEST_F(Http, Basic407WithCloseRetriesOnANewConnectionWithCredentials)
{
    // Each script step is an answer and whether the proxy closes the connection after it. With
    // true, the retry has to come on connection 1.
    peers::CFakeHttpProxy proxy({{"HTTP/1.1 407 Proxy Authentication Required\r\n"
                                  "Proxy-Authenticate: Basic realm=\"corp\"\r\n"
                                  "Proxy-Connection: close\r\n\r\n",
                                  true}});
    RecordingProxySocket socket(&map);
    RunAsUser(socket, proxy);
    ASSERT_TRUE(socket.ready) << (socket.errors.empty() ? "" : socket.errors[0].message);
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].connection, 0);
    EXPECT_EQ(requests[1].connection, 1);
    // "user:pass" in base64, the header right before the empty line.
    EXPECT_EQ(requests[1].text, ConnectRequest(Target(), "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n"));
    EXPECT_TRUE(EchoThrough(map, socket, "after basic"));
}

TEST_F(Http, A407BodyIsSkippedBeforeTheSameConnectionIsUsedAgain)
{
    // By its length; in chunks with extensions, upper-case digits, a trailer field and a length
    // the chunks override; after another coding, in a chunk larger than one read.
    const std::string bodies[][2] = {
        {"content-length: 3000\r\n", std::string(3000, 'b')},
        {"Transfer-Encoding: chunked\r\nContent-Length: 3\r\n",
         "5;name=value\r\nhello\r\n1A\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\nX-Trailer: y\r\n\r\n"},
        {"transfer-encoding: gzip, Chunked\r\n", "1388 \r\n" + std::string(5000, 'p') + "\r\n0\r\n\r\n"},
    };
    // Chunk sizes are hexadecimal: 1A is the 26 letters, 1388 is 5000 bytes. In the second body a
    // reader that trusted Content-Length would stop after "5;n" and take the rest for the next
    // answer.
    for (const auto& [headers, body] : bodies) {
        peers::CFakeHttpProxy proxy({{"HTTP/1.1 407 Proxy Authentication Required\r\n"
                                      "Proxy-Authenticate: BASIC\r\n" +
                                          headers + "\r\n" + body,
                                      false}});
        RecordingProxySocket socket(&map);
        RunAsUser(socket, proxy);
        ASSERT_TRUE(socket.ready) << headers << (socket.errors.empty() ? "" : socket.errors[0].message);
        const auto requests = proxy.Requests();
        ASSERT_EQ(requests.size(), 2u);
        // Still connection 0, so a body byte left unread would have stood in front of the next
        // answer.
        EXPECT_EQ(requests[1].connection, 0);
        EXPECT_EQ(AuthorizationToken(requests[1].text, "Basic"), "dXNlcjpwYXNz");
        EXPECT_TRUE(EchoThrough(map, socket, "after the page"));
    }
}

TEST_F(Http, Ntlm407IsAnsweredInTwoSteps)
{
    std::string challenge;
    const std::vector<BYTE> message = BuildChallenge(kExampleServerChallenge, kChallengeFlags, ExampleTargetInfo());
    Base64Encode(message.data(), message.size(), &challenge);
    // Three requests are due: a plain CONNECT, one with the negotiate message after the bare NTLM
    // offer, and one with the authenticate message after the challenge. The Negotiate scheme,
    // though offered first, is passed over.
    peers::CFakeHttpProxy proxy({{"HTTP/1.1 407 Proxy Authentication Required\r\n"
                                  "Proxy-Authenticate: Negotiate\r\nProxy-Authenticate: NTLM\r\n\r\n",
                                  false},
                                 {"HTTP/1.1 407 Proxy Authentication Required\r\n"
                                  "Proxy-Authenticate: NTLM " +
                                      challenge + "\r\n\r\n",
                                  false}});
    proxy.AddName("trade.example", Loopback());
    SProxySettings settings = LoopbackProxy(ProxyType::Http, proxy.Port());
    settings.szUser = "User";
    settings.szPassword = "Password";
    settings.szDomain = "Domain";
    RecordingProxySocket socket(&map);
    Run(socket, settings, "trade.example");
    ASSERT_TRUE(socket.ready) << (socket.errors.empty() ? "" : socket.errors[0].message);
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 3u);

    std::vector<BYTE> negotiate;
    const std::string token1 = AuthorizationToken(requests[1].text, "NTLM");
    ASSERT_EQ(Base64Decode(token1.data(), token1.size(), &negotiate), 1);
    // The target host in upper case serves as the workstation name.
    EXPECT_EQ(negotiate, BuildNtlmNegotiate("TRADE.EXAMPLE", "Domain"));

    const std::string target = "trade.example:" + std::to_string(echo.Port());
    // rfind from position 0 can match only at the start, so this tests a prefix. ConnectRequest
    // does not fit here: the third request has the host in lower case, no Connection header and no
    // blank after "Proxy-Connection:".
    EXPECT_EQ(requests[2].text.rfind("CONNECT " + target + " HTTP/1.1\r\nHost: " + target +
                                         "\r\nProxy-Connection:Keep-Alive\r\nProxy-Authorization: NTLM ",
                                     0),
              0u);
    std::vector<BYTE> authenticate;
    const std::string token2 = AuthorizationToken(requests[2].text, "NTLM");
    ASSERT_EQ(Base64Decode(token2.data(), token2.size(), &authenticate), 1);
    const SAuthenticateView view = ReadAuthenticate(authenticate);
    ASSERT_TRUE(view.valid);
    EXPECT_EQ(view.user, NtlmUnicode("User"));
    const std::vector<BYTE> blob(view.nt.begin() + 16, view.nt.end());
    const NtlmHash proof = IndependentProof(NtlmNtOwfV2("User", "Password", "Domain"), kExampleServerChallenge, blob);
    EXPECT_TRUE(std::equal(proof.begin(), proof.end(), view.nt.begin()));
    EXPECT_TRUE(EchoThrough(map, socket, "after ntlm"));
}

TEST_F(Http, A502SwitchesToTheRelayOn443AndTheRelayReachesTheRealPort)
{
    peers::SSocksProxyOptions relayOptions;
    // Method 2 is user name and password in SOCKS5; the one credential fills both fields.
    relayOptions.method = 2;
    relayOptions.user = relayOptions.password = kRelayCredential;
    peers::CFakeSocksProxy relay(relayOptions);
    peers::CFakeHttpProxy proxy({{"HTTP/1.1 502 Bad Gateway\r\n\r\n", false}});
    // A CONNECT to port 443 is led to the port the fake relay really listens on, so nothing has to
    // listen on 443.
    proxy.RedirectPort(443, relay.Port());
    SProxySettings settings = LoopbackProxy(ProxyType::Http, proxy.Port());
    RecordingProxySocket socket(&map);
    Run(socket, settings);
    ASSERT_TRUE(socket.ready) << (socket.errors.empty() ? "" : socket.errors[0].message);
    EXPECT_EQ(settings.nRelayPort, 443);  // the caller's record changed
    EXPECT_EQ(socket.GetMode(), CTSProxySocket::kModeRelay);
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The second CONNECT names the target's host with the relay port. The echo server's port now
    // travels inside the SOCKS request, checked below.
    EXPECT_EQ(requests[1].text, ConnectRequest("127.0.0.1:443"));
    ASSERT_EQ(relay.Records().size(), 1u);
    const peers::SSocksRecord record = relay.Records()[0];
    // Version 5, then two methods offered: 2 (password) before 0 (none).
    EXPECT_EQ(record.greeting, (peers::Bytes{5, 2, 2, 0}));
    // The relay takes its credential with version byte 5.
    EXPECT_EQ(record.authentication[0], 5);
    // Bytes 0 and 1 are the version and the name's length, so the seven characters of the name are
    // bytes 2 to 8.
    EXPECT_EQ(std::string(record.authentication.begin() + 2, record.authentication.begin() + 9), kRelayCredential);
    // With an IPv4 address, four bytes of head and four of address precede the port, high byte
    // first: 7708 would be 30 and 28, as 30 * 256 + 28.
    EXPECT_EQ(record.request[8] * 256 + record.request[9], echo.Port());
    EXPECT_TRUE(EchoThrough(map, socket, "through the relay"));
}

TEST_F(Http, AConfiguredRelayPortGoesThroughTheProxyFirst)
{
    peers::SSocksProxyOptions relayOptions;
    relayOptions.method = 2;
    relayOptions.user = relayOptions.password = kRelayCredential;
    peers::CFakeSocksProxy relay(relayOptions);
    peers::CFakeHttpProxy proxy({});
    proxy.RedirectPort(8000, relay.Port());
    SProxySettings settings = LoopbackProxy(ProxyType::Http, proxy.Port());
    settings.nRelayPort = 8000;
    RecordingProxySocket socket(&map);
    Run(socket, settings);
    ASSERT_TRUE(socket.ready);
    // With the relay port set beforehand, the first CONNECT already names it; no refusal by the
    // proxy is needed.
    EXPECT_EQ(proxy.Requests()[0].text, ConnectRequest("127.0.0.1:8000"));
    const peers::SSocksRecord record = relay.Records()[0];
    EXPECT_EQ(record.greeting, (peers::Bytes{5, 2, 2, 0}));
    EXPECT_EQ(record.request[8] * 256 + record.request[9], echo.Port());
    EXPECT_TRUE(EchoThrough(map, socket, "proxy then relay"));
}

struct HttpFailureCase {
    const char* name;
    std::vector<peers::SHttpProxyStep> script;
    // Compared with lastProxyError; the error's own code is 1 in each of these cases.
    int code;
    std::string message;  // the start of the message
    friend void PrintTo(const HttpFailureCase& c, std::ostream* os) { *os << c.name; }
};

class HttpFailure : public Http, public ::testing::WithParamInterface<HttpFailureCase> {};

TEST_P(HttpFailure, ClosesAndReportsTheAnswer)
{
    const HttpFailureCase& c = GetParam();
    peers::CFakeHttpProxy proxy(c.script);
    RecordingProxySocket socket(&map);
    RunAsUser(socket, proxy);
    ASSERT_EQ(socket.errors.size(), 1u);
    EXPECT_FALSE(socket.ready);
    EXPECT_EQ(socket.errors[0].code, 1);
    EXPECT_EQ(socket.errors[0].lastProxyError, c.code);
    // The whole text has to match, so a row must spell out everything quoted from the proxy.
    EXPECT_EQ(socket.errors[0].message, c.message);
    EXPECT_EQ(socket.GetHandle(), INVALID_SOCKET);
}

// These strings stand before the table because it copies them when it is initialised, and objects
// in one file are initialised in the order of their definitions.
const std::string k502 = "HTTP/1.1 502 Bad Gateway\r\n\r\n";
const std::string kBasic407 = "HTTP/1.1 407 Denied\r\nProxy-Authenticate: Basic realm=\"x\"\r\n\r\n";
const std::string kOther407 = "HTTP/1.1 407 Denied\r\nProxy-Authenticate: Digest realm=\"x\"\r\n\r\n";
const std::string kNotHttp = "SSH-2.0-Server\r\n\r\n";
// Ends with the empty line, so rows append their chunks to it. The expected messages quote this
// header alone, without the chunks.
const std::string kChunked407 =
    "HTTP/1.1 407 Denied\r\nProxy-Authenticate: Basic\r\nTransfer-Encoding: chunked\r\n\r\n";
// A header that never ends: given up after 64 KiB, its start shown.
const std::string kEndless = "HTTP/1.1 200 " + std::string(70'000, 'a');

// The first 502 leads to a try by the relay port, so only the second is an error; likewise the
// first Basic 407 is answered and the second is final. Code 4 marks a 407 that offers no usable
// scheme. kEndless is 70,013 bytes, past 64 KiB, and 1,024 of them are quoted. In chunkDataRunsOn
// the size says 2, so "c" stands where the line end is due. The size in chunkSizeTooLarge is 2 to
// the power 64, one more than 64 bits can hold.
const HttpFailureCase kHttpFailures[] = {
    {"second502", {{k502, false}, {k502, false}}, 2, "从代理服务器收到异常的响应：\r\n" + k502},
    {"notHttp", {{kNotHttp, false}}, 2, "收到未期待的代理响应：" + kNotHttp},
    {"basicRefused", {{kBasic407, false}, {kBasic407, false}}, 2, "收到未期待的代理响应：" + kBasic407},
    {"noSchemeWeSpeak", {{kOther407, false}}, 4, "代理服务器不支持提交的认证类型"},
    {"status403",
     {{"HTTP/1.1 403 Forbidden\r\n\r\n", false}},
     2,
     "从代理服务器收到异常的响应：\r\nHTTP/1.1 403 Forbidden\r\n\r\n"},
    {"noStatus", {{"HTTP/1.1 OK\r\n\r\n", false}}, 2, "从代理服务器收到异常的响应：\r\nHTTP/1.1 OK\r\n\r\n"},
    {"endlessHeader", {{kEndless, false}}, 2, "从代理服务器收到异常的响应：\r\n" + kEndless.substr(0, 1024)},
    {"closedMidAnswer", {{"HTTP/1.1 200 Conn", true}}, 2, "接收代理响应时异常断开：HTTP/1.1 200 Conn"},
    {"chunkSizeNotHex", {{kChunked407 + "zz\r\n", false}}, 2, "从代理服务器收到异常的响应：\r\n" + kChunked407},
    {"chunkDataRunsOn", {{kChunked407 + "2\r\nabc\r\n", false}}, 2, "从代理服务器收到异常的响应：\r\n" + kChunked407},
    {"chunkSizeTooLarge",
     {{kChunked407 + "10000000000000000\r\n", false}},
     2,
     "从代理服务器收到异常的响应：\r\n" + kChunked407},
    {"closedMidChunk", {{kChunked407 + "5\r\nhe", true}}, 2, "接收代理响应时异常断开：" + kChunked407},
};

INSTANTIATE_TEST_SUITE_P(Http, HttpFailure, ::testing::ValuesIn(kHttpFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Http, AnNtlmProxyWithoutAUserNameIsToldNothingAndEndsTheNegotiation)
{
    std::string challenge;
    const std::vector<BYTE> message = BuildChallenge(kExampleServerChallenge, kChallengeFlags, ExampleTargetInfo());
    Base64Encode(message.data(), message.size(), &challenge);
    const std::string denied = "HTTP/1.1 407 Denied\r\nProxy-Authenticate: NTLM\r\n\r\n";
    peers::CFakeHttpProxy proxy({{denied, false},
                                 {"HTTP/1.1 407 Denied\r\nProxy-Authenticate: NTLM " + challenge + "\r\n\r\n", false},
                                 {denied, false}});
    SProxySettings settings = LoopbackProxy(ProxyType::Http, proxy.Port());
    RecordingProxySocket socket(&map);
    Run(socket, settings);
    ASSERT_EQ(socket.errors.size(), 1u);
    EXPECT_EQ(socket.errors[0].message, "从代理服务器收到异常的响应：\r\n" + denied);
    ASSERT_EQ(proxy.Requests().size(), 3u);
    // Searched for directly, because AuthorizationToken gives the same empty string for a missing
    // header as for an empty token.
    EXPECT_NE(proxy.Requests()[2].text.find("Proxy-Authorization: NTLM \r\n\r\n"), std::string::npos);
}

TEST_F(Http, TheOwnersTrafficWaitsWhileTheTunnelIsNegotiated)
{
    ScriptedNegotiation n(map, ProxyType::Http);
    ASSERT_TRUE(n.started);
    auto& proxy = n.proxy;
    auto& socket = n.socket;
    EXPECT_EQ(proxy.ReadHeader(), ConnectRequest("127.0.0.1:4242"));

    // Cleared first, so that the WSAEWOULDBLOCK read below has to come from Send.
    plat::WSASetLastError(0);
    EXPECT_EQ(socket.Send("early", 5), -1);
    EXPECT_EQ(plat::WSAGetLastError(), WSAEWOULDBLOCK);
    char buffer[8];
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), -1);
    // The early bytes were refused, not queued: nothing follows the CONNECT to the proxy.
    EXPECT_FALSE(proxy.HasPending(20));

    // The answer arrives in pieces; the tunnel opens only when the empty line is complete.
    ASSERT_TRUE(proxy.Write("HTTP/1.1 200 OK\r\n\r"));
    // Waits until the first piece has been read; otherwise not being ready would prove nothing.
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.negotiationReceives >= 1; }));
    EXPECT_FALSE(socket.ready);
    // The line feed completes the empty line. The bytes behind it in the same write belong to the
    // owner and must not be lost with the header.
    ASSERT_TRUE(proxy.Write("\nowner bytes"));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.ready; }));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.received == "owner bytes"; }));
    EXPECT_EQ(socket.Send("late", 4), 4);
}

TEST_F(Http, BytesAfterA200AreTheTunnelsWhateverLengthOrCodingItsHeaderNames)
{
    // Were Content-Length honoured here, "owner" would be skipped as a body and only " bytes"
    // delivered; were the coding honoured, "owner bytes" would be read as a chunk size, which it
    // is not.
    for (const char* field : {"Content-Length: 5\r\n", "Transfer-Encoding: chunked\r\n"}) {
        ScriptedNegotiation n(map, ProxyType::Http);
        ASSERT_TRUE(n.started);
        auto& proxy = n.proxy;
        auto& socket = n.socket;
        (void)proxy.ReadHeader();
        ASSERT_TRUE(proxy.Write(std::string("HTTP/1.1 200 Connection established\r\n") + field + "\r\nowner bytes"));
        ASSERT_TRUE(PumpSockets(map, [&] { return socket.ready; })) << field;
        EXPECT_TRUE(PumpSockets(
            map, [&] { return socket.received == "owner bytes"; }, 2'000))
            << field << socket.received;
    }
}

}  // namespace
