/*
 * Runs the two sell panes inside a real manager dialog and checks that they stay in step with each
 * other and with the store. A test adds its groups first and then calls Open, which installs the
 * pane makers, creates the dialog and fetches both panes from it. Actions in one pane reach the
 * other through the dialog's messages, so the tests pump the event queue before they look at the
 * result. Server answers are made by hand from the request that the recording manager kept.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/SellPaneMakers.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"

#include "Business/Pentrix/ConditionalOrder/Windows/COrderManagerDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellListTestKit.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/Plugin/PluginFont.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/PostedRecord.h"
#include "support/TempFolder.h"
#include "support/WholeControls.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace sell_list_test;
namespace head = policy_group_field;

// The manager dialog's sell tab with both sell panes, the prepared list over the submitted grid.
class SellTab : public SellListFixture {
protected:
    void SetUp() override
    {
        SellListFixture::SetUp();
        // A reload can be asked for when no dialog exists, before Open or after a reset, hence the
        // null check.
        host.onReload = [this] {
            if (dialog != nullptr)
                dialog->ReloadAllLists();
        };
    }
    void TearDown() override
    {
        // The dialog goes first, while the globals and the fixture members its panes were given
        // are still in place.
        dialog.reset();
        SellListFixture::TearDown();
    }
    void Open()
    {
        dialog = std::make_unique<COrderManagerDlg>(folder.Path() + "win.ini");
        dialog->SetGroupStore(&store);
        // The makers have to be installed before Create, and the parts are fetched through a
        // callback when a pane needs them.
        InstallSellPaneMakers(*dialog, [this] { return Parts(); }, {});
        ASSERT_TRUE(dialog->Create(&parent));
        dialog->SelectSideTab(false);
        submitted = dynamic_cast<CSellPolicyWnd*>(dialog->Pane(EOrderManagerPane::SubmittedSell));
        prepared = dynamic_cast<CPrepareSellPolicyDlg*>(dialog->Pane(EOrderManagerPane::PreparedSell));
        // A failed ASSERT leaves Open but not the test that called it.
        ASSERT_NE(submitted, nullptr);
        ASSERT_NE(prepared, nullptr);
    }
    // A click on a data row of the prepared list.
    void ClickPrepared(int row)
    {
        // Plays the steps of a mouse click by hand: focus, selection, then the notification. Data
        // rows count from 1, so ClickPrepared(2) is the second group. Pumping events at the end
        // delivers what the selection change posted.
        CGridView* grid = prepared->GroupGrid()->Grid();
        grid->ClearSelection(false);
        (void)grid->SetFocusRow(row, false);
        grid->SetRowSelected(row, true);
        prepared->GroupGrid()->OnSelectionChanged(row);
        QCoreApplication::processEvents();
    }
    [[nodiscard]] const SPolicyGroup* SubmittedFocus() const
    {
        return submitted->GroupOfRow(submitted->GroupGrid()->Grid()->GetFocusRow());
    }

    TempFolder folder;
    std::unique_ptr<COrderManagerDlg> dialog;
    // Both pane pointers are borrowed from the dialog and dangle once it is reset; Open sets them
    // anew.
    CSellPolicyWnd* submitted = nullptr;
    CPrepareSellPolicyDlg* prepared = nullptr;
};

TEST_F(SellTab, AClickInThePreparedListSelectsTheSameGroupAbove)
{
    Add(Submitted(1));
    Add(Submitted(2));
    Open();
    ASSERT_EQ(prepared->RowCount(), 2);
    ASSERT_EQ(submitted->RowCount(), 2);
    ClickPrepared(2);
    ASSERT_NE(SubmittedFocus(), nullptr);
    EXPECT_EQ(SubmittedFocus()->Get(head::kGroupId), prepared->GroupOfRow(2)->Get(head::kGroupId));
}

TEST_F(SellTab, ALocateForAGroupAReloadRemovedSelectsNothing)
{
    Add(Submitted(1));
    Add(Submitted(2));
    Open();
    // Focus starts on group 1, which survives the reload, so the empty focus at the end comes from
    // the request for group 2 and not from group 1 having gone.
    submitted->LocateGroup(kTue, 1);
    // Here the id comes before the date, while the packed key below takes the date first.
    store.MarkGroupDeleted(2, kTue);
    dialog->ReloadAllLists();
    (void)plat::PostMessage(dialog->GetSafeHwnd(), WM_ORDERMGR_LOCATE_SELLGROUP, 1, PackGroupKey({kTue, 2}));
    QCoreApplication::processEvents();
    EXPECT_EQ(SubmittedFocus(), nullptr);
    EXPECT_EQ(submitted->RowCount(), 1);
}

TEST_F(SellTab, DeletingAStoppedSubmittedGroupStopsItOnTheServerAndDeletesOnTheAnswer)
{
    Add(Submitted(1, 30));
    Add(Submitted(2, 10));
    Open();
    // The delete button works on the located group, so group 1 is picked first.
    prepared->LocateGroup(kTue, 1);
    (void)Click(*prepared, CPrepareSellPolicyDlg::kDelete, {IDYES});
    QCoreApplication::processEvents();
    ASSERT_EQ(manager.sent.size(), 1u);
    ASSERT_TRUE(submitted->PendingDelete().has_value());
    EXPECT_EQ(submitted->PendingDelete()->groupId, 1);
    EXPECT_NE(store.FindActiveGroup(1, kTue, 1), nullptr) << "unchanged until the answer";

    const SentRequest& request = manager.sent.back();
    // The answer is 12 bytes: date (4), group id (4), one byte and three zeros. The event repeats
    // the id and code of the recorded request so that the pane can tie the answer to its pending
    // delete.
    std::vector<BYTE> body = CBytes().U32(kTue).U32(1).U8(1).Zero(3).Take();
    const Event event(KyvernEventAnswer, request.id, submitted->GetSafeHwnd(), static_cast<WORD>(request.code),
                      std::move(body));
    // Queued before the event is handed over, since handling it shows the box checked below.
    presenter.AnswerNextBox(IDOK);
    (void)submitted->OnTradeEvent(event.Param(), 0);
    EXPECT_EQ(presenter.Boxes().back().text, "该组条件单已删除");
    EXPECT_EQ(store.FindActiveGroup(1, kTue, 1), nullptr);
    EXPECT_EQ(prepared->RowCount(), 1);
    EXPECT_EQ(submitted->RowCount(), 1);
}

// On a window as narrow as the view on a 1024×768 screen and on a wide one, at 96 and 120 dpi,
// the sell tab's button rows show every control whole (the prepared list's note included) and
// apart from the others, and the submitted list's title stays clear of its buttons.
TEST_F(SellTab, ButtonRowsShowEveryControlWholeOnNarrowAndWideWindowsAtBothDpiValues)
{
    PentrixTestHost dpiHost;
    SetPluginHost(&dpiHost);
    SetPentrixHost(&dpiHost);
    // The narrowest width is the same window at both settings: 640 × 120 / 96 = 800.
    for (const auto& [dpi, width] :
         {std::pair{96, 640}, std::pair{96, 840}, std::pair{96, 1300}, std::pair{120, 800}, std::pair{120, 1300}}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi, " << width);
        // Set before Open so that the controls are created and laid out for this dpi.
        dpiHost.dpi = dpi;
        Open();
        dialog->GetWidget()->resize(width, 600);
        dialog->GetWidget()->show();
        QCoreApplication::processEvents();
        for (CWidgetWnd* pane : {static_cast<CWidgetWnd*>(submitted), static_cast<CWidgetWnd*>(prepared)})
            EXPECT_THAT(CutOrCoveredControls(*pane->GetWidget()), testing::IsEmpty());
        QWidget* view = submitted->GetDlgItem(CSellPolicyWnd::kView);
        const int titleRight = ScaleByDpi(10, dpi) +
                               QFontMetrics(MakePluginFont(dpi)).horizontalAdvance(QString::fromUtf8("已提交条件单"));
        EXPECT_LT(titleRight, view->x());
        dialog.reset();
    }
    // The host is a local of this test, so both globals must let go of it before it is destroyed.
    SetPentrixHost(nullptr);
    SetPluginHost(nullptr);
}

}  // namespace
