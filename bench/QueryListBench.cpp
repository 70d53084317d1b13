// A query list of 10,000 rows in 100 pages. Against the trading-server peer on loopback, through
// the central plug-in, as the program runs it: the whole query, beside parsing the same 100
// answer texts alone in the same run. The peer makes the query's answer once, at its first page,
// and cuts each later page from it, so that the query's time is the client's (it made and copied
// the whole answer for every page, which took most of the run); the process's peak resident
// memory grows by what the query holds (the client's list and the peer's answer), counted beside
// the answer's size. The peer's own memory is read apart, in a process of its own (the row
// "query-peer-memory"): the same 100 page requests sent bare, each page's answer counted and let
// go, so that what the process grows by is what the peer holds to answer them, beside the answer's
// size. And one page taken by the list on its own (a scripted
// manager, the central parser): the 100th page beside the 1st, which must cost within 1.5×, as
// the list takes each page's rows and nothing of the earlier pages again.
#include "BaselineReporter.h"
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Sablet/QueryList/CViewQueryDeal.h"
#include "CentralBenchRig.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "CountingWindow.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/SListColCfg.h"
#include "support/StubHostView.h"
#include "support/StubTradeBusiWndManager.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kPageRows = 100;
constexpr int kRows = kPages * kPageRows;
// A cap on each wait, so that a broken channel ends the run instead of hanging it.
constexpr int kWaitCapMs = 120'000;
constexpr const char* kTitles = "stkcode,stkname,stkfullname,market,secuid,bsflag,matchtime,matchprice,matchqty,"
                                "matchamt,matchtype,ordersno,remark,poststr";
constexpr const char* kLayouts = CALVOX_SOURCE_DIR "deploy/Settings/DataListCfg.xml";

std::string Rows(int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; ++i) {
        char row[256];
        std::snprintf(row, sizeof row, "%06d,证券%d,证券全称%d,%d,A%09d,%s,%06d,%d.%03d,%d,%d.00,0,%d,,c%d;",
                      600000 + i % 1000, i, i, i % 2, i, i % 2 != 0 ? "0B" : "0S", 93000 + i % 3000, 10 + i % 90,
                      i % 1000, 100 * (1 + i % 50), 1000 * (1 + i % 50), i, i);
        text += row;
    }
    return text;
}

// Page p (0-based) as the channel hands it on: the text from byte 20, terminated.
std::vector<BYTE> PageBody(int page)
{
    const std::string gbk =
        plat::Utf8ToGbk(std::string("FUN=410512&TBL_OUT=") + kTitles + ";" + Rows(page * kPageRows + 1, kPageRows));
    std::vector<BYTE> body(kTextAnswerTextOffset + gbk.size() + 1, 0);
    std::memcpy(body.data() + kTextAnswerTextOffset, gbk.data(), gbk.size());
    return body;
}

const std::vector<std::vector<BYTE>>& PageBodies()
{
    static const std::vector<std::vector<BYTE>> bodies = [] {
        std::vector<std::vector<BYTE>> made;
        for (int page = 0; page < kPages; ++page)
            made.push_back(PageBody(page));
        return made;
    }();
    return bodies;
}

// The trading view the lists are made under, with a window of its own.
struct SHostView {
    SHostView() { (void)window.CreateWidgetWindow(nullptr); }
    ~SHostView() { window.DestroyWindow(); }
    CWidgetWnd window;
    StubHostView view{window};
};

CViewQueryDeal* OpenList(SHostView& host)
{
    auto* list = new CViewQueryDeal;
    if (list->Create(&host.view) == FALSE) {
        list->Close();
        return nullptr;
    }
    list->MoveWindow(0, 0, 900, 500);
    return list;
}

// --- against the peer ---

std::unique_ptr<CEnvironment> g_environment;

std::string AnswerText()
{
    return std::string("FUN=410512&TBL_OUT=") + kTitles + ";" + Rows(1, kRows);
}

// The process's resident memory now, and the most it has had, in megabytes.
double ResidentMB()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}
double PeakResidentMB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
}

CEnvironment& Environment()
{
    if (!g_environment) {
        g_environment = std::make_unique<CEnvironment>([](peers::trading::STradingServerPeerOptions& options) {
            options.fixtures.answers["410512"] = AnswerText();
        });
        g_environment->settings.LoadListLayouts(kLayouts);
    }
    return *g_environment;
}

