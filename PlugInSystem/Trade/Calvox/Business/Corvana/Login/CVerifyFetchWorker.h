#pragma once

// The login dialog's one worker thread: it runs a fetch of the verification picture from the
// verification-code server and, when that ends, posts a message to the dialog's window. The
// worker never touches a window; the dialog reads the outcome here when the message comes.
// The owner joins the thread before it goes (a fetch leaves within one poll once aborted).
#include "Platform/Win32Types.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

class CVerifyFetchWorker {
public:
    // The fetch: true on success, else false with the text to show (empty: show nothing).
    using Fetch = std::function<bool(std::string& message)>;

    CVerifyFetchWorker() = default;
    ~CVerifyFetchWorker();
    CVerifyFetchWorker(const CVerifyFetchWorker&) = delete;
    CVerifyFetchWorker& operator=(const CVerifyFetchWorker&) = delete;

    // UI thread: starts the fetch unless one runs; done goes to window when it has ended, its
    // wParam the fetch's number (Generation() right after the start).
    bool Start(Fetch fetch, HWND window, UINT done);
    // UI thread: the number of the fetch started last. A done message whose wParam differs
    // ended an earlier fetch.
    [[nodiscard]] WPARAM Generation() const { return m_generation; }
    // any thread
    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] bool Succeeded() const;
    [[nodiscard]] std::string Message() const;
    // UI thread: waits for the thread to end.
    void Join();

private:
    mutable std::mutex m_lock;
    bool m_running = false;  // guarded by m_lock
    bool m_succeeded = false;
    std::string m_message;
    std::thread m_thread;
    WPARAM m_generation = 0;  // UI thread
};
