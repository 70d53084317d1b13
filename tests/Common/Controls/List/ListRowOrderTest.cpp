#include "Common/Controls/List/ListRowOrder.h"

#include <gtest/gtest.h>

namespace {

TEST(ListRowOrder, InsertedRowsFollowAndRemovedRowsLeaveWithTheRestRenumbered)
{
    ListRowOrder order;
    order.Reset(4);
    order.Apply({3, 1, 0, 2});
    order.Inserted(4, 5);  // a page at the end
    EXPECT_EQ(order.Rows(), (std::vector<int>{3, 1, 0, 2, 4, 5}));
    order.Inserted(1, 1);  // a row inside: the rows from 1 on move up
    EXPECT_EQ(order.Rows(), (std::vector<int>{4, 2, 0, 3, 5, 6, 1}));
    order.Removed(2, 3);
    EXPECT_EQ(order.Rows(), (std::vector<int>{2, 0, 3, 4, 1}));
    EXPECT_EQ(order.ViewOf(3), 2);
    EXPECT_EQ(order.RowAt(4), 1);
    EXPECT_EQ(order.RowAt(5), -1);
    EXPECT_EQ(order.ViewOf(-1), -1);
}

}  // namespace
