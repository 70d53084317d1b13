// What a proxy answers while the transport negotiates a tunnel through it: SOCKS4, SOCKS4A,
// SOCKS5 (with and without user name and password), HTTP CONNECT (with Basic and NTLM
// authentication, retries on the same or a new connection, the switch to the relay's port)
// and the brokerage's SOCKS5 relay.
//
// Input: the kind of proxy, switches for the settings (credentials, domain, destination by
// name), then the proxy's replies, each a control byte and a length-prefixed piece. The
// target plays the proxy on a loopback port on this thread: it waits until the client has
// said something, writes the next reply (at once, or a byte per poll pass), and hangs up
// where the control byte says, or when the script has run out. The client must end with
// either a tunnel or one error, never both.
#include "FuzzInput.h"
#include "Platform/SocketErrors.h"
#include "Services/Settings/SProxySettings.h"
#include "Services/Transport/CTSHostResolver.h"
#include "Services/Transport/CTSProxySocket.h"
#include "Services/Transport/CTSSocketMap.h"
#include "peers/Proxies/PeerIo.h"

#include <poll.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The credential the relay takes; any word does, the relay here is the script.
constexpr const char* kRelayCredential = "qwertyu";
// A destination the table below cannot resolve, so that it goes to the proxy by name.
constexpr const char* kDestinationName = "trade.example";
constexpr unsigned kDestinationPort = 18600;
// Poll passes of one run: far more than any negotiation takes; a client that still waits
// after them waits for nothing the script will send.
constexpr int kMaxPasses = 400;
// A wait for the next readiness; the loopback answers in microseconds, so only a client that
// waits for nothing sits it out.
constexpr int kStallMs = 200;

peers::CPeerListener* g_listener = nullptr;

class CFuzzProxySocket final : public CTSProxySocket {
public:
    using CTSProxySocket::CTSProxySocket;
    ~CFuzzProxySocket() override { CTSProxySocket::Close(); }

    void OnProxyReady() override { ++ready; }
    void OnProxyError(int, const char*) override { ++errors; }
    [[nodiscard]] bool Finished() const { return ready != 0 || errors != 0; }

    int ready = 0;
    int errors = 0;
};

struct SReply {
    // bit 0: hang up after it; bit 1: a byte per pass; bit 2: do not wait for the client;
    // bit 3: hang up with a reset rather than an orderly close
    std::uint8_t control = 0;
    std::vector<std::uint8_t> bytes;
};

SProxySettings Settings(std::uint8_t kind, std::uint8_t switches)
{
    SProxySettings s;
    static constexpr ProxyType kTypes[] = {ProxyType::Socks4, ProxyType::Socks4A, ProxyType::Socks5,
                                           ProxyType::Http,   ProxyType::None,    ProxyType::HttpRelay};
    if (kTypes[kind % 6] == ProxyType::None) {
        // The relay: no proxy type, the relay's port at the destination host.
        s.nRelayPort = g_listener->Port();
    } else {
        s.nType = static_cast<std::int32_t>(kTypes[kind % 6]);
        s.szHost = "127.0.0.1";
        s.nPort = g_listener->Port();
    }
    if ((switches & 1) != 0) {
        s.szUser = (switches & 8) != 0 ? "CORP\\user" : "user";
        s.szPassword = "pass";
    }
    if ((switches & 2) != 0)
        s.szDomain = "CORP";
    s.bAuth = (switches & 4) != 0 ? 1 : 0;
    return s;
}

// The proxy's end of the current connection.
class CProxyEnd {
public:
    ~CProxyEnd() { peers::CloseFd(m_fd); }

