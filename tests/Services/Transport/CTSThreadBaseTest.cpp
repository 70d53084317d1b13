#include "Services/Transport/CTSThreadBase.h"

#include "Platform/SocketErrors.h"
#include "Platform/Wait.h"
#include "Services/Transport/CTSSocket.h"
#include "Services/Transport/CTSThread.h"
#include "TransportTestSupport.h"
#include "peers/Proxies/CEchoServer.h"
#include "support/FakeClockScope.h"
#include "support/HangWatch.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace transport_test;

namespace {

// Commands the tests use to poke the worker; the sequence number goes in arg1.
constexpr int kSync = 1;
constexpr int kPlain = 2;

struct Event {
    std::string what;
    int state = 0;
    int command = 0;
    DWORD arg1 = 0;
    DWORD arg2 = 0;
    BOOL final = FALSE;
    int queued = 0;
};

// Notes every hook with the state the worker was in; ends the way the test asks.
class RecordingWorker : public CTSThread {
public:
    RecordingWorker() : CTSThreadBase(100), CTSThread(100, 17, 64 * 1024) {}
    ~RecordingWorker() override = default;

    BOOL OnThreadInit() override
    {
        Note("init");
        return initResult;
    }
    void OnThreadStopping() override { Note("stopping"); }
    void OnThreadExit() override
    {
        Note("exit");
        if (postOnExit)
            PostCommand(kPlain, 99, 0);
    }
    void OnFastTimer(DWORD last, DWORD now) override { Note("fast", 0, last, now); }
    void OnSecondTimer(DWORD last, DWORD now) override { Note("second", 0, last, now); }
    void OnDateChanged(int date) override { Note("date", 0, static_cast<DWORD>(date)); }
    void OnCommand(int command, DWORD arg1, DWORD arg2, BOOL final) override
    {
        Event e{"command", GetState(), command, arg1, arg2, final, GetQueuedCommandCount()};
        Add(e);
        if (command == kSync)
            m_lastSync = arg1;
    }
    void OnPoll(int* idle) override
    {
        CTSThreadBase::OnPoll(idle);
        // Runs after the timers of the pass: a sync seen here has seen them too.
        m_polledSync = m_lastSync.load();
    }

    // Makes the worker run a whole pass after this call.
    void Sync()
    {
        const DWORD seq = ++m_seq;
        PostCommand(kSync, seq, 0);
        ASSERT_TRUE(WaitUntil([&] { return m_polledSync.load() == seq; }));
    }

    std::vector<Event> Events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::vector<Event> EventsNamed(const std::string& what)
    {
        std::vector<Event> out;
        for (const Event& e : Events()) {
            if (e.what == what)
                out.push_back(e);
        }
        return out;
    }
    // Commands other than the test's own syncs.
    std::vector<Event> Commands()
    {
        std::vector<Event> out;
        for (const Event& e : EventsNamed("command")) {
            if (e.command != kSync)
                out.push_back(e);
        }
        return out;
    }

    BOOL initResult = TRUE;
    bool postOnExit = false;

private:
    void Note(const std::string& what, int command = 0, DWORD a1 = 0, DWORD a2 = 0)
    {
        Add(Event{what, GetState(), command, a1, a2, FALSE, 0});
    }
    void Add(const Event& e)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(e);
    }
    std::mutex m_mutex;
    std::vector<Event> m_events;
    std::atomic<DWORD> m_seq{0};
    std::atomic<DWORD> m_lastSync{0};
    std::atomic<DWORD> m_polledSync{0};
};

bool WaitForState(CTSThreadBase& worker, int state)
{
    return WaitUntil([&] { return worker.GetState() == state; });
}

void StopAndWait(CTSThreadBase& worker)
{
    worker.Stop(3);
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateEnded));
}

