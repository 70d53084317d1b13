// The prepared buy list against the trading-server peer's conditional-order book, logged in
// with product 3 over a real channel: a group of two securities made in the buy-group dialog
// through the item editor, saved, listed, submitted and seen submitted; a group the server
// reports deleted by another client asked about instead of sent.
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/EndToEnd/PolicyWindowFlow.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Securities/SecurityClass.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The id used in the peer's starting book. The fixture text in the constructor spells the same
// number, so the two must be changed together, or the second test waits for a record that does not
// come.
constexpr std::int32_t kDeletedElsewhere = 93000001;
using D = CCommitPolicyDlg;
using E = CEditPolicyDlg;

// Adds the prepared list window to the shared flow. The scripted dialog handlers are registered
// before the click that opens their dialog, because a modal dialog blocks the click until its
// handler has closed it.
class PreparedBuyListFlow : public PolicyWindowFlow {
protected:
    // The book starts with one group of the test account dated kTue, which the second line then
    // marks as deleted.
    PreparedBuyListFlow()
        : PolicyWindowFlow("group 100200300 20261215 93000001 1 1\n"
                           "deleted 100200300 20261215 93000001\n")
    {
    }
    void SetUp() override
    {
        SetUpFlow();
        // MarketWord gives the market of each code. 600000 is the Shanghai security and 000001 the
        // Shenzhen one, which later decides the shareholder account of each item.
        lookups.codes = {{"600000", {"浦发银行", MarketWord("SHHQ")}}, {"000001", {"平安银行", MarketWord("SZHQ")}}};
        lookups.preCloses = {{"600000", 10.0f}, {"000001", 12.0f}};
        // The callback reads the list pointer when it runs, so it can be set before the window
        // exists, but a reload must not come before the next statement.
        host.onReload = [this] { list->Reload(); };
        // The window receives plain pointers to fixture members and owns none of them, so they
        // must outlive it.
        list = std::make_unique<CPreparePolicyDlg>(
            SPreparedListParts{&store, &lookups, &calendar, &settings, &host, manager.get()});
        ASSERT_TRUE(list->Create(&parent));
    }
    void TearDown() override
    {
        // The window goes first, while the global manager is still set; the base teardown then
        // clears that pointer.
        list.reset();
        PolicyWindowFlow::TearDown();
    }
    // As a click on the first row does; the next buy-group dialog confirms its submission.
    void SelectFirstRowAndConfirmTheNextSubmission()
    {
        // Row 1 is the first data row, so a group has to be listed before this helper is called.
        CGridView* grid = list->ItemGrid()->Grid();
        (void)grid->SetFocusRow(1, false);
        grid->SetRowSelected(1, true);
        // The selection handler is called directly, so the list knows the chosen row before the
        // submit button is clicked.
        list->ItemGrid()->OnSelectionChanged(1);
        // This is just a registration. It runs when the caller's later click on submit opens the
        // dialog.
        presenter.RunNextDialog([](CDialog& dialog) {
            qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
            return dialog.GetModalResult();
        });
    }
    // The editor of the dialog adds one security.
    void AddThroughTheEditor(CDialog& dialog, const char* code, const char* price, const char* preClose)
    {
        // Registered while the outer dialog's own handler is running: the click on Add below opens
        // the editor on top of it and comes back once the editor has closed. The texts are
        // captured as pointers, which suits the string literals passed in.
        presenter.RunNextDialog([=](CDialog& editor) {
            const auto type = [&](int id, const char* text) {
                qobject_cast<QLineEdit*>(editor.GetDlgItem(id))->setText(QString::fromUtf8(text));
            };
            type(E::kCode, code);
            type(E::kFirstPrice, price);
            type(E::kFirstQty, "1000");
            type(E::kPreClose, preClose);
            qobject_cast<QPushButton*>(editor.GetDlgItem(IDOK))->click();
            return editor.GetModalResult();
        });
        qobject_cast<QPushButton*>(dialog.GetDlgItem(D::kAdd))->click();
    }

    std::unique_ptr<CPreparePolicyDlg> list;
};

