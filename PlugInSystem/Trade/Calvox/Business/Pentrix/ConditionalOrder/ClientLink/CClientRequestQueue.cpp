/*
 * Keeps waiting requests in a doubly linked list whose nodes come from a pool, with one mutex over
 * both. Post appends a checked copy at the tail, TakeOldest unlinks the head and passes the
 * request to the caller, and Clear frees what is left, also on destruction.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"

#include "Common/Records/ZeltPacketHead.h"

#include <new>

CClientRequestQueue::~CClientRequestQueue()
{
    Clear();
}

bool CClientRequestQueue::Post(DWORD accountLow, DWORD accountHigh, std::span<const BYTE> packet)
{
    if (packet.size() < kZeltPacketHeadSize)
        return false;
    const DWORD length = ReadZeltPacketHead(packet.data()).size;
    // The length field decides how much is kept: 100 with 120 bytes given copies the first 100,
    // while 100 with only 90 given is dropped.
    if (length < kMinPacketLength || length > kMaxPacketLength || length > packet.size())
        return false;
    // The copy is made before the lock: a large packet never holds up the UI thread.
    std::unique_ptr<SQORBRequestItem> item;
    try {
        item = std::make_unique<SQORBRequestItem>(accountLow, accountHigh, packet.first(length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    SRequestNode* node = nullptr;
    try {
        node = m_pool.Allocate();
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Ownership passes to the node only once the node exists; on the earlier returns the
    // unique_ptr still frees the copy.
    node->item = item.release();
    node->prev = m_tail;
    (m_tail != nullptr ? m_tail->next : m_head) = node;
    m_tail = node;
    ++m_count;
    return true;
}

std::unique_ptr<SQORBRequestItem> CClientRequestQueue::TakeOldest()
{
    std::lock_guard lock(m_mutex);
    SRequestNode* node = m_head;
    if (node == nullptr)
        return nullptr;
    // When the last request is taken the new head is null, so the line below clears the tail
    // instead of a prev link.
    m_head = node->next;
    (m_head != nullptr ? m_head->prev : m_tail) = nullptr;
    --m_count;
    std::unique_ptr<SQORBRequestItem> item(node->item);
    m_pool.Release(node);
    return item;
}

void CClientRequestQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    SRequestNode* node = m_head;
    m_head = m_tail = nullptr;
    m_count = 0;
    while (node != nullptr) {
        // The link is read before the node goes back to the pool, which may reuse it.
        SRequestNode* next = node->next;
        delete node->item;
        m_pool.Release(node);
        node = next;
    }
}

std::size_t CClientRequestQueue::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

std::size_t CClientRequestQueue::PoolBlocks() const
{
    std::lock_guard lock(m_mutex);
    return m_pool.BlockCount();
}
