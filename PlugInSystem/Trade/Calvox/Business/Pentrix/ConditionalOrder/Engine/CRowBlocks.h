#pragma once

// Rows handed out in blocks from both ends of a range to two threads that build them at once: the
// front blocks to one, the back blocks to the other, until the two ends meet. A thread whose core
// runs slower (a virtual core shares its host's core with other work, for minutes at a time)
// takes fewer blocks, where fixed halves would wait for it.
//
// The object is a cache line of its own, so that no data a thread writes per row shares its line.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

class alignas(64) CRowBlocks {
public:
    static constexpr int kBlock = 128;

    // Rows [from, to); from is not above to.
    CRowBlocks(int from, int to) : m_ends(Pack(from, to)) {}

    // any thread
    // The next block [first, end) from the front or the back; empty once the ends have met.
    [[nodiscard]] std::pair<int, int> TakeFront() { return Take(true); }
    [[nodiscard]] std::pair<int, int> TakeBack() { return Take(false); }
    // Where the front's blocks end (the back's begin), once both threads are done.
    [[nodiscard]] int Meeting() const { return Unpack(m_ends.load(std::memory_order_relaxed)).first; }

private:
    static std::uint64_t Pack(int front, int back)
    {
        return std::uint64_t{static_cast<std::uint32_t>(front)} << 32 | static_cast<std::uint32_t>(back);
    }
    static std::pair<int, int> Unpack(std::uint64_t ends)
    {
        return {static_cast<int>(ends >> 32), static_cast<int>(static_cast<std::uint32_t>(ends))};
    }
    std::pair<int, int> Take(bool fromFront)
    {
        std::uint64_t ends = m_ends.load(std::memory_order_relaxed);
        for (;;) {
            const auto [front, back] = Unpack(ends);
            const int size = std::min(kBlock, back - front);
            if (size <= 0)
                return {front, front};
            const auto block = fromFront ? std::pair{front, front + size} : std::pair{back - size, back};
            const std::uint64_t left = fromFront ? Pack(front + size, back) : Pack(front, back - size);
            // Only the bounds are shared here: what a thread writes for its rows is handed over
            // by the join that follows.
            if (m_ends.compare_exchange_weak(ends, left, std::memory_order_relaxed))
                return block;
        }
    }

    std::atomic<std::uint64_t> m_ends;
};
