// The market-data client's requests: building the today's-trades transfer (8080) of 10,000
// trades from the download's answer table, each linked to its conditional order, beside copying
// the same bytes (a list that long is built by the calling thread alone; from 32,768 rows on the
// plug-in's split worker would take part, so it runs on two cores, as `taskset -c 0,1` gives the
// table's rows). Both report the processor time of every thread of the process as their CPU time,
// and the two are compared by it as well as by real time: a split must not buy its real time
// with more work. Its two parts (the records, the link to the conditional orders) are also timed
// alone. And 10,000 packets posted from another thread and worked off one at a time through the
// request queue, beside a deque under a mutex, in the same run. A run where a packet is lost fails.
#include "BaselineReporter.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/AccountDataBatch.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr int kTrades = 10'000;
constexpr DWORD kPackets = 10'000;

struct STradeData {
    CTextTable table;
    std::map<std::string, std::array<BYTE, 136>> exec;
    std::map<std::pair<WORD, std::int32_t>, std::array<BYTE, 198>> statuses;

    STradeData()
    {
        std::string text = "trddate,secuid,bsflag,ordersno,orderid,market,stkname,stkcode,matchtime,matchprice,"
                           "matchqty,matchamt,orderqty,orderprice;";
        for (int i = 0; i < kTrades; ++i) {
            const std::string n = std::to_string(i);
            text += "20261215,A123456789,0B," + n + "," + n + ",1,浦发银行,600000,93001,10.29,100,1029.00,100,10.30;";
            // Every tenth trade was placed by a conditional order.
            if (i % 10 == 0) {
                std::array<BYTE, 136> record{};
                le::Put64(record.data() + 15, static_cast<std::uint64_t>(i + 1));
                le::Put64(record.data() + 23, 7);
                exec[n] = record;
            }
        }
        (void)table.Parse(plat::Utf8ToGbk(text));
    }
};

const STradeData& Trades()
{
    static const STradeData data;
    return data;
}

void BM_DealTransfer(benchmark::State& state)
{
    const STradeData& data = Trades();
    const SDealSignalSources sources{&data.exec, &data.statuses, {}};
    for (auto _ : state) {
        SAccountDataLists lists;
        lists.todayTrades = BuildLinkedDealItems(&data.table, {}, sources);
        const auto batch = BuildAccountDataBatch(std::move(lists), 1, 0, 20261215, 93000);
        if (batch.size() != 3 || batch[1].size() != 36 + kTradeDealItemSize * kTrades)
            state.SkipWithError("the transfer is not one packet of every trade");
        benchmark::DoNotOptimize(batch.data());
    }
}
BENCHMARK(BM_DealTransfer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The transfer's two parts alone: linking a list already built to the conditional orders (one
// thread), and building the list without the link (as the transfer does).
void BM_DealLinkAlone(benchmark::State& state)
{
    const STradeData& data = Trades();
    const SDealSignalSources sources{&data.exec, &data.statuses, {}};
    auto items = BuildDealItems(&data.table, {});
    for (auto _ : state) {
        FillDealSignals(std::span<STradeDealItem>(items.begin(), items.size()), sources);
        benchmark::DoNotOptimize(items.begin());
    }
}
BENCHMARK(BM_DealLinkAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_DealRecordsAlone(benchmark::State& state)
{
    const STradeData& data = Trades();
    for (auto _ : state) {
        const auto items = BuildDealItems(&data.table, {});
        benchmark::DoNotOptimize(items.begin());
    }
}
BENCHMARK(BM_DealRecordsAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_DealCopy(benchmark::State& state)
{
    const std::vector<BYTE> source(36 + kTradeDealItemSize * kTrades, 1);
    for (auto _ : state) {
        std::vector<BYTE> copy(source.size());
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_DealCopy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

std::vector<BYTE> Notice(DWORD number)
{
    std::vector<BYTE> packet(28, 0);
    le::Put32(packet.data(), 8050);
    le::Put32(packet.data() + 4, 28);
    le::Put32(packet.data() + 8, number);
    return packet;
}

void BM_QueuePostAndWorkOff(benchmark::State& state)
{
    for (auto _ : state) {
        CClientRequestQueue queue;
        std::thread link([&] {
            for (DWORD i = 0; i < kPackets; ++i)
                (void)queue.Post(1, 0, Notice(i));
        });
        DWORD next = 0;
        bool lost = false;
        while (next < kPackets) {
            if (const auto item = queue.TakeOldest())
                lost |= le::Get32(item->Packet().data() + 8) != next++;
            else
                std::this_thread::yield();
        }
        link.join();
        if (lost || queue.Count() != 0)
            state.SkipWithError("a packet was lost or came out of order");
    }
}
BENCHMARK(BM_QueuePostAndWorkOff)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DequeUnderMutex(benchmark::State& state)
{
    for (auto _ : state) {
        std::mutex mutex;
        std::deque<std::vector<BYTE>> deque;
        std::thread link([&] {
            for (DWORD i = 0; i < kPackets; ++i) {
                std::vector<BYTE> packet = Notice(i);
                std::lock_guard lock(mutex);
                deque.push_back(std::move(packet));
            }
        });
        DWORD taken = 0;
        while (taken < kPackets) {
            std::vector<BYTE> packet;
            {
                std::lock_guard lock(mutex);
                if (!deque.empty()) {
                    packet = std::move(deque.front());
                    deque.pop_front();
                }
            }
            if (packet.empty())
                std::this_thread::yield();
            else
                ++taken;
        }
        link.join();
    }
}
BENCHMARK(BM_DequeUnderMutex)->Unit(benchmark::kMillisecond)->UseRealTime();

// bar: the most the ratio may be (0: none set).
CBaselineReporter::Summary Summary(const char* what, const char* baseline, double bar)
{
    return [what, baseline, bar](double measured, double base, const char*) {
        std::printf("%s: %.2f ms, %s %.2f ms (%.1fx", what, measured, baseline, base, measured / base);
        if (bar > 0)
            std::printf(", at most %.0f required", bar);
        std::printf(")\n");
    };
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_DealTransfer/process_time/real_time", "BM_DealCopy/process_time/real_time",
                               Summary("8080 transfer of 10,000 trades", "copying its bytes", 8));
    reporter.AlsoCompareCpu("BM_DealTransfer/process_time/real_time", "BM_DealCopy/process_time/real_time",
                            Summary("8080 transfer of 10,000 trades, CPU of all threads", "copying its bytes", 8));
    reporter.AlsoCompare("BM_QueuePostAndWorkOff/real_time", "BM_DequeUnderMutex/real_time",
                         Summary("10,000 packets through the request queue", "a deque under a mutex", 0));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
