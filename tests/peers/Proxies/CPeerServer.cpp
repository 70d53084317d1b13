/*
 * Takes connections on one accept thread and runs Serve for each on its own thread; the
 * descriptors, thread list, names, redirects and stop flag are shared under m_mutex. Stopping has
 * a fixed order: set the flag, shut the sockets down to wake blocked threads, join them, then
 * close the descriptors. ConnectTarget turns a requested host and port into a loopback connection
 * for derived classes.
 */
#include "peers/Proxies/CPeerServer.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>

namespace peers {

CPeerServer::CPeerServer() = default;

CPeerServer::~CPeerServer()
{
    StopServing();
}

void CPeerServer::StartServing()
{
    m_acceptThread = std::thread(&CPeerServer::AcceptLoop, this);
}

void CPeerServer::StopServing()
{
    {
        std::lock_guard lock(m_mutex);
        // A second call, such as the base destructor's after a derived one, ends here.
        if (m_stopping)
            return;
        m_stopping = true;
        for (const int fd : m_fds)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Wakes the accept thread, which waits without a time limit.
    m_listener.Shutdown();
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    // The threads are joined outside the lock, because a Serve still running may need m_mutex, for
    // instance in ConnectTarget.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        threads.swap(m_connections);
    }
    for (std::thread& t : threads)
        t.join();
    // Closed only after the joins, so the system cannot hand a descriptor's number out again while
    // a thread still uses it.
    std::lock_guard lock(m_mutex);
    for (int fd : m_fds)
        CloseFd(fd);
    m_fds.clear();
}

int CPeerServer::ConnectionCount()
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

void CPeerServer::AddName(const std::string& name, std::uint32_t addressNetworkOrder)
{
    std::lock_guard lock(m_mutex);
    m_names[name] = addressNetworkOrder;
}

void CPeerServer::RedirectPort(std::uint16_t from, std::uint16_t to)
{
    std::lock_guard lock(m_mutex);
    m_redirects[from] = to;
}

int CPeerServer::ConnectTarget(const std::string& host, std::uint32_t addressNetworkOrder, std::uint16_t port)
{
    std::uint32_t address = addressNetworkOrder;
    {
        std::lock_guard lock(m_mutex);
        // Address 0 means the client gave a host: dotted text is parsed first, then the added
        // names are searched.
        if (address == 0) {
            in_addr parsed{};
            if (inet_pton(AF_INET, host.c_str(), &parsed) == 1) {
                address = parsed.s_addr;
            } else {
                // Names are matched without regard to case: clients send them upper-cased.
                for (const auto& [name, value] : m_names) {
                    if (name.size() == host.size() &&
                        std::equal(name.begin(), name.end(), host.begin(), [](char a, char b) {
                            return std::tolower(static_cast<unsigned char>(a)) ==
                                   std::tolower(static_cast<unsigned char>(b));
                        }))
                        address = value;
                }
            }
        }
        if (const auto it = m_redirects.find(port); it != m_redirects.end())
            port = it->second;
    }
    // Tunnels only ever end on this machine.
    if (address == 0 || (ntohl(address) >> 24) != 127)
        return -1;
    return ConnectLoopback(port, address);
}

void CPeerServer::AcceptLoop()
{
    for (;;) {
        int fd = m_listener.Accept(-1);
        std::lock_guard lock(m_mutex);
        // A connection accepted while stopping missed the shutdown pass over m_fds, so it is
        // dropped here.
        if (m_stopping || fd < 0) {
            CloseFd(fd);
            return;
        }
        const int index = m_count++;
        m_fds.push_back(fd);
        m_connections.emplace_back([this, fd, index] { Serve(fd, index); });
    }
}

}  // namespace peers
