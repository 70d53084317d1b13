// The sell tab against the trading-server peer's conditional-order book, logged in over a real
// channel: a stock sell group made for a held security, submitted, seen running in the
// submitted grid once the server's list is merged, stopped and deleted on the server. The sell
// editor stands in for its save and its submission (the list's own client sends the group).
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IPolicyServerLists.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COrderManagerDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellPaneMakers.h"
#include "Business/Pentrix/EndToEnd/PolicyChannelManager.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Securities/SecurityClass.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"
#include "support/Waits.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using policy_server_test::kTue;
namespace head = policy_group_field;
using P = CPrepareSellPolicyDlg;
using W = CSellPolicyWnd;

// The view's server lists, as its client last received them.
class ViewServerLists final : public IPolicyServerLists {
public:
    // Keeps a reference, so the client must outlive this object. Lookups read the client at the
    // time of the call and therefore see later refreshes.
    explicit ViewServerLists(const CRichesOrderManagerEx& client) : m_client(client) {}
    // Gives nothing in two cases: the client has no record for the id, or the record cannot be
    // read. The lookup stands first because it fills the record that the reader then takes apart.
    std::optional<STavroPolicyGroupGetListAItem> ServerGroup(std::int32_t groupId) const override
    {
        CRichesOrderManagerEx::GroupListRecord record{};
        STavroPolicyGroupGetListAItem item;
        if (!m_client.GetPolicyGroupListItem(groupId, record) || !ReadTavroPolicyGroupGetListAItem(record, item))
            return std::nullopt;
        return item;
    }
    // Elements that cannot be read are left out, so the result can be shorter than the client's
    // list. An empty result may also mean that the client has no list for the group.
    std::vector<STavroPolicyStatusItem> PolicyStatuses(std::int32_t groupId) const override
    {
        std::vector<CRichesOrderManagerEx::StatusElement> elements;
        std::vector<STavroPolicyStatusItem> out;
        if (!m_client.GetPolicyStatusList(groupId, elements))
            return out;
        for (const auto& element : elements) {
            STavroPolicyStatusItem item;
            if (ReadTavroPolicyStatusItem(element, item))
                out.push_back(item);
        }
        return out;
    }

private:
    const CRichesOrderManagerEx& m_client;
};

