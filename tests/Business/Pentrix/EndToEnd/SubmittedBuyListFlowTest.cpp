// The submitted buy list against the trading-server peer's conditional-order book over a
// logged-in channel: a group submitted through the list's own client is listed from the
// server's group list, stopped, restarted and deleted, each answer's text shown.
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyPolicyWnd.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IPolicyServerLists.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/EndToEnd/PolicyChannelManager.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Common/Controls/Grid/CGridView.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using policy_server_test::kTue;
namespace head = policy_group_field;
using BuyWnd = CBuyPolicyWnd;

// The server's group list as the list's own client fetched it: the view's part in the product.
class ClientServerLists final : public IPolicyServerLists {
public:
    // Copies the client's raw record and decodes it. The answer is empty when there is no client
    // yet, when the client holds no entry for the id, or when the record does not decode, so a
    // value means the group was both fetched and readable. Synchronise waits on exactly that.
    std::optional<STavroPolicyGroupGetListAItem> ServerGroup(std::int32_t groupId) const override
    {
        CRichesOrderManagerEx::GroupListRecord raw{};
        STavroPolicyGroupGetListAItem item;
        if (client == nullptr || !client->GetPolicyGroupListItem(groupId, raw) ||
            !ReadTavroPolicyGroupGetListAItem(raw, item))
            return std::nullopt;
        return item;
    }
    // The flow works on whole groups, so the list is told of no status for a single policy.
    std::vector<STavroPolicyStatusItem> PolicyStatuses(std::int32_t) const override { return {}; }

    // Not owned, and null until SetUp has built the list; until then ServerGroup answers nothing.
    const CRichesOrderManagerEx* client = nullptr;
};

// The list with its real client, store and calendar, talking to the peer through the rig's
// logged-in channel. The host and the box presenter are the test's own, which lets a click run
// through without a user.
class SubmittedBuyListFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The login comes first because the manager built next takes the rig's helper by
        // reference.
        ASSERT_EQ(rig.ConnectAndLogin(), 1);
        manager = std::make_unique<CPolicyChannelManager>(*rig.helper);
        SetPentrixManager(manager.get());
        // The clock is set before the calendar works out its trade date from it. The time 100000
        // lies inside the 93000 to 150000 window the test gives its group.
        ASSERT_TRUE(clock.SetServerTime(kTue, 100000));
        calendar.UpdateTradeDate();
        store.SetDataManager(&calendar, &clock);
        store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        settings.LoadForAccount(AccountFolderScope::kFund);
        ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->show();
        SSubmittedListParts parts;
        parts.store = &store;
        parts.lookups = &lookups;
        parts.calendar = &calendar;
        parts.settings = &settings;
        parts.host = &host;
        parts.manager = manager.get();
        parts.serverLists = &lists;
        list = std::make_unique<BuyWnd>(parts);
        // Closes a circle: the list was built with a pointer to lists, and lists now reads from
        // the list's own client part. It can be set no earlier than this, as the list did not
        // exist before.
        lists.client = list.get();
        ASSERT_TRUE(list->Create(&parent));
        host.onReload = [this] { list->Reload(); };
    }
    void TearDown() override
    {
        // The list goes while the manager, store and host it points to are still alive. The global
        // is cleared next, before the fixture's members are destroyed, so it does not outlive the
        // manager.
        list.reset();
        SetPentrixManager(nullptr);
    }
    // Fetches the server's group list into the list's client, then what the view's merge would
    // write: the server's state and mark on the stored group.
    void Synchronise(DWORD state)
    {
        ASSERT_TRUE(list->RequestPolicyGroupList(kTue, 0, 100, 0, text)) << text;
        ASSERT_TRUE(PumpUntilOrCap([&] { return lists.ServerGroup(groupId).has_value(); }));
        SPolicyGroup* stored = store.FindActiveGroup(groupId, kTue, 0);
        ASSERT_NE(stored, nullptr);
        // The state written is the caller's, not the fetched one, so it has to match what the peer
        // holds at that point: 10 after a submit or restart, 30 after a stop.
        stored->Set(head::kServerGroupStatus, state);
        for (STradeSignalItem& item : stored->Items())
            item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
        // Comes after the store was changed, so that the rows are rebuilt from the new state and
        // mark.
        list->Reload();
    }
    // Presses a button for row 1 and returns the text of the last box, or an empty string when the
    // boxes do not all come in time. The answers are those to the questions asked before the
    // request goes out, in order. They are queued ahead of the click because the boxes open while
    // it is being handled.
    std::string ClickAndAwait(int id, std::initializer_list<int> answers)
    {
        const std::size_t before = presenter.Boxes().size();
        for (int answer : answers)
            presenter.AnswerNextBox(answer);
        presenter.AnswerNextBox(IDOK);  // the answer's box
        CGridView* grid = list->ItemGrid()->Grid();
        (void)grid->SetFocusRow(1, false);
        grid->SetRowSelected(1, true);
        list->ItemGrid()->OnSelectionChanged(1);
        qobject_cast<QPushButton*>(list->GetDlgItem(id))->click();
        // Boxes add up over the whole test, so the wait counts from before. A stop as the first
        // click, with one IDYES, waits for 0 + 1 + 1 = 2 boxes.
        const std::size_t expected = before + answers.size() + 1;
        EXPECT_TRUE(PumpUntilOrCap([&] { return presenter.Boxes().size() >= expected; }));
        return presenter.Boxes().size() >= expected ? presenter.Boxes().back().text : std::string();
    }

    AccountFolderScope folders;
    kyvern_test::CKyvernChannelRig rig{[] {
        peers::trading::STradingServerPeerOptions options;
        options.fixtures = kyvern_test::RigFixtures();
        return options;
    }()};
    // Held by pointer because it can be made only after the rig has logged in.
    std::unique_ptr<CPolicyChannelManager> manager;
    ScriptedPresenter presenter;
    CPolicyClock clock;
    // Members are built in the order they are declared: the clock must stand before the calendar,
    // the settings before the store and the calendar before the lookups, since each takes the
    // former by reference.
    CTradeCalendar calendar{clock};
    CRichesManagerSetting settings;
    CPolicyGroupManager store{settings};
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    CWidgetWnd parent;
    std::unique_ptr<BuyWnd> list;
    ClientServerLists lists;
    std::int32_t groupId = 0;
    std::string text;
};

