// Requests a second through a faulty network: the channel's helper talks to the trading-server
// peer through the fault relay, which changes one byte in 1% of the reads it passes on (each
// way). Most changes break a checksum or the framing: the channel closes, every request in
// flight ends dropped (130) at once, and the session logs in again before it sends on. Some
// cannot be told by a checksum, and the channel handles them at once as well:
// - a changed request id in an answer naming a request never sent on the connection: the
//   channel closes as for a broken checksum;
// - a changed plain length that no longer fits the body: the packet is ignored after login and
//   its request ends dropped at once.
// - a header that every body would fail (a code the state refuses, a compression value or
//   lengths that cannot be unpacked or deciphered): handled as soon as the header is in.
// What is left ends by a request's time-out (120), 30 s after it went out:
// - a request id changed into another one sent on the same connection: the answer looks late;
// - a body length made longer but still within the limit: the answers that follow are read as
//   the rest of that body, and the keep-alive answers keep the connection from falling silent.
//   Once the request of that packet has run out its time, the channel gives the connection up
//   (its other requests end dropped) and the session logs in again.
// And a connection or login can wait out its own limit (10 s for the key agreement, 30 s for
// the login) where a packet of it was changed so that the other side waits for bytes that never
// come (a longer body length, the login's code changed, which the server ignores); keep-alives
// are not sent before the login.
//
// The session runs with the channel's own limits and nothing shorter: a corruption that fails a
// check the channel makes is handled by the channel at once, and a wait the channel has (a
// request's 30 s, the 10 s and 30 s of a connection and login, 30 s without a byte) is waited
// out. Each such wait is counted as a stall: a time of 1 s or more in which requests were in
// flight or a login was under way and nothing ended (on loopback an answer takes microseconds,
// a login a few milliseconds). The rate is that of the whole run, stalls included; the stalls'
// number, their total and the longest are counted beside it.
// Beside it the same requests on a sound network, measured in the same run. Counters: answered
// requests, those that ended by time-out or dropped, logins, the stalls, and the corruptions the
// relay injected.
#include "BaselineReporter.h"
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"
#include "Channel/Kyvern/Helper/CKyvernHelper.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"
#include "ChannelBenchPeer.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/CWnd.h"
#include "Platform/Wait.h"
#include "peers/FaultRelay/CFaultRelay.h"
#include "peers/TradingServer/CTradingServerPeer.h"

#include <QCoreApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_set>

namespace {

using namespace channel_bench;

constexpr int kInFlight = 16;
constexpr int kRequestsPerIteration = 1'000;
constexpr std::uint64_t kSeed = 20'260'302;
constexpr int kTimeoutSeconds = 30;
// Nothing ended for this long while there was work under way: a stall.
constexpr auto kStallAfter = std::chrono::seconds(1);
// The run ends, its figures kept, when an iteration has not finished within this long: room for
// two of the channel's 30-second waits one after the other. Such a run is counted as wedged, its
// last stall lasting to the end.
constexpr int kWaitCapMs = 60'000;

class CSession final : public CWnd {
public:
    explicit CSession(double corruption)
    {
        m_peer = std::make_unique<peers::trading::CTradingServerPeer>(PeerOptions());
        std::string error;
        if (!m_peer->Start(error))
            std::fprintf(stderr, "peer: %s\n", error.c_str());
        relay = std::make_unique<peers::CFaultRelay>(m_peer->Port(), kSeed);
        if (!relay->Start(error))
            std::fprintf(stderr, "relay: %s\n", error.c_str());
        peers::SFaultPlan plan;
        plan.corrupt = corruption;
        relay->SetPlans(plan, plan);

        (void)CreateMessageWindow();
        OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            if (record->event == KyvernEventChannelLost)
                return 0;
            if (m_inFlight.erase(record->requestId) == 0)
                return 0;
            if (record->event == KyvernEventTimeout)
                ++timedOut;
            else if (record->event == KyvernEventAnswer)
                ++answered;
            else
                ++dropped;
            Progress();
            return 0;
        });
        m_library = std::make_shared<CKyvernLibrary>(kModulus, kIv, 3, KyvernTerminalInfo{}, nullptr);
        m_helper = new CKyvernHelper(m_library);
        (void)m_helper->Init();
        m_helper->SetServer("127.0.0.1", relay->Port(), nullptr);
        const BYTE digest[16] = {};
        m_helper->SetLoginInfo("Z", "1", kAccount, kPassword, 0, "", "", digest, GetSafeHwnd());
    }

    ~CSession() override
    {
        m_helper->Release();
        relay->Stop();
        m_peer->Stop();
        DestroyWindow();
    }

    // Sends count requests, kInFlight at a time, logging in again whenever the channel is down;
    // false when a wait ran into its cap: the session is then wedged, its stall counted to now,
    // and runs nothing more.
    bool Run(std::size_t count)
    {
        if (wedged)
            return false;
        const std::vector<BYTE> body = MakeTextRequestBuffer(kRequestText);
        const std::size_t target = Ended() + count;
        std::size_t sent = Ended();
        bool expired = false;
        QTimer cap;
        cap.setSingleShot(true);
        QObject::connect(&cap, &QTimer::timeout, [&expired] { expired = true; });
        cap.start(kWaitCapMs);
        m_lastProgress = std::chrono::steady_clock::now();
        while (Ended() < target && !expired) {
            if (m_helper->State() == 0) {
                LogIn();
                continue;
            }
            while (sent < target && sent - Ended() < kInFlight && m_helper->IsLoggedIn()) {
                unsigned id = 0;
                m_helper->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), GetSafeHwnd(),
                                      kTimeoutSeconds);
                m_inFlight.insert(id);
                ++sent;
            }
            const std::size_t ended = Ended();
            (void)plat::PumpUntil([&] { return expired || Ended() != ended || m_helper->State() == 0; },
                                  plat::kWaitForever);
        }
        if (expired) {
            wedged = true;
            Progress();  // the stall up to now
        }
        return !expired;
    }

    std::unique_ptr<peers::CFaultRelay> relay;
    std::size_t answered = 0;
    std::size_t timedOut = 0;
    std::size_t dropped = 0;
    std::size_t logins = 0;
    std::size_t stalls = 0;
    double stalledMs = 0;
    double longestStallMs = 0;
    double longestLoginMs = 0;
    bool wedged = false;

