// For looking at the windows: with CALVOX_SCREENSHOT_DIR set (under a virtual X server with
// QT_QPA_PLATFORM=xcb), the sell-condition editor is shown in each of its modes, for a
// Shanghai and a Shenzhen security, and the protective limit-price dialog, each saved as
// "<window>-<dpi>.png", and the dialogs of its conditions; CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgCalcDownRate.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgPolicyDetail.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyConfig.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgStkTypeChoose.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgWXTSUseEasy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CPriceProtectSetting.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/IDownPolicyCheck.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"
#include "Business/Pentrix/ConditionalOrder/PolicyScreenshots.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Common/Controls/CFormScrollHelper.h"
#include "Common/Utility/PluginGlobals.h"

#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace sell_editor_test;

// Skipped unless screenshots are wanted; the host answers the screenshot's dpi.
class SellEditorScreens : public SellEditorFixture {
protected:
    // The skip returns before the base class registers its manager, so an ordinary test run sets
    // up nothing here.
    void SetUp() override
    {
        if (!ScreenshotsWanted())
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        SellEditorFixture::SetUp();
        host.dpi = ScreenshotDpi();
        SetPluginHost(&host);
        SetPentrixHost(&host);
    }
    // googletest calls this after a skipped SetUp too, so it may only undo what is harmless to
    // undo twice. The global pointers are cleared because the host they point to is a member and
    // goes with the test.
    void TearDown() override
    {
        SetPentrixHost(nullptr);
        SetPluginHost(nullptr);
        SellEditorFixture::TearDown();
    }

    PentrixTestHost host;
};