TEST(CTSThreadBase, StartsOnceAndRunsToItsEnd)
{
    FakeClockScope clock;
    RecordingWorker worker;
    EXPECT_EQ(worker.GetState(), CTSThreadBase::kStateNotStarted);
    ASSERT_TRUE(worker.StartThread(FALSE));
    EXPECT_NE(worker.GetThreadId(), 0u);
    EXPECT_FALSE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    StopAndWait(worker);
    EXPECT_EQ(worker.GetThreadId(), 0u);
    ASSERT_EQ(worker.EventsNamed("stopping").size(), 1u);
    ASSERT_EQ(worker.EventsNamed("exit").size(), 1u);
    EXPECT_EQ(worker.EventsNamed("init")[0].state, CTSThreadBase::kStateEntered);
    EXPECT_EQ(worker.EventsNamed("stopping")[0].state, CTSThreadBase::kStateStopping);
    EXPECT_EQ(worker.EventsNamed("exit")[0].state, CTSThreadBase::kStateExiting);
}

TEST(CTSThreadBase, AFailedInitStillStopsExitsAndDeliversWhatIsLeft)
{
    FakeClockScope clock;
    RecordingWorker worker;
    worker.initResult = FALSE;
    worker.PostCommand(kPlain, 7, 8);
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateEnded));
    std::vector<std::string> order;
    for (const Event& e : worker.Events())
        order.push_back(e.what + "@" + std::to_string(e.state));
    EXPECT_EQ(order, (std::vector<std::string>{"init@2", "stopping@6", "exit@8", "command@8"}));
    EXPECT_TRUE(worker.Commands()[0].final);
}

struct StopCase {
    const char* name;
    int level;
    int heldState;      // where the worker then waits
    int stoppingCalls;  // hooks run up to there
    int exitCalls;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class StopLevel : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopLevel, HoldsTheWorkerWhereTheLevelSays)
{
    const StopCase& c = GetParam();
    FakeClockScope clock;
    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    worker.Stop(c.level);
    ASSERT_TRUE(WaitForState(worker, c.heldState));
    worker.Stop(c.level);  // asking again does not let it go further
    worker.Wake();
    EXPECT_EQ(worker.GetState(), c.heldState);
    EXPECT_EQ(worker.EventsNamed("stopping").size(), static_cast<std::size_t>(c.stoppingCalls));
    EXPECT_EQ(worker.EventsNamed("exit").size(), static_cast<std::size_t>(c.exitCalls));
    StopAndWait(worker);
    EXPECT_EQ(worker.EventsNamed("stopping").size(), 1u);
    EXPECT_EQ(worker.EventsNamed("exit").size(), 1u);
}

const StopCase kStopCases[] = {
    {"levelOneEndsTheLoopOnly", 1, CTSThreadBase::kStateLoopEnded, 0, 0},
    {"levelTwoRunsStoppingAndHolds", 2, CTSThreadBase::kStateWaitingRelease2, 1, 0},
    {"levelThreeRunsToTheEnd", 3, CTSThreadBase::kStateEnded, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(CTSThreadBase, StopLevel, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CTSThreadBase, UnknownStopLevelsChangeNothing)
{
    FakeClockScope clock;
    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    worker.Stop(0);
    worker.Stop(4);
    worker.Sync();
    EXPECT_EQ(worker.GetState(), CTSThreadBase::kStateRunning);
    StopAndWait(worker);
}

TEST(CTSThreadBase, CommandsLeaveTheQueueInBatchesOfFiftyInPostingOrder)
{
    FakeClockScope clock;
    RecordingWorker worker;
    for (DWORD i = 0; i < 120; ++i)
        worker.PostCommand(kPlain, i, 0);
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitUntil([&] { return worker.Commands().size() == 120; }));
    const std::vector<Event> commands = worker.Commands();
    for (DWORD i = 0; i < 120; ++i) {
        EXPECT_EQ(commands[i].arg1, i);
        EXPECT_FALSE(commands[i].final);
    }
    // What is still queued while a batch runs shows where the batches were cut.
    EXPECT_EQ(commands[0].queued, 70);
    EXPECT_EQ(commands[49].queued, 70);
    EXPECT_EQ(commands[50].queued, 20);
    EXPECT_EQ(commands[100].queued, 0);
    StopAndWait(worker);
}

TEST(CTSThreadBase, CommandsAfterTheLoopArriveAsFinalUntilTheLastDelivery)
{
    FakeClockScope clock;
    RecordingWorker worker;
    worker.postOnExit = true;  // a command posted during the exit hook still arrives
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    worker.Stop(1);
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateLoopEnded));
    worker.PostCommand(kPlain, 5, 0);
    StopAndWait(worker);
    worker.PostCommand(kPlain, 6, 0);  // after the end: never delivered
    const std::vector<Event> commands = worker.Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].arg1, 5u);
    EXPECT_TRUE(commands[0].final);
    EXPECT_EQ(commands[0].state, CTSThreadBase::kStateStopping);
    EXPECT_EQ(commands[1].arg1, 99u);
    EXPECT_TRUE(commands[1].final);
    EXPECT_EQ(commands[1].state, CTSThreadBase::kStateExiting);
    EXPECT_EQ(worker.GetQueuedCommandCount(), 1);
}

