#include "Common/Utility/CSafeWorkThread.h"

#include <system_error>

CSafeWorkThread::~CSafeWorkThread()
{
    RequestStop();
    // The thread ends right after its job returns, so joining is the wait for the job.
    if (m_thread.joinable())
        m_thread.join();
}

bool CSafeWorkThread::Start(ISafeWorkItem* item, void* userData, StoppableJob stoppable, PlainJob plain)
{
    if (!item && !stoppable && !plain)
        return false;
    std::lock_guard guard(m_lock);
    if (m_busy)
        return false;
    // The previous worker has cleared the busy flag and is only leaving; collect it.
    if (m_thread.joinable())
        m_thread.join();
    m_busy = true;
    m_stop = false;
    m_item = item;
    m_userData = userData;
    m_stoppable = stoppable;
    m_plain = plain;
    try {
        m_thread = std::thread(&CSafeWorkThread::RunJob, this);
    } catch (const std::system_error&) {
        m_busy = false;
        m_stop = false;
        m_item = nullptr;
        m_userData = nullptr;
        m_stoppable = nullptr;
        m_plain = nullptr;
        return false;
    }
    return true;
}

bool CSafeWorkThread::Start(ISafeWorkItem* item)
{
    return Start(item, nullptr, nullptr, nullptr);
}

bool CSafeWorkThread::IsBusy() const
{
    std::lock_guard guard(m_lock);
    return m_busy;
}

void CSafeWorkThread::RequestStop()
{
    std::lock_guard guard(m_lock);
    m_stop = true;
    m_stop.notify_all();  // a job may block on the flag with std::atomic::wait
}

void CSafeWorkThread::WaitUntilIdle() const
{
    std::unique_lock guard(m_lock);
    m_idle.wait(guard, [this] { return !m_busy; });
}

// worker thread
void CSafeWorkThread::RunJob()
{
    // The job fields were written before the thread started and stay put while it is busy.
    if (m_item)
        m_item->Execute(&m_stop);
    else if (m_stoppable)
        m_stoppable(m_userData, &m_stop);
    else if (m_plain)
        m_plain(m_userData);

    std::lock_guard guard(m_lock);
    m_busy = false;
    m_stop = false;
    m_item = nullptr;
    m_userData = nullptr;
    m_stoppable = nullptr;
    m_plain = nullptr;
    m_idle.notify_all();
}
