/*
 * Runs one fetch at a time on its own thread and reports the end by a posted message. The outcome
 * passes between the threads through three fields under m_lock, while the thread object and the
 * generation stay with the caller of Start.
 */
#include "Business/Corvana/Login/CVerifyFetchWorker.h"

#include "Platform/WindowMessages.h"

CVerifyFetchWorker::~CVerifyFetchWorker()
{
    Join();
}

bool CVerifyFetchWorker::Start(Fetch fetch, HWND window, UINT done)
{
    {
        std::lock_guard lock(m_lock);
        if (m_running)
            return false;
        m_running = true;
        m_succeeded = false;
        m_message.clear();
    }
    // m_running turns false shortly before the old thread really ends, and assigning to a
    // std::thread that is still joinable terminates the program.
    if (m_thread.joinable())
        m_thread.join();
    const WPARAM generation = ++m_generation;
    m_thread = std::thread([this, fetch = std::move(fetch), window, done, generation] {
        std::string message;
        const bool ok = fetch(message);
        {
            // The lock is taken only after the fetch, so IsRunning never waits for the network,
            // and the outcome is stored before the post, so the message's receiver finds it.
            std::lock_guard lock(m_lock);
            m_succeeded = ok;
            m_message = std::move(message);
            m_running = false;
        }
        (void)plat::PostMessage(window, done, generation, 0);
    });
    return true;
}

bool CVerifyFetchWorker::IsRunning() const
{
    std::lock_guard lock(m_lock);
    return m_running;
}

bool CVerifyFetchWorker::Succeeded() const
{
    std::lock_guard lock(m_lock);
    return m_succeeded;
}

std::string CVerifyFetchWorker::Message() const
{
    std::lock_guard lock(m_lock);
    return m_message;
}

void CVerifyFetchWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}