private:
    [[nodiscard]] std::size_t Ended() const { return answered + timedOut + dropped; }

    // A request ended or a login finished: the time since the last such event, when it is long,
    // was a stall.
    void Progress()
    {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double, std::milli> gap = now - m_lastProgress;
        if (gap >= kStallAfter) {
            ++stalls;
            stalledMs += gap.count();
            longestStallMs = std::max(longestStallMs, gap.count());
        }
        m_lastProgress = now;
    }

    // Connects and logs in, as long as the channel takes: the wait inside runs this thread's
    // messages, and ends by the channel's own limits.
    void LogIn()
    {
        ++logins;
        const auto start = std::chrono::steady_clock::now();
        if ((m_helper->Connect() & 1) != 0)
            (void)m_helper->Login(nullptr, nullptr);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longestLoginMs = std::max(longestLoginMs, took.count());
        Progress();
    }

    std::unordered_set<unsigned> m_inFlight;
    std::chrono::steady_clock::time_point m_lastProgress = std::chrono::steady_clock::now();
    std::unique_ptr<peers::trading::CTradingServerPeer> m_peer;
    std::shared_ptr<CKyvernLibrary> m_library;
    CKyvernHelper* m_helper = nullptr;
};

void RequestsThrough(benchmark::State& state, double corruption)
{
    CSession session(corruption);
    // A wedged session ends its iteration at the cap and runs the later ones empty: the rate is
    // the answered requests over the whole time, the wedge included.
    for (auto _ : state)
        (void)session.Run(kRequestsPerIteration);
    const peers::SFaultCounts faults = session.relay->Counts();
    state.SetItemsProcessed(static_cast<std::int64_t>(session.answered));
    state.counters["answered"] = static_cast<double>(session.answered);
    state.counters["timedOut"] = static_cast<double>(session.timedOut);
    state.counters["dropped"] = static_cast<double>(session.dropped);
    state.counters["logins"] = static_cast<double>(session.logins);
    state.counters["longestLoginMs"] = session.longestLoginMs;
    state.counters["stalls"] = static_cast<double>(session.stalls);
    state.counters["stalledMs"] = session.stalledMs;
    state.counters["longestStallMs"] = session.longestStallMs;
    state.counters["wedged"] = session.wedged ? 1 : 0;
    state.counters["corruptions"] = static_cast<double>(faults.corruptions);
}

// items_per_second is the answered requests a second.
void BM_RequestsAtOnePercentCorruption(benchmark::State& state)
{
    RequestsThrough(state, 0.01);
}
BENCHMARK(BM_RequestsAtOnePercentCorruption)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: the same relay passing everything unchanged.
void BM_RequestsOnASoundNetwork(benchmark::State& state)
{
    RequestsThrough(state, 0.0);
}
BENCHMARK(BM_RequestsOnASoundNetwork)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const faulty = "BM_RequestsAtOnePercentCorruption/real_time";
    const std::optional<double> rate = reporter.Counter(faulty, "items_per_second");
    const std::optional<double> soundRate =
        reporter.Counter("BM_RequestsOnASoundNetwork/real_time", "items_per_second");
    if (rate && soundRate && *soundRate > 0)
        std::printf("requests a second at 1%% corruption %.0f, on a sound network %.0f: %.3f of it (at least 0.5 "
                    "required); %.0f stalls, the longest %.1f s%s\n",
                    *rate, *soundRate, *rate / *soundRate, reporter.Counter(faulty, "stalls").value_or(0),
                    reporter.Counter(faulty, "longestStallMs").value_or(0) / 1e3,
                    reporter.Counter(faulty, "wedged").value_or(0) > 0 ? ", wedged" : "");
    benchmark::Shutdown();
    return 0;
}