// Two clients share one channel and one store. The prepared list's client sends the groups, and
// the view's client fetches the server's lists, which are merged into the store before the panes
// are reloaded. The fixture plays the view and the sell editor itself.
class SellListFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(rig.ConnectAndLogin(), 1);
        manager = std::make_unique<CPolicyChannelManager>(*rig.helper);
        SetPentrixManager(manager.get());
        SetPentrixObject(object.get());
        // The calendar is built on the clock, so the time is set before the trade date is updated;
        // 100000 stands for 10:00.
        ASSERT_TRUE(clock.SetServerTime(kTue, 100000));
        calendar.UpdateTradeDate();
        store.SetDataManager(&calendar, &clock);
        store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        store.SetServerLists(&lists);
        // The store was constructed with these settings, so they are loaded before the groups are.
        settings.LoadForAccount(AccountFolderScope::kFund);
        ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
        lookups.codes = {{"600000", {"浦发银行", MarketWord("SHHQ")}}};
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->show();
        // Reads the dialog pointer when called, as the dialog is made further down.
        host.onReload = [this] { dialog->ReloadAllLists(); };

        SSubmittedSellSeams seams;
        // As the view answers it: the server's group list holds the id without the deleted mark.
        seams.listedOnServer = [this](std::int32_t id) {
            // Byte 287 is the deleted mark, so a record that is present but marked does not count
            // as listed.
            CRichesOrderManagerEx::GroupListRecord record{};
            return view.GetPolicyGroupListItem(id, record) && record[287] == 0;
        };
        // The editor's part: a new group is stored with the held quantity; a confirmed one is
        // sent through the list's own client, whose answer marks it submitted.
        seams.editors.runSellEditor = [this](SPolicyGroup& copy, int mode, int, CWnd*, BYTE) {
            // Filled on failure. The add branch turns a failure into a cancel without showing the
            // text; the submit branch prints it with the failed check.
            std::string text;
            if (mode == sell_editor_mode::kAdd) {
                // What the user enters: the daily sell type, the holding and one take profit.
                copy.Set(head::kSignalType, WORD{0});
                STradeSignalItem& item = *copy.Item(0);
                item.Set(stock_sell_field::kSellQty, std::int64_t{1000});
                item.SetText(signal_item_field::kSecuid, "A100200300");
                item.SetText(signal_item_field::kMarket, "1");
                // In ten-thousandths: a cost of 10.00, and below a previous close of 10.1234.
                item.Set(stock_sell_field::kBuyCostPrice, std::int64_t{100000});
                item.Set(stock_sell_field::kBuyDate, DWORD{20261214});
                item.Set(stock_sell_field::kBuyTime, DWORD{20261214});
                item.Set(stock_sell_field::kPreClose, std::int64_t{101234});
                item.Set(take_profit_method_field::kOrderType, WORD{10});
                CSellConditionEntry profit = item.Entry(ESellCondition::TakeProfit, 0);
                profit.Set(cond_entry_field::kEnabled, DWORD{1});
                // In hundredths of a percent, on the scale where 500 is 5 %, so 2500 is a take
                // profit at 25 %.
                profit.Set(stop_loss_field::kLine, 2500);
                (void)item.SetCondCount(ESellCondition::TakeProfit, 1);
                // OK tells the list that the group is stored; a refused group ends like a
                // cancelled editor.
                return store.AddPolicyGroup(copy, text) ? IDOK : IDCANCEL;
            }
            // Modes other than adding and confirming a submission end as cancelled and leave the
            // group untouched.
            if (mode != sell_editor_mode::kConfirmSubmit)
                return IDCANCEL;
            // The pane pointer is read when the editor is run, after SetUp has filled it in. A
            // true result means that the request went out; the server's verdict comes later in a
            // message box.
            const bool sent = prepared->AddPolicyGroup(copy, text);
            EXPECT_TRUE(sent) << text;
            return sent ? IDOK : IDCANCEL;
        };
        // The dialog's ini file lies in this test's temporary folder, which keeps its settings
        // apart from those of other tests.
        dialog = std::make_unique<COrderManagerDlg>(folder.Path() + "win.ini");
        // The makers are installed before Create so that the sell panes can be built with them.
        // The parts are put together on demand from pointers to fixture members.
        InstallSellPaneMakers(
            *dialog,
            [this] { return SPreparedListParts{&store, &lookups, &calendar, &settings, &host, manager.get()}; }, seams);
        ASSERT_TRUE(dialog->Create(&parent));
        dialog->SelectSideTab(false);
        // dynamic_cast gives null both for an absent pane and for one of another type; the
        // assertions below stop the test before either pointer is used.
        prepared = dynamic_cast<P*>(dialog->Pane(EOrderManagerPane::PreparedSell));
        submitted = dynamic_cast<W*>(dialog->Pane(EOrderManagerPane::SubmittedSell));
        ASSERT_NE(prepared, nullptr);
        ASSERT_NE(submitted, nullptr);
        (void)viewWindow.CreateWidgetWindow(nullptr);
        view.Init(&viewWindow, manager.get());
        view.SetDataManager(&calendar);
        view.SetGroupStore(&store);
        // Trade events reach the view through this window. Without the forwarding the view would
        // not take in the answers to its requests, and Refresh would wait until its cap.
        viewWindow.OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return view.OnTradeEvent(w, l); });
    }
    void TearDown() override
    {
        // The view and the dialog are let go while the global object and manager are still set;
        // those pointers are cleared afterwards.
        view.ResetData();
        dialog.reset();
        SetPentrixObject(nullptr);
        SetPentrixManager(nullptr);
    }
    // The view's refresh: the server's group or status list of today merged into the store,
    // once it shows the group in the state expected; then the lists reloaded.
    void Refresh(bool statusOnly, BYTE state)
    {
        std::string text;
        ASSERT_TRUE(statusOnly ? view.RequestPolicyStatusList(kTue, 0, 100, 0, text)
                               : view.RequestPolicyGroupList(kTue, 0, 100, 0, text))
            << text;
        CRichesOrderManagerEx::GroupListRecord record{};
        // Byte 125 + 8 = 133 holds the group's state. Waiting for the value and not just for a
        // record matters on the second refresh, where the record of the first, with state 10, may
        // still be there while 30 is expected.
        ASSERT_TRUE(
            PumpUntilOrCap([&] { return view.GetPolicyGroupListItem(groupId, record) && record[125 + 8] == state; }));
        // The merge follows the wait because it works from what the view has received, and the
        // reload follows the merge so that the panes show the merged state.
        store.SyncServerGroups(false, 0, kTue);
        dialog->ReloadAllLists();
    }
    // Clicks a button with the answers lined up beforehand and returns the text of the first box
    // opened during the click, or an empty string if there was none. Answers left over serve boxes
    // that come later, such as the server's result.
    std::string Click(CWidgetWnd& window, int id, std::initializer_list<int> answers)
    {
        const std::size_t before = presenter.Boxes().size();
        for (int answer : answers)
            presenter.AnswerNextBox(answer);
        qobject_cast<QPushButton*>(window.GetDlgItem(id))->click();
        return presenter.Boxes().size() > before ? presenter.Boxes()[before].text : std::string();
    }
    // Waits until there are more boxes than the given count and returns the newest text. The count
    // must be taken before the action, or a box that is already open would be missed. A timeout is
    // recorded as a failure, and the last text so far is returned.
    std::string LastBoxOnceAnswered(std::size_t before)
    {
        EXPECT_TRUE(PumpUntilOrCap([&] { return presenter.Boxes().size() > before; }));
        return presenter.Boxes().empty() ? std::string() : presenter.Boxes().back().text;
    }

    AccountFolderScope folders;
    TempFolder folder;
    kyvern_test::CKyvernChannelRig rig{[] {
        peers::trading::STradingServerPeerOptions options;
        options.fixtures = kyvern_test::RigFixtures();
        return options;
    }()};
    std::unique_ptr<CPolicyChannelManager> manager;
    std::unique_ptr<CPentrixObject> object = std::make_unique<CPentrixObject>(SPentrixDialogFactories{});
    ScriptedPresenter presenter;
    // The order of these members matters: the calendar is built on the clock, the store on the
    // settings, and the server lists on the view, so each must be declared after what it refers
    // to.
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
    CRichesManagerSetting settings;
    CPolicyGroupManager store{settings};
    // The conditional-order view's part: the server's lists.
    CWidgetWnd viewWindow;
    policy_server_test::LoggingOrderManager view;
    ViewServerLists lists{view};
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    CWidgetWnd parent;
    std::unique_ptr<COrderManagerDlg> dialog;
    // Both panes belong to the dialog, so these pointers are no longer valid once the dialog is
    // reset.
    P* prepared = nullptr;
    W* submitted = nullptr;
    // Refresh waits for the record of this id, so the test sets it before the first refresh.
    std::int32_t groupId = 0;
};