void BM_QueryAgainstPeer(benchmark::State& state)
{
    CEnvironment& env = Environment();
    if (!env.ok) {
        state.SkipWithError("no peer");
        return;
    }
    SSession session(env);
    if (!session.ok) {
        state.SkipWithError("the login failed");
        return;
    }
    SetPluginManager(session.object->Manager());
    SHostView host;
    bool expired = false;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, [&expired] { expired = true; });
    cap.start(kWaitCapMs);
    const double residentBefore = ResidentMB();
    for (auto _ : state) {
        state.PauseTiming();
        CViewQueryDeal* list = OpenList(host);
        state.ResumeTiming();
        if (list == nullptr) {
            state.SkipWithError("the list was not made");
            break;
        }
        list->Refresh();
        (void)plat::PumpUntil(
            [&] { return expired || (list->OutstandingId() == 0 && list->List()->GetItemCount() >= kRows); },
            plat::kWaitForever);
        state.PauseTiming();
        const bool complete = list->List()->GetItemCount() == kRows;
        list->Close();
        state.ResumeTiming();
        if (expired || !complete) {
            state.SkipWithError("the query did not complete");
            break;
        }
    }
    SetPluginManager(nullptr);
    state.counters["rows"] = kRows;
    state.counters["pages"] = kPages;
    state.counters["answer_MB"] = static_cast<double>(plat::Utf8ToGbk(AnswerText()).size()) / 1e6;
    state.counters["peak_growth_MB"] = std::max(0.0, PeakResidentMB() - residentBefore);
}
BENCHMARK(BM_QueryAgainstPeer)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The peer alone: the query's 100 page requests, as the list asks them (the first without a
// cursor, each later one from the last row of the page before), sent one after another through a
// bare logged-in channel whose answers are counted and let go. Run alone in its process, whose
// peak resident growth over the query is then what the peer holds and makes to answer it (the
// bare channel holds one page at a time). Every iteration asks afresh from the first page.
void BM_PeerPagesAlone(benchmark::State& state)
{
    const std::unique_ptr<CBareChannel> bare = BareChannelOrSkip(state, Environment());
    if (!bare)
        return;
    std::vector<std::vector<BYTE>> requests;
    for (int page = 0; page < kPages; ++page) {
        const std::string cursor = page == 0 ? std::string() : "c" + std::to_string(page * kPageRows);
        requests.push_back(MakeTextRequestBuffer("FUN=410512&TBL_IN=qryflag,count,poststr;1," +
                                                 std::to_string(kPageRows) + "," + cursor + ";"));
    }
    bool expired = false;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, [&expired] { expired = true; });
    cap.start(kWaitCapMs);
    const HWND to = bare->window.GetSafeHwnd();
    const double residentBefore = ResidentMB();
    for (auto _ : state) {
        for (const auto& body : requests) {
            const std::size_t answered = bare->window.answers + bare->window.failures + 1;
            unsigned id = 0;
            bare->channel->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), to, 30);
            (void)plat::PumpUntil([&] { return expired || bare->window.answers + bare->window.failures >= answered; },
                                  plat::kWaitForever);
            if (expired || bare->window.failures != 0)
                break;
        }
        if (expired || bare->window.failures != 0) {
            state.SkipWithError("not every page was answered");
            break;
        }
    }
    const double answerMB = static_cast<double>(plat::Utf8ToGbk(AnswerText()).size()) / 1e6;
    const double growthMB = std::max(0.0, PeakResidentMB() - residentBefore);
    state.counters["pages"] = kPages;
    state.counters["answer_MB"] = answerMB;
    state.counters["peer_peak_growth_MB"] = growthMB;
    state.counters["peer_growth_per_answer"] = growthMB / answerMB;
}
BENCHMARK(BM_PeerPagesAlone)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The baseline: the same 100 answer texts parsed into one table, nothing else.
void BM_ParseTextsAlone(benchmark::State& state)
{
    const auto& bodies = PageBodies();
    for (auto _ : state) {
        CTextTable table;
        std::string function;
        for (std::size_t page = 0; page < bodies.size(); ++page)
            (void)ParseAnswerBody(bodies[page].data(), &function, &table, page > 0 ? TRUE : FALSE);
        benchmark::DoNotOptimize(table.GetRowCount());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ParseTextsAlone)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// --- one page on its own ---

// What the list asks of the central plug-in, without a channel: requests get an id, answers are
// parsed by the central parser.
class CPageManager final : public StubTradeBusiWndManager {
public:
    CPageManager() : m_account(1) {}
    SAccountInfo* GetCurrentAccount() override { return &m_account; }
    BOOL SendRequestDefault(unsigned* requestId, int, const void*, unsigned, HWND) override
    {
        *requestId = ++m_lastId;
        return TRUE;
    }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        return ParseAnswerBody(body, function, table, append);
    }
    BOOL IsBuyBsFlag(const char* bsflag) override { return std::strcmp(bsflag, "0B") == 0 ? TRUE : FALSE; }
    const char* GetBsFlagName(const char* bsflag) override { return std::strcmp(bsflag, "0B") == 0 ? "买入" : "卖出"; }
    BOOL GetMarketName(char market, std::string* name) override
    {
        *name = market == '1' ? "上海A股" : "深圳A股";
        return TRUE;
    }
    SListColCfg* GetListColumnConfig(const char* path) override
    {
        const SListColCfg* layout = m_settings.GetListLayout(path);
        m_layout = layout != nullptr ? *layout : SListColCfg{};
        return &m_layout;
    }
    void LoadLayouts() { m_settings.LoadListLayouts(kLayouts); }

private:
    SAccountInfo m_account;
    unsigned m_lastId = 0;
    CSettings m_settings;
    SListColCfg m_layout;
};

