// The demo counter: 10,000 orders against the trading-server peer's demo book through a
// logged-in channel (a hundred in flight at a time), beside the same 10,000 requests as bare
// round trips in the same run: the same bytes under a function the peer answers from a fixture
// of the order answer's shape, so the difference is what the book adds (matching, funds and
// holdings, the order and trade records). Most orders rest far below the market and every
// hundredth buys at the ask, so both resting and filling orders are in the mix. Real time: the
// peer's thread works for both.
#include "BaselineReporter.h"
#include "CentralBenchRig.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/Wait.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kOrders = 10'000;
constexpr int kInFlight = 100;
// A cap on each wait, so that a broken channel ends the run instead of hanging it.
constexpr int kWaitCapMs = 60'000;
// Answered from a fixture, with the order answer's columns: the bare round trip's function.
constexpr const char* kBareFunction = "419411";
constexpr double kBar = 1.5;

std::unique_ptr<CEnvironment> g_environment;

CEnvironment& Environment()
{
    if (!g_environment)
        g_environment = std::make_unique<CEnvironment>([](peers::trading::STradingServerPeerOptions& options) {
            options.fixtures.answers[kBareFunction] =
                std::string("FUN=") + kBareFunction + "&TBL_OUT=ordersno,orderid,ordergroup;1,P000001,0;";
        });
    return *g_environment;
}

std::vector<std::vector<BYTE>> Requests(const std::string& function)
{
    std::vector<std::vector<BYTE>> requests;
    requests.reserve(kOrders);
    for (int i = 0; i < kOrders; ++i)
        requests.push_back(MakeTextRequestBuffer(
            "FUN=" + function + "&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup;" +
            "1,A100200300,100200300,600000,0B," + (i % 100 == 0 ? "10.57" : "0.01") + ",1,0;"));
    return requests;
}

void Run(benchmark::State& state, const std::string& function)
{
    const std::unique_ptr<CBareChannel> bare = BareChannelOrSkip(state, Environment());
    if (!bare)
        return;
    const std::vector<std::vector<BYTE>> requests = Requests(function);
    const HWND to = bare->window.GetSafeHwnd();
    bool expired = false;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, [&] { expired = true; });
    for (auto _ : state) {
        for (int first = 0; first < kOrders && !expired; first += kInFlight) {
            const std::size_t target = bare->window.answers + bare->window.failures + kInFlight;
            for (int i = first; i < first + kInFlight; ++i) {
                unsigned id = 0;
                bare->channel->SendRequest(&id, RequestKindTextTable, requests[i].data(),
                                           static_cast<unsigned>(requests[i].size()), to, 30);
            }
            cap.start(kWaitCapMs);
            (void)plat::PumpUntil([&] { return expired || bare->window.answers + bare->window.failures >= target; },
                                  plat::kWaitForever);
        }
        if (expired || bare->window.failures != 0) {
            state.SkipWithError("not every order was answered");
            break;
        }
    }
    state.counters["orders"] = kOrders;
}

void BM_CounterOrders(benchmark::State& state)
{
    Run(state, "410411");
}
BENCHMARK(BM_CounterOrders)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareRoundTrips(benchmark::State& state)
{
    Run(state, kBareFunction);
}
BENCHMARK(BM_BareRoundTrips)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_CounterOrders/iterations:5/real_time", "BM_BareRoundTrips/iterations:5/real_time",
                               [](double counter, double bare, const char*) {
                                   const double ratio = bare > 0 ? counter / bare : 0.0;
                                   std::printf("10,000 orders against the demo book %.1f ms, the same requests as bare "
                                               "round trips %.1f ms: %.2fx (bar %.1fx) %s\n",
                                               counter, bare, ratio, kBar, ratio <= kBar ? "within" : "OVER");
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_environment.reset();
    return 0;
}
