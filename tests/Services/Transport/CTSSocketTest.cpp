/*
 * These tests pin down the notifications a socket gets when its map is polled: which come, in what
 * order and how often. NoteSocket writes each callback down as text, and the tests poll either
 * once, to show that something is not repeated, or until an expected note is there. Two rules run
 * through them. A receive or send notification is not repeated until the owner acts again, while a
 * failed connect is repeated until the socket is closed. Other tests cover opening and closing,
 * the limits of one polling pass, and how host text is resolved.
 */
#include "Services/Transport/CTSSocket.h"

#include "Platform/SocketErrors.h"
#include "Services/Transport/CTSSocketMap.h"
#include "TransportTestSupport.h"
#include "peers/Proxies/CScriptedPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace transport_test;

namespace {

// A socket that notes every notification, in order.
class NoteSocket : public CTSSocket {
public:
    using CTSSocket::CTSSocket;
    void OnConnect(int error) override { notes.push_back("connect:" + std::to_string(error)); }
    void OnClose(int error) override { notes.push_back("close:" + std::to_string(error)); }
    // The data is left unread unless a test does it through onReceive, so a test controls when the
    // next receive notification may come. The hook is checked first because calling an empty
    // std::function throws.
    void OnReceive(int error) override
    {
        notes.push_back("receive:" + std::to_string(error));
        if (onReceive)
            onReceive();
    }
    void OnSend(int error) override { notes.push_back("send:" + std::to_string(error)); }
    [[nodiscard]] int Count(const std::string& note) const
    {
        return static_cast<int>(std::count(notes.begin(), notes.end(), note));
    }
    std::vector<std::string> notes;
    std::function<void()> onReceive;
};

// A port nothing listens on: taken from a listener that is gone again.
std::uint16_t ClosedPort()
{
    peers::CPeerListener listener;
    return listener.Port();
}

bool CreateAndConnect(CTSSocket& socket, const char* host, unsigned port)
{
    if (socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4) == FALSE)
        return false;
    // A connect under way returns FALSE with "would block", so that counts as started. The last
    // error has to be read right after Connect, before another call can change it.
    return socket.Connect(host, port) != FALSE || plat::WSAGetLastError() == WSAEWOULDBLOCK;
}

TEST(CTSSocket, CreateRegistersAndCloseForgets)
{
    CTSSocketMap map;
    NoteSocket socket(&map);
    socket.Close();  // closed: nothing happens
    EXPECT_EQ(socket.GetState(), CTSSocket::kStateClosed);

    ASSERT_TRUE(socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
    const SOCKET handle = socket.GetHandle();
    EXPECT_EQ(socket.GetState(), CTSSocket::kStateCreated);
    EXPECT_EQ(map.Lookup(handle), &socket);
    // A second Create on an open socket is refused and must leave the first handle in place, or
    // that handle would be lost.
    EXPECT_FALSE(socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
    EXPECT_EQ(socket.GetHandle(), handle);  // still open, unchanged

    socket.Close();
    EXPECT_EQ(socket.GetHandle(), INVALID_SOCKET);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));  // a closed object opens again
}

