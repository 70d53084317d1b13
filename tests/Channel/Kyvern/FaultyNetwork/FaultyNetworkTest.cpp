// The channel over a faulty network: 10,000 requests through a relay between the helper and
// the trading-server peer that ends every connection within a few dozen packets, by a seeded
// plan (a packet cut short, a reset, a corrupted head, or the answers stalled), and splits and
// delays the bytes besides. Whatever the network does:
// - every request ends in exactly one event (answer, error answer, time-out or dropped);
// - every connection ends by its planned fault and by nothing else, so the faults of each kind
//   are exactly those the seed plans for the connections made;
// - nothing crashes or hangs: once the network is sound again, every open request ends
//   within its time-out on the fake clock, also when the answers stop altogether;
// - a request still open when a logged-in channel is lost ends within a second of the loss on
//   the fake clock, never by its time-out;
// - the helper's memory comes back to what it held before the run, within a few kilobytes;
// - after every loss of a logged-in channel the window hears event 100 with the fund account,
//   and the session connects and logs in again, as the trading view's relogin does.
// The seed is printed; CALVOX_FAULT_SEED=<n> repeats a run.
#include "Channel/Kyvern/Connection/CKyvernConnection.h"
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Channel/Kyvern/Packet/KyvernPacketHeader.h"
#include "Common/Messages/CommonMessages.h"
#include "Platform/Wait.h"
#include "peers/FaultRelay/CFaultRelay.h"

#include <gtest/gtest.h>

#include "support/SanitizerAllocator.h"
#if defined(CALVOX_SANITIZER_ALLOCATOR)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <thread>

using namespace kyvern_test;

