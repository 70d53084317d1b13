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

// A read (or a packet) on its way: forwarded once due, after every one before it.
struct SHeld {
    Clock::time_point due;
    std::vector<std::uint8_t> bytes;
    bool split = false;
    bool endAfter = false;  // both connections end once it is out
    bool reset = false;     // ... with a reset rather than an orderly close
};

struct SDirection {
    int* from = nullptr;
    int* to = nullptr;
    bool toServer = false;
    bool stalled = false;
    std::deque<SHeld> held;
    // Framed by packets (the direction toward the client under an ending plan): the bytes of
    // a packet not yet whole, and the packets so far.
    std::size_t headBytes = 0;
    std::size_t lengthOffset = 0;
    std::vector<std::uint8_t> partial;
    std::uint64_t packets = 0;
};

// What the read brings, as the units the chances apply to: the read itself, or the packets it
// completes.
std::vector<std::vector<std::uint8_t>> Units(SDirection& d, const std::uint8_t* data, std::size_t size)
{
    std::vector<std::vector<std::uint8_t>> units;
    if (d.headBytes == 0) {
        units.emplace_back(data, data + size);
        return units;
    }
    d.partial.insert(d.partial.end(), data, data + size);
    std::size_t at = 0;
    while (d.partial.size() - at >= d.headBytes) {
        const std::uint8_t* length = d.partial.data() + at + d.lengthOffset;
        const std::size_t body = static_cast<std::size_t>(length[0]) | static_cast<std::size_t>(length[1]) << 8 |
                                 static_cast<std::size_t>(length[2]) << 16 | static_cast<std::size_t>(length[3]) << 24;
        if (d.partial.size() - at - d.headBytes < body)
            break;
        const auto begin = d.partial.begin() + static_cast<std::ptrdiff_t>(at);
        units.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(d.headBytes + body));
        at += d.headBytes + body;
    }
    d.partial.erase(d.partial.begin(), d.partial.begin() + static_cast<std::ptrdiff_t>(at));
    return units;
}

void ResetOnClose(int fd)
{
    const linger abort{1, 0};
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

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

void CFaultRelay::SetEndings(const SEndingPlan& endings)
{
    std::lock_guard lock(m_mutex);
    m_endings = endings;
}

SPlannedEnding CFaultRelay::PlannedEnding(std::uint64_t seed, std::uint64_t number, const SEndingPlan& plan)
{
    const double total = plan.cut + plan.reset + plan.corruptHead + plan.stall;
    if (plan.headBytes == 0 || plan.withinPackets == 0 || total <= 0)
        return {};
    // A generator of the connection's own, apart from the one its chances draw from, so that
    // the ending does not depend on how many reads came before it.
    std::mt19937_64 random(seed ^ (number * 0xD1B54A32D192ED03ull) ^ 0x656E64696E67ull);
    const double x = std::uniform_real_distribution<double>(0.0, total)(random);
    SPlannedEnding ending;
    ending.kind = x < plan.cut                                   ? EEnding::Cut
                  : x < plan.cut + plan.reset                    ? EEnding::Reset
                  : x < plan.cut + plan.reset + plan.corruptHead ? EEnding::CorruptHead
                                                                 : EEnding::Stall;
    ending.packet = std::uniform_int_distribution<std::uint64_t>(1, plan.withinPackets)(random);
    return ending;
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
        // Accepted under the lock: OpenStalls sees a new connection either waiting in the
        // listener's queue or among the connections, never between the two.
        std::lock_guard lock(m_mutex);
        const int client = m_listener->Accept(0);
        if (client < 0)
            continue;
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
        m_connections.push_back(SConnection{std::thread([this, client, n = ++number, live, endings = m_endings] {
                                                Serve(client, n, endings, *live);
                                                std::lock_guard lock(m_mutex);
                                                live->ended = true;
                                            }),
                                            live});
    }
}

void CFaultRelay::StallConnections()
{
    std::lock_guard lock(m_mutex);
    for (const SConnection& c : m_connections) {
        c.live->stallToClient = true;
        c.live->stalled = c.live->client >= 0;
    }
}

