// The funds view's holdings list of 1,000 rows with 50 pinned stocks and the pinned rows kept
// on top: one click on the code column's header (the list's whole sort: its keys taken from
// the view's cells, pinned rows first, the permutation applied) beside std::sort of the same
// keys, prepared beforehand, in the same run.
#include "BaselineReporter.h"
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Sablet/FundGoods/CViewQueryFundGoods.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/STradeStockInterestItem.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/SListColCfg.h"
#include "support/StubHostView.h"
#include "support/StubTradeBusiWndManager.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 1000;
// Must divide kRows evenly. 1000 / 50 gives a step of 20 and exactly 50 pinned rows, while 30
// would give a step of 33 and 31 pinned rows, and the count check before the timed loop would then
// fail.
constexpr int kPinned = 50;
// The zero-based place of stkcode in the layout that CSortManager builds, after stkInterest;
// reordering the keys there means changing this too.
constexpr int kCodeColumn = 1;

// Multiplying by a prime that shares no factor with 1,000,000 keeps the codes distinct and out of
// row order, so the sort has real work: row 1 gives 007919, row 20 gives 158380, and row 200 wraps
// from 1583800 to 583800. The largest product, 999 * 7919, still fits an int.
std::string StockCode(int i)
{
    char code[8];
    std::snprintf(code, sizeof code, "%06d", (i * 7919) % 1000000);
    return code;
}

// Every 20th holding is pinned.
bool IsPinnedRow(int i)
{
    return i % (kRows / kPinned) == 0;
}

// Lays out a text answer: zeros up to the text offset, the GBK text, then one more zero byte that
// ends the text for the parser.
std::vector<BYTE> Body(const std::string& utf8)
{
    const std::string gbk = plat::Utf8ToGbk(utf8);
    std::vector<BYTE> body(kTextAnswerTextOffset + gbk.size() + 1, 0);
    std::memcpy(body.data() + kTextAnswerTextOffset, gbk.data(), gbk.size());
    return body;
}

std::vector<BYTE> HoldingsBody()
{
    std::string text =
        "FUN=410503&TBL_OUT=market,stkcode,stkname,stkqty,buycost,proincome,moneytype,mtkcalflag,mktval;";
    // Row 1, for example, becomes 1,007919,证券1,100,1001,0,0,1,1101. Odd rows get market 1 and even
    // rows market 0, and the profit cycles through -1, 0 and 1.
    for (int i = 0; i < kRows; ++i)
        text += std::string(i % 2 != 0 ? "1" : "0") + "," + StockCode(i) + ",证券" + std::to_string(i) + ",100," +
                std::to_string(1000 + i) + "," + std::to_string(i % 3 - 1) + ",0,1," + std::to_string(1100 + i) + ";";
    return Body(text);
}

std::vector<BYTE> WatchedBody()
{
    std::vector<BYTE> body(kStockInterestListHeadSize, 0);
    // The number of items goes into a single byte, so this form holds at most 255 pins.
    body[0] = static_cast<BYTE>(kPinned);
    for (int i = 0; i < kRows; ++i) {
        if (!IsPinnedRow(i))
            continue;
        // Code and market follow the same rule as in HoldingsBody, so each item names a stock that
        // is in the list.
        const STradeStockInterestItem item(StockCode(i), i % 2 != 0 ? "1" : "0");
        body.insert(body.end(), item.Bytes().begin(), item.Bytes().end());
    }
    return body;
}

// What the view asks of the central plug-in, without a channel.
class CSortManager final : public StubTradeBusiWndManager {
public:
    CSortManager() : m_account(1)
    {
        for (const char* key : {"stkInterest", "stkcode", "stkname", "buycost", "proincome"})
            m_layout.items.push_back({key, 70, 0, 1, {}, key});
    }
    SAccountInfo* GetCurrentAccount() override { return &m_account; }
    // Nothing is sent: the request gets the next id and counts as accepted, and the benchmark
    // later hands over the answer itself through Deliver. All three request methods draw on one
    // counter, so no two requests share an id.
    BOOL SendRequestDefault(unsigned* requestId, int code, const void*, unsigned, HWND) override
    {
        *requestId = ++m_lastId;
        if (code == RequestKindStockInterestList)
            watchedId = *requestId;
        return TRUE;
    }
    void SendFundQuery(unsigned* requestId, HWND) override { *requestId = ++m_lastId; }
    void SendPositionQuery(unsigned* requestId, HWND, const char*) override { *requestId = detailId = ++m_lastId; }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        return ParseAnswerBody(body, function, table, append);
    }
    SListColCfg* GetListColumnConfig(const char*) override { return &m_layout; }

    // Ids of the latest position query and pinned-stock query, kept so that Deliver can address
    // its answers to them.
    unsigned detailId = 0;
    unsigned watchedId = 0;