TEST(CTSThreadBase, TheFastTimerFollowsTheFakeClock)
{
    FakeClockScope clock;
    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    clock.Advance(500);
    worker.Sync();
    EXPECT_TRUE(worker.EventsNamed("fast").empty());  // off

    worker.EnableFastTimer(TRUE);  // the interval starts now
    clock.Advance(99);
    worker.Sync();
    EXPECT_TRUE(worker.EventsNamed("fast").empty());
    clock.Advance(1);
    worker.Sync();
    ASSERT_EQ(worker.EventsNamed("fast").size(), 1u);
    const Event fast = worker.EventsNamed("fast")[0];
    EXPECT_EQ(fast.arg2 - fast.arg1, 100u);
    worker.Sync();
    EXPECT_EQ(worker.EventsNamed("fast").size(), 1u);  // not again until the next interval
    clock.Advance(100);
    worker.Sync();
    EXPECT_EQ(worker.EventsNamed("fast").size(), 2u);

    worker.EnableFastTimer(FALSE);
    clock.Advance(1000);
    worker.Sync();
    EXPECT_EQ(worker.EventsNamed("fast").size(), 2u);
    StopAndWait(worker);
}

TEST(CTSThreadBase, ADateChangeIsToldOnceBeforeThatSecondsTimer)
{
    FakeClockScope clock;
    clock.Clock().SetLocalTime(SYSTEMTIME{2026, 3, 1, 2, 23, 59, 59, 500});
    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    clock.Advance(999);
    worker.Sync();
    EXPECT_TRUE(worker.EventsNamed("second").empty());
    clock.Advance(1);
    worker.Sync();
    clock.Advance(1000);
    worker.Sync();
    std::vector<std::string> order;
    for (const Event& e : worker.Events()) {
        if (e.what == "date")
            order.push_back("date " + std::to_string(e.arg1));
        else if (e.what == "second")
            order.push_back("second " + std::to_string(e.arg2 - e.arg1));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"date 20260303", "second 1000", "second 1000"}));
    StopAndWait(worker);
}

void CountCall(CTSSocketMap* map, void* argument, BOOL final)
{
    auto* seen = static_cast<std::vector<std::pair<CTSSocketMap*, BOOL>>*>(argument);
    seen->emplace_back(map, final);
}

TEST(CTSThreadBase, CallbacksRunOnTheWorkerWithItsSocketMap)
{
    FakeClockScope clock;
    RecordingWorker worker;
    std::vector<std::pair<CTSSocketMap*, BOOL>> seen;
    EXPECT_EQ(worker.PostCallback(nullptr, &seen), 0);
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    EXPECT_EQ(worker.PostCallback(&CountCall, &seen), 1);
    worker.Sync();
    worker.Stop(1);
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateLoopEnded));
    worker.PostCallback(&CountCall, &seen);
    StopAndWait(worker);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, worker.GetSocketMap());
    EXPECT_FALSE(seen[0].second);
    EXPECT_TRUE(seen[1].second);
}

TEST(CTSThreadBase, AnIdleWorkerSleepsUntilItIsGivenSomething)
{
    FakeClockScope clock;  // no timer falls due: only posted work may wake it
    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    worker.Sync();
    const std::uint64_t before = worker.GetIdleWakeCount();
    for (int i = 0; i < 20; ++i)
        worker.Sync();
    // One wake per command, perhaps one more for a wake that raced the last pass.
    EXPECT_LE(worker.GetIdleWakeCount() - before, 21u);
    StopAndWait(worker);
}

