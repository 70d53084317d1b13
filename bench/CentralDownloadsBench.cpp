// The central plug-in's whole download after a login (16 dictionary, rights and status
// requests and three code tables of 20,000 records in all) against the trading-server peer on
// loopback, beside the same requests as bare round trips through a logged-in channel in the
// same run: the difference per request is what the manager adds (building, routing, parsing,
// keeping). The bare round trips run twice: on one channel that has carried every earlier
// round, and on a channel logged in just before each round as the download's is. The peer, the
// channel's worker and the user-interface thread share the two cores; on a fresh connection
// the scheduler has not yet spread them, and the answers wait behind the peer's own work. Also
// the memory the download leaves held, per code-table record.
#include "BaselineReporter.h"
#include "Business/Corvana/Downloads/CCodeTable.h"
#include "Business/Corvana/Downloads/IDownloadProgress.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "CentralBenchRig.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "CountingWindow.h"
#include "Platform/CWnd.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kCodeRecords = 20'000;
// How the records spread over the three markets.
constexpr int kShanghai = 10'000;
constexpr int kShenzhen = 8'000;
constexpr int kBeijing = kCodeRecords - kShanghai - kShenzhen;
// What one download sends after a common login of the demo account: 14 dictionaries, the rights
// of two shareholder accounts, the status and three code tables.
constexpr int kRequestsPerDownload = 14 + 2 + 1 + 3;
// A cap on each wait, so that a broken channel ends the run instead of hanging it.
constexpr int kWaitCapMs = 120'000;

class CProgress final : public IDownloadProgress {
public:
    HWND ProgressWindow() override { return kNullHwnd; }
    void SetStatusText(const std::string&) override {}
    bool CancelRequested() override { return cancel; }
    bool cancel = false;
};

peers::trading::SPeerCodeTable CodeTable(const char* prefix, int count)
{
    peers::trading::SPeerCodeTable table;
    for (int i = 0; i < count; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%s%04d", prefix, i);
        table.codes.push_back({code, 99'999'999, i % 50 == 0});
    }
    return table;
}

// The peer with the demo fixtures and 20,000 code-table records.
void AddCodeTables(peers::trading::STradingServerPeerOptions& options)
{
    options.fixtures.codeTables["SHHQ"] = CodeTable("60", kShanghai);
    options.fixtures.codeTables["SZHQ"] = CodeTable("00", kShenzhen);
    options.fixtures.codeTables["BJHQ"] = CodeTable("43", kBeijing);
}

// Made on first use, gone before the application object.
std::unique_ptr<CEnvironment> g_environment;

CEnvironment& Environment()
{
    if (!g_environment)
        g_environment = std::make_unique<CEnvironment>(AddCodeTables);
    return *g_environment;
}

// Ends a wait on a broken channel instead of hanging the run.
class CWatchdog {
public:
    explicit CWatchdog(CProgress& progress)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [&progress] { progress.cancel = true; });
        m_timer.start(kWaitCapMs);
    }

private:
    QTimer m_timer;
};

void BM_PostLoginDownloads(benchmark::State& state)
{
    CEnvironment& env = Environment();
    if (!env.ok) {
        state.SkipWithError("no peer");
        return;
    }
    double heldPerRecord = 0;
    std::size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<SSession>(env);
        if (!session->ok) {
            state.SkipWithError("the login failed");
            break;
        }
        CProgress progress;
        CWatchdog watchdog(progress);
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        const BOOL done = session->object->PostLoginDownloads(&progress);
        state.PauseTiming();
        const std::size_t after = mallinfo2().uordblks;
        records = session->object->Downloads().CodeTable().Size();
        heldPerRecord = (static_cast<double>(after) - static_cast<double>(before)) / kCodeRecords;
        session.reset();
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the download did not complete");
            break;
        }
    }
    state.counters["codeRecords"] = static_cast<double>(records);
    state.counters["heldBytesPerCodeRecord"] = heldPerRecord;
    state.counters["requests"] = kRequestsPerDownload;
}
BENCHMARK(BM_PostLoginDownloads)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The baselines send the download's requests as they are (the texts without a filled head, the
// code-table bodies asking for every table) through a logged-in channel, all at once, and then
// await every answer; nothing is parsed or kept.
class CBareRequests {
public:
    CBareRequests()
    {
        for (const char* item : {"Emmlb", "Fzzfs", "Njjzt", "Ntzqx", "Ntzpz", "Bsdxyqsy", "Bkhxb", "Nkhlx", "Nzhzt",
                                 "Bkhfxjb", "Bzjlx", "Ewtzt", "Ezqlb", "Bcpfxdj"})
            m_texts.push_back(MakeTextRequestBuffer(std::string("FUN=410220&TBL_IN=dictitem,subitem;") + item + ",;"));
        m_texts.push_back(MakeTextRequestBuffer("FUN=410332&TBL_IN=secuid,market;A100200300,1;"));
        m_texts.push_back(MakeTextRequestBuffer("FUN=410332&TBL_IN=secuid,market;0100200300,0;"));
        m_texts.push_back(MakeTextRequestBuffer("FUN=410232"));
        for (const char* market : {"SHHQ", "SZHQ", "BJHQ"}) {
            std::vector<BYTE> body(peers::trading::kCodeRequestBytes, 0);
            std::memcpy(body.data(), market, 4);
            body[4] = 22;
            m_tables.push_back(body);
        }
        m_cap.setSingleShot(true);
        QObject::connect(&m_cap, &QTimer::timeout, [this] { m_expired = true; });
        m_cap.start(kWaitCapMs);
    }

