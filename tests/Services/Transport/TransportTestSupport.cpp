/*
 * Drives sockets, name lookups and proxy negotiations for the transport tests on the calling
 * thread. PumpSockets repeats PollSockets passes until a predicate holds, and callbacks during
 * those passes fill the RecordingProxySocket fields that the predicates read. ResolverScope swaps
 * the resolver's lookup for a table, and ScriptedNegotiation chains settings, connect, accept and
 * a pump into one start.
 */
#include "TransportTestSupport.h"

#include "Platform/SocketErrors.h"
#include "Services/Transport/CTSSocket.h"

#include <poll.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace transport_test {

namespace {
using Clock = std::chrono::steady_clock;
}

bool PumpSockets(CTSSocketMap& map, const std::function<bool()>& done, int capMs)
{
    std::vector<BYTE> buffer(64 * 1024);
    const auto deadline = Clock::now() + std::chrono::milliseconds(capMs);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        // Starts as idle, so a pass that leaves the flag alone leads to the wait below and not to
        // a busy loop.
        int idle = 1;
        CTSSocket::PollSockets(&map, &idle, buffer.data(), static_cast<int>(buffer.size()));
        if (done())
            return true;
        if (idle != 0) {
            std::vector<pollfd> set;
            // Collected anew before each wait, as a pass can change the sockets. The 20 ms limit
            // lets done() be asked again without any socket event.
            CTSSocket::AppendWaitSet(&map, set);
            ::poll(set.data(), set.size(), 20);
        }
    }
    return true;
}

int PollOnce(CTSSocketMap& map, int bufferBytes, int* idle)
{
    std::vector<BYTE> buffer(static_cast<std::size_t>(bufferBytes));
    int quiet = 1;
    const int calls = CTSSocket::PollSockets(&map, &quiet, buffer.data(), bufferBytes);
    if (idle != nullptr)
        *idle = quiet;
    return calls;
}

// Owned by the scope and by the installed lookup together, so a lookup that outlives the scope
// still has valid memory.
struct ResolverScope::State {
    std::mutex mutex;
    std::map<std::string, std::string> names;
    std::vector<std::string> asked;
};

ResolverScope::ResolverScope(std::map<std::string, std::string> names) : m_state(std::make_shared<State>())
{
    m_state->names = std::move(names);
    CTSHostResolver::SetLookup([state = m_state](const std::string& host, in_addr* address) {
        std::lock_guard lock(state->mutex);
        // Noted before the search, so Asked() also lists names that did not resolve.
        state->asked.push_back(host);
        const auto it = state->names.find(host);
        return it != state->names.end() && inet_pton(AF_INET, it->second.c_str(), address) == 1;
    });
}

ResolverScope::~ResolverScope()
{
    // Clears the lookup and does not bring back an earlier one, so two scopes must not overlap.
    CTSHostResolver::SetLookup({});
}

std::vector<std::string> ResolverScope::Asked() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->asked;
}

void RecordingProxySocket::OnConnect(int error)
{
    connects.push_back(error);
    if (IsNegotiating())
        CTSProxySocket::OnConnect(error);
}

void RecordingProxySocket::OnReceive(int error)
{
    if (IsNegotiating()) {
        ++negotiationReceives;
        CTSProxySocket::OnReceive(error);
        return;
    }
    // Past the negotiation the bytes belong to the owner; one call takes at most 4096 and appends
    // them.
    char buffer[4096];
    const int n = Receive(buffer, sizeof buffer);
    if (n > 0)
        received.append(buffer, static_cast<std::size_t>(n));
}

void RecordingProxySocket::OnProxyError(int code, const char* message)
{
    errors.push_back(ProxyErrorSeen{code, GetLastProxyError(), message != nullptr ? message : ""});
}

SProxySettings LoopbackProxy(ProxyType type, std::uint16_t port)
{
    SProxySettings s;
    s.nType = static_cast<std::int32_t>(type);
    s.szHost = "127.0.0.1";
    s.nPort = port;
    return s;
}

bool StartConnect(CTSProxySocket& socket, const char* host, unsigned port)
{
    if (socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4) == FALSE)
        return false;
    // A non-blocking connect reports WSAEWOULDBLOCK while it is under way, which counts as success
    // here.
    return socket.Connect(host, port) != FALSE || plat::WSAGetLastError() == WSAEWOULDBLOCK;
}

// proxy is declared before settings, so its port is known when settings is built.
ScriptedNegotiation::ScriptedNegotiation(CTSSocketMap& map, ProxyType type)
    : settings(LoopbackProxy(type, proxy.Port())), socket(&map)
{
    socket.SetProxySettings(&settings);
    started = StartConnect(socket, "127.0.0.1", 4242) && proxy.Accept() &&
              PumpSockets(map, [this] { return proxy.HasPending(); });
}

bool EchoThrough(CTSSocketMap& map, RecordingProxySocket& socket, const std::string& text)
{
    socket.received.clear();
    if (socket.Send(text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size()))
        return false;
    return PumpSockets(map, [&] { return socket.received.size() >= text.size(); }) && socket.received == text;
}

std::uint32_t Loopback()
{
    return htonl(INADDR_LOOPBACK);
}

}  // namespace transport_test
