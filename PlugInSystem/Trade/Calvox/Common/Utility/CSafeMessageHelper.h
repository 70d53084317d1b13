#pragma once

// A locked queue of small messages: any thread posts, the owner's UI thread empties it
// (normally from a window timer) and hands each item to the event sink, so results of a
// worker reach windows on their own thread.
#include "Common/Utility/CSafeCriticalSection.h"

#include <cstdint>
#include <vector>

class ISafeMessageEvent;

class CSafeMessageHelper {
public:
    struct SXMessageItem {
        std::int32_t message = 0;
        std::int32_t lParam = 0;
        std::int32_t wParam = 0;
    };

    // blockSize: how many items the queue makes room for at first.
    explicit CSafeMessageHelper(int blockSize);
    // Delivers the items still queued with teardown 1 (dropped without a sink).
    virtual ~CSafeMessageHelper();
    CSafeMessageHelper(const CSafeMessageHelper&) = delete;
    CSafeMessageHelper& operator=(const CSafeMessageHelper&) = delete;

    // UI thread
    void SetEventSink(ISafeMessageEvent* sink) { m_sink = sink; }
    // Hands every queued item to the sink in arrival order with teardown 0. The lock is not
    // held while the sink runs, so the sink may post (delivered by the next dispatch).
    void DispatchMessages();

    // any thread
    // Appends one item; always 1.
    int PostSafeMessage(int message, int wParam, int lParam);

private:
    void Deliver(int teardown);

    ISafeMessageEvent* m_sink = nullptr;
    std::vector<SXMessageItem> m_queue;
    std::size_t m_blockSize;
    CSafeCriticalSection m_lock;
};
