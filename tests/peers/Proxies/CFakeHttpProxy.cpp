/*
 * Reads request headers from a connection and either sends the next scripted response or turns the
 * connection into a tunnel. Serve records the header and takes the step under m_mutex, then does
 * its socket work without the lock. All connections draw on the same m_next, so a step goes to
 * whichever request comes next.
 */
#include "peers/Proxies/CFakeHttpProxy.h"

#include <sys/socket.h>

#include <cstdlib>
#include <optional>

namespace peers {

CFakeHttpProxy::CFakeHttpProxy(std::vector<SHttpProxyStep> script) : m_script(std::move(script))
{
    StartServing();
}

CFakeHttpProxy::~CFakeHttpProxy()
{
    StopServing();
}

std::vector<SHttpProxyRequest> CFakeHttpProxy::Requests()
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void CFakeHttpProxy::Serve(int fd, int connectionIndex)
{
    for (;;) {
        const std::string request = ReadUntil(fd, "\r\n\r\n");
        if (request.empty())
            break;
        std::optional<SHttpProxyStep> step;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(SHttpProxyRequest{connectionIndex, request});
            if (m_next < m_script.size())
                step = m_script[m_next++];
        }
        if (!step || step->response.empty()) {
            Tunnel(fd, request);
            break;
        }
        // Without close the loop goes on, so a client can repeat its CONNECT on the same
        // connection, as after a 407.
        if (!WriteAll(fd, step->response) || step->close)
            break;
    }
    ::shutdown(fd, SHUT_RDWR);
}

void CFakeHttpProxy::Tunnel(int fd, const std::string& request)
{
    // "CONNECT host:port HTTP/1.1"
    const std::size_t start = request.find(' ');
    // A missing space leaves the target empty; with no colon in it, remote stays -1 and the client
    // gets the 502.
    const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    const std::string target = end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
    // Splits at the last colon: "localhost:8080" gives "localhost" and 8080.
    const std::size_t colon = target.rfind(':');
    int remote = -1;
    if (colon != std::string::npos) {
        const int port = std::atoi(target.c_str() + colon + 1);
        remote = ConnectTarget(target.substr(0, colon), 0, static_cast<std::uint16_t>(port));
    }
    if (remote < 0) {
        WriteAll(fd, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    if (WriteAll(fd, "HTTP/1.1 200 Connection established\r\n\r\n"))
        Relay(fd, remote);
    CloseFd(remote);
}

}  // namespace peers
