#pragma once

// Works off the market-data client's queued requests on the UI thread: every 100 ms, one at a
// time, oldest first, each freed after its handler ran. A handler that shows a dialog runs the
// dialog's message loop, in which later ticks work off later requests the same way (each
// nested dialog opens over the one before); nothing is held locked meanwhile.
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"
#include "Platform/CWnd.h"

#include <functional>

class CQueuedRequestProcessor final : private CWnd {
public:
    static constexpr UINT_PTR kTimerId = 10900;
    static constexpr UINT kIntervalMs = 100;
    using Handler = std::function<void(const SQORBRequestItem&)>;

    // UI thread: makes the timer's window and, with start, starts the timer. An owner that is
    // not ready to work requests yet lets the queue fill and starts it later.
    explicit CQueuedRequestProcessor(Handler handler, bool start = true);
    ~CQueuedRequestProcessor() override;

    // any thread
    [[nodiscard]] CClientRequestQueue& Queue() { return m_queue; }
    // UI thread
    void Start();
    void ProcessQueuedRequests();

private:
    void OnTimer(UINT_PTR id) override;

    Handler m_handler;
    CClientRequestQueue m_queue;
};
