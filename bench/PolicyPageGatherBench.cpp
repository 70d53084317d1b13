// The conditional-order group list as the order manager gathers it: one 6160 page of 100
// groups of 15 policies, each policy with the most option data a record may carry, checked
// and stored (groups, policy records, status elements), beside one memchr scan over the same
// bytes in the same run. A view gathers such pages at every refresh of the submitted groups.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include "BaselineReporter.h"
#include "support/StubTradeBusiWndManager.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// FullPage lays out one answer in memory, and the gather benchmark hands it to the order manager
// as a trade event, so no network is involved. Each iteration resets the manager, makes a request,
// delivers the page under that request's number and reads back the last group. The request has to
// come before the answer, because the number is only known then. The scan benchmark builds an
// identical page, and main prints the ratio of the two times.
constexpr DWORD kDate = 20261215;
constexpr int kGroups = 100;
constexpr int kPolicies = 15;

// Takes every request and numbers it.
class CIdManager final : public StubTradeBusiWndManager {
public:
    // The first request gets 1. The benchmark reads this to address its answer.
    unsigned lastId = 0;
    BOOL SendRequestDefault(unsigned* slot, int, const void*, unsigned, HWND) override
    {
        *slot = ++lastId;
        return TRUE;
    }
};

std::vector<BYTE> FullPage()
{
    // After the head, each group is a 300-byte list record, a 12-byte tail that starts with the
    // policy count, and then each policy record followed by its 198-byte status. The status
    // elements alone take 1,500 x 198 = 297,000 bytes.
    std::vector<BYTE> page(kPolicyPageHeadSize, 0);
    le::Put32(page.data(), kDate);
    le::Put32(page.data() + 4, kGroups);
    page[8] = 1;  // the last page
    for (int g = 0; g < kGroups; ++g) {
        std::vector<BYTE> list(300, 0);
        le::Put32(list.data() + 8, kDate);
        // Ids run from 1000 to 1099, and the policy and status records below repeat them.
        le::Put32(list.data() + 12, static_cast<DWORD>(1000 + g));
        page.insert(page.end(), list.begin(), list.end());
        // Kept as an offset, since the resize may move the buffer and leave a pointer dangling.
        const std::size_t tail = page.size();
        page.resize(tail + 12, 0);
        le::Put32(page.data() + tail, kPolicies);
        for (int p = 1; p <= kPolicies; ++p) {
            STavroPolicyItem policy;
            policy.tradeDate = kDate;
            policy.groupId = 1000 + g;
            policy.policyId = static_cast<WORD>(p);
            // The block count and the option bytes are set to their maxima together, so that the
            // record agrees with itself.
            policy.blockCount = kMaxPolicyOptionBlocks;
            policy.options.assign(kMaxPolicyOptionBytes, 0x5A);
            (void)AppendTavroPolicyItem(policy, page);
            std::vector<BYTE> status(198, 0);
            // A status names its policy by date, group id and policy number, at offsets 0, 4 and
            // 8.
            le::Put32(status.data(), kDate);
            le::Put32(status.data() + 4, static_cast<DWORD>(1000 + g));
            le::Put16(status.data() + 8, static_cast<WORD>(p));
            page.insert(page.end(), status.begin(), status.end());
        }
    }
    return page;
}

void BM_GatherGroupListPage(benchmark::State& state)
{
    const std::vector<BYTE> page = FullPage();
    CWidgetWnd window;
    (void)window.CreateWidgetWindow(new QWidget);
    CPolicyClock clock;
    (void)clock.SetServerTime(kDate, 100000);
    // The clock is given its date first, as the calendar works from it.
    CTradeCalendar calendar(clock);
    calendar.UpdateTradeDate();
    CIdManager manager;
    CRichesOrderManagerEx client;
    client.Init(&window, &manager);
    client.SetDataManager(&calendar);
    std::string text;
    std::size_t held = 0;
    for (auto _ : state) {
        // Without the reset, later iterations would meet the groups of the one before.
        client.ResetData();
        (void)client.RequestPolicyGroupList(kDate, 0, kGroupListPageSize, 0, text);
        TradeEventRecord record;
        record.event = KyvernEventAnswer;
        record.requestId = manager.lastId;
        record.window = window.GetSafeHwnd();
        record.functionCode = policy_request::kGroupList;
        // The record only points into the page, which outlives the call.
        record.data = page.data();
        record.dataLength = static_cast<std::int32_t>(page.size());
        (void)client.OnTradeEvent(reinterpret_cast<WPARAM>(&record), 0);
        // The last group, 1099, lies at the end of the page, so finding its 15 policies shows that
        // the gathering got that far. This lookup is timed too.
        std::vector<const STavroPolicyItem*> items;
        (void)client.GetServerPolicyItems(1000 + kGroups - 1, items);
        held = items.size();
    }
    if (held != kPolicies)
        state.SkipWithError("the page was not gathered");
    state.counters["bytes"] = static_cast<double>(page.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// The baseline: one look at every byte of the same page.
void BM_ScanGroupListPage(benchmark::State& state)
{
    const std::vector<BYTE> page = FullPage();
    for (auto _ : state) {
        // memchr stops at the first match, so the scan covers the whole page only while 0xA5 does
        // not occur in it. The option bytes are filled with 0x5A.
        const void* found = std::memchr(page.data(), 0xA5, page.size());
        // Keeps the compiler from dropping a scan whose result is otherwise unused.
        benchmark::DoNotOptimize(found);
    }
    state.counters["bytes"] = static_cast<double>(page.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

}  // namespace

// Registered without UseRealTime or MinTime, so main uses the plain function names.
BENCHMARK(BM_GatherGroupListPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanGroupListPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_GatherGroupListPage", "BM_ScanGroupListPage",
                               [](double measured, double baseline, const char*) {
                                   // A gather of 3 ms beside a scan of 0.05 ms prints as 60.0 x.
                                   std::printf("group list page of %d x %d maximal policies: %.2f ms gathered, %.1f x "
                                               "a memchr scan of it\n",
                                               kGroups, kPolicies, measured, measured / baseline);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
