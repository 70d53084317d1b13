#pragma once

// The market-data client's requests on their way to the conditional-order view's UI thread:
// the bridge appends a copy of each packet from the link's thread, the view takes them off one
// at a time, oldest first. The lock guards only the list and its node pool and is never held
// while a request is worked off, so a dialog's message loop can take later requests and an
// append never waits for a dialog. The queue owns the requests it holds.
#include "Business/Pentrix/ConditionalOrder/ClientLink/CRequestNodePool.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/SQORBRequestItem.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>

class CClientRequestQueue {
public:
    // A packet must hold its kind and length; anything near 2 GiB is no packet of the client.
    static constexpr DWORD kMinPacketLength = 8;
    static constexpr DWORD kMaxPacketLength = 2'147'483'639;

    CClientRequestQueue() = default;
    CClientRequestQueue(const CClientRequestQueue&) = delete;
    CClientRequestQueue& operator=(const CClientRequestQueue&) = delete;
    ~CClientRequestQueue();

    // any thread: copies the packet (as long as its length field says) with the account. False
    // when it was dropped: a length outside the bounds or past the bytes given, or no memory.
    bool Post(DWORD accountLow, DWORD accountHigh, std::span<const BYTE> packet);
    // UI thread: the oldest request, or null.
    [[nodiscard]] std::unique_ptr<SQORBRequestItem> TakeOldest();
    // any thread: frees every request still waiting, none is worked off.
    void Clear();

    [[nodiscard]] std::size_t Count() const;
    [[nodiscard]] std::size_t PoolBlocks() const;

private:
    mutable std::mutex m_mutex;
    SRequestNode* m_head = nullptr;
    SRequestNode* m_tail = nullptr;
    std::size_t m_count = 0;
    CRequestNodePool m_pool;
};
