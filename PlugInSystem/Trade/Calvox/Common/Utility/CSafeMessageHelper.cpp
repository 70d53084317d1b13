/*
 * Collects posted messages under a lock and passes them on in whole batches to the sink.
 */
#include "Common/Utility/CSafeMessageHelper.h"

#include "Common/Utility/ISafeMessageEvent.h"

#include <algorithm>
#include <mutex>

CSafeMessageHelper::CSafeMessageHelper(int blockSize) : m_blockSize(static_cast<std::size_t>(std::max(blockSize, 1))) {}

CSafeMessageHelper::~CSafeMessageHelper()
{
    Deliver(1);
}

int CSafeMessageHelper::PostSafeMessage(int message, int wParam, int lParam)
{
    std::lock_guard guard(m_lock);
    // Deliver swaps in a vector without storage, so the reserve is repeated for the first post
    // after each batch.
    if (m_queue.capacity() == 0)
        m_queue.reserve(m_blockSize);
    m_queue.push_back(SXMessageItem{message, lParam, wParam});
    return 1;
}

void CSafeMessageHelper::DispatchMessages()
{
    Deliver(0);
}

void CSafeMessageHelper::Deliver(int teardown)
{
    std::vector<SXMessageItem> items;
    {
        std::lock_guard guard(m_lock);
        if (m_queue.empty())
            return;
        items.swap(m_queue);
    }
    // The batch has already left the queue here, so without a sink DispatchMessages drops its
    // items too.
    if (!m_sink)
        return;
    for (const SXMessageItem& item : items)
        m_sink->OnSafeMessage(teardown, item.message, item.wParam, item.lParam);
}
