#include "Business/Pentrix/ConditionalOrder/Engine/CSplitWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The part beside the caller runs on the worker's thread, the caller's own part on the caller's,
// and what the worker's part wrote is there when Run returns, job after job.
TEST(SplitWorker, RunsOnePartBesideTheCallerAndReturnsWhenBothHaveEnded)
{
    CSplitWorker worker;
    const auto caller = std::this_thread::get_id();
    for (int job = 0; job < 50; ++job) {
        std::thread::id besideThread;
        std::thread::id ownThread;
        std::vector<int> written;
        worker.Run(
            [&] {
                besideThread = std::this_thread::get_id();
                written.assign(1'000, job);
            },
            [&] { ownThread = std::this_thread::get_id(); });
        EXPECT_NE(besideThread, caller) << job;
        EXPECT_EQ(ownThread, caller) << job;
        ASSERT_EQ(written.size(), 1'000u) << job;
        EXPECT_EQ(written.back(), job);
    }
}

// An exception of either part reaches the caller, once the other part has ended; the caller's own
// wins when both throw. The worker takes the next job as before.
TEST(SplitWorker, AnExceptionOfEitherPartReachesTheCallerOnceBothHaveEnded)
{
    struct SCase {
        const char* name;
        bool besideThrows;
        bool ownThrows;
        const char* expected;
    };
    const SCase cases[] = {
        {"beside", true, false, "beside"},
        {"own", false, true, "own"},
        {"both", true, true, "own"},
    };
    CSplitWorker worker;
    for (const SCase& c : cases) {
        std::atomic<int> ended{0};
        std::string caught;
        try {
            worker.Run(
                [&] {
                    ++ended;
                    if (c.besideThrows)
                        throw std::runtime_error("beside");
                },
                [&] {
                    ++ended;
                    if (c.ownThrows)
                        throw std::runtime_error("own");
                });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        EXPECT_EQ(caught, c.expected) << c.name;
        EXPECT_EQ(ended.load(), 2) << c.name;
    }
    bool ran = false;
    worker.Run([&] { ran = true; }, [] {});
    EXPECT_TRUE(ran);
}

// A Run from inside a part, and Runs from two threads at once: a job that finds the worker taken
// runs both its parts on its own thread, and every part of every job runs once.
TEST(SplitWorker, AJobThatFindsTheWorkerTakenRunsBothPartsOnItsOwnThread)
{
    CSplitWorker worker;
    std::thread::id innerBeside;
    std::thread::id innerOwn;
    std::thread::id outerOwn;
    worker.Run([] {},
               [&] {
                   outerOwn = std::this_thread::get_id();
                   worker.Run([&] { innerBeside = std::this_thread::get_id(); },
                              [&] { innerOwn = std::this_thread::get_id(); });
               });
    EXPECT_EQ(innerBeside, outerOwn);
    EXPECT_EQ(innerOwn, outerOwn);

    constexpr int kJobs = 300;
    struct SCounts {
        std::vector<int> beside = std::vector<int>(kJobs, 0);
        std::vector<int> own = std::vector<int>(kJobs, 0);
    };
    const auto runJobs = [&](SCounts* counts) {
        for (std::size_t job = 0; job < kJobs; ++job)
            worker.Run([counts, job] { ++counts->beside[job]; }, [counts, job] { ++counts->own[job]; });
    };
    SCounts first;
    SCounts second;
    std::thread other(runJobs, &second);
    runJobs(&first);
    other.join();
    for (const SCounts* counts : {&first, &second})
        for (std::size_t job = 0; job < kJobs; ++job) {
            EXPECT_EQ(counts->beside[job], 1) << job;
            EXPECT_EQ(counts->own[job], 1) << job;
        }
}

}  // namespace