void Deliver(CViewQueryDeal& list, const std::vector<BYTE>& body)
{
    TradeEventRecord record;
    record.event = KyvernEventAnswer;
    record.requestId = list.OutstandingId();
    record.window = list.GetSafeHwnd();
    record.functionCode = 2015;
    record.data = body.data();
    record.dataLength = static_cast<std::int32_t>(body.size());
    (void)plat::SendMessage(list.GetSafeHwnd(), ::WM_KYVERN_EVENT, reinterpret_cast<WPARAM>(&record), 0);
}

// Page n of a query: the pages before it taken first, outside the timing (which costs far more
// than the page itself, hence a fixed count of iterations).
void BM_QueryPage(benchmark::State& state)
{
    const int page = static_cast<int>(state.range(0));
    const auto& bodies = PageBodies();
    CPageManager manager;
    manager.LoadLayouts();
    SetPluginManager(&manager);
    SHostView host;
    for (auto _ : state) {
        state.PauseTiming();
        CViewQueryDeal* list = OpenList(host);
        list->Refresh();
        for (int before = 1; before < page; ++before)
            Deliver(*list, bodies[static_cast<std::size_t>(before - 1)]);
        state.ResumeTiming();
        Deliver(*list, bodies[static_cast<std::size_t>(page - 1)]);
        state.PauseTiming();
        const bool taken = list->List()->GetItemCount() == page * kPageRows;
        list->Close();
        state.ResumeTiming();
        if (!taken) {
            state.SkipWithError("the page was not taken");
            break;
        }
    }
    SetPluginManager(nullptr);
}
BENCHMARK(BM_QueryPage)
    ->Arg(1)
    ->Arg(100)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    // The lists and the central object make fonts and widgets; nothing is shown.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter(
        "BM_QueryPage/100/iterations:300/repeats:5/real_time", "BM_QueryPage/1/iterations:300/repeats:5/real_time",
        [](double last, double first, const char*) {
            std::printf("page 100 %.1f us, page 1 %.1f us: %.2f x (at most 1.5 x)\n", last, first, last / first);
        });
    reporter.AlsoCompare("BM_QueryAgainstPeer/min_time:2.000/real_time", "BM_ParseTextsAlone/min_time:2.000/real_time",
                         [](double query, double parse, const char*) {
                             std::printf("query of %d rows in %d pages %.2f ms, parsing the answers alone %.2f ms\n",
                                         kRows, kPages, query, parse);
                         });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const peerAlone = "BM_PeerPagesAlone/min_time:2.000/real_time";
    const std::optional<double> growth = reporter.Counter(peerAlone, "peer_peak_growth_MB");
    const std::optional<double> answer = reporter.Counter(peerAlone, "answer_MB");
    if (growth && answer && *answer > 0)
        std::printf("the peer's peak resident growth over the query %.2f MB, %.2f x the answer's %.3f MB (at most 5 "
                    "required)\n",
                    *growth, *growth / *answer, *answer);
    benchmark::Shutdown();
    g_environment.reset();
    return 0;
}
