/*
 * Tests the sorting of a grid of policy groups through SortGroupGrid, which reorders the row
 * pointers, the selection flags and the sort state together. The fixture owns the groups; a test
 * builds rows from them, sorts by group number or by extended fall-back restriction, and reads the
 * result back as group numbers. The sort state carries over from one call to the next, so the
 * order of the sorts within a test matters.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

constexpr int kNumberColumn = 0;
constexpr int kExtColumn = 1;
constexpr int kColumns = 2;

int CompareRows(const SPolicyGroup* a, const SPolicyGroup* b, int column, bool ascending)
{
    return column == kExtColumn ? CompareByExtFallback(a, b, ascending) : InDirection(CompareGroupNo(a, b), ascending);
}

// Sell groups by number, kind and extended fall-back restriction.
class GroupGrid : public ::testing::Test {
protected:
    const SPolicyGroup* Make(int no, BYTE kind = 0, int extCount = 0, WORD mode = 0, DWORD time = 0)
    {
        SPolicyGroup& group = groups.emplace_back(Group(1, no, 20261215, {SellItem("600000")}));
        group.Set(policy_group_field::kGroupNo, no);
        group.Set(policy_group_field::kGroupKind, kind);
        STradeSignalItem& item = *group.Item(0);
        EXPECT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, extCount));
        CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
        entry.Set(ext_fall_back_field::kTimeKind, mode);
        entry.Set(ext_fall_back_field::kTimeEnd, time);
        return &group;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const SPolicyGroup* group : rows)
            numbers.push_back(group->Get(policy_group_field::kGroupNo));
        return numbers;
    }
    bool Sort(int column, bool toggle)
    {
        return SortGroupGrid(rows, selected, sort, column, kColumns, toggle, CompareRows);
    }

    // Rows point into this container. A deque leaves its elements in place when more are added at
    // the end, whereas a growing vector would move them and leave the pointers dangling.
    std::deque<SPolicyGroup> groups;
    std::vector<const SPolicyGroup*> rows;
    std::vector<bool> selected;
    SGroupGridSort sort;
};

TEST_F(GroupGrid, SeveralSelectedRowsStayTogetherOnTop)
{
    rows = {Make(5), Make(1), Make(4), Make(2), Make(3)};
    selected = {false, false, true, true, false};
    ASSERT_TRUE(Sort(kNumberColumn, false));  // a reload: column 0 ascending
    // Groups 4 and 2 are selected, so they are sorted between themselves and lead as 2, 4; the
    // others follow as 1, 3, 5, and the flags move with their rows.
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 4, 1, 3, 5}));
    EXPECT_EQ(selected, (std::vector<bool>{true, true, false, false, false}));

    selected = {false, false, false, true, false};
    ASSERT_TRUE(Sort(kNumberColumn, true));  // one selected: sorted whole, selection cleared
    EXPECT_FALSE(sort.ascending);
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(selected, std::vector<bool>(5, false));
}

TEST_F(GroupGrid, ClicksFlipTheSortColumnAndStartAnotherDescending)
{
    rows = {Make(2), Make(1)};
    EXPECT_FALSE(Sort(-1, true));
    // kColumns is one past the last column, so it is refused like -1, and a refused click leaves
    // the sort at column 0 ascending.
    EXPECT_FALSE(Sort(kColumns, true));
    EXPECT_EQ(sort.column, kNumberColumn);
    EXPECT_TRUE(sort.ascending);

    ASSERT_TRUE(Sort(kExtColumn, true));
    EXPECT_EQ(sort.column, kExtColumn);
    EXPECT_FALSE(sort.ascending) << "a new column starts descending";
    ASSERT_TRUE(Sort(kExtColumn, true));
    EXPECT_TRUE(sort.ascending);
    ASSERT_TRUE(Sort(kExtColumn, false));
    EXPECT_TRUE(sort.ascending) << "a reload keeps the direction";
}

TEST_F(GroupGrid, StockGroupsComeFirstInEitherDirection)
{
    rows = {Make(1, 1),    Make(2, 0, 1, 2, 143000), Make(3, 0, 1, 1, 143000), Make(4, 1),
            Make(5, 0, 0), Make(6, 0, 1, 1, 100000), Make(7, 0, 1, 1, 143000)};
    // Group 8 is submitted whole day but edited to mode 1 before 09:00, which sorts it.
    rows.push_back(Make(8, 0, 1, 0, 0));
    CSellConditionEntry edited = groups.back().Item(0)->Entry(ESellCondition::ExtendedFallBack, 0);
    edited.Set(cond_entry_field::kEnabled, 1);
    edited.SetPolicyId(396);
    edited.Set(ext_fall_back_field::kSecondSegment, 1);
    edited.Set(ext_fall_back_field::kSecondTimeKind, 1);
    edited.Set(ext_fall_back_field::kSecondEnd, 90000);
    ASSERT_TRUE(Sort(kExtColumn, true));  // descending
    // Read backwards, the kind 0 groups rank 5 (no entry), then mode 1 by time (8 at 09:00, 6 at
    // 10:00, 3 and 7 at 14:30), then 2 with mode 2. The number settles the tie of 3 and 7. Kind 1
    // groups stay last and only swap between themselves.
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 7, 3, 6, 8, 5, 4, 1}));
    ASSERT_TRUE(Sort(kExtColumn, true));  // ascending
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 8, 6, 3, 7, 2, 1, 4}));
}

}  // namespace