// Follows one group through its life: stored, submitted with state 10, stopped with state 30, then
// deleted. The peer's state is checked as well as the panes after submitting and stopping.
TEST_F(SellListFlow, AHeldStockIsSoldByAGroupSubmittedStoppedAndDeleted)
{
    // Runs the editor seam in its add mode. The row is expected at once, since storing the group
    // needs no answer from the server.
    prepared->OpenSellGroupForCode("600000");
    ASSERT_EQ(prepared->RowCount(), 1) << "made and listed";
    const SPolicyGroup* group = prepared->GroupOfRow(1);
    // The id is copied because it is still needed after the group has been deleted from the store.
    groupId = group->Get(head::kGroupId);
    EXPECT_EQ(group->Item(0)->Text(signal_item_field::kStockCode), "600000");
    EXPECT_EQ(submitted->RowCount(), 0);

    // The buttons act on the selected group, so it is located before the click.
    prepared->LocateGroup(kTue, groupId);
    // The count before submitting, here called n, also serves the stop below: the submission's box
    // makes n + 1, the stop question n + 2 and its result n + 3, which is why that wait uses
    // before + 2.
    std::size_t before = presenter.Boxes().size();
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(prepared->GetDlgItem(P::kSubmit))->click();
    EXPECT_EQ(LastBoxOnceAnswered(before), "条件单提交完成");
    EXPECT_EQ(rig.peer.PolicyGroupState(kyvern_test::kAccount, groupId), 10);

    // The submitted pane shows the group after the server's list has been merged, so the refresh
    // comes before the row check.
    Refresh(false, 10);
    ASSERT_EQ(submitted->RowCount(), 1) << "submitted and listed by the server";
    submitted->LocateGroup(kTue, groupId);
    QString state;
    COLORREF colour = 0;
    int format = 0;
    // Column 3 holds the state text. The check compares its beginning, so further text in the cell
    // does not matter.
    ASSERT_TRUE(submitted->GroupGrid()->GetCellText(1, 3, &state, &colour, &format));
    EXPECT_TRUE(state.startsWith(QString::fromUtf8("运行中"))) << state.toStdString();

    // rfind with position 0 can match at the start alone, so a result of 0 means that the question
    // begins with this text.
    EXPECT_EQ(Click(*submitted, W::kStop, {IDOK, IDOK}).rfind("是否停止 600000", 0), 0u);
    EXPECT_EQ(LastBoxOnceAnswered(before + 2), "该组条件单已停止");
    EXPECT_EQ(rig.peer.PolicyGroupState(kyvern_test::kAccount, groupId), 30);

    // This time the status list is requested, and the wait is for the stopped state, 30.
    Refresh(true, 30);
    ASSERT_EQ(submitted->RowCount(), 1);
    submitted->LocateGroup(kTue, groupId);
    // The count is taken anew. Deleting goes through three boxes, and the third, awaited with
    // before + 2, reports the deletion.
    before = presenter.Boxes().size();
    (void)Click(*submitted, W::kDelete, {IDOK, IDOK, IDOK});
    EXPECT_EQ(LastBoxOnceAnswered(before + 2), "该组条件单已删除");
    EXPECT_EQ(store.FindActiveGroup(groupId, kTue, 1), nullptr);
    EXPECT_EQ(submitted->RowCount(), 0);
    // A deleted group must not fall back into the prepared list, so both panes have to be empty.
    EXPECT_EQ(prepared->RowCount(), 0);
}

}  // namespace
