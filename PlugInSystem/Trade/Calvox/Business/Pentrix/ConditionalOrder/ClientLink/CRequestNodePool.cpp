/*
 * Recycles list nodes through a free list threaded through their own next pointers; the blocks
 * behind them are freed together, once the free count shows that no node is in use.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/CRequestNodePool.h"

#include <array>

struct CRequestNodePool::SBlock {
    SBlock* next = nullptr;
    std::array<SRequestNode, kBlockNodes> nodes{};
};

CRequestNodePool::~CRequestNodePool()
{
    ReleaseBlocks();
}

SRequestNode* CRequestNodePool::Allocate()
{
    if (m_free == nullptr) {
        // If this throws, no member has changed yet.
        auto* block = new SBlock;
        block->next = m_blocks;
        m_blocks = block;
        ++m_blockCount;
        for (SRequestNode& node : block->nodes) {
            node.next = m_free;
            m_free = &node;
        }
        m_freeCount += kBlockNodes;
    }
    SRequestNode* node = m_free;
    m_free = node->next;
    --m_freeCount;
    *node = SRequestNode{};
    return node;
}

void CRequestNodePool::Release(SRequestNode* node)
{
    if (node == nullptr)
        return;
    *node = SRequestNode{};
    node->next = m_free;
    m_free = node;
    // With two blocks the sum is 10,000, reached when the last node in use returns. The free list
    // points into the blocks, so it is reset along with them.
    if (++m_freeCount == m_blockCount * kBlockNodes)
        ReleaseBlocks();
}

void CRequestNodePool::ReleaseBlocks()
{
    while (m_blocks != nullptr) {
        SBlock* next = m_blocks->next;
        delete m_blocks;
        m_blocks = next;
    }
    m_free = nullptr;
    m_blockCount = 0;
    m_freeCount = 0;
}
