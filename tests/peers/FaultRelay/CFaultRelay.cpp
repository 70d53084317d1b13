#include "peers/FaultRelay/CFaultRelay.h"

#include "peers/Proxies/PeerIo.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <random>

namespace peers {
namespace {

using Clock = std::chrono::steady_clock;

// One read takes at most this much; the ends' packets are far smaller.
constexpr std::size_t kReadBytes = 64 * 1024;

// A read on its way: forwarded once due, after every read before it.
struct SHeld {
    Clock::time_point due;
    std::vector<std::uint8_t> bytes;
    bool split = false;
};

struct SDirection {
    int* from;
    int* to;
    bool toServer;
    bool stalled = false;
    std::deque<SHeld> held;
};

}  // namespace

CFaultRelay::CFaultRelay(std::uint16_t serverPort, std::uint64_t seed) : m_serverPort(serverPort), m_seed(seed) {}

CFaultRelay::~CFaultRelay()
{
    Stop();
}

bool CFaultRelay::Start(std::string& error)
{
    m_listener = std::make_unique<CPeerListener>();
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_listener->Handle() < 0 || m_wakeFd < 0) {
        error = std::string("fault relay: cannot listen: ") + std::strerror(errno);
        m_listener.reset();
        CloseFd(m_wakeFd);
        return false;
    }
    m_port = m_listener->Port();
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void CFaultRelay::Stop()
{
    if (m_stopping.exchange(true) || !m_listener)
        return;
    const std::uint64_t one = 1;
    (void)::write(m_wakeFd, &one, sizeof one);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<SConnection> connections;
    {
        std::lock_guard lock(m_mutex);
        connections.swap(m_connections);
    }
    for (SConnection& c : connections)
        c.thread.join();
    m_listener.reset();
    CloseFd(m_wakeFd);
}

void CFaultRelay::SetPlans(const SFaultPlan& toServer, const SFaultPlan& toClient)
{
    std::lock_guard lock(m_mutex);
    m_toServer = toServer;
    m_toClient = toClient;
}

SFaultCounts CFaultRelay::Counts() const
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}

