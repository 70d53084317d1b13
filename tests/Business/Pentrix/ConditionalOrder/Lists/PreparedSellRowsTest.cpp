#include "Business/Pentrix/ConditionalOrder/Lists/PreparedSellRows.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace prepared_sell;

// Sell groups by number, code, kind and extended fall-back restriction, sorted by their keys.
class SellRowSort : public ::testing::Test {
protected:
    const SPolicyGroup* Make(int no, const char* code = "600000", BYTE kind = 0, int extCount = 0, WORD mode = 0)
    {
        SPolicyGroup& group = groups.emplace_back(Group(1, no, 20261215, {SellItem(code)}));
        group.Set(policy_group_field::kGroupNo, no);
        group.Set(policy_group_field::kGroupKind, kind);
        STradeSignalItem& item = *group.Item(0);
        EXPECT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, extCount));
        item.Entry(ESellCondition::ExtendedFallBack, 0).Set(ext_fall_back_field::kTimeKind, mode);
        rows.push_back(&group);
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
        return sell_rows::SortByKeys(rows, selected, sort, column, kColumnCount, toggle, SortKey, nullptr);
    }

    std::deque<SPolicyGroup> groups;
    std::vector<const SPolicyGroup*> rows;
    std::vector<bool> selected;
    SGroupGridSort sort;
};

TEST_F(SellRowSort, CodesCompareWithoutCaseThenByNumber)
{
    Make(3, "abc");
    Make(1, "ABD");
    Make(2, "ABC");
    ASSERT_TRUE(Sort(kSecurityCol, false));  // another column starts descending
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 2}));
    ASSERT_TRUE(Sort(kSecurityCol, true));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 3, 1}));
    EXPECT_FALSE(Sort(kColumnCount, true));
}

TEST_F(SellRowSort, SelectedRowsSortApartOnTop)
{
    for (int no : {5, 1, 4, 2, 3})
        Make(no);
    selected = {false, true, false, true, false};  // 1 and 2
    sort = {kGroupNoCol, false};
    ASSERT_TRUE(Sort(kGroupNoCol, true));  // now ascending
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(selected, (std::vector<bool>{true, true, false, false, false}));
    selected = {false, false, false, true, true};  // 4 and 5
    ASSERT_TRUE(Sort(kGroupNoCol, true));          // descending
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(selected, (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(SellRowSort, StockGroupsComeBeforeReverseReposInEitherDirection)
{
    Make(1, "204001", 1);
    Make(2, "600000", 0, 1, 2);
    Make(3, "600000", 0, 0);
    ASSERT_TRUE(Sort(kExtFallbackCol, false));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 3, 1}));
    ASSERT_TRUE(Sort(kExtFallbackCol, true));
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 2, 1}));
}

}  // namespace
