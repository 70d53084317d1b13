#pragma once

// A loopback server that serves each connection on a thread of its own. Derived peers say
// what one connection does; the destructor ends every connection and joins every thread.
#include "peers/Proxies/PeerIo.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peers {

class CPeerServer {
public:
    CPeerServer();
    virtual ~CPeerServer();
    CPeerServer(const CPeerServer&) = delete;
    CPeerServer& operator=(const CPeerServer&) = delete;

    [[nodiscard]] std::uint16_t Port() const { return m_listener.Port(); }
    [[nodiscard]] int ConnectionCount();

    // Names the peer resolves for its clients (proxies that take a host name).
    void AddName(const std::string& name, std::uint32_t addressNetworkOrder);
    // Sends tunnels asked for this port to another one (the relay's 443 in tests).
    void RedirectPort(std::uint16_t from, std::uint16_t to);

protected:
    // Derived classes start the accept loop at the end of their constructor and stop it at
    // the start of their destructor, so no connection runs against a half-built object.
    void StartServing();
    void StopServing();
    virtual void Serve(int fd, int connectionIndex) = 0;
    // Opens the tunnel's far end; -1 when the name is unknown or nothing listens there.
    [[nodiscard]] int ConnectTarget(const std::string& host, std::uint32_t addressNetworkOrder, std::uint16_t port);

private:
    void AcceptLoop();

    CPeerListener m_listener;
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;  // guarded by m_mutex
    std::vector<int> m_fds;                  // guarded by m_mutex
    std::map<std::string, std::uint32_t> m_names;
    std::map<std::uint16_t, std::uint16_t> m_redirects;
    bool m_stopping = false;  // guarded by m_mutex
    int m_count = 0;          // guarded by m_mutex
};

}  // namespace peers
