#pragma once

// Runs one job at a time on a background thread with a cooperative stop flag. The job is a
// work item, or a function with or without the stop flag; the owner must keep the job's data
// alive until the job has returned, which the destructor waits for.
#include "Common/Utility/CSafeCriticalSection.h"
#include "Common/Utility/ISafeWorkItem.h"

#include <atomic>
#include <condition_variable>
#include <thread>

class CSafeWorkThread {
public:
    using StoppableJob = void (*)(void* userData, const std::atomic<bool>* stopFlag);
    using PlainJob = void (*)(void* userData);

    CSafeWorkThread() = default;
    // Asks the job to stop and waits until it has returned. Never call it from the job.
    virtual ~CSafeWorkThread();
    CSafeWorkThread(const CSafeWorkThread&) = delete;
    CSafeWorkThread& operator=(const CSafeWorkThread&) = delete;

    // any thread
    // Starts the job on a new thread: the item when given, else the stoppable function, else
    // the plain one. False when there is no job, a job is still running (nothing is queued),
    // or the thread cannot be created.
    [[nodiscard]] bool Start(ISafeWorkItem* item, void* userData, StoppableJob stoppable, PlainJob plain);
    [[nodiscard]] bool Start(ISafeWorkItem* item);
    // True from a successful Start until the job has returned.
    [[nodiscard]] bool IsBusy() const;
    // Sets the stop flag; the job decides when to return.
    void RequestStop();
    // Blocks until no job runs (the destructor's wait). Never call it from the job.
    void WaitUntilIdle() const;

private:
    void RunJob();

    mutable CSafeCriticalSection m_lock;
    bool m_busy = false;
    std::atomic<bool> m_stop{false};
    void* m_userData = nullptr;
    StoppableJob m_stoppable = nullptr;
    PlainJob m_plain = nullptr;
    ISafeWorkItem* m_item = nullptr;
    mutable std::condition_variable_any m_idle;
    std::thread m_thread;
};
