// The central plug-in's whole download after a login (16 dictionary, rights and status
// requests and three code tables of 20,000 records in all) against the trading-server peer on
// loopback, beside the same requests as bare round trips through a logged-in channel in the
// same run: the difference per request is what the manager adds (building, routing, parsing,
// keeping). Also the memory the download leaves held, per code-table record.
#include "BaselineReporter.h"
#include "Business/Corvana/Downloads/CCodeTable.h"
#include "Business/Corvana/Downloads/IDownloadProgress.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "CountingWindow.h"
#include "Host/CMainFrameStubs.h"
#include "Platform/CWnd.h"
#include "Platform/Folders.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Services/Settings/CSettings.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerDeployment.h"
#include "peers/TradingServer/TradingPeerServices.h"
#include "support/StubMainApp.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

std::string BenchFolder()
{
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path().string() + "/" : "";
}

// The host's frame: a window nobody sees, in which the views are made.
class CFrame final : public CMainFrameStubs {
public:
    CFrame() { (void)m_window.CreateWidgetWindow(nullptr); }
    ~CFrame() { m_window.DestroyWindow(); }
    void* QueryInterface(int) override { return nullptr; }
    HWND GetHwnd() override { return m_window.GetSafeHwnd(); }
    void SetTitle(std::string) override {}

private:
    CWidgetWnd m_window;
};

class CHost final : public StubMainApp {
public:
    std::string appDir;
    int bridge = 0;
    void GetAppDir(char* buf, int max) override
    {
        std::snprintf(buf, static_cast<std::size_t>(max), "%s", appDir.c_str());
    }
    BOOL FindPluginInterface(int id, void** out) override
    {
        if (id != InterfaceId::kTrade2ZeltClientManager2Alt)
            return FALSE;
        *out = &bridge;
        return TRUE;
    }
    // As the host's frame does: the view makes its window (the reply window of every request
    // of the download) in the frame. A view left without one would have every answer dropped.
    IMainFrame* AddView(IView* view, int param) override
    {
        if (view == nullptr)
            return nullptr;
        m_views.push_back(view);
        (void)view->Create(&m_frame, param);
        return &m_frame;
    }
    // As the frame does when it goes, before the plug-ins are released.
    void DestroyViews()
    {
        for (IView* view : std::exchange(m_views, {}))
            view->Destroy();
    }

private:
    CFrame m_frame;
    std::vector<IView*> m_views;
};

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

// The program folder with the channel library and the demo deployment, and the peer with the
// demo fixtures and 20,000 code-table records.
class CEnvironment {
public:
    CEnvironment()
    {
        m_program = fs::temp_directory_path() / ("calvox-central-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_program / "Settings");
        fs::create_directories(m_program / "app");
        fs::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini", m_program / "Settings/Deployment.ini");
        fs::create_symlink(fs::path(BenchFolder()) / "../bin/Kyvern.so", m_program / "Kyvern.so");
        plat::SetProgramFolder(m_program.string() + "/");
        plat::SetUserFolders((m_program / "config/").string(), (m_program / "data/").string(),
                             (m_program / "run/").string());
        host.appDir = (m_program / "app/").string();

        peers::trading::STradingServerPeerOptions options;
        std::string error;
        ok = peers::trading::LoadPeerDeployment((m_program / "Settings/Deployment.ini").string(), options, error);
        auto fixtures =
            peers::trading::LoadPeerFixtures(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo", error);
        ok = ok && fixtures.has_value();
        if (!ok) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return;
        }
        options.fixtures = std::move(*fixtures);
        options.fixtures.codeTables["SHHQ"] = CodeTable("60", kShanghai);
        options.fixtures.codeTables["SZHQ"] = CodeTable("00", kShenzhen);
        options.fixtures.codeTables["BJHQ"] = CodeTable("43", kBeijing);
        options.keepReceived = false;
        peer = std::make_unique<peers::trading::CTradingServerPeer>(std::move(options));
        ok = peer->Start(error);
        if (!ok)
            std::fprintf(stderr, "bench: %s\n", error.c_str());
        peer->SetObserver([] { plat::WakeWaiters(); });
    }

    ~CEnvironment()
    {
        if (peer)
            peer->Stop();
        plat::SetProgramFolder("");
        plat::SetUserFolders("", "", "");
        std::error_code ec;
        fs::remove_all(m_program, ec);
    }

    // A channel of object logged in with the demo account; null when the login failed.
    IKyvernHelper* LogIn(CCorvanaObject& object, HWND eventWindow, bool adopt)
    {
        IKyvernHelper* channel = object.CreateChannel();
        if (channel == nullptr)
            return nullptr;
        channel->SetServer("127.0.0.1", peer->Port(), nullptr);
        const BYTE digest[16] = {};
        channel->SetLoginInfo("Z", "", "100200300", "123456", 0, "", "", digest, eventWindow);
        char* records = nullptr;
        int count = 0;
        if ((channel->Connect() & 1) == 0 || channel->Login(&records, &count) != 1) {
            channel->Release();
            return nullptr;
        }
        if (adopt) {
            object.LoginParam().SetLoginKind("Z");
            object.LoginParam().SetAccount("100200300");
            object.LoginParam().SetPassword("123456");
            if (!object.AdoptLoggedInChannel(channel, records, count)) {
                channel->FreeBuffer(records);
                channel->Release();
                return nullptr;
            }
        }
        channel->FreeBuffer(records);
        return channel;
    }

    bool ok = false;
    CHost host;
    CSettings settings;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;

private:
    fs::path m_program;
};

// Made on first use, gone before the application object.
std::unique_ptr<CEnvironment> g_environment;

CEnvironment& Environment()
{
    if (!g_environment)
        g_environment = std::make_unique<CEnvironment>();
    return *g_environment;
}

// A fresh object, initialised, with the demo account logged in; the download is what follows.
struct SSession {
    explicit SSession(CEnvironment& environment) : env(environment), object(new CCorvanaObject(env.settings))
    {
        ok = object->Initialize(&env.host) != FALSE;
        // The host's frame: the object makes its own view, which routes the answers.
        object->OnHostEvent(HostEventMainFrameCreated);
        ok = ok && env.LogIn(*object, object->TradeViewWindow(), true) != nullptr;
    }
    ~SSession()
    {
        env.host.DestroyViews();
        object->Uninitialize();
    }