TEST(CTSSocket, CreateRefusesABadAddressTextAndAnUnknownFamily)
{
    CTSSocketMap map;
    NoteSocket socket(&map);
    // Clearing the error first makes sure that the code checked below was set by this Create.
    plat::WSASetLastError(0);
    EXPECT_FALSE(socket.Create(0, kTSSockStream, "not-a-number", kTSFamilyIPv4));
    EXPECT_EQ(plat::WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(socket.GetHandle(), INVALID_SOCKET);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(socket.Create(0, 3, nullptr, kTSFamilyIPv4));  // neither stream nor datagram
    EXPECT_FALSE(socket.Create(0, kTSSockStream, nullptr, 17));
    EXPECT_TRUE(map.IsEmpty());
}

TEST(CTSSocket, ConnectsReceivesAndSeesThePeerCloseAsAZeroByteRead)
{
    CTSSocketMap map;
    peers::CScriptedPeer peer;
    NoteSocket socket(&map);
    ASSERT_TRUE(CreateAndConnect(socket, "127.0.0.1", peer.Port()));
    // Even on loopback the socket counts as connecting until a polling pass has delivered
    // OnConnect.
    EXPECT_EQ(socket.GetState(), CTSSocket::kStateConnecting);
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Count("connect:0") == 1; }));
    EXPECT_EQ(socket.GetState(), CTSSocket::kStateConnected);

    ASSERT_TRUE(peer.Write("hello"));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Count("receive:0") == 1; }));
    // Not repeated until the owner has received.
    PollOnce(map);
    EXPECT_EQ(socket.Count("receive:0"), 1);
    char buffer[16] = {};
    // This read also arms the notification again, so the peer's close can bring the second one
    // below.
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");

    peer.CloseConnection();
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Count("receive:0") == 2; }));
    // The peer's close first looks like data to read. The read of 0 bytes is what marks the peer
    // as closed, and after the next pass there is exactly one close note.
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), 0);
    PollOnce(map);
    EXPECT_EQ(socket.Count("close:0"), 1);
}

TEST(CTSSocket, ARefusedConnectIsReportedOnEveryPassUntilClosed)
{
    CTSSocketMap map;
    NoteSocket socket(&map);
    ASSERT_TRUE(CreateAndConnect(socket, "127.0.0.1", ClosedPort()));
    const std::string refused = "connect:" + std::to_string(WSAECONNREFUSED);
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Count(refused) == 1; }));
    // The failure does not change the state, so the socket stays in the polled set and the owner
    // has to close it to stop the reports.
    EXPECT_EQ(socket.GetState(), CTSSocket::kStateConnecting);
    PollOnce(map);
    EXPECT_EQ(socket.Count(refused), 2);
    EXPECT_EQ(socket.Count("connect:0"), 0);
    socket.Close();
    EXPECT_EQ(PollOnce(map), 0);
    EXPECT_EQ(socket.Count(refused), 2);
}

TEST(CTSSocket, ACreatedSocketWithoutInterestIsNotPolled)
{
    CTSSocketMap map;
    NoteSocket socket(&map);
    ASSERT_TRUE(socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
    // It starts at 0, so the 1 expected below must have been written by the poll.
    int idle = 0;
    EXPECT_EQ(PollOnce(map, 1024, &idle), 0);
    EXPECT_EQ(idle, 1);
}

TEST(CTSSocket, AZeroLengthReceiveDoesNotMarkThePeerClosed)
{
    CTSSocketMap map;
    peers::CScriptedPeer peer;
    NoteSocket socket(&map);
    ASSERT_TRUE(CreateAndConnect(socket, "127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Count("connect:0") == 1; }));
    ASSERT_TRUE(peer.Write("x"));
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Count("receive:0") == 1; }));
    char buffer[4];
    // The result 0 is the same as for a closed peer, so the socket must also look at the length
    // asked for. The call still arms the next receive notification.
    EXPECT_EQ(socket.Receive(buffer, 0), 0);
    PollOnce(map);
    EXPECT_EQ(socket.Count("receive:0"), 2);  // the byte is still there, the peer still open
    EXPECT_EQ(socket.Count("close:0"), 0);
}

