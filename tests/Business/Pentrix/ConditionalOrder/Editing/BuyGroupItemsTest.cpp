/*
 * Turns edit records into linked orders of a policy group and checks that a security is added,
 * read back, replaced, moved and deleted as one block. EditRecord supplies the input, StockGroup
 * the header that new orders take over, and Shape flattens the resulting orders into text, so
 * their sequence, position types and links are compared together. Each test builds its own group,
 * so nothing carries over between them.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The field names below are this file's own: another source compiled in the same unit
// may name another record's fields alike.
namespace buy_group_items_test_names {

using namespace signal_item_field;

// The prices fall from the first position to the third and the rise-add range lies above the
// first. The lower flag switches the second and third positions together, so a record yields one,
// two, three or four orders.
SEditPolicyValues EditRecord(const char* code, bool lower, bool addOn)
{
    SEditPolicyValues values;
    values.market = "1";
    values.code = code;
    // Six characters, more than an order's name field holds, so that adding has something to cut.
    values.name = "浦发银行股份";
    values.firstPrice = 100000;
    values.firstQty = 100;
    values.preClose = 101000;
    values.secondOn = values.thirdOn = lower;
    values.secondPrice = 90000;
    values.secondQty = 200;
    values.thirdPrice = 80000;
    values.thirdQty = 300;
    values.addOnOn = addOn;
    values.addOnLow = 110000;
    values.addOnHigh = 120000;
    values.addOnQty = 50;
    values.addOnSign = 1;
    values.addOnTrigger = 100;
    return values;
}

// The group kind stays as constructed; only the repo test sets it.
SPolicyGroup StockGroup()
{
    SPolicyGroup group;
    group.Set(policy_group_field::kGroupId, 77);
    group.Set(policy_group_field::kTradeDate, DWORD{20261216});
    group.Set(policy_group_field::kTimeBegin, DWORD{93000});
    group.Set(policy_group_field::kTimeEnd, DWORD{150000});
    group.Set(policy_group_field::kSignalType, WORD{2});
    return group;
}

// "code:position->depends on position" for every order, in order.
std::vector<std::string> Shape(const SPolicyGroup& group)
{
    std::vector<std::string> shape;
    for (const STradeSignalItem& item : group.Items()) {
        std::string depends = "-";
        // A link is stored as the other order's item number, with 0 for none. It is translated to
        // that order's position type, so the expected text does not depend on how numbers are
        // handed out. A number that matches no order also prints "-".
        for (const STradeSignalItem& other : group.Items())
            if (item.Get(kDependPolicyId) != 0 && other.ItemNo() == item.Get(kDependPolicyId))
                depends = std::to_string(other.Get(kPositionType));
        shape.push_back(item.Text(kStockCode) + ":" + std::to_string(item.Get(kPositionType)) + "->" + depends);
    }
    return shape;
}

TEST(BuyGroupItems, AddingChainsThePositionsAndTakesTheHeader)
{
    SPolicyGroup group = StockGroup();
    ASSERT_TRUE(AddSecurity(group, EditRecord("600000", true, true)));
    // The third position hangs on the second, but the rise-add, type 200, hangs on the first.
    EXPECT_EQ(Shape(group), (std::vector<std::string>{"600000:1->-", "600000:2->1", "600000:3->2", "600000:200->1"}));
    const STradeSignalItem& first = *group.Item(0);
    EXPECT_EQ(first.Get(kTradeDate), 20261216u);
    EXPECT_EQ(first.Get(kTimeBegin), 93000u);
    EXPECT_EQ(first.Get(kGroupId), 77);
    EXPECT_EQ(first.Get(kHoldType), 2);
    EXPECT_EQ(first.Get(kIsBuy), 1u);
    EXPECT_EQ(first.Text(kStockName), "浦发银行");  // eight bytes, whole characters
    // Price units times quantity, 100000 * 100 = 10000000, so the amount keeps the scale of the
    // price.
    EXPECT_EQ(first.Get(buy_field::kOrderAmount), 100000 * 100);
    const STradeSignalItem& add = *group.Item(3);
    EXPECT_EQ(add.Get(buy_field::kRangeHighPrice), 120000);
    EXPECT_EQ(add.Get(buy_field::kPriceFloatDir), 1);
    EXPECT_EQ(add.Get(buy_field::kOrderQty), 50);
}

TEST(BuyGroupItems, AGroupTakesAtMostFifteenOrders)
{
    // A full record needs four orders: 11 + 4 = 15 just fits, 12 + 4 = 16 does not. The refused
    // add must leave all 12 orders and no part of the new security.
    for (const auto& [held, accepted] : {std::pair{11, true}, std::pair{12, false}}) {
        SPolicyGroup group = StockGroup();
        // Each filler has its own code and a single order, so held counts orders as well as
        // securities.
        for (int i = 0; i < held; ++i)
            ASSERT_TRUE(AddSecurity(group, EditRecord(std::to_string(600100 + i).c_str(), false, false)));
        EXPECT_EQ(AddSecurity(group, EditRecord("600000", true, true)), accepted) << held;
        EXPECT_EQ(group.ItemCount(), accepted ? 15u : 12u) << held;
    }
}

TEST(BuyGroupItems, AnEditRebuildsTheSecurityInPlace)
{
    SPolicyGroup group = StockGroup();
    ASSERT_TRUE(AddSecurity(group, EditRecord("600000", true, false)));
    ASSERT_TRUE(AddSecurity(group, EditRecord("000001", false, false)));
    SEditPolicyValues values;
    // Index 1 is the second position of 600000, yet the record has to describe the whole security.
    ASSERT_TRUE(FillRecordOfItem(group, 1, values));
    EXPECT_TRUE(values.secondOn && values.thirdOn);
    EXPECT_EQ(values.secondQty, 200);
    // Equals the four orders held less the three of the security being edited.
    EXPECT_EQ(values.itemCount, 1);
    // The third position goes, a rise-add comes and the code changes: the security keeps its place.
    values.thirdOn = false;
    values.addOnOn = true;
    values.addOnHigh = 120000;
    values.addOnQty = 10;
    values.code = "600036";
    ASSERT_TRUE(ReplaceSecurity(group, 1, values));
    EXPECT_EQ(Shape(group), (std::vector<std::string>{"600036:1->-", "600036:2->1", "600036:200->1", "000001:1->-"}));
    EXPECT_EQ(GroupCodes(group), (std::vector<std::string>{"600036", "000001"}));
}

TEST(BuyGroupItems, DeleteAndMoveTakeTheWholeSecurity)
{
    SPolicyGroup group = StockGroup();
    ASSERT_TRUE(AddSecurity(group, EditRecord("600000", true, false)));
    ASSERT_TRUE(AddSecurity(group, EditRecord("000001", false, false)));
    ASSERT_TRUE(AddSecurity(group, EditRecord("600036", false, false)));
    // True moves towards the front and false towards the end, so the first and last securities
    // have nowhere to go.
    EXPECT_FALSE(MoveSecurity(group, "600000", true));
    EXPECT_FALSE(MoveSecurity(group, "600036", false));
    ASSERT_TRUE(MoveSecurity(group, "600000", false));
    EXPECT_EQ(Shape(group),
              (std::vector<std::string>{"000001:1->-", "600000:1->-", "600000:2->1", "600000:3->2", "600036:1->-"}));
    DeleteSecurity(group, "600000");
    EXPECT_EQ(GroupCodes(group), (std::vector<std::string>{"000001", "600036"}));
    // The market counts in the match too: the same code under '0' is not found.
    EXPECT_TRUE(GroupContainsStock(group, '1', "600036"));
    EXPECT_FALSE(GroupContainsStock(group, '0', "600036"));
}

TEST(BuyGroupItems, RepoOrdersShareOneQuantity)
{
    SPolicyGroup group;
    group.Set(policy_group_field::kGroupKind, static_cast<BYTE>(EGroupKind::Repo));
    SEditPolicyValues values = EditRecord("204001", false, true);
    values.firstQty = 20;
    ASSERT_TRUE(AddSecurity(group, values));
    values.code = "131810";
    values.firstQty = 50;
    ASSERT_TRUE(AddSecurity(group, values));
    ASSERT_EQ(group.ItemCount(), 2u);  // a repo has no rise-add
    for (const STradeSignalItem& item : group.Items()) {
        // The second add carried 50, which replaced the 20 already stored in the first order.
        EXPECT_EQ(item.Get(repo_field::kSellQty), 50);
        EXPECT_EQ(item.Get(kIsBuy), 0u);
        EXPECT_TRUE(item.IsRepo());
    }
    SEditPolicyValues edited;
    ASSERT_TRUE(FillRecordOfItem(group, 0, edited));
    EXPECT_EQ(edited.firstQty, 50);
    // An edit through order 0 has to reach order 1 as well, since the quantity belongs to the
    // whole group.
    edited.firstQty = 30;
    ASSERT_TRUE(ReplaceSecurity(group, 0, edited));
    EXPECT_EQ(group.Item(1)->Get(repo_field::kSellQty), 30);
}

}  // namespace buy_group_items_test_names

}  // namespace
