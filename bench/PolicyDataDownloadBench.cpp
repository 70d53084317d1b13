// The conditional-order data manager's full download against the trading-server peer on
// loopback, with code tables of 20,000 records for each exchange: user registration, server
// clock, funds, holdings and holidays, then the opening information and code tables of both
// exchanges, each run into a fresh manager. Beside it the same nine requests as bare round trips
// through a logged-in channel in the same run, in the same order (five together, then the four
// static requests together), whose answers carry the same bytes. Also the heap held per stored
// code record.
#include "BaselineReporter.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "CentralBenchRig.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SPolicyUserInfo.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/PolicyStaticData.h"
#include "support/PluginTestHost.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Both benchmarks use one peer environment, built on first use, and the reporter in main sets
// their times side by side. The download run builds a new data manager in each iteration over a
// clock, calendar and settings that outlive the loop. The bare run sends its requests to a
// counting window and pumps until enough answers or failures have come in. The heap figure is
// taken after both runs, from answers built in memory without a channel.
constexpr std::uint32_t kCodesPerMarket = 20'000;
// Must equal the five single sends plus the number of static items. Were it too small, late
// answers of one iteration would count towards the next.
constexpr int kRoundTrips = 9;
// The cap holds for a single wait. A bare iteration waits twice, so it can last up to 120 s before
// it fails.
constexpr int kWaitCapMs = 60'000;

std::unique_ptr<CEnvironment> g_environment;

CEnvironment& Environment()
{
    // Later calls get the same environment even if its start failed, so each benchmark checks it
    // for itself.
    if (!g_environment)
        g_environment = std::make_unique<CEnvironment>([](peers::trading::STradingServerPeerOptions& options) {
            options.fixtures.policyStaticCodes = kCodesPerMarket;
            options.fixtures.answers["410503"] =
                "FUN=410503&TBL_OUT=stkcode,stkavl,lastprice,poststr;600000,1000,10.80,h1;";
        });
    return *g_environment;
}

