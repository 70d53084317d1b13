// The OTC fund list of 10,000 rows arriving as ten pages of 1,000 through the fund request base
// (each page parsed and appended, the next page asked for, the empty answer to the request after
// the last full page, the callback at the end), beside one
// parse of the same rows in one answer, in the same run; the paged path must cost within 1.5×.
// The answers are parsed by the central plug-in's parser, as the program does it.
#include "BaselineReporter.h"
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Mirelle/FundRequest/CFundDataReq.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/StubTradeBusiWndManager.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 10;
constexpr int kPageRows = 1000;
constexpr int kRows = kPages * kPageRows;
constexpr const char* kTitles = "tacode,ofcode,ofname,nav,risklevel,status,poststr";

std::string Rows(int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; ++i) {
        char row[160];
        std::snprintf(row, sizeof row, "98,%06d,演示基金%05d,%d.%04d,R%d,0,%d;", 960000 + i, i, 1 + i % 3, i % 10000,
                      1 + i % 5, i);
        text += row;
    }
    return text;
}

// An answer body as the channel hands it on: the text from byte 20, terminated.
std::vector<BYTE> Body(const std::string& rows)
{
    const std::string gbk = plat::Utf8ToGbk(std::string("FUN=410810&TBL_OUT=") + kTitles + ";" + rows);
    std::vector<BYTE> body(kTextAnswerTextOffset + gbk.size() + 1, 0);
    std::memcpy(body.data() + kTextAnswerTextOffset, gbk.data(), gbk.size());
    return body;
}

const std::vector<std::vector<BYTE>>& Pages()
{
    static const std::vector<std::vector<BYTE>> pages = [] {
        std::vector<std::vector<BYTE>> made;
        for (int page = 0; page < kPages; ++page)
            made.push_back(Body(Rows(page * kPageRows + 1, kPageRows)));
        // The tenth page is full, so the list asks once more; the server has no rows left.
        made.push_back(Body(""));
        return made;
    }();
    return pages;
}

// Requests get an id at once; answers are parsed by the central parser.
class CFundListManager final : public StubTradeBusiWndManager {
public:
    CFundListManager() : m_account(1) {}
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
    [[nodiscard]] unsigned LastId() const { return m_lastId; }

private:
    SAccountInfo m_account;
    unsigned m_lastId = 0;
};

class CCountingFundReq final : public CFundDataReq {
public:
    int completed = 0;

protected:
    void OnOtcFundListAnswer() override { ++completed; }
};

void BM_FundListInTenPages(benchmark::State& state)
{
    const auto& pages = Pages();
    CFundListManager manager;
    CWidgetWnd owner;
    (void)owner.CreateWidgetWindow(nullptr);
    CCountingFundReq request;
    request.SetOwner(&owner);
    request.SetManager(&manager);
    TradeEventRecord record;
    record.event = KyvernEventAnswer;
    record.window = owner.GetSafeHwnd();
    record.functionCode = 2015;
    for (auto _ : state) {
        request.RequestOtcFundList(nullptr, "");
        for (const std::vector<BYTE>& page : pages) {
            record.requestId = manager.LastId();
            record.data = page.data();
            record.dataLength = static_cast<std::int32_t>(page.size());
            (void)request.OnTradeEvent(&record);
        }
    }
    if (request.completed != static_cast<int>(state.iterations()) ||
        request.Table(EFundKind::OtcFundList).GetRowCount() != kRows + 1)
        state.SkipWithError("the list did not complete");
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_FundListInTenPages)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

// The baseline: the same rows in one answer, parsed once.
void BM_FundListInOneAnswer(benchmark::State& state)
{
    static const std::vector<BYTE> whole = Body(Rows(1, kRows));
    for (auto _ : state) {
        CTextTable table;
        std::string function;
        (void)ParseAnswerBody(whole.data(), &function, &table, FALSE);
        benchmark::DoNotOptimize(table.GetRowCount());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_FundListInOneAnswer)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    // The owner is a window; nothing is shown.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_FundListInTenPages/repeats:5/real_time",
                               "BM_FundListInOneAnswer/repeats:5/real_time",
                               [](double paged, double whole, const char*) {
                                   std::printf("%d funds in %d pages %.2f ms, in one answer %.2f ms: %.2f x (at "
                                               "most 1.5 x)\n",
                                               kRows, kPages, paged, whole, paged / whole);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
