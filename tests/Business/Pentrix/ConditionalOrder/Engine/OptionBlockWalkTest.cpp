/*
 * Walks a hand-built run of option blocks and checks how far the walk gets and what it collects.
 * Each case limits the bytes and the block count separately. Blocks found before a failure stay in
 * the output.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three blocks: a depend block, a block of a type nobody knows (its own head says 2 bytes) and
// a position block; then two bytes that belong to no block.
const char* const kRun = "56 04 13 00 00 01  03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                         "  39 30 02 00 00 00  aa bb"
                         "  55 c3 09 00 00 00  c8 00 00 00 00 00 00 00 00"
                         "  77 77";

TEST(OptionBlockWalk, StepsByEachHeadAndStopsAtTheAnnouncedTotal)
{
    const std::vector<BYTE> run = FromHex(kRun);
    // The blocks take 25, 8 and 15 bytes, 48 in all, and the tail makes 50. With 38 bytes the
    // third head has 5 of its 6 bytes; with 47 the third body has 8 of 9. A fourth block fails on
    // the two spare bytes.
    const struct {
        const char* name;
        std::size_t total;
        std::size_t count;
        bool ok;
        std::size_t blocks;
    } cases[] = {
        {"allThree", run.size(), 3, true, 3},          {"trailingBytesLeftAlone", run.size() - 2, 3, true, 3},
        {"fewerAnnounced", run.size(), 2, true, 2},    {"noBlocks", 0, 0, true, 0},
        {"headCutShort", 25 + 8 + 5, 3, false, 2},     {"bodyPastTheTotal", run.size() - 3, 3, false, 2},
        {"oneMoreThanThere", run.size(), 4, false, 3},
    };
    for (const auto& c : cases) {
        std::vector<SOptionBlock> blocks;
        EXPECT_EQ(WalkOptionBlocks(std::span(run).first(c.total), c.count, blocks), c.ok) << c.name;
        ASSERT_EQ(blocks.size(), c.blocks) << c.name;
        // Includes the failing fourth-block case, whose three blocks must be intact too.
        if (c.blocks == 3) {
            EXPECT_EQ(blocks[0].type, 1110) << c.name;
            EXPECT_EQ(blocks[0].role, 1) << c.name;
            EXPECT_EQ(blocks[1].type, 12345) << c.name;
            EXPECT_TRUE(SameBytes(blocks[1].body, FromHex("aa bb"))) << c.name;
            EXPECT_EQ(blocks[2].type, 50005) << c.name;
            EXPECT_EQ(blocks[2].body.size(), 9u) << c.name;
            EXPECT_EQ(blocks[2].body[0], 200) << c.name;
        }
    }
}

}  // namespace
