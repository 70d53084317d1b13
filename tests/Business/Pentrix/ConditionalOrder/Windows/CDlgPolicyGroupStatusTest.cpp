/*
 * Checks the group status dialog by handing it a group of two orders and reading back its lists
 * and its status table. The fixture brings the client and the store; each test creates the dialog,
 * calls SetGroup and then looks at the widgets. Two sources are covered: records the client
 * received in a server answer, and, when the callback passed along returns false, a group fetched
 * from the store.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgPolicyGroupStatus.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"

#include <QListWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace policy_server_test;
namespace head = policy_group_field;

class GroupStatusDialog : public PolicyServerFixture {
protected:
    // A group of id 1001 the server took, running, of Tuesday, with two orders.
    SPolicyGroup Group()
    {
        // The group id and the trade date stand in the head and in each order, so both places get
        // the same values.
        SPolicyGroup group = SubmittableBuyGroup(2);
        group.Set(head::kGroupId, 1001);
        group.Set(head::kGroupNo, 5);
        group.Set(head::kTradeDate, kTue);
        group.Set(head::kServerGroupStatus, DWORD{10});
        WORD policy = 0;
        for (STradeSignalItem& item : group.Items()) {
            // The pre-increment numbers the orders 1 and 2, the texts the first column of the
            // status table must show.
            item.Set(buy_field::kBuyPolicyId, ++policy);
            item.Set(signal_item_field::kGroupId, 1001);
            item.Set(signal_item_field::kTradeDate, kTue);
            item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
        }
        return group;
    }
    std::string Text(QListWidget* list, int row) { return list->item(row)->text().toStdString(); }

    CDlgPolicyGroupStatus dialog{nullptr};
};

TEST_F(GroupStatusDialog, LiveRecordsComeFromTheServersLists)
{
    ASSERT_TRUE(client.RequestPolicyGroupList(kTue, 0, 100, 0, text));
    // The answer carries the id of the last request, so the request has to be made first.
    Answer(Last().id, 6160, GroupListPage(kTue, true, 0, 0, 0, {{1001, {2, 1}}}));
    const SPolicyGroup group = Group();
    ASSERT_TRUE(dialog.Create());
    dialog.SetGroup(&group, &client, {[](const SPolicyGroup&) { return true; }, nullptr, std::string("9.9")});
    EXPECT_EQ(Text(dialog.GroupInfo(), 0), "组号:                    5");
    // A server version was passed, so it closes the list; with std::nullopt, as in the next test,
    // the list ends with the DenyModify line.
    EXPECT_EQ(Text(dialog.GroupInfo(), dialog.GroupInfo()->count() - 1), "ServerVersion:           9.9");
    ASSERT_EQ(dialog.StatusList()->rowCount(), 2);
    EXPECT_EQ(dialog.StatusList()->item(0, 0)->text().toStdString(), "1");
    EXPECT_EQ(dialog.StatusList()->item(1, 0)->text().toStdString(), "2");
    EXPECT_GT(dialog.Detail()->count(), 0);
    EXPECT_EQ(Text(dialog.Detail(), 0).rfind("BeginTime:", 0), 0u);
}

TEST_F(GroupStatusDialog, OtherDatesAreRebuiltFromTheStoredGroup)
{
    SPolicyGroup group = Group();
    std::string error;
    ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
    const SPolicyGroup* stored = store.FindActiveGroup(1001, kTue, 0);
    // The dialog is given this pointer, so a failed lookup has to end the test here.
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(dialog.Create());
    dialog.SetGroup(stored, &client, {[](const SPolicyGroup&) { return false; }, nullptr, std::nullopt});
    ASSERT_EQ(dialog.StatusList()->rowCount(), 2);
    EXPECT_EQ(dialog.StatusList()->item(0, 3)->text().toStdString(), "未知状态");
    EXPECT_EQ(Text(dialog.GroupInfo(), dialog.GroupInfo()->count() - 1), "DenyModify:              否");
    ASSERT_GT(dialog.Detail()->count(), 0);
    EXPECT_EQ(Text(dialog.Detail(), 0).rfind("BeginTime:", 0), 0u);
    // A row's click shows that policy's detail.
    dialog.ShowDetail(1);
    EXPECT_GT(dialog.Detail()->count(), 0);
}

}  // namespace
