/*
 * Checks the rules of CSafeWorkThread: one job at a time, a cleared stop flag at each start, one
 * job form per start, and a destructor that stops the job and waits for it. Gates instead of
 * sleeps order the test thread and the job, so a check on a running job comes after that job has
 * signalled its start. Job objects live on the test's stack, so a test must wait for idle or
 * declare them before the worker.
 */
#include "Common/Utility/CSafeWorkThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace {

// A one-shot signal between the test and a job.
class Gate {
public:
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        // Notifies while holding the lock: a waiter that sees the flag may destroy the gate, and a
        // later notify could touch a condition variable that is gone.
        m_cv.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        // The predicate returns at once if the gate is already open and ignores spurious wake-ups.
        // Nothing closes a gate again.
        m_cv.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

// Runs until its gate opens; records what it saw.
class GatedItem final : public ISafeWorkItem {
public:
    bool Execute(const std::atomic<bool>* stopFlag) override
    {
        // Stored before the gate opens, so the gate's mutex makes the value visible to the test
        // thread once its wait returns.
        stopAtEntry = stopFlag->load();
        started.Open();
        release.Wait();
        return true;
    }
    Gate started;
    Gate release;
    // Starts as true, so the later check for false passes only if Execute stored the flag it was
    // given.
    bool stopAtEntry = true;
};

// Runs until asked to stop.
class StoppableItem final : public ISafeWorkItem {
public:
    bool Execute(const std::atomic<bool>* stopFlag) override
    {
        started.Open();
        // Sleeps until the flag is no longer false. Whoever sets the flag must also notify the
        // atomic; a bare store could leave this job asleep and the test hanging.
        stopFlag->wait(false);
        returned = true;
        return true;
    }
    Gate started;
    bool returned = false;
};

TEST(SafeWorkThread, StartWithoutAnyJobFails)
{
    CSafeWorkThread worker;
    EXPECT_FALSE(worker.Start(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(worker.IsBusy());
}

TEST(SafeWorkThread, OneJobAtATime)
{
    CSafeWorkThread worker;
    GatedItem first;
    GatedItem second;
    ASSERT_TRUE(worker.Start(&first));
    first.started.Wait();
    EXPECT_TRUE(worker.IsBusy());
    EXPECT_FALSE(worker.Start(&second));  // not queued either

    first.release.Open();
    // Had the second job been queued, it would now sit at its closed gate and this wait would not
    // return.
    worker.WaitUntilIdle();
    EXPECT_FALSE(worker.IsBusy());

    ASSERT_TRUE(worker.Start(&second));
    second.started.Wait();
    second.release.Open();
    worker.WaitUntilIdle();
    EXPECT_FALSE(worker.IsBusy());
}

TEST(SafeWorkThread, EveryStartClearsAnEarlierStopRequest)
{
    CSafeWorkThread worker;
    worker.RequestStop();
    GatedItem item;
    ASSERT_TRUE(worker.Start(&item));
    item.started.Wait();
    EXPECT_FALSE(item.stopAtEntry);
    item.release.Open();
    // The item lives on this stack frame below the worker: the job must have left it before
    // the frame goes, or its gate is read after it was destroyed.
    worker.WaitUntilIdle();
}

TEST(SafeWorkThread, DestructorStopsTheJobAndWaitsForItsReturn)
{
    // Outlives the inner scope, so returned can be read once the worker's destructor has finished.
    StoppableItem item;
    {
        CSafeWorkThread worker;
        ASSERT_TRUE(worker.Start(&item));
        item.started.Wait();
    }
    EXPECT_TRUE(item.returned);
}

TEST(SafeWorkThread, RequestStopOnlySetsTheFlag)
{
    CSafeWorkThread worker;
    StoppableItem item;
    ASSERT_TRUE(worker.Start(&item));
    item.started.Wait();
    worker.RequestStop();
    // returned is a plain bool, so the job must have ended before it is read; a stop request alone
    // does not promise that.
    worker.WaitUntilIdle();
    EXPECT_TRUE(item.returned);
}

// Which job form runs when several are given.
struct Ran {
    std::string form;
    void* userData = nullptr;
    // Stays false for the plain form, which receives no flag.
    bool hadStopFlag = false;
};

class RecordingItem final : public ISafeWorkItem {
public:
    explicit RecordingItem(Ran& ran) : m_ran(ran) {}
    bool Execute(const std::atomic<bool>* stopFlag) override
    {
        m_ran.form = "item";
        m_ran.hadStopFlag = stopFlag != nullptr;
        return true;
    }

private:
    Ran& m_ran;
};

void StoppableJob(void* userData, const std::atomic<bool>* stopFlag)
{
    auto* ran = static_cast<Ran*>(userData);
    ran->form = "stoppable";
    ran->userData = userData;
    ran->hadStopFlag = stopFlag != nullptr;
}

void PlainJob(void* userData)
{
    auto* ran = static_cast<Ran*>(userData);
    ran->form = "plain";
    ran->userData = userData;
}

struct PrecedenceCase {
    const char* name;
    bool item;
    bool stoppable;
    bool plain;
    const char* expected;
};

class JobPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(JobPrecedence, ExactlyOneFormRuns)
{
    const PrecedenceCase& c = GetParam();
    // Ran and the item come before the worker, so they are destroyed after it and the job cannot
    // outlive what it writes to.
    Ran ran;
    RecordingItem item(ran);
    CSafeWorkThread worker;
    ASSERT_TRUE(worker.Start(c.item ? &item : nullptr, &ran, c.stoppable ? &StoppableJob : nullptr,
                             c.plain ? &PlainJob : nullptr));
    worker.WaitUntilIdle();
    EXPECT_EQ(ran.form, c.expected);
    // An item is handed no user data, so the pointer is checked for the two function forms alone.
    if (ran.form != "item") {
        EXPECT_EQ(ran.userData, &ran);
    }
    if (ran.form != "plain") {
        EXPECT_TRUE(ran.hadStopFlag);
    }
}

const PrecedenceCase kPrecedenceCases[] = {
    {"itemBeforeFunctions", true, true, true, "item"},
    {"stoppableBeforePlain", false, true, true, "stoppable"},
    {"plainAlone", false, false, true, "plain"},
    {"stoppableAlone", false, true, false, "stoppable"},
};

INSTANTIATE_TEST_SUITE_P(SafeWorkThread, JobPrecedence, ::testing::ValuesIn(kPrecedenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