TEST_F(SellEditorScreens, EveryModeAndTheProtectionDialog)
{
    struct Shot {
        const char* name;
        const char* code;
        int mode, step;
        // Stored as the item's order type, in place of the 10 that SellGroup writes.
        int takeMode;
    };
    // The name becomes the file name, so two rows must not share one. Mode 0 comes twice because
    // its steps 0 and 1 activate different sections.
    const Shot shots[] = {
        {"sell-editor-add-key", "600000", 0, 0, 10},     {"sell-editor-add-quote", "600000", 0, 1, 10},
        {"sell-editor-modify-sz", "000001", 1, 1, 30},   {"sell-editor-view", "600000", 3, 0, 40},
        {"sell-editor-confirm", "600000", 5, 1, 10},     {"sell-editor-modify-submitted", "000001", 6, 1, 10},
        {"sell-editor-view-locked", "000001", 9, 0, 30},
    };
    for (const Shot& s : shots) {
        // A new group for every row keeps the order type and the server mark of one shot out of
        // the next.
        SPolicyGroup group = SellGroup(s.code);
        group.Item(0)->Set(take_profit_method_field::kOrderType, static_cast<WORD>(s.takeMode));
        group.Item(0)->Set(take_profit_method_field::kPriceOffset, std::int64_t{500});
        // Without this mark an entry counts as not submitted, and the window would not show the
        // case its name promises.
        if (s.mode == 6)
            group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
        Run(group, s.mode, s.step, [&](CDlgSellPolicy& d) {
            // AnswerSecurity replies to the last 410203 request the manager recorded and fails if
            // there is none, so it can only run once the editor is up and has asked. The shot
            // comes last, to show the window with the answer in it.
            Show(d);
            // The market has to agree with the fake code table: 600000 is answered with 1, 000001
            // with 0.
            AnswerSecurity(d, s.code, s.code[0] == '6' ? "1" : "0");
            EXPECT_TRUE(SaveWindowShot(d, s.name, host.dpi));
        });
    }

    SPolicyGroup group = SellGroup("600000");
    DefaultProtectKinds(*group.Item(0));
    CPriceProtectSetting protect(&group, true, nullptr);
    // The script is only registered here and runs inside DoModal below, so it has to come first.
    // It ends the dialog itself, since this dialog does not go through the fixture's Run.
    presenter.RunNextDialog([&](CDialog& d) {
        d.ShowWindow(SW_SHOW);
        // Both indexes count from zero: the second combo box is set to its second entry before the
        // shot.
        qobject_cast<QComboBox*>(d.GetDlgItem(CPriceProtectSetting::kComboIds[1]))->setCurrentIndex(1);
        EXPECT_TRUE(SaveWindowShot(d, "price-protect", host.dpi));
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    (void)protect.DoModal();
}

TEST_F(SellEditorScreens, ConditionPanelsFullAndConcise)
{
    struct Shot {
        const char* name;
        int mode;
        int concise;
    };
    // Only the first row names its type; the list's element type is deduced from it and the other
    // rows follow.
    for (const Shot& shot :
         {Shot{"sell-panels-full", 0, 0}, {"sell-panels-concise", 0, 1}, {"sell-panels-view", 3, 0}}) {
        SPolicyGroup group = SellGroup("600000");
        STradeSignalItem& item = *group.Item(0);
        // One entry for each of three conditions, so that several panels stand below each other
        // and the area has something to scroll.
        const std::pair<ESellCondition, std::int32_t> lines[] = {
            {ESellCondition::StopLoss, 500}, {ESellCondition::TakeProfit, 1000}, {ESellCondition::Overtime, -250}};
        for (const auto& [condition, percent] : lines) {
            CSellConditionEntry entry = item.Entry(condition, 0);
            entry.Set(cond_entry_field::kEnabled, DWORD{1});
            // The overtime entry keeps its percentage in a field of its own; stop-loss and
            // take-profit are both written through the stop-loss field.
            entry.Set(condition == ESellCondition::Overtime ? overtime_field::kRise : stop_loss_field::kLine, percent);
            (void)item.SetCondCount(condition, 1);
        }
        // Only the overtime entry has a holding period, so it is set outside the loop that writes
        // the common fields.
        item.Entry(ESellCondition::Overtime, 0).Set(overtime_field::kHoldPeriods, 20);
        // The editor asks the fake data for this mode, so it is set before Run builds the editor.
        // Setting it every round also keeps the concise mode of the second shot out of the third.
        data.concise = shot.concise;
        Run(group, shot.mode, 1, [&](CDlgSellPolicy& d) {
            Show(d);
            AnswerSecurity(d, "600000", "1");
            EXPECT_TRUE(SaveWindowShot(d, shot.name, host.dpi));
            // The holding-period panel lies below: scrolled to the end.
            d.OwnConditionArea()->Host().Scroller().OnVScroll(SB_THUMBPOSITION, 10'000);
            EXPECT_TRUE(SaveWindowShot(d, QString(shot.name) + "-end", host.dpi));
        });
    }
}

TEST_F(SellEditorScreens, FallBackPanelsFullAndConcise)
{
    for (const auto& [shotName, concise] :
         {std::pair{"sell-fallback-full", 0}, std::pair{"sell-fallback-concise", 1}}) {
        const char* name = shotName;  // a lambda below takes it, which a structured binding cannot be
        SPolicyGroup group = SellGroup("600000");
        STradeSignalItem& item = *group.Item(0);
        // Fall-back 1 twice (lower bound only, then a band), fall-back 2 and 3 as bands, the
        // extended one disabled before 10:30.
        struct Stored {
            // The last three values go to the no-upper-bound flag and to the kFallBack and kRise
            // fields of fall_back1_field, whatever the condition is.
            ESellCondition condition;
            int index;
            BYTE lowerOnly;
            std::int32_t at12, at16;
        };
        // The order of the two FallBack1 rows matters: each row sets the count to its index plus
        // one, so 0 then 1 leaves a count of 2. Reversed, the count would end at 1 and the second
        // entry would not be counted.
        for (const Stored& s :
             {Stored{ESellCondition::FallBack1, 0, 1, 5000, 500}, Stored{ESellCondition::FallBack1, 1, 0, 3000, 300},
              Stored{ESellCondition::FallBack2, 0, 0, 500, 1000}, Stored{ESellCondition::FallBack3, 0, 0, 500, 500},
              Stored{ESellCondition::ExtendedFallBack, 0, 1, 5000, 500}}) {
            const bool extended = s.condition == ESellCondition::ExtendedFallBack;
            CSellConditionEntry entry = item.Entry(s.condition, s.index);
            entry.Set(cond_entry_field::kEnabled, DWORD{1});
            entry.Set(fall_back1_field::kMaxRiseLow, 2000);
            entry.Set(fall_back1_field::kMaxRiseHigh, 3000);
            entry.Set(fall_back1_field::kFallBack, s.at12);
            entry.Set(fall_back1_field::kRise, s.at16);
            // The extended condition has its own field for this flag; the fields above are written
            // through the first fall-back's names for all of them.
            entry.Set(extended ? ext_fall_back_field::kNoUpperBound : fall_back1_field::kNoUpperBound, s.lowerOnly);
            if (extended) {
                entry.Set(ext_fall_back_field::kTimeKind, WORD{1});
                // Times are whole numbers in hhmmss form, so 103000 is 10:30:00.
                entry.Set(ext_fall_back_field::kTimeEnd, DWORD{103000});
            }
            (void)item.SetCondCount(s.condition, s.index + 1);
        }
        data.concise = concise;
        Run(group, 0, 1, [&](CDlgSellPolicy& d) {
            Show(d);
            AnswerSecurity(d, "600000", "1");
            CFormScrollHelper& scroller = d.OwnConditionArea()->Host().Scroller();
            // Three shots per mode, six in all; the empty suffix keeps the plain name for the top.
            for (const auto& [suffix, position] :
                 {std::pair{"", 0}, std::pair{"-middle", 160}, std::pair{"-end", 10'000}}) {
                // A thumb position is absolute, so a shot does not depend on where the one before
                // left the panels.
                scroller.OnVScroll(SB_THUMBPOSITION, position);
                EXPECT_TRUE(SaveWindowShot(d, QString(name) + suffix, host.dpi));
            }
        });
    }
}

// Opens the editor's secondary dialogs one after another while the editor itself runs modally, and
// saves a picture of each.
TEST_F(SellEditorScreens, ConditionDialogs)
{
    SPolicyGroup group = SellGroup("600000");
    StubArea area;
    // Condition type to number of panels: the stub reports one for type 1, two for type 3 and none
    // for others.
    area.panels = {{1, 1}, {3, 2}};
    // Built here and not through Run, which offers no way to set a condition area before the
    // dialog starts. The area is declared first, so it outlives the editor that points to it.
    CDlgSellPolicy editor(&group, 0, 1, nullptr);
    editor.SetDataSource(&data);
    editor.SetConditionArea(&area);
    host.appDir = CALVOX_SOURCE_DIR "deploy/";  // where the pages are kept
    // Registers the script for the next dialog, then starts that dialog, so one call covers one
    // dialog from opening to cancelling. DoModal returns only after the script has run, which
    // keeps the captured references valid.
    const auto shoot = [&](CDialog& dialog, const char* name) {
        presenter.RunNextDialog([&, name](CDialog& d) {
            d.ShowWindow(SW_SHOW);
            EXPECT_TRUE(SaveWindowShot(d, name, host.dpi));
            d.EndDialog(IDCANCEL);
            return IDCANCEL;
        });
        (void)dialog.DoModal();
    };
    // By the time this script runs the presenter has taken it for the editor, so the scripts that
    // shoot registers inside it go to the nested dialogs.
    presenter.RunNextDialog([&](CDialog& d) {
        CDlgSellPolicyConfig chooser(&editor, &group, &editor);
        shoot(chooser, "sell-condition-chooser");
        CDlgWXTSUseEasy tips(&editor);
        shoot(tips, "concise-tips");
        CDlgStkTypeChoose product(&editor);
        shoot(product, "product-choice");
        CDlgPolicyDetail detail(6, &editor);
        shoot(detail, "policy-detail");
        // Fixed answers in place of a real panel. The overrides are private here, yet the
        // calculator can call them because it sees only the interface. The object is declared
        // before the calculator, which holds on to it by reference.
        class : public IDownPolicyCheck {
            int GetPolicyType() override { return 5; }
            int HasCompleteInput() override { return 1; }
            int CheckRange1() override { return 1; }
            int CheckRange2() override { return 1; }
            int CheckRange3() override { return 1; }
            int CheckRange4() override { return 0; }
        } check;
        // The price is entered before the calculator is built on this editor.
        d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, "12.50");
        CDlgCalcDownRate calculator(editor, check, &editor);
        shoot(calculator, "fallback-calculator");
        // Nothing else closes the editor here, so the script ends it once the last picture is
        // taken.
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    (void)editor.DoModal();
}

}  // namespace
