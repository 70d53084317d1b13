#pragma once

// A faulty network between a client and a server on loopback: the client connects to the
// relay, the relay connects to the server, and the bytes of each direction pass through a
// plan of faults: the connection dropped at any byte, a direction stalled, reads split into
// single bytes, bytes duplicated or changed, reads held back for a while. Every chance is
// drawn from a generator seeded with the relay's seed (each connection from seed and its
// number), so a run can be repeated with the seed it printed. Besides the chances, an ending
// plan ends every connection at a packet its seed names: cut short, reset, its head
// corrupted, or stalled.
#include <atomic>
#include <cstddef>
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

// Connections that end by plan. Each connection accepted while the plan is set has one
// ending, drawn from the relay's seed and the connection's number alone (PlannedEnding), at
// the packet toward the client it names; so a run's endings are known from its seed and the
// number of connections, however the bytes fell into reads. For this the bytes toward the
// client pass as whole packets, framed by a head that holds the u32 body length
// (little-endian) after which the body follows, and every chance of that direction's plan
// applies to one packet.
struct SEndingPlan {
    std::size_t headBytes = 0;     // 0: no framing, no endings
    std::size_t lengthOffset = 0;  // of the body length in the head
    std::uint64_t withinPackets = 0;
    // The kinds' shares (weights): the packet cut short and both ends closed; both ends reset
    // before it; its body length's top byte changed, which no reader with a sane bound on a
    // body takes; the direction stalled from it on, until the client gives up.
    double cut = 0;
    double reset = 0;
    double corruptHead = 0;
    double stall = 0;
};

enum class EEnding { None, Cut, Reset, CorruptHead, Stall };

struct SPlannedEnding {
    EEnding kind = EEnding::None;
    std::uint64_t packet = 0;  // counted from 1
};

struct SFaultCounts {
    std::uint64_t connections = 0;
    std::uint64_t cuts = 0;
    std::uint64_t resets = 0;
    std::uint64_t corruptHeads = 0;
    std::uint64_t drops = 0;
    std::uint64_t stalls = 0;
    std::uint64_t splits = 0;
    std::uint64_t duplicates = 0;
    std::uint64_t corruptions = 0;
    std::uint64_t delays = 0;
    std::uint64_t bytesToServer = 0;
    std::uint64_t bytesToClient = 0;

    [[nodiscard]] std::uint64_t Endings() const { return cuts + resets + corruptHeads + stalls; }
    [[nodiscard]] std::uint64_t Faults() const
    {
        return cuts + resets + corruptHeads + drops + stalls + splits + duplicates + corruptions + delays;
    }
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
    // Any time, any thread; connections accepted from now on take it up, and a connection's
    // planned ending is dropped once the plan has no endings any more.
    void SetEndings(const SEndingPlan& endings);
    // The ending of connection number (counted from 1) under the plan with the seed.
    [[nodiscard]] static SPlannedEnding PlannedEnding(std::uint64_t seed, std::uint64_t number,
                                                      const SEndingPlan& plan);
    [[nodiscard]] SFaultCounts Counts() const;
    // Ends every connection open now at both ends (what follows connects through the plans of
    // the moment): a connection a stall left silent stays silent however sound the network
    // becomes, and a test that has made it sound again wants a channel that is.
    void CutConnections();
    // Stalls the direction toward the client of every connection open now: what the server
    // sends is read and kept back until the connection ends.
    void StallConnections();
    // Whether the newest connection (with no newer one waiting to be accepted) is open with a
    // direction stalled, as 1 or 0: while it is not, nothing through the relay waits for a
    // time-out. An older stalled connection is one its client has given up.
    [[nodiscard]] int OpenStalls() const;
    // Called (on a relay thread) whenever bytes move or a connection ends, so that a test can
    // tell a quiet network from a busy one.
    void SetObserver(std::function<void()> observer);

private:
    void AcceptLoop();
    struct SLive;
    void Serve(int client, std::uint64_t number, const SEndingPlan& endings, SLive& live);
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
        bool stallToClient = false;  // asked for by StallConnections
        bool stalled = false;        // a direction is
    };
    struct SConnection {
        std::thread thread;
        std::shared_ptr<SLive> live;
    };

    mutable std::mutex m_mutex;
    std::vector<SConnection> m_connections;
    SFaultPlan m_toServer;
    SFaultPlan m_toClient;
    SEndingPlan m_endings;
    SFaultCounts m_counts;
    std::function<void()> m_observer;
};

}  // namespace peers