private:
    SAccountInfo m_account;
    SListColCfg m_layout;
    unsigned m_lastId = 0;
};

// The record lives on the stack and only points into body. That is enough because SendMessage
// returns after the window has handled the message.
void Deliver(CViewQueryFundGoods& view, unsigned id, int code, const std::vector<BYTE>& body)
{
    TradeEventRecord record;
    record.event = KyvernEventAnswer;
    record.requestId = id;
    record.window = view.GetSafeHwnd();
    record.functionCode = static_cast<std::uint16_t>(code);
    record.data = body.data();
    record.dataLength = static_cast<std::int32_t>(body.size());
    (void)plat::SendMessage(view.GetSafeHwnd(), ::WM_KYVERN_EVENT, reinterpret_cast<WPARAM>(&record), 0);
}

void BM_ClickSortWithPins(benchmark::State& state)
{
    CSortManager manager;
    // Has to come before Create: the view's requests go through this manager, and the ids they get
    // are needed for the two deliveries below.
    SetPluginManager(&manager);
    CWidgetWnd window;
    (void)window.CreateWidgetWindow(nullptr);
    StubHostView host(window);
    auto* view = new CViewQueryFundGoods;
    if (view->Create(&host) == FALSE) {
        state.SkipWithError("the view was not made");
        return;
    }
    view->MoveWindow(0, 0, 900, 500);
    Deliver(*view, manager.detailId, RequestKindTextTable, HoldingsBody());
    Deliver(*view, manager.watchedId, RequestKindStockInterestList, WatchedBody());
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, CViewQueryFundGoods::kCommandPinOnTop, 0);
    CMgListCtrlBase* list = view->List();
    // Without this check, a view that had not taken in both answers would leave the loop timing a
    // much smaller sort.
    if (list->GetItemCount() != kRows || view->PinnedStocks().size() != kPinned) {
        state.SkipWithError("the holdings or pins did not arrive");
        view->Close();
        return;
    }
    for (auto _ : state)
        list->OnColumnClick(kCodeColumn);
    // Checks the border between the groups: with 50 pins, index 49 must be the last pinned row and
    // index 50 the first unpinned one. It reads the view, so it runs before Close.
    const bool pinnedFirst =
        view->IsRowStockPinned(list->RowAt(kPinned - 1)) == 1 && view->IsRowStockPinned(list->RowAt(kPinned)) == 0;
    view->Close();
    SetPluginManager(nullptr);
    if (!pinnedFirst)
        state.SkipWithError("the pinned rows were not first");
    state.counters["rows"] = kRows;
}
// The repetition count becomes part of the reported name (repeats:5), which main passes to the
// reporter; change both together. The same holds for the baseline.
BENCHMARK(BM_ClickSortWithPins)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The baseline: the same keys (pinned, code text), made beforehand, sorted with std::sort in
// the direction a click gives, alternating as the clicks do.
void BM_StdSortOfTheSameKeys(benchmark::State& state)
{
    std::vector<std::pair<int, std::string>> keys;
    for (int i = 0; i < kRows; ++i)
        keys.emplace_back(IsPinnedRow(i) ? 1 : 0, StockCode(i));
    bool ascending = false;
    for (auto _ : state) {
        // Each pass sorts a fresh copy in the original order, since sorting the previous result
        // would be a different job. The copying is kept out of the measured time.
        state.PauseTiming();
        std::vector<std::pair<int, std::string>> order = keys;
        ascending = !ascending;
        state.ResumeTiming();
        // Pinned rows come first in both directions, and only the code order flips: ascending,
        // pinned 158380 still precedes unpinned 007919. Descending swaps the operands instead of
        // negating the result, so equal keys compare false both ways, as std::sort requires.
        std::sort(order.begin(), order.end(), [ascending](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first > b.first;
            return ascending ? a.second < b.second : b.second < a.second;
        });
        // Keeps the compiler from dropping a sort whose result is otherwise unread.
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_StdSortOfTheSameKeys)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    // The view makes fonts and widgets; nothing is shown.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt picks its platform when the application object is constructed, so the variable has to be
    // set before this line, and the object must exist before the view makes widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_ClickSortWithPins/repeats:5/real_time",
                               "BM_StdSortOfTheSameKeys/repeats:5/real_time",
                               [](double click, double plain, const char*) {
                                   // The ratio is the click's time over the plain sort's: 300 us
                                   // against 150 us prints 2.00 x. It is reported without a limit
                                   // to pass.
                                   std::printf("click sort of %d rows with %d pins %.1f us, std::sort of the same "
                                               "keys %.1f us: %.2f x\n",
                                               kRows, kPinned, click, plain, click / plain);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
