// The socket worker beside a bare condition-variable hand-off, in one run: the round trip of
// a command to an idle worker and back, and how often an idle worker wakes up. An idle worker
// may wake only as often as its timers ask (once a second, ten times with the fast timer).
#include "Services/Transport/CTSThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Both sides answer through the same acknowledgement, so only the hand-off differs.
struct Ack {
    std::mutex mutex;
    std::condition_variable cv;
    std::uint64_t seen = 0;

    void Give(std::uint64_t seq)
    {
        {
            std::lock_guard lock(mutex);
            seen = seq;
        }
        cv.notify_one();
    }
    void Await(std::uint64_t seq)
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return seen >= seq; });
    }
};

class BenchWorker final : public CTSThread {
public:
    explicit BenchWorker(Ack& ack) : CTSThreadBase(100), CTSThread(100, 17, 64 * 1024), m_ack(ack) {}
    void OnCommand(int, DWORD arg1, DWORD, BOOL final) override
    {
        if (!final)
            m_ack.Give(arg1);
    }

private:
    Ack& m_ack;
};

bool StartAndWait(BenchWorker& worker)
{
    if (!worker.StartThread(FALSE))
        return false;
    while (worker.GetState() < CTSThreadBase::kStateRunning)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void StopAndWait(BenchWorker& worker)
{
    worker.Stop(3);
    while (worker.GetState() != CTSThreadBase::kStateEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WorkerCommandRoundTrip(benchmark::State& state)
{
    Ack ack;
    BenchWorker worker(ack);
    if (!StartAndWait(worker)) {
        state.SkipWithError("worker did not start");
        return;
    }
    DWORD seq = 0;
    for (auto _ : state) {
        // Let the worker go idle first: the latency measured is that of a sleeping worker.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
        worker.PostCommand(1, ++seq, 0);
        ack.Await(seq);
    }
    StopAndWait(worker);
}

void ConditionVariableRoundTrip(benchmark::State& state)
{
    Ack ack;
    std::mutex mutex;
    std::condition_variable cv;
    std::uint64_t posted = 0;
    bool stop = false;
    std::thread waiter([&] {
        std::unique_lock lock(mutex);
        std::uint64_t handled = 0;
        for (;;) {
            cv.wait(lock, [&] { return stop || posted > handled; });
            if (stop)
                return;
            handled = posted;
            ack.Give(handled);
        }
    });
    std::uint64_t seq = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
        {
            std::lock_guard lock(mutex);
            posted = ++seq;
        }
        cv.notify_one();
        ack.Await(seq);
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    cv.notify_one();
    waiter.join();
}

constexpr auto kIdleSpan = std::chrono::seconds(2);

void WorkerIdleWakeups(benchmark::State& state)
{
    const bool fastTimer = state.range(0) != 0;
    Ack ack;
    BenchWorker worker(ack);
    if (!StartAndWait(worker)) {
        state.SkipWithError("worker did not start");
        return;
    }
    worker.EnableFastTimer(fastTimer ? TRUE : FALSE);
    std::uint64_t wakes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::uint64_t before = worker.GetIdleWakeCount();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kIdleSpan);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wakes += worker.GetIdleWakeCount() - before;
    }
    StopAndWait(worker);
    const double perSecond = static_cast<double>(wakes) / seconds;
    // What the timers ask: the one-second timer, and ten a second for the fast timer. A wake
    // that lands a millisecond early on the tick's rounding may take a second one.
    const double asked = fastTimer ? 10.0 : 1.0;
    state.counters["wakeups_per_s"] = perSecond;
    state.counters["timer_asks_per_s"] = asked;
    if (perSecond > 2.0 * asked + 0.5)
        state.SkipWithError("an idle worker wakes more often than its timers ask");
}

void ConditionVariableIdleWakeups(benchmark::State& state)
{
    // A bare waiter with the same one-second deadline: the least any timed sleeper can do.
    std::mutex mutex;
    std::condition_variable cv;
    bool stop = false;
    std::atomic<std::uint64_t> wakeCount{0};
    std::thread waiter([&] {
        std::unique_lock lock(mutex);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!stop) {
            cv.wait_until(lock, deadline);
            ++wakeCount;
            if (std::chrono::steady_clock::now() >= deadline)
                deadline += std::chrono::seconds(1);
        }
    });
    std::uint64_t wakes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::uint64_t before = wakeCount.load();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kIdleSpan);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wakes += wakeCount.load() - before;
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    cv.notify_one();
    waiter.join();
    state.counters["wakeups_per_s"] = static_cast<double>(wakes) / seconds;
}

}  // namespace

BENCHMARK(WorkerCommandRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConditionVariableRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorkerIdleWakeups)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ConditionVariableIdleWakeups)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
