/*
 * Maps handle numbers to window objects, their threads and dispatchers. Changes take the mutex
 * exclusively and look-ups share it, so a callback run by WithDispatcherOf or ForEachDispatcher
 * must not add or remove anything.
 */
#include "Platform/WindowRegistry.h"

#include <algorithm>

namespace plat::detail {

WindowRegistry& WindowRegistry::Instance()
{
    static WindowRegistry* registry = new WindowRegistry;  // lives until the process ends
    return *registry;
}

HWND WindowRegistry::Add(CWnd* window, ThreadDispatcher* dispatcher, bool topLevel)
{
    std::lock_guard lock(m_mutex);
    // The counter only rises, so the value serves both as handle and as creation order; the first
    // window gets 0x10.
    const std::uint32_t value = m_next++;
    m_windows.emplace(value, Entry{window, dispatcher, std::this_thread::get_id(), topLevel, value});
    return static_cast<HWND>(value);
}

void WindowRegistry::Remove(HWND hwnd)
{
    std::lock_guard lock(m_mutex);
    m_windows.erase(HandleValue(hwnd));
}

bool WindowRegistry::Contains(HWND hwnd)
{
    std::shared_lock lock(m_mutex);
    return m_windows.count(HandleValue(hwnd)) != 0;
}

CWnd* WindowRegistry::FindOnThisThread(HWND hwnd)
{
    std::shared_lock lock(m_mutex);
    auto it = m_windows.find(HandleValue(hwnd));
    // A live window of another thread gives nullptr just like a dead handle, which keeps window
    // objects on their own thread.
    if (it == m_windows.end() || it->second.thread != std::this_thread::get_id())
        return nullptr;
    return it->second.window;
}

std::vector<HWND> WindowRegistry::TopLevelOfThisThread()
{
    std::vector<std::uint32_t> found;
    {
        std::shared_lock lock(m_mutex);
        for (const auto& [value, entry] : m_windows)
            if (entry.topLevel && entry.thread == std::this_thread::get_id())
                found.push_back(entry.order);
    }
    // The map iterates in no particular order; sorting the rising numbers restores creation order.
    std::sort(found.begin(), found.end());
    std::vector<HWND> result;
    result.reserve(found.size());
    for (std::uint32_t v : found)
        result.push_back(static_cast<HWND>(v));
    return result;
}

void WindowRegistry::AddDispatcher(ThreadDispatcher* dispatcher)
{
    std::lock_guard lock(m_mutex);
    m_dispatchers.push_back(dispatcher);
}

void WindowRegistry::RemoveDispatcher(ThreadDispatcher* dispatcher)
{
    // Both removals happen under one lock, so no look-up can find a window whose dispatcher is
    // already unregistered.
    std::lock_guard lock(m_mutex);
    std::erase(m_dispatchers, dispatcher);
    // Windows left behind by a thread that ended can no longer receive anything.
    std::erase_if(m_windows, [dispatcher](const auto& item) { return item.second.dispatcher == dispatcher; });
}

}  // namespace plat::detail