void BM_FullDataDownload(benchmark::State& state)
{
    CEnvironment& env = Environment();
    if (!env.ok) {
        state.SkipWithError("no peer");
        return;
    }
    // The login stands before the loop and is not part of the measured time.
    SSession session(env);
    if (!session.ok) {
        state.SkipWithError("the login failed");
        return;
    }
    PluginTestHost host;
    host.CreateMainWindow();
    // The global keeps the address of a local object, so it must be cleared before this function
    // ends. The early returns come before it is set, and the break in the loop still reaches the
    // clearing call.
    SetPentrixHost(&host);
    CPolicyClock clock;
    CTradeCalendar calendar(clock);
    CRichesManagerSetting settings;
    std::size_t codes = 0;
    for (auto _ : state) {
        // Building and destroying the manager both fall inside the measured time.
        CRichesDataManagerEx data(session.object->Manager(), clock, calendar, settings, nullptr);
        if (data.RequestAllDataNeeded() != 1) {
            state.SkipWithError("the download did not complete");
            break;
        }
        codes = data.StaticData().CodeCount();
    }
    SetPentrixHost(nullptr);
    host.mainWindow.DestroyWindow();
    state.counters["codes"] = static_cast<double>(codes);
    state.counters["roundTrips"] = kRoundTrips;
}
// Real time is needed because much of the run is waiting for the peer, which CPU time leaves out.
// MinTime and UseRealTime also become part of the benchmark's name, which main repeats.
BENCHMARK(BM_FullDataDownload)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareRoundTrips(benchmark::State& state)
{
    const std::unique_ptr<CBareChannel> bare = BareChannelOrSkip(state, Environment());
    if (!bare)
        return;
    IKyvernHelper* channel = bare->channel;
    CCountingWindow& window = bare->window;
    const std::vector<BYTE> userInfo(kPolicyUserInfoSize, 0);
    const std::vector<BYTE> empty(16, 0);
    const std::vector<BYTE> funds = MakeTextRequestBuffer("FUN=410502&TBL_IN=fundid,moneytype,remark;,,;");
    const std::vector<BYTE> holdings =
        MakeTextRequestBuffer("FUN=410503&TBL_IN=market,fundid,secuid,stkcode,qryflag,count,poststr;,,,,1,100,;");
    CMarketStaticData items;
    const HWND to = window.GetSafeHwnd();
    bool expired = false;
    // The total is a running count. Failures count as well, so a refused request ends the wait at
    // once instead of running to the cap. The second wait's total covers all nine requests, so its
    // outcome alone can decide.
    auto await = [&](std::size_t total) {
        expired = plat::PumpUntil([&] { return window.answers + window.failures >= total; }, kWaitCapMs) !=
                  plat::WaitOutcome::Done;
    };
    // The request id is dropped, since answers are matched by number alone.
    const auto send = [&](int code, const std::vector<BYTE>& body) {
        unsigned id = 0;
        channel->SendRequest(&id, code, body.data(), static_cast<unsigned>(body.size()), to, 30);
    };
    for (auto _ : state) {
        // The window's counters run on across iterations. If they stand at 9 here, the two waits
        // are for 14 and 18.
        const std::size_t start = window.answers + window.failures;
        send(6105, userInfo);
        send(6152, empty);
        send(RequestKindTextTable, funds);
        send(RequestKindTextTable, holdings);
        send(6151, empty);
        await(start + 5);
        for (const SStaticRequestItem& item : items.Items()) {
            const auto body = CMarketStaticData::RequestBody(item);
            send(503, std::vector<BYTE>(body.begin(), body.end()));
        }
        await(start + kRoundTrips);
        if (expired || window.failures != 0) {
            state.SkipWithError("not every request was answered");
            break;
        }
    }
    state.counters["roundTrips"] = kRoundTrips;
}
BENCHMARK(BM_BareRoundTrips)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The heap the code table holds per stored record, from the peer's own answers.
double BytesPerCodeRecord()
{
    CMarketStaticData data;
    std::array<std::vector<BYTE>, 2> answers;
    // The answers are built before the first heap reading, so their buffers are in both readings
    // and cancel out.
    for (std::size_t i = 0; i < 2; ++i) {
        const auto body = CMarketStaticData::RequestBody(data.Items()[2 + i]);
        answers[i] = peers::trading::PolicyStaticAnswer({body.begin(), body.end()}, kCodesPerMarket, {}, 20261215);
    }
    const std::size_t before = mallinfo2().uordblks;
    for (std::size_t i = 0; i < 2; ++i) {
        // Nothing is sent here, so the id that a request would have received is set by hand, and
        // the answer is then delivered under the same id.
        data.Items()[2 + i].requestId = static_cast<unsigned>(i + 1);
        std::string text;
        (void)data.OnStaticAnswer(static_cast<unsigned>(i + 1), answers[i], text);
    }
    const std::size_t after = mallinfo2().uordblks;
    // An empty table gives 0 instead of a division by zero.
    return data.CodeCount() > 0 ? static_cast<double>(after - before) / static_cast<double>(data.CodeCount()) : 0.0;
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt reads the platform variable when the application is constructed, so it is set first. A
    // value already in the environment is kept.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // These names must match the registered ones exactly, suffixes included.
    CBaselineReporter reporter("BM_FullDataDownload/min_time:2.000/real_time",
                               "BM_BareRoundTrips/min_time:2.000/real_time", [](double full, double bare, const char*) {
                                   // With 50 ms full and 40 ms bare it prints 10.00 ms and 20%.
                                   std::printf("full download %.2f ms, bare round trips %.2f ms: our code %.2f ms, "
                                               "%.0f%% of it\n",
                                               full, bare, full - bare, full > 0 ? 100.0 * (full - bare) / full : 0.0);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("heap held per code record: %.1f bytes (the record itself %zu)\n", BytesPerCodeRecord(),
                kCodeTableRecordSize);
    // Released here while the application object still exists. Left to static destruction, it
    // would go after it.
    g_environment.reset();
    return 0;
}
