#pragma once

// A re-entrant lock: the owning thread may take it again, as the code built on it expects.
// lock()/unlock() make it usable with std::lock_guard and std::condition_variable_any.
#include <mutex>

class CSafeCriticalSection {
public:
    CSafeCriticalSection() = default;
    CSafeCriticalSection(const CSafeCriticalSection&) = delete;
    CSafeCriticalSection& operator=(const CSafeCriticalSection&) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex m_mutex;
};