// Moves the clock and wakes itself once the pass has found nothing to do, just before it goes
// to sleep: the last moment at which another thread's nudge can arrive.
class NudgedBeforeSleepWorker final : public RecordingWorker {
public:
    explicit NudgedBeforeSleepWorker(FakeClockScope& clock) : m_clock(clock) {}
    void OnIdle() override
    {
        if (nudge.exchange(false)) {
            m_clock.Advance(1000);
            Wake();
        }
    }
    std::atomic<bool> nudge{false};

private:
    FakeClockScope& m_clock;
};

TEST(CTSThreadBase, AWakeJustBeforeTheWorkerSleepsIsNotLost)
{
    FakeClockScope clock;  // the seconds timer runs only when something wakes the worker
    NudgedBeforeSleepWorker worker(clock);
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    for (std::size_t round = 1; round <= 20; ++round) {
        worker.nudge = true;
        // Mostly finds the worker asleep, so the passes it starts follow a read of the wake.
        worker.PostCommand(kPlain, static_cast<DWORD>(round), 0);
        ASSERT_TRUE(WaitUntil([&] { return worker.EventsNamed("second").size() == round; })) << round;
    }
    StopAndWait(worker);
}

// Wakes from several threads at once race the worker's reading of them: none may be lost (under
// the fake clock nothing else would wake it) and none may be left unread (every later wait would
// end at once).
TEST(CTSThreadBase, WakesFromManyThreadsAtOnceAreNeitherLostNorLeftUnread)
{
    FakeClockScope clock;
    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&worker, t] {
            for (int i = 0; i < kEach; ++i) {
                worker.PostCommand(kPlain, static_cast<DWORD>(t * kEach + i), 0);
                if (i % 8 == 0)
                    std::this_thread::yield();  // lets the worker sleep and be woken again
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    ASSERT_TRUE(WaitUntil([&] { return worker.Commands().size() == std::size_t{kThreads * kEach}; }));
    worker.Sync();
    const std::uint64_t before = worker.GetIdleWakeCount();
    for (int i = 0; i < 5; ++i)
        worker.Sync();
    EXPECT_LE(worker.GetIdleWakeCount() - before, 6u);
    StopAndWait(worker);
}

TEST(CTSThreadBase, DeletesItselfWhenAskedTo)
{
    FakeClockScope clock;
    static std::atomic<int> destroyed{0};
    struct SelfDeleting : RecordingWorker {
        ~SelfDeleting() override { ++destroyed; }
    };
    auto* worker = new SelfDeleting;
    ASSERT_TRUE(worker->StartThread(TRUE));
    ASSERT_TRUE(WaitForState(*worker, CTSThreadBase::kStateRunning));
    worker->Stop(3);
    EXPECT_TRUE(WaitUntil([] { return destroyed.load() == 1; }));
}

// An owner on a UI thread waits for the end in its event loop, since the worker may be inside
// a send to it; the end wakes that wait. The stop is asked from inside the wait, so the end
// comes while the wait sleeps, and under the fake clock nothing else would wake it.
TEST(CTSThreadBase, ItsEndWakesAThreadWaitingInItsEventLoop)
{
    FakeClockScope clock;
    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&worker] { worker.Stop(3); }, Qt::QueuedConnection);
    HangWatch watch("a wait for a socket worker's end");
    EXPECT_EQ(plat::PumpUntil([&] { return worker.GetState() == CTSThreadBase::kStateEnded; }, plat::kWaitForever),
              plat::WaitOutcome::Done);
}

// Counts its count commands in a plain number that a holder of the worker counts in too: a pass
// that ran under a hold would meet the holder there (the ThreadSanitizer build sees it). A gate
// command keeps the worker inside its pass until the test opens the gate. At the end of each
// pass another thread tries to hold the worker, as a thread woken by what the pass told would.
class HeldWorker final : public RecordingWorker {
public:
    static constexpr int kCount = 20;
    static constexpr int kGate = 21;