namespace {

constexpr int kRequests = 10'000;
// Requests before the faults begin: the first ones build what a channel keeps for good (thread
// arenas, tables), so that the memory compared afterwards is what the requests themselves cost.
constexpr int kWarmUpRequests = 200;
constexpr int kInFlight = 16;
constexpr int kTimeoutSeconds = 30;
// Once the network is sound again, every open request has ended after its time-out, the
// one-second timer's step, and the time a stalled connection needs to be given up (30 s
// without a byte) while its requests wait.
constexpr std::uint64_t kSoundNetworkBoundMs = 2 * (kTimeoutSeconds + 1) * 1000;
// A stretch without any movement (no byte through the relay, no packet at the peer, no event)
// after which the fake clock moves on a second: the network waits for a time-out then.
constexpr auto kQuiet = std::chrono::milliseconds(2);
// Caps in real time, so a channel that hangs fails the test instead of hanging it.
constexpr int kRunCapMs = 600'000;
constexpr int kLoginAttemptsPerRequest = 2;
// Connections end within this many packets toward the helper, a dozen on average: over 400
// connections in the run, and still most of the requests answered before their connection
// ends.
constexpr std::uint64_t kEndWithinPackets = 24;
// What the run may leave on the heap: the connection open at the end holds buffers of other
// sizes than the one open at the start, the faulty paths make their first entries in tables
// that stay (the events by kind, a lost channel's records), and lists of threads and sessions
// keep the room they grew to: memory that does not grow with the number of requests. Most
// runs left 5 to 18 KB; on two loaded cores runs left up to 100 KB, as the event queues that
// fill while a thread waits for a core keep the room of their deepest moment. A leak of the
// smallest block (32 bytes) for every request is 320 KB, more than the allowance.
constexpr std::size_t kHeapAllowanceBytes = 256 * 1024;

std::uint64_t Seed()
{
    if (const char* text = std::getenv("CALVOX_FAULT_SEED"))
        return std::strtoull(text, nullptr, 0);
    return std::random_device{}() * 0x100000001ull ^ std::random_device{}();
}

std::size_t HeapInUse()
{
#if defined(CALVOX_SANITIZER_ALLOCATOR)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Faults per forwarded read (toward the helper: per packet) of each direction. None of them
// ends a connection: the ending plan does, so that each connection ends where the seed says.
peers::SFaultPlan Plan()
{
    peers::SFaultPlan plan;
    plan.split = 0.03;
    plan.delay = 0.03;
    plan.maxDelayMs = 2;
    return plan;
}

// Every connection ends within its first kEndWithinPackets packets toward the helper (the key
// agreement and the login answer among them): cut short, reset, with a corrupted head, or with
// the answers stalled until the helper gives the connection up.
peers::SEndingPlan Endings()
{
    peers::SEndingPlan plan;
    plan.headBytes = kPacketHeaderSize;
    plan.lengthOffset = packet_offset::kBodyLength;
    plan.withinPackets = kEndWithinPackets;
    plan.cut = 3;
    plan.reset = 3;
    plan.corruptHead = 3;
    plan.stall = 1;
    return plan;
}

// The faults of each kind that end connections, as the relay counts them.
struct SEndingCounts {
    std::uint64_t cuts = 0;
    std::uint64_t resets = 0;
    std::uint64_t corruptHeads = 0;
    std::uint64_t stalls = 0;
    bool operator==(const SEndingCounts&) const = default;

    void Add(peers::EEnding kind)
    {
        switch (kind) {
        case peers::EEnding::Cut: ++cuts; break;
        case peers::EEnding::Reset: ++resets; break;
        case peers::EEnding::CorruptHead: ++corruptHeads; break;
        case peers::EEnding::Stall: ++stalls; break;
        case peers::EEnding::None: break;
        }
    }
};

std::ostream& operator<<(std::ostream& out, const SEndingCounts& c)
{
    return out << "{cuts " << c.cuts << ", resets " << c.resets << ", corrupted heads " << c.corruptHeads << ", stalls "
               << c.stalls << "}";
}

// Past any fake time of the run: a request that was open at no loss of the channel.
constexpr std::uint64_t kNoLoss = UINT64_MAX;
// How long after a loss of the channel a request open at the loss may end (fake clock).
constexpr std::uint64_t kEndAfterLossMs = 1000;

struct SRequest {
    int events = 0;
    int lastEvent = 0;
    std::uint64_t openAtLossMs = kNoLoss;
};

// The requests' ledger: room for every id is made before the memory is first measured.
class CLedger {
public:
    // Ids count from 1; the run sends a window of requests into a stalled channel and one more
    // request at its end.
    CLedger() : m_requests(kWarmUpRequests + kRequests + kInFlight + 2) {}

    void Sent(unsigned id)
    {
        ASSERT_LT(id, m_requests.size());
        ++m_sent;
    }
    // nowMs: the fake clock. A loss of the channel marks every request still open: the events
    // of those the channel had in flight come before the loss's own.
    void Seen(const SSeenEvent& e, std::uint64_t nowMs)
    {
        if (e.event == KyvernEventChannelLost) {
            ++channelLost;
            for (unsigned id = 1; id <= static_cast<unsigned>(m_sent); ++id)
                if (m_requests[id].events == 0 && m_requests[id].openAtLossMs == kNoLoss)
                    m_requests[id].openAtLossMs = nowMs;
            return;
        }
        ASSERT_LT(e.requestId, m_requests.size());
        SRequest& r = m_requests[e.requestId];
        ++r.events;
        r.lastEvent = e.event;
        ++m_ended;
        ++byEvent[e.event];
        if (r.openAtLossMs != kNoLoss) {
            timedOutAfterLoss += e.event == KyvernEventTimeout ? 1 : 0;
            endedLateAfterLoss += nowMs - r.openAtLossMs > kEndAfterLossMs ? 1 : 0;
        }
    }
    [[nodiscard]] int Open() const { return m_sent - m_ended; }
    [[nodiscard]] int Sent() const { return m_sent; }
    [[nodiscard]] const SRequest& Request(unsigned id) const { return m_requests[id]; }

    std::map<int, int> byEvent;
    int channelLost = 0;
    int timedOutAfterLoss = 0;
    int endedLateAfterLoss = 0;

private:
    std::vector<SRequest> m_requests;
    int m_sent = 0;
    int m_ended = 0;
};

}  // namespace

TEST(FaultyNetwork, TenThousandRequestsEachEndOnceAndTheChannelComesBack)
{
    const std::uint64_t seed = Seed();
    std::printf("faulty network: seed %llu (CALVOX_FAULT_SEED=%llu repeats it)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    RecordProperty("seed", std::to_string(seed));

    // Anything that moves counts as progress; the clock waits while something does. Declared
    // before the peer and the relay, whose threads report to it until they have ended.
    std::atomic<std::uint64_t> progress{0};
    std::atomic<std::uint64_t> fakeMs{0};  // how far the test moved the fake clock
    const auto moved = [&progress] {
        ++progress;
        plat::WakeWaiters();
    };

    peers::trading::STradingServerPeerOptions options;
    options.keepReceived = false;
    CKyvernChannelRig rig(options);
    peers::CFaultRelay relay(rig.peer.Port(), seed);
    std::string error;
    ASSERT_TRUE(relay.Start(error)) << error;
    rig.helper->SetServer("127.0.0.1", relay.Port(), nullptr);
    relay.SetObserver(moved);
    rig.peer.SetObserver(moved);

    CLedger ledger;
    bool loggedIn = false;
    int logins = 0;
    int loginAttempts = 0;
    bool reloginDue = false;  // a logged-in channel was lost and no login has followed yet
    int relogins = 0;
    int lostWithoutAccount = 0;
    rig.window.onEvent = [&](const TradeEventRecord&) {
        const SSeenEvent e = rig.window.events.back();
        rig.window.events.clear();  // the ledger keeps what counts; the copies would pile up
        ledger.Seen(e, fakeMs.load());
        if (e.event == KyvernEventChannelLost) {
            // The event names the account whose channel fell, as the relogin needs it.
            lostWithoutAccount += e.data.size() == 8 && AccountIn(e) == kFundAccount ? 0 : 1;
            loggedIn = false;
            reloginDue = true;
        }
        ++progress;
    };

    // While the network is faulty (and while it settles), the fake clock moves a second
    // whenever everything has been quiet for a moment and a connection is stalled: the helper
    // then waits for one of its time-outs, which only the clock can bring. Every other fault
    // ends its connection at once, so without a stall the clock stands still, and a slow
    // machine (a login's key agreement that takes a while) cannot make anything time out or
    // a connection end before its planned fault.
    std::atomic<bool> running{true};
    std::atomic<bool> clockMoves{false};
    // Whichever way the test ends, the clock's thread ends before what it uses goes.
    struct SStopClock {
        std::atomic<bool>& running;
        CKyvernChannelRig& rig;
        ~SStopClock()
        {
            running = false;
            rig.Join();
        }
    } stopClock{running, rig};
    rig.Drive([&] {
        std::uint64_t seen = progress.load();
        while (running.load()) {
            std::this_thread::sleep_for(kQuiet);
            const std::uint64_t now = progress.load();
            if (now == seen && running.load() && clockMoves.load() && relay.OpenStalls() > 0) {
                rig.Advance(1000);
                fakeMs += 1000;
            }
            seen = progress.load();
        }
    });

    const auto login = [&] {
        ++loginAttempts;
        rig.SetLogin(kAccount);
        if ((rig.helper->Connect() & 1) == 0)
            return;
        char* records = nullptr;
        int count = 0;
        if (rig.helper->Login(&records, &count) == 1) {
            EXPECT_EQ(count, 2);
            rig.helper->FreeBuffer(records);
            loggedIn = true;
            ++logins;
            relogins += reloginDue ? 1 : 0;
            reloginDue = false;
        }
    };
    const auto send = [&] {
        const unsigned id = rig.SendText(ledger.Sent() % 3 == 2 ? "410999" : "410502", kTimeoutSeconds);
        ledger.Sent(id);
    };
    // Sends until target requests are out, logging in again whenever the channel is down.
    const auto run = [&](int target) {
        while (ledger.Sent() < target) {
            if (rig.helper->State() == 0) {
                ASSERT_LT(loginAttempts, kLoginAttemptsPerRequest * (ledger.Sent() + 10))
                    << "the helper does not log in";
                login();
                continue;
            }
            while (ledger.Sent() < target && ledger.Open() < kInFlight && rig.helper->IsLoggedIn())
                send();
            const std::uint64_t before = progress.load();
            ASSERT_TRUE(PumpUntilOrCap([&] { return progress.load() != before; }, kRunCapMs)) << "nothing moves";
        }
    };
    const auto finish = [&] {
        ASSERT_TRUE(PumpUntilOrCap([&] { return ledger.Open() == 0; }, kRunCapMs)) << ledger.Open() << " open";
        if (rig.helper->State() == 0)
            login();
    };

    // A sound network first, then the baseline.
    relay.SetPlans({}, {});
    login();
    ASSERT_TRUE(loggedIn);
    run(kWarmUpRequests);
    finish();
    ASSERT_TRUE(loggedIn);
    const std::size_t heapBefore = HeapInUse();
    const int loginsBefore = logins;
    const int lostBefore = ledger.channelLost;

    // Every connection from here on ends by plan; the one open now began without one.
    relay.SetPlans(Plan(), Plan());
    relay.SetEndings(Endings());
    const std::uint64_t firstPlanned = relay.Counts().connections + 1;
    relay.CutConnections();
    clockMoves = true;
    run(kWarmUpRequests + kRequests);
    // The network is sound again: what is still open ends within its time-out. The connection
    // open now may or may not have met its planned end before.
    relay.SetEndings({});
    const std::uint64_t lastPlanned = relay.Counts().connections;
    relay.SetPlans({}, {});
    const std::uint64_t soundFrom = fakeMs.load();
    ASSERT_TRUE(PumpUntilOrCap([&] { return ledger.Open() == 0; }, kRunCapMs)) << ledger.Open() << " open";
    const std::uint64_t soundFor = fakeMs.load() - soundFrom;

    // Every connection ends, the clock stands still, and the helper logs in again over the
    // sound network.
    const auto loginAgain = [&] {
        relay.CutConnections();
        clockMoves = false;
        ASSERT_TRUE(PumpUntilOrCap([&] { return rig.helper->State() == 0 && !loggedIn; }, kRunCapMs));
        while (!loggedIn) {
            ASSERT_LT(loginAttempts, kLoginAttemptsPerRequest * (ledger.Sent() + 10)) << "the helper does not log in";
            login();
        }
    };
    loginAgain();
    // The answers stop on a channel just logged in (its last byte came at the clock's present
    // time): its requests end all the same within the bound, by their time-out or with the
    // connection the helper gives up for its silence, and not before their time-out.
    relay.StallConnections();
    const std::uint64_t stalledFrom = fakeMs.load();
    const int stalledSent = ledger.Sent();
    const int endedWithoutAnswer = ledger.byEvent[KyvernEventTimeout] + ledger.byEvent[KyvernEventDropped];
    while (ledger.Open() < kInFlight && rig.helper->IsLoggedIn())
        send();
    clockMoves = true;
    ASSERT_TRUE(PumpUntilOrCap([&] { return ledger.Open() == 0; }, kRunCapMs)) << ledger.Open() << " open";
    const std::uint64_t stalledFor = fakeMs.load() - stalledFrom;
    const int stalledRequests = ledger.Sent() - stalledSent;
    const int stalledUnanswered =
        ledger.byEvent[KyvernEventTimeout] + ledger.byEvent[KyvernEventDropped] - endedWithoutAnswer;
    loginAgain();
    // The channel answers again.
    send();
    finish();
    running = false;
    rig.Join();
    const std::size_t heapAfter = HeapInUse();

    const peers::SFaultCounts faults = relay.Counts();
    int moreThanOne = 0;
    int none = 0;
    for (unsigned id = 1; id <= static_cast<unsigned>(ledger.Sent()); ++id) {
        moreThanOne += ledger.Request(id).events > 1 ? 1 : 0;
        none += ledger.Request(id).events == 0 ? 1 : 0;
    }
    std::printf("faulty network: %d requests (%d in the faulty part); events: %d answers, %d time-outs, %d dropped; "
                "%d channels lost\n",
                ledger.Sent(), kRequests, ledger.byEvent[KyvernEventAnswer], ledger.byEvent[KyvernEventTimeout],
                ledger.byEvent[KyvernEventDropped], ledger.channelLost);
    std::printf("faulty network: faults injected %llu (cuts %llu, resets %llu, corrupted heads %llu, stalls %llu; "
                "splits %llu, delays %llu) over %llu connections\n",
                static_cast<unsigned long long>(faults.Faults()), static_cast<unsigned long long>(faults.cuts),
                static_cast<unsigned long long>(faults.resets), static_cast<unsigned long long>(faults.corruptHeads),
                static_cast<unsigned long long>(faults.stalls), static_cast<unsigned long long>(faults.splits),
                static_cast<unsigned long long>(faults.delays), static_cast<unsigned long long>(faults.connections));
    std::printf("faulty network: events per request: %d with one, %d with more, %d with none; logins again %d (%d "
                "attempts); fake time %.0f s (%.0f s to settle, %.0f s stalled); heap %zu bytes before, %zu after "
                "(%+lld)\n",
                ledger.Sent() - moreThanOne - none, moreThanOne, none, logins - loginsBefore, loginAttempts,
                static_cast<double>(fakeMs.load()) / 1000, static_cast<double>(soundFor) / 1000,
                static_cast<double>(stalledFor) / 1000, heapBefore, heapAfter,
                static_cast<long long>(heapAfter) - static_cast<long long>(heapBefore));

    // Each connection made under the plan ended by its planned fault, and by nothing before it:
    // the counts of each kind are the plan's, but for the last connection, which the plan's end
    // may have spared.
    SEndingCounts planned;
    for (std::uint64_t n = firstPlanned; n < lastPlanned; ++n)
        planned.Add(peers::CFaultRelay::PlannedEnding(seed, n, Endings()).kind);
    SEndingCounts plannedWithLast = planned;
    plannedWithLast.Add(peers::CFaultRelay::PlannedEnding(seed, lastPlanned, Endings()).kind);
    const SEndingCounts injected{faults.cuts, faults.resets, faults.corruptHeads, faults.stalls};
    EXPECT_TRUE(injected == planned || injected == plannedWithLast)
        << "injected " << injected << "; planned " << planned << ", with the last connection " << plannedWithLast;
    EXPECT_GT(planned.cuts * planned.resets * planned.corruptHeads * planned.stalls, 0u) << planned;

    EXPECT_EQ(moreThanOne, 0);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(ledger.timedOutAfterLoss, 0);
    EXPECT_EQ(ledger.endedLateAfterLoss, 0);
    EXPECT_LE(soundFor, kSoundNetworkBoundMs);
    EXPECT_GT(stalledRequests, 0);
    EXPECT_EQ(stalledUnanswered, stalledRequests);
    EXPECT_GE(stalledFor, static_cast<std::uint64_t>(kTimeoutSeconds) * 1000);
    EXPECT_LE(stalledFor, kSoundNetworkBoundMs);
    EXPECT_EQ(lostWithoutAccount, 0);
    // A channel is lost at most once: one event 100 per connection at most.
    EXPECT_LE(static_cast<std::uint64_t>(ledger.channelLost), faults.connections);
    // Every loss of a logged-in channel was followed by a login again. A loss right after the
    // login answer may come before Login saw the state it reached, so there can be more losses
    // than logins again, never fewer.
    EXPECT_FALSE(reloginDue);
    EXPECT_GE(ledger.channelLost - lostBefore, logins - loginsBefore);
    EXPECT_EQ(ledger.Request(static_cast<unsigned>(ledger.Sent())).lastEvent, KyvernEventAnswer);
    EXPECT_LE(heapAfter, heapBefore + kHeapAllowanceBytes);
    relay.Stop();
}
