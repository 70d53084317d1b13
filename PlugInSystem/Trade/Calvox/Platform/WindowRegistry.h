#pragma once

// The process-wide registry of live windows and of the threads' dispatchers. Handles are
// numbers that are never reused, so a stale handle is simply absent. Internal.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class CWnd;

namespace plat::detail {

class ThreadDispatcher;

class WindowRegistry {
public:
    static WindowRegistry& Instance();

    HWND Add(CWnd* window, ThreadDispatcher* dispatcher, bool topLevel);
    void Remove(HWND hwnd);
    [[nodiscard]] bool Contains(HWND hwnd);

    // The window object when it is live and belongs to the calling thread.
    [[nodiscard]] CWnd* FindOnThisThread(HWND hwnd);
    // The top-level windows of the calling thread, in creation order.
    [[nodiscard]] std::vector<HWND> TopLevelOfThisThread();

    // Runs f(dispatcher) under the registry lock when the window is live; false otherwise.
    template <class F> bool WithDispatcherOf(HWND hwnd, F&& f)
    {
        std::shared_lock lock(m_mutex);
        auto it = m_windows.find(HandleValue(hwnd));
        if (it == m_windows.end())
            return false;
        f(*it->second.dispatcher);
        return true;
    }

    void AddDispatcher(ThreadDispatcher* dispatcher);
    void RemoveDispatcher(ThreadDispatcher* dispatcher);
    template <class F> void ForEachDispatcher(F&& f)
    {
        std::shared_lock lock(m_mutex);
        for (ThreadDispatcher* d : m_dispatchers)
            f(*d);
    }

private:
    struct Entry {
        CWnd* window = nullptr;
        ThreadDispatcher* dispatcher = nullptr;
        std::thread::id thread;
        bool topLevel = false;
        std::uint32_t order = 0;
    };
    // Shared by look-ups: a post wakes its receiver while it holds the lock, and the receiver's
    // first step is a look-up of its own.
    std::shared_mutex m_mutex;
    std::unordered_map<std::uint32_t, Entry> m_windows;
    std::vector<ThreadDispatcher*> m_dispatchers;
    std::uint32_t m_next = 0x10;  // 0 is the null handle
};

}  // namespace plat::detail