    void OnCommand(int command, DWORD arg1, DWORD arg2, BOOL final) override
    {
        if (command == kCount)
            ++counted;  // before the record, which the test waits for
        RecordingWorker::OnCommand(command, arg1, arg2, final);
        if (command == kGate) {
            std::unique_lock lock(m_gateMutex);
            inGate = true;
            m_gateOpened.wait(lock, [this] { return m_gateOpen; });
        }
    }
    void OnPassEnd() override
    {
        std::thread probe([this] { heldAtPassEnd = TryHoldWaitingWorker().owns_lock(); });
        probe.join();
    }
    void OpenGate()
    {
        {
            std::lock_guard lock(m_gateMutex);
            m_gateOpen = true;
        }
        m_gateOpened.notify_all();
    }
    std::size_t CountCommands()
    {
        std::size_t n = 0;
        for (const Event& e : Commands())
            n += e.command == kCount ? 1 : 0;
        return n;
    }

    int counted = 0;  // plain on purpose
    std::atomic<bool> inGate{false};
    std::atomic<bool> heldAtPassEnd{false};

private:
    std::mutex m_gateMutex;
    std::condition_variable m_gateOpened;
    bool m_gateOpen = false;
};

TEST(CTSThreadBase, AnotherThreadHoldsTheWorkerOnlyWhileItSleepsAndNoPassRunsUnderTheHold)
{
    FakeClockScope clock;
    HeldWorker worker;
    ASSERT_TRUE(worker.StartThread(FALSE));
    ASSERT_TRUE(WaitForState(worker, CTSThreadBase::kStateRunning));
    worker.Sync();

    worker.PostCommand(HeldWorker::kGate, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return worker.inGate.load(); }));
    EXPECT_FALSE(worker.TryHoldWaitingWorker().owns_lock());  // inside a pass
    worker.OpenGate();

    // Each command is posted under a hold: it wakes the worker, whose pass waits for the hold.
    constexpr int kRounds = 100;
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_TRUE(WaitUntil([&] {
            const std::unique_lock hold = worker.TryHoldWaitingWorker();
            if (!hold.owns_lock())
                return false;
            const int before = ++worker.counted;
            worker.PostCommand(HeldWorker::kCount, 0, 0);
            std::this_thread::yield();
            EXPECT_EQ(worker.counted, before);
            return true;
        })) << i;
    }
    ASSERT_TRUE(WaitUntil([&] { return worker.CountCommands() == std::size_t{kRounds}; }));
    EXPECT_EQ(worker.counted, 2 * kRounds);

    // A pass before a sleep ends with the worker free to be held.
    worker.heldAtPassEnd = false;
    worker.Sync();
    EXPECT_TRUE(WaitUntil([&] { return worker.heldAtPassEnd.load(); }));
    StopAndWait(worker);
}

// A worker whose socket talks to an echo server; under a fake clock only the socket itself
// can wake it.
class EchoWorker : public CTSThread {
public:
    static constexpr int kConnect = 10;
    explicit EchoWorker(std::uint16_t port)
        : CTSThreadBase(100), CTSThread(100, 10'039, 1024 * 1024), m_socket(this), m_port(port)
    {
    }

    void OnCommand(int command, DWORD, DWORD, BOOL final) override
    {
        if (command != kConnect || final)
            return;
        if (m_socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4) == FALSE)
            return;
        (void)m_socket.Connect("127.0.0.1", m_port);
    }
    void OnThreadExit() override { m_socket.Close(); }

    std::atomic<bool> echoed{false};

private:
    class Socket : public CTSSocket {
    public:
        explicit Socket(EchoWorker* owner) : CTSSocket(owner->GetSocketMap()), m_owner(owner) {}
        void OnConnect(int error) override
        {
            if (error == 0)
                (void)Send("ping", 4);
        }
        void OnReceive(int) override
        {
            char buffer[16];
            const int n = Receive(buffer, sizeof buffer);
            if (n > 0)
                m_text.append(buffer, static_cast<std::size_t>(n));
            if (m_text == "ping")
                m_owner->echoed = true;
        }

    private:
        EchoWorker* m_owner;
        std::string m_text;
    };
    Socket m_socket;
    std::uint16_t m_port;
};

TEST(CTSThread, ItsSocketsWakeItAndAreServedOnTheWorker)
{
    FakeClockScope clock;
    peers::CEchoServer echo;
    EchoWorker worker(echo.Port());
    ASSERT_TRUE(worker.StartThread(FALSE));
    worker.PostCommand(EchoWorker::kConnect, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return worker.echoed.load(); }));
    StopAndWait(worker);
}

}  // namespace