    CEnvironment& env;
    CCorvanaObject* object;
    bool ok = false;
};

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

// The baseline: the same requests (the texts without a filled head, the code-table bodies
// asking for every table) through a logged-in channel, all sent, then every answer awaited;
// nothing is parsed or kept.
void BM_BareRoundTrips(benchmark::State& state)
{
    CEnvironment& env = Environment();
    if (!env.ok) {
        state.SkipWithError("no peer");
        return;
    }
    auto* object = new CCorvanaObject(env.settings);
    CCountingWindow window;
    IKyvernHelper* channel =
        object->Initialize(&env.host) != FALSE ? env.LogIn(*object, window.GetSafeHwnd(), false) : nullptr;
    if (channel == nullptr) {
        object->Uninitialize();
        state.SkipWithError("the login failed");
        return;
    }
    std::vector<std::vector<BYTE>> texts;
    for (const char* item : {"Emmlb", "Fzzfs", "Njjzt", "Ntzqx", "Ntzpz", "Bsdxyqsy", "Bkhxb", "Nkhlx", "Nzhzt",
                             "Bkhfxjb", "Bzjlx", "Ewtzt", "Ezqlb", "Bcpfxdj"})
        texts.push_back(MakeTextRequestBuffer(std::string("FUN=410220&TBL_IN=dictitem,subitem;") + item + ",;"));
    texts.push_back(MakeTextRequestBuffer("FUN=410332&TBL_IN=secuid,market;A100200300,1;"));
    texts.push_back(MakeTextRequestBuffer("FUN=410332&TBL_IN=secuid,market;0100200300,0;"));
    texts.push_back(MakeTextRequestBuffer("FUN=410232"));
    std::vector<std::vector<BYTE>> tables;
    for (const char* market : {"SHHQ", "SZHQ", "BJHQ"}) {
        std::vector<BYTE> body(peers::trading::kCodeRequestBytes, 0);
        std::memcpy(body.data(), market, 4);
        body[4] = 22;
        tables.push_back(body);
    }
    bool expired = false;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, [&expired] { expired = true; });
    cap.start(kWaitCapMs);
    const HWND to = window.GetSafeHwnd();
    for (auto _ : state) {
        const std::size_t total = window.answers + window.failures + kRequestsPerDownload;
        unsigned id = 0;
        for (const auto& body : texts)
            channel->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), to, 30);
        for (const auto& body : tables)
            channel->SendRequest(&id, 503, body.data(), static_cast<unsigned>(body.size()), to, 30);
        (void)plat::PumpUntil([&] { return expired || window.answers + window.failures >= total; }, plat::kWaitForever);
        if (expired || window.failures != 0) {
            state.SkipWithError("not every request was answered");
            break;
        }
    }
    channel->Release();
    object->Uninitialize();
    state.counters["requests"] = kRequestsPerDownload;
}
BENCHMARK(BM_BareRoundTrips)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    // The manager's own time per request beside the bare round trips.
    CBaselineReporter reporter(
        "BM_PostLoginDownloads/min_time:2.000/real_time", "BM_BareRoundTrips/min_time:2.000/real_time",
        [](double download, double bare, const char*) {
            std::printf("download %.2f ms, bare round trips %.2f ms: the manager adds %.3f ms per request (%d "
                        "requests)\n",
                        download, bare, (download - bare) / kRequestsPerDownload, kRequestsPerDownload);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_environment.reset();
    return 0;
}
