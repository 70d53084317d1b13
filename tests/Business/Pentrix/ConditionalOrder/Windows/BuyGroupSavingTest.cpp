/*
 * Checks how SaveGroupToManager brings an edited group into the store, onto disk and back to the
 * lists. The fixture sets the day, opens the store and prepares a group and form that pass the
 * checks; tests then save once or twice and compare three things: the live groups in memory, the
 * groups a second manager loads from the files, and the calls the host recorded. Groups marked
 * deleted stay in the store, so its full list and the live list can differ.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupSaving.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kSavingDay = 20261215;
constexpr DWORD kNextDay = 20261216;

class BuyGroupSaving : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        At(kSavingDay, 100000);
        Open();
        edited = ShanghaiGroup(21, kSavingDay, 1000);
        edited.Set(policy_group_field::kGroupNo, 1);
        // 1.01 is 10,100 yuan against the 10,010 needed for 1000 at 10.00, close enough that no
        // over-buy question appears.
        form = DayForm(kSavingDay, "1.01");
    }
    bool Save() { return SaveGroupToManager(edited, form, {&lookups, &settings}, store, &host); }
    // Leaves out groups that are only kept as deleted; the pointers lead into the store and are
    // not copies.
    std::vector<const SPolicyGroup*> Live() const
    {
        std::vector<const SPolicyGroup*> live;
        for (const SPolicyGroup* group : store.Groups())
            if (group->IsLive())
                live.push_back(group);
        return live;
    }
    // What another run of the program reads from the files.
    std::vector<SPolicyGroup> OnDisk()
    {
        // Settings and manager of its own, so what it finds must have come from the files and not
        // from the memory of store.
        CRichesManagerSetting otherSettings;
        CPolicyGroupManager other{otherSettings};
        other.SetDataManager(&calendar, &clock);
        other.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        EXPECT_TRUE(other.LoadForAccount(AccountFolderScope::kFund));
        // Copies the groups, because the manager that owns them ends with this function.
        std::vector<SPolicyGroup> groups;
        for (const SPolicyGroup* group : other.Groups())
            if (group->IsLive())
                groups.push_back(*group);
        return groups;
    }

    ScriptedPresenter presenter;
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    SPolicyGroup edited;
    SBuyGroupForm form;
};

TEST_F(BuyGroupSaving, NewGroupStoredWithNumberAndWrittenAtOnce)
{
    Add(Group(0, 5, kSavingDay, {BuyItem("000001", 100000, 100)}));  // number -1: not counted
    ASSERT_TRUE(Save());
    ASSERT_EQ(Live().size(), 2u);
    // The new group is second in the store yet gets number 1, as the stored group has no number
    // that counts.
    EXPECT_EQ(Live()[1]->Get(policy_group_field::kGroupNo), 1);
    EXPECT_DOUBLE_EQ(Live()[1]->Get(policy_group_field::kOccupiedFunds), 10100.0);
    const std::vector<SPolicyGroup> disk = OnDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[1].Get(policy_group_field::kGroupId), 21);
    // A successful save makes both calls, in this order; a refused one makes the reload alone, as
    // the last test shows.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"today", "reload"}));
}

TEST_F(BuyGroupSaving, SavedAgainReplacesTheStoredGroupInPlace)
{
    ASSERT_TRUE(Save());
    const SPolicyGroup* stored = Live().at(0);
    form.funds = "1.03";
    ASSERT_TRUE(Save());
    ASSERT_EQ(Live().size(), 1u);
    // Saving again must overwrite the stored object rather than swap it for a new one, since lists
    // hold pointers to it.
    EXPECT_EQ(Live()[0], stored) << "the lists' pointers stay good";
    EXPECT_DOUBLE_EQ(stored->Get(policy_group_field::kOccupiedFunds), 10300.0);
    const std::vector<SPolicyGroup> disk = OnDisk();
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_DOUBLE_EQ(disk[0].Get(policy_group_field::kOccupiedFunds), 10300.0) << "written without a later save";
}

TEST_F(BuyGroupSaving, NewDateLeavesTheOldCopyMarkedDeleted)
{
    ASSERT_TRUE(Save());
    form.date = kNextDay;
    presenter.AnswerNextBox(IDOK);  // the future-date warning
    ASSERT_TRUE(Save());
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0]->Get(policy_group_field::kTradeDate), kNextDay);
    EXPECT_EQ(Live()[0]->Item(0)->Get(signal_item_field::kTradeDate), kNextDay);
    // The old copy remains at index 0 with its deleted mark, and the group under the new date
    // follows it.
    EXPECT_EQ(store.Groups().size(), 2u);
    EXPECT_EQ(store.Groups()[0]->Get(policy_group_field::kDeleted), 1);
}

TEST_F(BuyGroupSaving, RefusedNewDateKeepsTheOldCopy)
{
    ASSERT_TRUE(Save());
    // An order of the other direction: the store refuses the group under its new date.
    STradeSignalItem sell = *edited.Item(0);
    sell.Set(signal_item_field::kIsBuy, DWORD{0});
    sell.SetText(signal_item_field::kStockCode, "600001");
    // The form's checks let this group through; it is the store that refuses buy and sell orders
    // in one group.
    ASSERT_TRUE(edited.AddItem(sell));
    form.date = kNextDay;
    // Answers are used in the order the boxes appear, first the date warning and then the refusal.
    presenter.AnswerNextBox(IDOK);  // the future-date warning
    presenter.AnswerNextBox(IDOK);  // the store's refusal
    EXPECT_FALSE(Save());
    EXPECT_EQ(presenter.Boxes().back().text, "同一组条件单，交易方向不一致！");
    ASSERT_EQ(Live().size(), 1u);
    // The old copy may be marked deleted only once the store has taken the new one, otherwise this
    // refusal would leave no live group.
    EXPECT_EQ(Live()[0]->Get(policy_group_field::kTradeDate), kSavingDay) << "the group is not lost";
}

TEST_F(BuyGroupSaving, RefusedChecksStoreNothingButReloadTheLists)
{
    form.funds = "";
    presenter.AnswerNextBox(IDOK);
    EXPECT_FALSE(Save());
    EXPECT_TRUE(store.Groups().empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"reload"}));

    // Valid funds again, so that the mode is the one remaining reason for the refusal.
    form.funds = "1.01";
    form.mode = commit_policy::kSubmitMode;
    EXPECT_FALSE(Save()) << "only adding and modifying save";
}

}  // namespace