TEST(CTSSocket, AWouldBlockSendBringsOneOnSend)
{
    CTSSocketMap map;
    peers::CScriptedPeer peer;
    NoteSocket socket(&map);
    ASSERT_TRUE(CreateAndConnect(socket, "127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Count("connect:0") == 1; }));
    // The connect phase may have left notes of its own; from here on, only what the test provokes
    // is counted.
    socket.notes.clear();
    PollOnce(map);  // connected and nothing asked: no OnSend
    EXPECT_EQ(socket.Count("send:0"), 0);

    const std::vector<char> block(64 * 1024, 'z');
    std::size_t queued = 0;
    // The peer reads nothing yet, so the buffers fill up and Send finally fails. A send may take
    // only part of the block, so queued adds up what was accepted, and exactly that much is read
    // back below.
    for (;;) {
        const int sent = socket.Send(block.data(), static_cast<int>(block.size()));
        if (sent < 0)
            break;
        queued += static_cast<std::size_t>(sent);
    }
    ASSERT_EQ(plat::WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_EQ(peer.Read(queued).size(), queued);  // room again
    ASSERT_TRUE(PumpSockets(map, [&] { return socket.Count("send:0") == 1; }));
    // Two more passes with a writable socket bring nothing: a blocked send earns one notification.
    PollOnce(map);
    PollOnce(map);
    EXPECT_EQ(socket.Count("send:0"), 1);

    // The owner can also ask for a notification without a failed send, and again gets just one.
    socket.RequestSendNotification();
    PollOnce(map);
    EXPECT_EQ(socket.Count("send:0"), 2);
}

TEST(CTSSocket, MoreSocketsThanOneBatchAreAllPolledInOnePass)
{
    constexpr int kSockets = 100;  // two batches of up to 64
    CTSSocketMap map(10'039);
    // The listener never accepts. The connections still complete, as the kernel does that for its
    // backlog.
    peers::CPeerListener listener;
    std::vector<std::unique_ptr<NoteSocket>> sockets;
    for (int i = 0; i < kSockets; ++i) {
        sockets.push_back(std::make_unique<NoteSocket>(&map));
        ASSERT_TRUE(CreateAndConnect(*sockets.back(), "127.0.0.1", listener.Port()));
    }
    // Loopback connections complete inside the kernel's backlog; one pass then reports all.
    auto connected = [&] {
        int n = 0;
        for (const auto& s : sockets)
            n += s->Count("connect:0");
        return n;
    };
    int idle = 1;
    // The buffer is far larger than 100 entries need, so only the batch limit splits the work: 64
    // sockets and then 36, which makes two calls.
    int calls = PollOnce(map, 64 * 1024, &idle);
    EXPECT_EQ(calls, 2);
    if (connected() < kSockets) {  // a connection still under way: the next pass finishes it
        ASSERT_TRUE(PumpSockets(map, [&] { return connected() == kSockets; }));
    }
    EXPECT_EQ(connected(), kSockets);
}

TEST(CTSSocket, ASmallBufferPollsOnlyAsManySocketsAsItHolds)
{
    CTSSocketMap map;
    peers::CPeerListener listener;
    std::vector<std::unique_ptr<NoteSocket>> sockets;
    for (int i = 0; i < 5; ++i) {
        sockets.push_back(std::make_unique<NoteSocket>(&map));
        ASSERT_TRUE(CreateAndConnect(*sockets.back(), "127.0.0.1", listener.Port()));
    }
    // Three passes of two entries would reach all five sockets if each pass went on where the last
    // one stopped. A count of at most two shows that it starts over.
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(PollOnce(map, 16), 1);
    int connected = 0;
    for (const auto& s : sockets)
        connected += s->Count("connect:0");
    EXPECT_LE(connected, 2);  // 16 bytes hold two entries; the same two are listed every pass
    EXPECT_GE(connected, 1);
}

TEST(CTSSocket, AReadinessSeenBeforeASocketReopenedIsNotDeliveredAfterIt)
{
    CTSSocketMap map;
    peers::CPeerListener listener;
    NoteSocket a(&map);
    NoteSocket b(&map);
    ASSERT_TRUE(CreateAndConnect(a, "127.0.0.1", listener.Port()));
    ASSERT_TRUE(CreateAndConnect(b, "127.0.0.1", listener.Port()));
    int fa = listener.Accept();
    int fb = listener.Accept();
    ASSERT_TRUE(PumpSockets(map, [&] { return a.Count("connect:0") == 1 && b.Count("connect:0") == 1; }));
    ASSERT_TRUE(peers::WriteAll(fa, "1") && peers::WriteAll(fb, "2"));
    // Both sockets must be readable before the next pass, so that one poll finds both ready and
    // the second result is already out of date when its turn comes.
    ASSERT_TRUE(peers::Readable(a.GetHandle(), 1000) && peers::Readable(b.GetHandle(), 1000));
    // Whichever is told first makes the other start over (as a proxy socket does when it
    // reconnects): closed and created again, it gets its old descriptor number back.
    NoteSocket* reopened = nullptr;
    // Only the first callback acts. Without the check, the second socket could close the first in
    // return.
    auto reopen = [&](NoteSocket& other) {
        if (reopened != nullptr)
            return;
        const SOCKET old = other.GetHandle();
        other.Close();
        ASSERT_TRUE(other.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
        // POSIX hands out the lowest free descriptor and nothing else was opened in between. With
        // another number, the old result could not be mistaken for the new socket and the test
        // would prove nothing.
        EXPECT_EQ(other.GetHandle(), old);
        // The other socket's earlier connect note goes, so any note found at the end is a
        // readiness that belonged to the old connection. The new one is only created and has no
        // interest in events.
        other.notes.clear();
        reopened = &other;
    };
    a.onReceive = [&] { reopen(b); };
    b.onReceive = [&] { reopen(a); };
    ASSERT_TRUE(PumpSockets(map, [&] { return reopened != nullptr; }));
    EXPECT_TRUE(reopened->notes.empty());
    // These are plain descriptors that no object owns, so the test closes them itself.
    peers::CloseFd(fa);
    peers::CloseFd(fb);
}

TEST(CTSSocket, ZeroAddressTextIsLookedUpByName)
{
    ResolverScope resolver(std::map<std::string, std::string>{{"0.0.0.0", "127.0.0.1"}});
    CTSSocketMap map;
    peers::CScriptedPeer peer;
    NoteSocket socket(&map);
    ASSERT_TRUE(CreateAndConnect(socket, "0.0.0.0", peer.Port()));
    // The text has the form of an address, yet it goes to the resolver, whose answer leads to the
    // waiting peer.
    EXPECT_EQ(resolver.Asked(), std::vector<std::string>{"0.0.0.0"});
    EXPECT_TRUE(peer.Accept());
}

TEST(CTSSocket, ANameThatDoesNotResolveFailsWithInvalidArgument)
{
    ResolverScope resolver;
    CTSSocketMap map;
    NoteSocket v4(&map);
    ASSERT_TRUE(v4.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
    EXPECT_FALSE(v4.Connect("nowhere.example", 80));
    EXPECT_EQ(plat::WSAGetLastError(), WSAEINVAL);
    // A failed lookup leaves the socket open and merely created, not connecting.
    EXPECT_EQ(v4.GetState(), CTSSocket::kStateCreated);

    NoteSocket v6(&map);
    ASSERT_TRUE(v6.Create(0, kTSSockStream, nullptr, kTSFamilyIPv6));
    // The IPv4 half left the same error code behind, so it is cleared to show that the IPv6
    // connect sets it too.
    plat::WSASetLastError(0);
    EXPECT_FALSE(v6.Connect("localhost", 80));  // IPv6 takes literal addresses only
    EXPECT_EQ(plat::WSAGetLastError(), WSAEINVAL);
    // The list still holds only the IPv4 name: the IPv6 socket refused "localhost" without asking
    // the resolver.
    EXPECT_TRUE(resolver.Asked() == std::vector<std::string>{"nowhere.example"});
}

TEST(CTSSocket, DottedHostNamesChooseIPv4)
{
    // Names with dots count just as dotted addresses do. "::1" has none, and a null pointer gives
    // false as well.
    EXPECT_TRUE(CTSSocket::IsDottedHostName("10.1.2.3"));
    EXPECT_TRUE(CTSSocket::IsDottedHostName("trade.example"));
    EXPECT_FALSE(CTSSocket::IsDottedHostName("::1"));
    EXPECT_FALSE(CTSSocket::IsDottedHostName(nullptr));
}

}  // namespace
