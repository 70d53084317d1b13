#pragma once

// A faulty network between a client and a server on loopback: the client connects to the
// relay, the relay connects to the server, and the bytes of each direction pass through a
// plan of faults: the connection dropped at any byte, a direction stalled, reads split into
// single bytes, bytes duplicated or changed, reads held back for a while. Every chance is
// drawn from a generator seeded with the relay's seed (each connection from seed and its
// number), so a run can be repeated with the seed it printed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peers {

class CPeerListener;

// What happens to the bytes of one direction. Each chance applies to one forwarded read, which
// is about one packet when the two ends take turns.
struct SFaultPlan {
    double drop = 0;       // close both connections at a random byte of the read
    double stall = 0;      // forward nothing more this way until the connection ends
    double split = 0;      // forward the read one byte per write
    double duplicate = 0;  // send one random byte of the read twice
    double corrupt = 0;    // change one random byte of the read
    double delay = 0;      // hold the read back for up to maxDelayMs (real time)
    int maxDelayMs = 0;
};

struct SFaultCounts {
    std::uint64_t connections = 0;
    std::uint64_t drops = 0;
    std::uint64_t stalls = 0;
    std::uint64_t splits = 0;
    std::uint64_t duplicates = 0;
    std::uint64_t corruptions = 0;
    std::uint64_t delays = 0;
    std::uint64_t bytesToServer = 0;
    std::uint64_t bytesToClient = 0;

    [[nodiscard]] std::uint64_t Faults() const { return drops + stalls + splits + duplicates + corruptions + delays; }
};

class CFaultRelay {
public:
    CFaultRelay(std::uint16_t serverPort, std::uint64_t seed);
    ~CFaultRelay();
    CFaultRelay(const CFaultRelay&) = delete;
    CFaultRelay& operator=(const CFaultRelay&) = delete;

    // Listens on 127.0.0.1 at a port the system chooses; false with the reason.
    [[nodiscard]] bool Start(std::string& error);
    // Closes every connection and waits for the relay's threads.
    void Stop();
    [[nodiscard]] std::uint16_t Port() const { return m_port; }
    [[nodiscard]] std::uint64_t Seed() const { return m_seed; }

    // Any time, any thread; connections take the plans up with their next read.
    void SetPlans(const SFaultPlan& toServer, const SFaultPlan& toClient);
    [[nodiscard]] SFaultCounts Counts() const;
    // Ends every connection open now at both ends (what follows connects through the plans of
    // the moment): a connection a stall left silent stays silent however sound the network
    // becomes, and a test that has made it sound again wants a channel that is.
    void CutConnections();
    // Called (on a relay thread) whenever bytes move or a connection ends, so that a test can
    // tell a quiet network from a busy one.
    void SetObserver(std::function<void()> observer);

private:
    void AcceptLoop();
    struct SLive;
    void Serve(int client, std::uint64_t number, SLive& live);
    void Notify();

    std::uint16_t m_serverPort;
    std::uint64_t m_seed;
    std::unique_ptr<CPeerListener> m_listener;  // from Start on
    int m_wakeFd = -1;                          // an eventfd: readable once Stop begins
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;

    // A connection's sockets while its thread uses them (-1 once it closes them), under
    // m_mutex, so that CutConnections never touches a number the system gave out again.
    struct SLive {
        int client = -1;
        int server = -1;
        bool ended = false;
    };
    struct SConnection {
        std::thread thread;
        std::shared_ptr<SLive> live;
    };

    mutable std::mutex m_mutex;
    std::vector<SConnection> m_connections;
    SFaultPlan m_toServer;
    SFaultPlan m_toClient;
    SFaultCounts m_counts;
    std::function<void()> m_observer;
};

}  // namespace peers