TEST_F(PreparedBuyListFlow, AGroupOfTwoSecuritiesIsSavedSubmittedAndMarked)
{
    presenter.RunNextDialog([this](CDialog& dialog) {
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
        // emitted by hand for the dialog to react to the period.
        auto* period = qobject_cast<QComboBox*>(dialog.GetDlgItem(D::kPeriod));
        period->setCurrentIndex(0);
        emit period->activated(0);
        AddThroughTheEditor(dialog, "600000", "9.8", "10");
        AddThroughTheEditor(dialog, "000001", "11.5", "12");
        // The funds are entered in units of ten thousand: 1.2 here becomes the 12000.0 checked in
        // the stored group.
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(D::kFunds))->setText("1.2");
        qobject_cast<QPushButton*>(dialog.GetDlgItem(D::kSave))->click();
        // The dialog is left through Cancel, so the rows expected below must come from the save
        // itself.
        qobject_cast<QPushButton*>(dialog.GetDlgItem(IDCANCEL))->click();
        return dialog.GetModalResult();
    });
    qobject_cast<QPushButton*>(list->GetDlgItem(CPreparePolicyDlg::kAdd))->click();
    // The list has a row per security, so a single group with two items fills two rows.
    ASSERT_TRUE(PumpUntilOrCap([&] { return list->RowCount() == 2; })) << "saved and listed";
    // This points at the listed group and is not a copy, which is how the marks set by the
    // submission become visible through it further down.
    const SPolicyGroup* group = list->GroupOfRow(1);
    // The account follows the market of the item: the Shanghai security gets the one with the A
    // prefix, the Shenzhen security the one with the 0 prefix.
    EXPECT_EQ(group->Item(0)->Text(signal_item_field::kSecuid), "A100200300");
    EXPECT_EQ(group->Item(1)->Text(signal_item_field::kSecuid), "0100200300");
    EXPECT_DOUBLE_EQ(group->Get(policy_group_field::kOccupiedFunds), 12000.0);

    SelectFirstRowAndConfirmTheNextSubmission();
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(list->GetDlgItem(CPreparePolicyDlg::kSubmit))->click();
    // The completion box depends on the peer's answer, so it comes some time after the click and
    // has to be waited for.
    ASSERT_TRUE(PumpUntilOrCap([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().text, "条件单提交完成");
    // The peer still counts the group marked deleted, hence 1 + 1 = 2.
    EXPECT_EQ(rig.peer.PolicyGroupCount(kyvern_test::kAccount), 2u) << "the fixture's and the new one";
    // all_of also holds for an empty range; the reads of items 0 and 1 above establish that there
    // is something to check.
    EXPECT_TRUE(std::ranges::all_of(group->Items(), [](const auto& item) { return item.IsServerMarked(); }));
    EXPECT_FALSE(list->GetDlgItem(CPreparePolicyDlg::kSubmit)->isEnabled());
}

TEST_F(PreparedBuyListFlow, AGroupDeletedByAnotherClientIsAskedAboutAndNotSent)
{
    // The store still holds the group the other client deleted; the view has the server's list.
    STradeSignalItem item = BuyItem("600000", 98000, 1000);
    item.SetText(signal_item_field::kMarket, "1");
    // Prices are stored in ten-thousandths, so 100000 is the 10.0 that the lookups give as this
    // security's previous close.
    item.Set(buy_field::kPreClose, 100000);
    SPolicyGroup held = Group(0, kDeletedElsewhere, kTue, {item});
    held.Set(policy_group_field::kGroupNo, 1);
    held.Set(policy_group_field::kTimeBegin, DWORD{93000});
    held.Set(policy_group_field::kTimeEnd, DWORD{150000});
    held.Set(policy_group_field::kOccupiedFunds, 10000.0);
    std::string text;
    ASSERT_TRUE(store.AddPolicyGroup(held, text)) << text;
    ASSERT_TRUE(list->RequestPolicyGroupList(kTue, 0, 100, 0, text)) << text;
    // The request merely starts the download. The record can be read once the answer has been
    // pumped through, and its byte 287 is the deleted mark.
    CRichesOrderManagerEx::GroupListRecord record{};
    ASSERT_TRUE(PumpUntilOrCap([&] { return list->GetPolicyGroupListItem(kDeletedElsewhere, record); }));
    ASSERT_EQ(record[287], 1) << "deleted on the server";
    // The fake host keeps its own set of deleted ids, which is filled by hand to agree with the
    // record just received.
    host.deletedOnServer.insert(kDeletedElsewhere);
    // The group was put straight into the store, so the list is reloaded before its first row is
    // selected.
    list->Reload();

    SelectFirstRowAndConfirmTheNextSubmission();
    presenter.AnswerNextBox(IDYES);
    // 6112 is the request that carries a new group. The count is taken just before the click, so
    // an equal count afterwards proves that the submission sent none.
    const std::size_t received = rig.peer.CountReceived(6112);
    qobject_cast<QPushButton*>(list->GetDlgItem(CPreparePolicyDlg::kSubmit))->click();
    // No waiting here: the question has to appear within the click, without an answer from the
    // server.
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text,
              "系统检测到您可能在其他客户端删除过相同的条件单，在本客户端需删除后重新导入才能提交，是否删除？");
    EXPECT_EQ(store.FindActiveGroup(kDeletedElsewhere, kTue, 0), nullptr);
    EXPECT_EQ(list->RowCount(), 0u);
    EXPECT_EQ(rig.peer.CountReceived(6112), received) << "nothing sent";
}

}  // namespace