void CFaultRelay::SetObserver(std::function<void()> observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void CFaultRelay::Notify()
{
    std::function<void()> observer;
    {
        std::lock_guard lock(m_mutex);
        observer = m_observer;
    }
    if (observer)
        observer();
}

void CFaultRelay::AcceptLoop()
{
    std::uint64_t number = 0;
    while (!m_stopping.load()) {
        pollfd fds[2] = {{m_listener->Handle(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (m_stopping.load())
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        const int client = m_listener->Accept(0);
        if (client < 0)
            continue;
        std::lock_guard lock(m_mutex);
        ++m_counts.connections;
        // Connections that ended are joined here, so a long run keeps only the live ones.
        std::erase_if(m_connections, [](SConnection& c) {
            if (!c.live->ended)
                return false;
            c.thread.join();
            return true;
        });
        auto live = std::make_shared<SLive>();
        live->client = client;
        m_connections.push_back(SConnection{std::thread([this, client, n = ++number, live] {
                                                Serve(client, n, *live);
                                                std::lock_guard lock(m_mutex);
                                                live->ended = true;
                                            }),
                                            live});
    }
}

void CFaultRelay::CutConnections()
{
    std::lock_guard lock(m_mutex);
    for (const SConnection& c : m_connections) {
        // shutdown, not close: the connection's thread wakes, sees both ends gone, and closes.
        if (c.live->client >= 0)
            ::shutdown(c.live->client, SHUT_RDWR);
        if (c.live->server >= 0)
            ::shutdown(c.live->server, SHUT_RDWR);
    }
}

void CFaultRelay::Serve(int client, std::uint64_t number, SLive& live)
{
    // Both ends have TCP_NODELAY (the peers' helpers set it on every connection): a split read
    // goes out a byte per segment instead of being gathered again by the stack.
    int server = ConnectLoopback(m_serverPort);
    {
        std::lock_guard lock(m_mutex);
        live.server = server;
        if (server < 0)
            live.client = -1;
    }
    if (server < 0) {
        CloseFd(client);
        Notify();
        return;
    }
    // Each connection draws from its own generator, so its faults do not depend on how the
    // other connections' reads fell.
    std::mt19937_64 random(m_seed ^ (number * 0x9E3779B97F4A7C15ull));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto chance = [&](double p) { return p > 0 && unit(random) < p; };
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    SDirection directions[2] = {{&client, &server, true, false, {}}, {&server, &client, false, false, {}}};
    std::vector<std::uint8_t> buffer(kReadBytes);
    bool open = true;
    while (open && !m_stopping.load()) {
        // Forward what is due, in order.
        const Clock::time_point now = Clock::now();
        int timeoutMs = -1;
        for (SDirection& d : directions) {
            while (open && !d.held.empty() && d.held.front().due <= now) {
                const SHeld& h = d.held.front();
                bool sent = true;
                if (h.split) {
                    for (std::size_t i = 0; sent && i < h.bytes.size(); ++i)
                        sent = WriteAll(*d.to, &h.bytes[i], 1);
                } else {
                    sent = WriteAll(*d.to, h.bytes.data(), h.bytes.size());
                }
                {
                    std::lock_guard lock(m_mutex);
                    (d.toServer ? m_counts.bytesToServer : m_counts.bytesToClient) += h.bytes.size();
                }
                d.held.pop_front();
                open = sent;
            }
            if (!d.held.empty()) {
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(d.held.front().due - now).count();
                timeoutMs = timeoutMs < 0 ? static_cast<int>(wait) : std::min(timeoutMs, static_cast<int>(wait));
            }
        }
        if (!open)
            break;
        Notify();

        pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 3, timeoutMs) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2 && open; ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            SDirection& d = directions[i];
            const ssize_t n = ::recv(*d.from, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0) {
                open = false;  // one end closed: the other learns it by the close below
                break;
            }
            SFaultPlan plan;
            {
                std::lock_guard lock(m_mutex);
                plan = d.toServer ? m_toServer : m_toClient;
            }
            std::vector<std::uint8_t> bytes(buffer.begin(), buffer.begin() + n);
            SFaultCounts fault;
            if (chance(plan.drop)) {
                // The bytes before the chosen one still go (unless reads held back are ahead of
                // them: those are lost with the connection), then both ends lose it.
                bytes.resize(pick(bytes.size()));
                if (d.held.empty())
                    (void)WriteAll(*d.to, bytes.data(), bytes.size());
                fault.drops = 1;
                open = false;
            } else if (d.stalled || chance(plan.stall)) {
                fault.stalls = d.stalled ? 0 : 1;
                d.stalled = true;  // read on, so the sender is not held up, but keep it all
            } else {
                SHeld held;
                held.due = Clock::now();
                if (chance(plan.corrupt)) {
                    const std::size_t at = pick(bytes.size());
                    bytes[at] = static_cast<std::uint8_t>(bytes[at] ^ (1 + pick(255)));
                    fault.corruptions = 1;
                }
                if (chance(plan.duplicate)) {
                    const std::size_t at = pick(bytes.size());
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes[at]);
                    fault.duplicates = 1;
                }
                if (chance(plan.split)) {
                    held.split = true;
                    fault.splits = 1;
                }
                if (plan.maxDelayMs > 0 && chance(plan.delay)) {
                    held.due += std::chrono::milliseconds(1 + pick(static_cast<std::size_t>(plan.maxDelayMs)));
                    fault.delays = 1;
                }
                held.bytes = std::move(bytes);
                d.held.push_back(std::move(held));
            }
            std::lock_guard lock(m_mutex);
            m_counts.drops += fault.drops;
            m_counts.stalls += fault.stalls;
            m_counts.splits += fault.splits;
            m_counts.duplicates += fault.duplicates;
            m_counts.corruptions += fault.corruptions;
            m_counts.delays += fault.delays;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        live.client = -1;
        live.server = -1;
    }
    CloseFd(client);
    CloseFd(server);
    Notify();
}

}  // namespace peers
