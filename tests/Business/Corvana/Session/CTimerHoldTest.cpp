/*
 * Drives the timer service with a fake clock, so no test waits in real time. A test sets timers
 * with recording callbacks, moves the clock on and reads the ids the callbacks collected. The
 * service finds the callback by timer id, and a tick whose id has no entry is dropped.
 */
#include "Business/Corvana/Session/CTimerHold.h"

#include "Business/Corvana/Session/ITimerCallback.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class RecordingCallback final : public ITimerCallback {
public:
    void* QueryInterface(int) override { return nullptr; }
    void OnTimer(unsigned timerId) override
    {
        ticks.push_back(timerId);
        if (onTick)
            onTick(timerId);
    }
    std::vector<unsigned> ticks;
    std::function<void(unsigned)> onTick;
};

TEST(TimerHold, TicksEveryPeriodIntoItsCallbackUntilKilled)
{
    FakeClockScope clock;
    CTimerHold hold({});
    RecordingCallback fast;
    RecordingCallback slow;
    const unsigned fastId = hold.SetTimer(100, &fast);
    const unsigned slowId = hold.SetTimer(250, &slow);
    ASSERT_NE(fastId, 0u);
    ASSERT_NE(slowId, 0u);
    EXPECT_NE(fastId, slowId);

    clock.Advance(99);
    EXPECT_TRUE(fast.ticks.empty());
    // No step is longer than the fast period, so none has to hold two of its ticks. Fast ticks at
    // 100, 200 and 300 ms, slow at 250 ms.
    for (int i = 0; i < 3; ++i)
        clock.Advance(100);  // 399 ms in all
    EXPECT_EQ(fast.ticks, (std::vector<unsigned>{fastId, fastId, fastId}));
    EXPECT_EQ(slow.ticks, (std::vector<unsigned>{slowId}));

    hold.KillTimer(fastId);
    for (int i = 0; i < 3; ++i)
        clock.Advance(100);
    EXPECT_EQ(fast.ticks.size(), 3u);
    // The clock now stands at 699 ms, so slow has ticked at 250 and 500 ms.
    EXPECT_EQ(slow.ticks.size(), 2u);
    EXPECT_EQ(hold.TimerCount(), 1u);
}

TEST(TimerHold, AnIdHandedOutAgainGetsTheNewCallback)
{
    FakeClockScope clock;
    // The second argument supplies the timer ids; here it gives 7 each time, so the second timer
    // takes over the entry of the first.
    CTimerHold hold({}, [] { return 7u; });
    RecordingCallback first;
    RecordingCallback second;
    EXPECT_EQ(hold.SetTimer(100, &first), 7u);
    EXPECT_EQ(hold.SetTimer(100, &second), 7u);
    EXPECT_EQ(hold.TimerCount(), 1u);
    clock.Advance(100);
    EXPECT_TRUE(first.ticks.empty());
    EXPECT_EQ(second.ticks, (std::vector<unsigned>{7u}));
}

TEST(TimerHold, TicksWithoutAnEntryAreIgnored)
{
    FakeClockScope clock;
    CTimerHold hold({});
    RecordingCallback callback;
    const unsigned id = hold.SetTimer(100, &callback);
    // A callback may kill its own timer from its tick.
    callback.onTick = [&](unsigned tick) { hold.KillTimer(tick); };
    hold.OnTick(id + 1000);
    EXPECT_TRUE(callback.ticks.empty());
    clock.Advance(100);
    clock.Advance(100);
    EXPECT_EQ(callback.ticks.size(), 1u);
    // The entry went during the callback's own tick, so a late tick with the old id finds nobody.
    hold.OnTick(id);
    EXPECT_EQ(callback.ticks.size(), 1u);
    EXPECT_EQ(hold.TimerCount(), 0u);
}

TEST(TimerHold, NothingTicksAfterTheServiceIsGone)
{
    FakeClockScope clock;
    RecordingCallback callback;
    {
        CTimerHold hold({});
        hold.SetTimer(100, &callback);
    }
    clock.Advance(1000);
    EXPECT_TRUE(callback.ticks.empty());
}

TEST(TimerHold, AnswersQueriesAsItsObject)
{
    int object = 0;
    CTimerHold hold([&](int id) -> void* { return id == 0 ? &object : nullptr; });
    EXPECT_EQ(hold.QueryInterface(0), &object);
    EXPECT_EQ(hold.QueryInterface(5622), nullptr);
}

}  // namespace
