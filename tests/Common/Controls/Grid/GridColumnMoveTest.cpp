/*
 * Drives MoveGridColumn over five columns with ids 0 to 4 and reads the resulting order back as a
 * string of ids. Each case checks three results together: the return value, the new order and the
 * sort column index, which is passed by reference and has to name the same column after the move.
 * A second test covers what a moved record carries with it.
 */
#include "Common/Controls/Grid/GridColumnMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<SGridColItem> Columns()
{
    return {{0, "代码", 60}, {1, "名称", 80}, {2, "价格", 70}, {3, "数量", 50}, {4, "状态", 90}};
}

std::string Order(const std::vector<SGridColItem>& columns)
{
    std::string order;
    for (const SGridColItem& c : columns)
        order += std::to_string(c.id);
    return order;
}

struct MoveCase {
    const char* name;
    int fixedCols;
    int from;
    // A boundary counted before the move: the column lands in front of the one that had this
    // index. Moving 1 to 4 gives 02314, so column 1 ends at index 3.
    int to;
    int sortBefore;
    bool moved;
    const char* order;
    int sortAfter;
};

const MoveCase kMoveCases[] = {
    {"rightBeforeBoundary", 0, 1, 4, 1, true, "02314", 3},
    {"rightSortBetweenMovesDown", 0, 0, 3, 2, true, "12034", 1},
    {"rightSortBeyondStays", 0, 0, 3, 4, true, "12034", 4},
    {"leftToBoundary", 0, 3, 1, 3, true, "03124", 1},
    {"leftSortBetweenMovesUp", 0, 3, 1, 2, true, "03124", 3},
    {"lastColumnMovesLeft", 0, 4, 0, 0, true, "40123", 1},
    {"ownPlace", 0, 2, 2, 2, false, "01234", 2},
    {"ownRightBoundary", 0, 2, 3, 2, false, "01234", 2},
    {"afterTheLastRefused", 0, 1, 5, 1, false, "01234", 1},
    {"fromFixedRefused", 1, 0, 3, 0, false, "01234", 0},
    {"intoFixedRefused", 1, 3, 0, 3, false, "01234", 3},
};

class GridColumnMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(GridColumnMove, MovesRecordsAndTheSortColumnFollows)
{
    const MoveCase& c = GetParam();
    std::vector<SGridColItem> columns = Columns();
    int sort = c.sortBefore;
    EXPECT_EQ(MoveGridColumn(columns, c.fixedCols, c.from, c.to, sort), c.moved);
    EXPECT_EQ(Order(columns), c.order);
    EXPECT_EQ(sort, c.sortAfter);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridColumnMove, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridColumnMoveTitle, AMovedTitleKeepsAtMost24CharactersAndItsWidth)
{
    // Boundary 2 puts column 0 at index 1, which is why both moves are read there. The second move
    // takes the title that slid to index 0.
    std::vector<SGridColItem> columns = {{0, std::string(30, 'x'), 60}, {1, "委托时间", 80}, {2, "状态", 40}};
    int sort = 0;
    ASSERT_TRUE(MoveGridColumn(columns, 0, 0, 2, sort));
    EXPECT_EQ(columns[1].title, std::string(24, 'x'));
    EXPECT_EQ(columns[1].width, 60);
    ASSERT_TRUE(MoveGridColumn(columns, 0, 0, 2, sort));
    EXPECT_EQ(columns[1].title, "委托时间");
}

}  // namespace
