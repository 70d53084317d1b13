/*
 * Runs the sell policy editor through its modal loop and checks that the group's condition
 * entries, the panel area and the chooser stay in step. The script of a test runs in a callback
 * handed to the presenter before DoModal, and the callback ends the dialog itself. Most tests put
 * a stub in place of the panel area and compare the calls it logged, as "+type/index" or
 * "-type/index"; one lets the editor build its own panels. Removals started by a click finish
 * later, so those tests pump the event queue before they look.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyConfig.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgWXTSUseEasy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CFallBackPanel.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace sell_editor_test;

// The editor in mode 0 on the conditions, its panels stood in for.
class SellEditorConditions : public SellEditorFixture {
protected:
    // The editor lives for this one call and its modal result is dropped, so a script has to make
    // its checks on the dialog while it runs. What must outlast the editor is read afterwards from
    // group, data or area.
    void RunEditor(const std::function<void(CDlgSellPolicy&)>& script)
    {
        CDlgSellPolicy editor(&group, 0, 1, nullptr);
        editor.SetDataSource(&data);
        editor.SetConditionArea(&area);
        presenter.RunNextDialog([&](CDialog& d) {
            Show(editor);
            script(editor);
            d.EndDialog(IDCANCEL);
            return IDCANCEL;
        });
        (void)editor.DoModal();
    }
    // Runs the chooser from the editor's button with the types ticked, then OK.
    void Choose(CDlgSellPolicy& d, std::initializer_list<int> ticked, std::vector<bool>* shownTicks = nullptr)
    {
        // Set up before the click below, since the click opens the chooser and returns after this
        // callback has run.
        presenter.RunNextDialog([&](CDialog& chooser) {
            // Types count from 1 and the box ids from 0, so type 3 is found at kTypeBoxIds[2].
            for (int type = 1; type <= 7; ++type) {
                auto* box = qobject_cast<QCheckBox*>(
                    chooser.GetDlgItem(CDlgSellPolicyConfig::kTypeBoxIds[static_cast<std::size_t>(type - 1)]));
                // Read before setChecked, so the vector holds the ticks the chooser opened with,
                // in type order.
                if (shownTicks != nullptr)
                    shownTicks->push_back(box->isChecked());
                box->setChecked(std::find(ticked.begin(), ticked.end(), type) != ticked.end());
            }
            qobject_cast<QPushButton*>(chooser.GetDlgItem(IDOK))->click();
            // A refused choice leaves the chooser running after OK. It is ended here, or the click
            // that opened it would have no dialog result to return with.
            if (chooser.IsModalRunning())
                chooser.EndDialog(IDCANCEL);
            return chooser.GetModalResult();
        });
        qobject_cast<QPushButton*>(d.GetDlgItem(CDlgSellPolicy::kConditionsId))->click();
    }
    // Asks the item and not the area, so a test can tell a missing entry from a missing panel.
    [[nodiscard]] int Count(ESellCondition condition) const { return group.Item(0)->CondCount(condition); }

    SPolicyGroup group = SellGroup("600000");
    StubArea area;
};

TEST_F(SellEditorConditions, ChooserTakesElevenAndRefusesNineteenWithTheListing)
{
    RunEditor([&](CDlgSellPolicy& d) {
        // Five fall-back-1 entries and one stop loss: ticking all the others makes 5 + 6.
        area.panels = {{1, 1}, {3, 5}};
        std::vector<bool> shown;
        // The chooser opens with types 1 and 3 ticked because the area reports panels for them.
        // Ticking the rest gives 5 + 1 + 5 new ones = 11 conditions, within the limit of 15.
        Choose(d, {1, 2, 3, 4, 5, 6, 7}, &shown);
        EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, false, false, false}));
        // Types 1 and 3 keep what they have; each newly ticked type gets one panel, at index 0.
        EXPECT_EQ(area.panelCalls, (std::vector<std::string>{"+2/0", "+4/0", "+5/0", "+6/0", "+7/0"}));
        EXPECT_TRUE(presenter.Boxes().empty());
        EXPECT_TRUE(d.IsModified());

        // Five entries in each of types 3, 4 and 5 with the other four: 19.
        area.panels = {{1, 1}, {2, 1}, {3, 5}, {4, 5}, {5, 5}, {6, 1}, {7, 1}};
        area.panelCalls.clear();
        // The refusal shows a message box from inside the click, so its answer has to be queued
        // first.
        presenter.AnswerNextBox(IDOK);
        Choose(d, {1, 2, 3, 4, 5, 6, 7});
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text,
                  "按当前所选项，条件总数将超限。\r\n每组条件单最多可有15个条件,当前已有条件：\r\n\r\n"
                  "止损：1个\r\n止盈：1个\r\n回落卖出1：5个\r\n回落卖出2：5个\r\n"
                  "回落卖出3：5个\r\n扩展回落卖出：1个\r\n超时卖出：1个\r\n");
        // The limit is tested before the choice is applied, so a refused choice asks nothing of
        // the area.
        EXPECT_TRUE(area.panelCalls.empty());
    });
}

TEST_F(SellEditorConditions, UntickingAFallBackTypeRemovesEveryEntry)
{
    RunEditor([&](CDlgSellPolicy& d) {
        // The entries take indexes 0 to 2; the calls logged for them are cleared below, so that
        // the removals stand alone.
        for (int i = 0; i < 3; ++i)
            d.AddRemoveCondition(true, 3, i);
        ASSERT_EQ(Count(ESellCondition::FallBack1), 3);
        area.panelCalls.clear();
        Choose(d, {});
        QCoreApplication::processEvents();  // the panels go once the click has returned
        // All five places of the type are asked for, though three are filled. Going from 4 down to
        // 0 matters because a removal moves later entries down: from 0 upwards, the entry that
        // slid into place 0 would be passed over.
        EXPECT_EQ(area.panelCalls, (std::vector<std::string>{"-3/4", "-3/3", "-3/2", "-3/1", "-3/0"}));
        EXPECT_EQ(Count(ESellCondition::FallBack1), 0);
    });
}

TEST_F(SellEditorConditions, EntriesAreAddedWithTheDefaultBoundAndRemovedWithoutAGap)
{
    // New entries take their upper-bound choice from this setting, so 1 here must show up as
    // kNoUpperBound 1 in each of them.
    data.boundStyle = 1;
    RunEditor([&](CDlgSellPolicy& d) {
        for (int i = 0; i < 6; ++i)  // the sixth finds the table full
            d.AddRemoveCondition(true, 4, 0);
        ASSERT_EQ(Count(ESellCondition::FallBack2), 5);
        // Index 0 was passed each time, yet the entries went to the next free place, and the sixth
        // call reached neither the item nor the area.
        EXPECT_EQ(area.panelCalls, (std::vector<std::string>{"+4/0", "+4/1", "+4/2", "+4/3", "+4/4"}));
        STradeSignalItem& item = *group.Item(0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(item.Entry(ESellCondition::FallBack2, i).Get(fall_back1_field::kNoUpperBound), 1) << i;
            // Marks the entries 0, 100, 200, 300 and 400, so that a later check can tell which one
            // moved.
            item.Entry(ESellCondition::FallBack2, i).Set(fall_back2_field::kRangeRiseLow, 100 * i);
        }
        d.AddRemoveCondition(true, 6, 0);
        EXPECT_EQ(item.Entry(ESellCondition::ExtendedFallBack, 0).Get(ext_fall_back_field::kNoUpperBound), 1);

        // Taken off the end, so the entries left are still marked 0, 100 and 200.
        d.AddRemoveCondition(false, 4, 4);
        d.AddRemoveCondition(false, 4, 3);
        ASSERT_EQ(Count(ESellCondition::FallBack2), 3);
        // Removing the second of three moves the third into its place.
        d.AddRemoveCondition(false, 4, 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(Count(ESellCondition::FallBack2), 2);
        EXPECT_EQ(item.Entry(ESellCondition::FallBack2, 0).Get(fall_back2_field::kRangeRiseLow), 0);
        EXPECT_EQ(item.Entry(ESellCondition::FallBack2, 1).Get(fall_back2_field::kRangeRiseLow), 200);
        // The marks 0, 100, 200 become 0, 200 and a cleared place. Without the clearing, the old
        // 200 would still lie behind the count and could turn up in the next entry added.
        EXPECT_EQ(item.Entry(ESellCondition::FallBack2, 2).Get(fall_back2_field::kRangeRiseLow), 0);
        EXPECT_EQ(area.panelCalls.back(), "-4/1");
    });
}

// Works on real panels: the entries are written into the group before the editor is built, and the
// editor makes one panel for each from the stored count.
TEST_F(SellEditorConditions, APanelsOwnRemoveButtonTakesItsEntryAndThePanel)
{
    STradeSignalItem& item = *group.Item(0);
    for (int i = 0; i < 2; ++i) {
        // The entry is a view into the item's bytes, so these writes land in the group although
        // the variable is local.
        CSellConditionEntry entry = item.Entry(ESellCondition::FallBack1, i);
        entry.Set(cond_entry_field::kEnabled, DWORD{1});
        // The values 1000 and 2000 show later which of the two entries survived.
        entry.Set(fall_back1_field::kFallBack, 1000 * (i + 1));
    }
    (void)item.SetCondCount(ESellCondition::FallBack1, 2);
    // No SetConditionArea here, so the editor uses its own area and OwnConditionArea() has a host
    // to give.
    CDlgSellPolicy editor(&group, 0, 1, nullptr);
    editor.SetDataSource(&data);
    presenter.RunNextDialog([&](CDialog& d) {
        Show(editor);
        CDlgSellPolicyScroll& host = editor.OwnConditionArea()->Host();
        EXPECT_EQ(host.CountPanels(3), 2);
        if (ISellPolicyTypeWnd* first = host.Panel(3, 0); first != nullptr)
            qobject_cast<QPushButton*>(first->GetWnd()->GetDlgItem(CFallBackPanel::kRemoveId))->click();
        // The clicked button belongs to the panel that is to go, so the removal waits until the
        // click handler has returned and runs from the event queue.
        QCoreApplication::processEvents();
        EXPECT_EQ(host.CountPanels(3), 1);
        EXPECT_EQ(item.CondCount(ESellCondition::FallBack1), 1);
        // The second entry has moved to index 0 and brought its 2000 along, in step with the one
        // panel left.
        EXPECT_EQ(item.Entry(ESellCondition::FallBack1, 0).Get(fall_back1_field::kFallBack), 2000);
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    (void)editor.DoModal();
}

TEST_F(SellEditorConditions, TheConciseFormNeedsTheInvestorsConsent)
{
    for (const int answer : {IDCANCEL, IDOK}) {
        // Both rounds start from the full form; otherwise the click would untick the box instead
        // of asking for consent.
        data.concise = 0;
        RunEditor([&](CDlgSellPolicy& d) {
            std::string question;
            presenter.RunNextDialog([&](CDialog& tips) {
                question = tips.GetDlgItemText(CDlgWXTSUseEasy::kQuestionId);
                tips.EndDialog(answer);
                return answer;
            });
            // The click ticks the box before the question is answered, so a refusal has to untick
            // it again or the box would disagree with the setting.
            qobject_cast<QCheckBox*>(d.GetDlgItem(CDlgSellPolicy::kConciseId))->click();
            EXPECT_EQ(question, "您是否出于满足自身使用习惯的愿望，同意使用简洁版条件单界面？");
            EXPECT_EQ(qobject_cast<QCheckBox*>(d.GetDlgItem(CDlgSellPolicy::kConciseId))->isChecked(), answer == IDOK);
        });
        // Read after the editor is gone, as the choice has to outlive the dialog.
        EXPECT_EQ(data.concise, answer == IDOK ? 1 : 0);
    }
}

}  // namespace