    // Sends every request and waits for their answers in window; false when one failed or the
    // cap ran out.
    bool RoundTrips(IKyvernHelper& channel, CCountingWindow& window)
    {
        const HWND to = window.GetSafeHwnd();
        const std::size_t total = window.answers + window.failures + kRequestsPerDownload;
        unsigned id = 0;
        for (const auto& body : m_texts)
            channel.SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), to, 30);
        for (const auto& body : m_tables)
            channel.SendRequest(&id, 503, body.data(), static_cast<unsigned>(body.size()), to, 30);
        (void)plat::PumpUntil([&] { return m_expired || window.answers + window.failures >= total; },
                              plat::kWaitForever);
        return !m_expired && window.failures == 0;
    }

private:
    std::vector<std::vector<BYTE>> m_texts;
    std::vector<std::vector<BYTE>> m_tables;
    QTimer m_cap;
    bool m_expired = false;
};

// On one channel, logged in once: its threads and buffers are settled by the earlier rounds.
void BM_BareRoundTrips(benchmark::State& state)
{
    const std::unique_ptr<CBareChannel> bare = BareChannelOrSkip(state, Environment());
    if (!bare)
        return;
    CBareRequests requests;
    for (auto _ : state)
        if (!requests.RoundTrips(*bare->channel, bare->window)) {
            state.SkipWithError("not every request was answered");
            break;
        }
    state.counters["requests"] = kRequestsPerDownload;
}
BENCHMARK(BM_BareRoundTrips)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// On a channel logged in just before each round, as the download runs on the session logged
// in just before it: the first requests of a connection, whose threads (the channel's worker,
// the peer's session) have only just started.
void BM_FreshBareRoundTrips(benchmark::State& state)
{
    CEnvironment& env = Environment();
    if (!env.ok) {
        state.SkipWithError("no peer");
        return;
    }
    CBareRequests requests;
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<CBareChannel>(env);
        if (bare->channel == nullptr) {
            state.SkipWithError("the login failed");
            break;
        }
        state.ResumeTiming();
        const bool answered = requests.RoundTrips(*bare->channel, bare->window);
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
        if (!answered) {
            state.SkipWithError("not every request was answered");
            break;
        }
    }
    state.counters["requests"] = kRequestsPerDownload;
}
BENCHMARK(BM_FreshBareRoundTrips)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The code table's share of the download: the three answers of 20,000 records in all read and
// stored into an empty table (made outside the timing, as the object makes it at start).
void BM_CodeTableStore(benchmark::State& state)
{
    std::vector<peers::trading::Bytes> answers;
    for (const auto& [market, prefix, count] :
         {std::tuple("SHHQ", "60", kShanghai), std::tuple("SZHQ", "00", kShenzhen),
          std::tuple("BJHQ", "43", kBeijing)}) {
        peers::trading::Bytes request(peers::trading::kCodeRequestBytes, 0);
        std::memcpy(request.data(), market, 4);
        const peers::trading::SPeerCodeTable table = CodeTable(prefix, count);
        answers.push_back(peers::trading::CodeTableAnswer(request, &table));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<CCodeTable>();
        state.ResumeTiming();
        std::size_t stored = 0;
        for (const auto& answer : answers)
            stored += table->TakeAnswer(0, answer);
        benchmark::DoNotOptimize(stored);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.counters["codeRecords"] = kCodeRecords;
}
BENCHMARK(BM_CodeTableStore)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The object makes its fonts, so it needs a GUI application; nothing is shown.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The manager's own time per request beside the bare round trips, on a settled channel and
    // on a channel as fresh as the download's.
    const auto summary = [](const char* baseline) {
        return [baseline](double download, double bare, const char*) {
            std::printf("download %.2f ms, bare round trips %s %.2f ms (%.2f times): the manager adds %.3f ms per "
                        "request (%d requests)\n",
                        download, baseline, bare, download / bare, (download - bare) / kRequestsPerDownload,
                        kRequestsPerDownload);
        };
    };
    CBaselineReporter reporter("BM_PostLoginDownloads/min_time:2.000/real_time",
                               "BM_BareRoundTrips/min_time:2.000/real_time", summary("on a settled channel"));
    reporter.AlsoCompare("BM_PostLoginDownloads/min_time:2.000/real_time",
                         "BM_FreshBareRoundTrips/min_time:2.000/real_time", summary("on a fresh channel"));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_environment.reset();
    return 0;
}