TEST_F(SubmittedBuyListFlow, ASubmittedGroupIsListedStoppedRestartedAndDeleted)
{
    SPolicyGroup group = policy_server_test::SubmittableBuyGroup(1, "A100200300");
    group.Set(head::kTimeBegin, DWORD{93000});
    group.Set(head::kTimeEnd, DWORD{150000});
    std::string error;
    ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
    groupId = group.Get(head::kGroupId);
    // A copy, so that submitting works on a group apart from the stored one.
    SPolicyGroup sent = *store.FindActiveGroup(groupId, kTue, 0);
    ASSERT_TRUE(list->AddPolicyGroup(sent, text)) << text;
    // The peer must hold the group before its list is asked for, or Synchronise could fetch a list
    // without it.
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.peer.PolicyGroupCount(kyvern_test::kAccount) == 1u; }));

    Synchronise(10);
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(ClickAndAwait(BuyWnd::kStop, {IDYES}), "该组条件单已停止");
    EXPECT_EQ(rig.peer.PolicyGroupState(kyvern_test::kAccount, groupId), 30);

    Synchronise(30);
    EXPECT_EQ(ClickAndAwait(BuyWnd::kRestart, {IDYES}), "重启成功！");
    EXPECT_EQ(rig.peer.PolicyGroupState(kyvern_test::kAccount, groupId), 10);

    Synchronise(10);
    EXPECT_EQ(ClickAndAwait(BuyWnd::kStop, {IDYES}), "该组条件单已停止");
    Synchronise(30);
    // Deleting asks two questions, so three boxes are awaited. The group then leaves both the
    // store and the rows without another Synchronise.
    EXPECT_EQ(ClickAndAwait(BuyWnd::kDelete, {IDYES, IDYES}), "该组条件单已删除");
    EXPECT_EQ(store.FindActiveGroup(groupId, kTue, 0), nullptr);
    EXPECT_EQ(list->RowCount(), 0);
}

}  // namespace
