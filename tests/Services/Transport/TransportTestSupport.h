#pragma once

// Shared pieces of the transport tests: a poll loop for sockets owned by the test thread, a
// proxy socket that records what it is told, and a name table in place of the resolver.
#include "Services/Settings/SProxySettings.h"
#include "Services/Transport/CTSHostResolver.h"
#include "Services/Transport/CTSProxySocket.h"
#include "Services/Transport/CTSSocketMap.h"
#include "peers/Proxies/CScriptedPeer.h"
#include "support/Waits.h"

#include <arpa/inet.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace transport_test {

// Runs poll passes on this thread until done() holds. Between idle passes it sleeps in
// poll() on the sockets' wait set. The cap is a safety net only: no test waits on it.
bool PumpSockets(CTSSocketMap& map, const std::function<bool()>& done, int capMs = 10'000);
// Exactly one pass; returns the number of poll calls it made.
int PollOnce(CTSSocketMap& map, int bufferBytes = 64 * 1024, int* idle = nullptr);

// Installs a name table in place of getaddrinfo for the life of the object; names not in
// it do not resolve. Every name asked for is kept.
class ResolverScope {
public:
    explicit ResolverScope(std::map<std::string, std::string> names = {{"localhost", "127.0.0.1"}});
    ~ResolverScope();
    ResolverScope(const ResolverScope&) = delete;
    ResolverScope& operator=(const ResolverScope&) = delete;
    [[nodiscard]] std::vector<std::string> Asked() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

struct ProxyErrorSeen {
    int code = 0;
    int lastProxyError = 0;
    std::string message;
};

class RecordingProxySocket : public CTSProxySocket {
public:
    using CTSProxySocket::CTSProxySocket;
    ~RecordingProxySocket() override { CTSProxySocket::Close(); }

    void OnConnect(int error) override;
    void OnReceive(int error) override;
    void OnClose(int error) override { closes.push_back(error); }
    void OnProxyReady() override { ready = true; }
    void OnProxyError(int code, const char* message) override;

    // Owner's view after the tunnel is open.
    [[nodiscard]] bool Finished() const { return ready || !errors.empty(); }
    std::string received;  // what the owner read after the tunnel opened
    std::vector<int> connects;
    std::vector<int> closes;
    int negotiationReceives = 0;
    bool ready = false;
    std::vector<ProxyErrorSeen> errors;
};

// Proxy settings pointing at a loopback proxy.
SProxySettings LoopbackProxy(ProxyType type, std::uint16_t port);
// Creates an IPv4 stream socket and connects; true when the connect is under way or done.
bool StartConnect(CTSProxySocket& socket, const char* host, unsigned port);
// Sends through an open tunnel and pumps until the echo came back.
bool EchoThrough(CTSSocketMap& map, RecordingProxySocket& socket, const std::string& text);

// A negotiation with a proxy the test drives itself: the socket connects through it to
// 127.0.0.1:4242; started when the proxy has taken the connection and the client's first
// message waits there to be read.
struct ScriptedNegotiation {
    ScriptedNegotiation(CTSSocketMap& map, ProxyType type);

    peers::CScriptedPeer proxy;
    SProxySettings settings;
    RecordingProxySocket socket;
    bool started = false;
};
std::uint32_t Loopback();

}  // namespace transport_test
