// Requests a second through a faulty network: the channel's helper talks to the trading-server
// peer through the fault relay, which changes one byte in 1% of the reads it passes on (each
// way); a changed packet fails its checksum, the channel closes, and the session logs in
// again before it sends on. Beside it the same requests on a sound network, measured in the
// same run. Counters: answered requests, those that ended otherwise (time-out or dropped),
// logins, and the faults the relay injected.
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

#include <cstdio>
#include <memory>

namespace {

using namespace channel_bench;

constexpr int kInFlight = 16;
constexpr int kRequestsPerIteration = 1'000;
constexpr std::uint64_t kSeed = 20'260'302;
// A cap on each wait, so that a broken channel ends the run instead of hanging it. Requests
// are answered in microseconds; none waits for its 30-second time-out on this network, which
// loses no byte and never stalls.
constexpr int kWaitCapMs = 120'000;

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
            if (record->event == KyvernEventAnswer)
                ++answered;
            else if (record->event != KyvernEventChannelLost)
                ++failed;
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
    // false when a wait ran into its cap.
    bool Run(std::size_t count)
    {
        const std::vector<BYTE> body = MakeTextRequestBuffer(kRequestText);
        const std::size_t target = answered + failed + count;
        std::size_t sent = answered + failed;
        bool expired = false;
        QTimer cap;
        cap.setSingleShot(true);
        QObject::connect(&cap, &QTimer::timeout, [&expired] { expired = true; });
        cap.start(kWaitCapMs);
        while (answered + failed < target && !expired) {
            if (m_helper->State() == 0) {
                ++logins;
                if ((m_helper->Connect() & 1) != 0)
                    (void)m_helper->Login(nullptr, nullptr);
                continue;
            }
            while (sent < target && sent - (answered + failed) < kInFlight && m_helper->IsLoggedIn()) {
                unsigned id = 0;
                m_helper->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), GetSafeHwnd(), 30);
                ++sent;
            }
            const std::size_t ended = answered + failed;
            (void)plat::PumpUntil([&] { return expired || answered + failed != ended || m_helper->State() == 0; },
                                  plat::kWaitForever);
        }
        return !expired;
    }

    std::unique_ptr<peers::CFaultRelay> relay;
    std::size_t answered = 0;
    std::size_t failed = 0;
    std::size_t logins = 0;

private:
    std::unique_ptr<peers::trading::CTradingServerPeer> m_peer;
    std::shared_ptr<CKyvernLibrary> m_library;
    CKyvernHelper* m_helper = nullptr;
};

void RequestsThrough(benchmark::State& state, double corruption)
{
    CSession session(corruption);
    for (auto _ : state) {
        if (!session.Run(kRequestsPerIteration)) {
            state.SkipWithError("the requests did not all end");
            break;
        }
    }
    const peers::SFaultCounts faults = session.relay->Counts();
    state.SetItemsProcessed(static_cast<std::int64_t>(session.answered));
    state.counters["answered"] = static_cast<double>(session.answered);
    state.counters["notAnswered"] = static_cast<double>(session.failed);
    state.counters["logins"] = static_cast<double>(session.logins);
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
