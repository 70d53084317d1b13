#include "Business/Pentrix/ConditionalOrder/Engine/CRowBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Two threads taking blocks at once, one from each end, take every row once: the front's blocks
// all lie before the meeting point and the back's after it, whatever the range's length.
TEST(RowBlocks, TwoThreadsTakeEveryRowOnceAndMeetBetweenTheirBlocks)
{
    for (const int rows : {0, 1, CRowBlocks::kBlock - 1, CRowBlocks::kBlock, CRowBlocks::kBlock + 1, 10'000}) {
        constexpr int kFrom = 1;
        CRowBlocks blocks(kFrom, kFrom + rows);
        std::vector<std::atomic<int>> taken(static_cast<std::size_t>(rows));
        int frontLast = kFrom;         // the end of the front's last block
        int backFirst = kFrom + rows;  // the start of the back's last block
        const auto take = [&](bool front, int* bound) {
            for (auto [first, end] = front ? blocks.TakeFront() : blocks.TakeBack(); first < end;
                 std::tie(first, end) = front ? blocks.TakeFront() : blocks.TakeBack()) {
                EXPECT_LE(end - first, CRowBlocks::kBlock);
                *bound = front ? end : first;
                for (int row = first; row < end; ++row)
                    ++taken[static_cast<std::size_t>(row - kFrom)];
            }
        };
        std::thread back(take, false, &backFirst);
        take(true, &frontLast);
        back.join();
        for (int row = 0; row < rows; ++row)
            ASSERT_EQ(taken[static_cast<std::size_t>(row)].load(), 1) << rows << " rows, row " << row;
        EXPECT_EQ(blocks.Meeting(), frontLast) << rows;
        EXPECT_EQ(frontLast, backFirst) << rows;
    }
}

// Alone, one end takes the whole range in order, a block at a time.
TEST(RowBlocks, OneEndAloneTakesTheWholeRangeInOrder)
{
    CRowBlocks blocks(5, 5 + 2 * CRowBlocks::kBlock + 3);
    EXPECT_EQ(blocks.TakeFront(), std::pair(5, 5 + CRowBlocks::kBlock));
    EXPECT_EQ(blocks.TakeFront(), std::pair(5 + CRowBlocks::kBlock, 5 + 2 * CRowBlocks::kBlock));
    EXPECT_EQ(blocks.TakeFront(), std::pair(5 + 2 * CRowBlocks::kBlock, 5 + 2 * CRowBlocks::kBlock + 3));
    const auto [first, end] = blocks.TakeFront();
    EXPECT_EQ(first, end);
    EXPECT_EQ(blocks.TakeBack().second - blocks.TakeBack().first, 0);
    EXPECT_EQ(blocks.Meeting(), 5 + 2 * CRowBlocks::kBlock + 3);
}

}  // namespace