int CFaultRelay::OpenStalls() const
{
    std::lock_guard lock(m_mutex);
    // A client that gave a stalled connection up and connects again waits on the new one,
    // though the stalled one's thread may not have seen the close yet on a loaded machine: only
    // the newest connection, with no other waiting to be accepted, can hold the client up.
    pollfd waiting{m_listener->Handle(), POLLIN, 0};
    if (m_connections.empty() || ::poll(&waiting, 1, 0) > 0)
        return 0;
    const SLive& newest = *m_connections.back().live;
    return newest.stalled && newest.client >= 0 ? 1 : 0;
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

void CFaultRelay::Serve(int client, std::uint64_t number, const SEndingPlan& endings, SLive& live)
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

    const SPlannedEnding ending = PlannedEnding(m_seed, number, endings);
    SDirection directions[2];
    directions[0].from = directions[1].to = &client;
    directions[0].to = directions[1].from = &server;
    directions[0].toServer = true;
    directions[1].headBytes = endings.headBytes;
    directions[1].lengthOffset = endings.lengthOffset;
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
                if (h.endAfter) {
                    if (h.reset) {
                        ResetOnClose(client);
                        ResetOnClose(server);
                    }
                    sent = false;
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
            bool endingsOn = false;
            {
                std::lock_guard lock(m_mutex);
                plan = d.toServer ? m_toServer : m_toClient;
                endingsOn = m_endings.withinPackets > 0;
                if (!d.toServer && live.stallToClient)
                    d.stalled = true;
            }
            for (std::vector<std::uint8_t>& bytes : Units(d, buffer.data(), static_cast<std::size_t>(n))) {
                SFaultCounts fault;
                const bool endsHere = d.headBytes != 0 && ++d.packets == ending.packet && endingsOn && !d.stalled;
                if (endsHere && ending.kind == EEnding::Stall) {
                    fault.stalls = 1;
                    d.stalled = true;
                }
                if (d.stalled) {
                    // Read on, so the sender is not held up, but keep it all.
                } else if (endsHere && (ending.kind == EEnding::Cut || ending.kind == EEnding::Reset)) {
                    // After what is on its way: a part of the packet (at least one byte, never
                    // all), or nothing, and the connection ends.
                    SHeld held;
                    held.due = Clock::now();
                    held.endAfter = true;
                    held.reset = ending.kind == EEnding::Reset;
                    if (held.reset) {
                        fault.resets = 1;
                    } else {
                        bytes.resize(1 + pick(bytes.size() - 1));
                        held.bytes = std::move(bytes);
                        fault.cuts = 1;
                    }
                    d.held.push_back(std::move(held));
                } else if (chance(plan.drop)) {
                    // The bytes before the chosen one still go (unless reads held back are
                    // ahead of them: those are lost with the connection), then both ends lose it.
                    bytes.resize(pick(bytes.size()));
                    if (d.held.empty())
                        (void)WriteAll(*d.to, bytes.data(), bytes.size());
                    fault.drops = 1;
                    open = false;
                } else if (chance(plan.stall)) {
                    fault.stalls = 1;
                    d.stalled = true;
                } else {
                    SHeld held;
                    held.due = Clock::now();
                    if (endsHere && ending.kind == EEnding::CorruptHead) {
                        std::uint8_t& top = bytes[d.lengthOffset + 3];
                        top = static_cast<std::uint8_t>(top ^ (1 + pick(255)));
                        fault.corruptHeads = 1;
                    }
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
                live.stalled = live.stalled || d.stalled;
                m_counts.cuts += fault.cuts;
                m_counts.resets += fault.resets;
                m_counts.corruptHeads += fault.corruptHeads;
                m_counts.drops += fault.drops;
                m_counts.stalls += fault.stalls;
                m_counts.splits += fault.splits;
                m_counts.duplicates += fault.duplicates;
                m_counts.corruptions += fault.corruptions;
                m_counts.delays += fault.delays;
                if (!open)
                    break;
            }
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
