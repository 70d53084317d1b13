#pragma once

// Turns a hang of the code under test into a failure: while a watch lives, a watcher thread
// ends the test program with a message once the cap has passed. Working code never waits on
// it; it bounds a wait that has no deadline of its own (a fake clock, or none at all).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class HangWatch {
public:
    static constexpr int kCapMs = 10'000;

    explicit HangWatch(const char* what)
        : m_watcher([this, what] {
              std::unique_lock lock(m_mutex);
              if (!m_changed.wait_for(lock, std::chrono::milliseconds(kCapMs), [this] { return m_over; })) {
                  std::fprintf(stderr, "hangs: %s\n", what);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }
    ~HangWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_changed.notify_all();
        m_watcher.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_over = false;
    std::thread m_watcher;  // last: it starts once the members it reads exist
};
