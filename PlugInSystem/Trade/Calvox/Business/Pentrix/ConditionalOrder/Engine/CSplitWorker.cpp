#include "Business/Pentrix/ConditionalOrder/Engine/CSplitWorker.h"

#include <system_error>

namespace {

// Returns once stillWaiting(value) is false, sleeping on the value between its changes. Neither
// side watches in a loop: a watching thread burned its core for up to a millisecond after every
// job (the worker waiting for the next one) and before it (the caller waiting for the worker's
// end), which cost more processor time than the split saves; waking a sleeping thread takes
// 50 to 90 µs on a virtual machine.
template <typename StillWaiting> void WaitWhile(const std::atomic<unsigned>& value, StillWaiting stillWaiting)
{
    for (unsigned now = value.load(std::memory_order_acquire); stillWaiting(now);
         now = value.load(std::memory_order_acquire))
        value.wait(now, std::memory_order_acquire);
}

}  // namespace

CSplitWorker::~CSplitWorker()
{
    if (!m_thread.joinable())
        return;
    m_job.store(kEnd, std::memory_order_release);
    m_job.notify_one();
    m_thread.join();
}

CSplitWorker& CSplitWorker::Shared()
{
    static CSplitWorker worker;
    return worker;
}

bool CSplitWorker::Started()
{
    if (m_thread.joinable())
        return true;
    if (m_startFailed)
        return false;
    try {
        m_thread = std::thread([this] { Serve(); });
    } catch (const std::system_error&) {
        m_startFailed = true;  // the calling thread runs every job from now on
    }
    return !m_startFailed;
}

void CSplitWorker::Run(const std::function<void()>& besideCaller, const std::function<void()>& ownPart)
{
    if (m_busy.exchange(true, std::memory_order_acquire)) {
        ownPart();
        besideCaller();
        return;
    }
    if (!Started()) {
        m_busy.store(false, std::memory_order_release);
        ownPart();
        besideCaller();
        return;
    }
    m_part = &besideCaller;
    m_thrown = nullptr;
    unsigned job = m_job.load(std::memory_order_relaxed) + 1;
    if (job == kEnd)
        job = 1;  // the count goes round; kEnd only ever ends the thread
    m_job.store(job, std::memory_order_release);
    m_job.notify_one();
    std::exception_ptr thrown;
    try {
        ownPart();
    } catch (...) {
        thrown = std::current_exception();
    }
    // The worker's part reads what the caller's frame holds: it must end before this returns.
    WaitWhile(m_done, [job](unsigned done) { return done != job; });
    if (!thrown)
        thrown = m_thrown;
    m_busy.store(false, std::memory_order_release);
    if (thrown)
        std::rethrow_exception(thrown);
}

// worker thread
void CSplitWorker::Serve()
{
    unsigned seen = 0;
    for (;;) {
        WaitWhile(m_job, [&seen](unsigned job) { return job == seen; });
        const unsigned job = m_job.load(std::memory_order_acquire);
        if (job == kEnd)
            return;
        if (job == seen)
            continue;  // woken without a new part
        seen = job;
        try {
            (*m_part)();
        } catch (...) {
            m_thrown = std::current_exception();
        }
        m_done.store(job, std::memory_order_release);
        m_done.notify_one();
    }
}