    // One step; true when something happened. quiet: the client's last pass did nothing, so
    // it waits for the proxy, and the next reply goes out whether it spoke or not.
    bool Step(std::vector<SReply>& replies, std::size_t& next, bool quiet)
    {
        bool moved = false;
        if (const int fd = g_listener->Accept(0); fd >= 0) {
            peers::CloseFd(m_fd);
            m_fd = fd;
            m_spoke = false;
            moved = true;
        }
        if (m_fd < 0)
            return moved;
        std::uint8_t buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            m_spoke = true;
            moved = true;
        } else if (n == 0) {
            peers::CloseFd(m_fd);
            return true;
        }
        if (m_writing < m_pending.size()) {
            // A byte at a time: the client reads the reply in as many pieces.
            (void)peers::WriteAll(m_fd, &m_pending[m_writing], 1);
            if (++m_writing == m_pending.size())
                Finish();
            return true;
        }
        if (next < replies.size() && (m_spoke || quiet || (replies[next].control & 4) != 0)) {
            const SReply& reply = replies[next++];
            m_spoke = false;
            m_control = reply.control;
            if ((reply.control & 2) != 0 && reply.bytes.size() > 1) {
                m_pending = reply.bytes;
                m_writing = 0;
                return true;
            }
            (void)peers::WriteAll(m_fd, reply.bytes.data(), reply.bytes.size());
            Finish();
            return true;
        }
        return moved;
    }

    void HangUp() { peers::CloseFd(m_fd); }
    [[nodiscard]] bool Writing() const { return m_writing < m_pending.size(); }
    [[nodiscard]] int Handle() const { return m_fd; }

private:
    void Finish()
    {
        m_pending.clear();
        m_writing = 0;
        if ((m_control & 8) != 0) {
            // A reset: the client's next receive fails instead of seeing the end.
            const linger abort{1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            peers::CloseFd(m_fd);
        } else if ((m_control & 1) != 0) {
            peers::CloseFd(m_fd);
        }
    }

    int m_fd = -1;
    bool m_spoke = false;
    std::uint8_t m_control = 0;
    std::vector<std::uint8_t> m_pending;
    std::size_t m_writing = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_listener = new peers::CPeerListener;
    // No name leaves the machine: every name stays unresolved and goes to the proxy as it is.
    CTSHostResolver::SetLookup([](const std::string&, in_addr*) { return false; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t kind = input.Byte();
    const std::uint8_t switches = input.Byte();
    std::vector<SReply> replies;
    while (!input.Empty() && replies.size() < 16) {
        SReply reply;
        reply.control = input.Byte();
        const auto bytes = input.Chunk(8192);
        reply.bytes.assign(bytes.begin(), bytes.end());
        replies.push_back(std::move(reply));
    }

    SProxySettings settings = Settings(kind, switches);
    CTSSocketMap map;
    CFuzzProxySocket socket(&map);
    socket.SetProxySettings(&settings);
    socket.SetRelayCredential(kRelayCredential);
    const bool byName = (switches & 0x10) != 0 && kind % 6 != 4;
    if (socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4) == FALSE)
        return 0;
    // A proxy kind that cannot take a name refuses it at once, before any connection.
    if (socket.Connect(byName ? kDestinationName : "127.0.0.1", kDestinationPort) == FALSE &&
        plat::WSAGetLastError() != WSAEWOULDBLOCK)
        return 0;

    CProxyEnd proxy;
    std::size_t next = 0;
    static std::vector<BYTE> pollBuffer(64 * 1024);
    for (int pass = 0; pass < kMaxPasses && !socket.Finished(); ++pass) {
        int idle = 1;
        CTSSocket::PollSockets(&map, &idle, pollBuffer.data(), static_cast<int>(pollBuffer.size()));
        if (socket.Finished())
            break;
        if (proxy.Step(replies, next, idle != 0) || idle == 0)
            continue;
        // Nothing moved on either end: with the script spent the proxy hangs up; before the
        // connection is there, the wait is for the loopback to deliver it.
        if (next >= replies.size() && !proxy.Writing() && proxy.Handle() >= 0) {
            proxy.HangUp();
            continue;
        }
        std::vector<pollfd> set;
        CTSSocket::AppendWaitSet(&map, set);
        set.push_back(pollfd{g_listener->Handle(), POLLIN, 0});
        if (proxy.Handle() >= 0)
            set.push_back(pollfd{proxy.Handle(), POLLIN, 0});
        if (::poll(set.data(), set.size(), kStallMs) == 0)
            break;  // both ends wait for each other
    }
    CALVOX_FUZZ_CHECK(socket.ready + socket.errors <= 1);
    socket.Close();
    // A connection the client opened and dropped at once is not left for the next run.
    while (true) {
        const int fd = g_listener->Accept(0);
        if (fd < 0)
            break;
        int closed = fd;
        peers::CloseFd(closed);
    }
    return 0;
}
