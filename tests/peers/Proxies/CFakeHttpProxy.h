#pragma once

// An HTTP proxy that answers CONNECT requests from a script, one step per request across
// all its connections, and opens the tunnel (200) when a step says so or the script has run
// out. It records every request header it was sent.
#include "peers/Proxies/CPeerServer.h"

#include <mutex>
#include <string>
#include <vector>

namespace peers {

struct SHttpProxyStep {
    std::string response;  // sent as it stands; empty: "200 Connection established" and the tunnel
    bool close = false;    // the proxy ends the connection after the response
};

struct SHttpProxyRequest {
    int connection = 0;  // which connection (0, 1, ...) carried it
    std::string text;    // the header, up to and including the empty line
};

class CFakeHttpProxy final : public CPeerServer {
public:
    explicit CFakeHttpProxy(std::vector<SHttpProxyStep> script);
    ~CFakeHttpProxy() override;

    [[nodiscard]] std::vector<SHttpProxyRequest> Requests();

protected:
    void Serve(int fd, int connectionIndex) override;

private:
    void Tunnel(int fd, const std::string& request);

    std::mutex m_mutex;
    std::vector<SHttpProxyStep> m_script;       // guarded by m_mutex
    std::size_t m_next = 0;                     // guarded by m_mutex
    std::vector<SHttpProxyRequest> m_requests;  // guarded by m_mutex
};

}  // namespace peers
