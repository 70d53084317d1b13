#pragma once

// The nodes of the client-request list: handed out from blocks of 5,000, taken back onto a
// free list, and all blocks released at once when every node of every block has come back,
// so a burst of requests costs one allocation per 5,000 and an empty queue holds no memory.
// Not locked: its owner's lock guards it.
#include <cstddef>
#include <memory>

class SQORBRequestItem;

struct SRequestNode {
    SRequestNode* next = nullptr;
    SRequestNode* prev = nullptr;
    SQORBRequestItem* item = nullptr;
};

class CRequestNodePool {
public:
    static constexpr std::size_t kBlockNodes = 5'000;

    CRequestNodePool() = default;
    CRequestNodePool(const CRequestNodePool&) = delete;
    CRequestNodePool& operator=(const CRequestNodePool&) = delete;
    ~CRequestNodePool();

    // A cleared node; throws std::bad_alloc when a new block cannot be had.
    [[nodiscard]] SRequestNode* Allocate();
    void Release(SRequestNode* node);

    [[nodiscard]] std::size_t BlockCount() const { return m_blockCount; }
    [[nodiscard]] std::size_t FreeCount() const { return m_freeCount; }

private:
    struct SBlock;
    void ReleaseBlocks();

    SBlock* m_blocks = nullptr;  // each block links to the one made before it
    SRequestNode* m_free = nullptr;
    std::size_t m_blockCount = 0;
    std::size_t m_freeCount = 0;
};
