/*
 * Drives the stop-loss, take-profit and holding-period sell panels inside the editor dialog and
 * checks what the user sees and what is stored. Most tests build a group, open the editor on it
 * through WithEditor, then type, click or call a panel's contract, and read back control texts,
 * the message boxes caught by the presenter or the saved entries. Order matters: price and percent
 * do not follow each other until the dialog is shown, and the answer to an expected box is queued
 * before the step that raises it. Percent rounding, sentence layout and the period unit are also
 * tested directly, without a dialog.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyLoss.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitOvertime.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitSC.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPriceLimit.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelTestKit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace sell_panel_test;

// These numbers are how the condition area finds a panel, so they must stay equal to the types its
// host uses.
constexpr int kStop = 1;
constexpr int kTake = 2;
constexpr int kOvertime = 7;
using Loss = CDlgSellPolicyLoss;
using Take = CDlgSellPolicyProfitSC;
using Over = CDlgSellPolicyProfitOvertime;

class SellConditionPanels : public SellPanelFixture {};

TEST(SellPanelPercent, IsStoredInHundredthsRoundedHalfAwayFromZero)
{
    struct Case {
        double percent;
        std::int32_t stored;
    };
    // The last three rows sit around the rounding edge: 0.004 becomes 0.4 hundredths and drops to
    // 0, while 0.005 and -0.005 become half a hundredth and move away from zero to 1 and -1.
    for (const Case& c : {Case{12.34, 1234},
                          {12.5, 1250},
                          {5.25, 525},
                          {-0.5, -50},
                          {-99.99, -9999},
                          {0.004, 0},
                          {0.005, 1},
                          {-0.005, -1}})
        EXPECT_EQ(sell_panel::StoredPercent(c.percent), c.stored) << c.percent;
}

// Each edit rewrites the other, so without a guard the rewritten one would answer back and replace
// what the user is typing. The expected texts show this: a typed "5" stays "5", while a percent
// worked out from the price is formatted as "10.00".
TEST_F(SellConditionPanels, PriceAndPercentFollowEachOtherOnceWithoutAnEchoLoop)
{
    struct Case {
        const char* name;
        int type, priceId, percentId;
        const char* percent;
        const char* priceFromPercent;
        const char* price;
        const char* percentFromPrice;
    };
    const Case cases[] = {
        {"stopLoss", kStop, Loss::kIds.price, Loss::kIds.percent, "5", "9.50", "9.00", "10.00"},
        {"takeProfit", kTake, Take::kIds.price, Take::kIds.percent, "5", "10.50", "11.00", "10.00"},
        // A holding-period rise may be negative: the price falls below the cost at once.
        {"overtime", kOvertime, Over::kIds.price, Over::kIds.percent, "-5", "9.50", "11.00", "10.00"},
    };
    // Each case gets its own group and editor, so the modified flag checked at the end can't be
    // left over from an earlier case.
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");  // bought at 10.00
        WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            Show(d);
            CWidgetWnd& panel = Panel(area, c.type);
            // With a cost of 10.00, a 5 percent loss gives 10.00 × 0.95 = 9.50 and a 5 percent
            // profit gives 10.50.
            Type(panel, c.percentId, c.percent);
            EXPECT_EQ(Text(panel, c.priceId), c.priceFromPercent) << c.name;
            EXPECT_EQ(Text(panel, c.percentId), c.percent) << c.name << ": the typed percent is not written back";
            // The way back: 9.00 against a cost of 10.00 is a fall of 10.00 percent, and 11.00 is
            // a rise of 10.00 percent.
            Type(panel, c.priceId, c.price);
            EXPECT_EQ(Text(panel, c.percentId), c.percentFromPrice) << c.name;
            EXPECT_EQ(Text(panel, c.priceId), c.price) << c.name;
            EXPECT_TRUE(d.IsModified()) << c.name;
        });
    }
}

// Covers the two stages of a panel's life. Loading fills the edits from the stored entry without
// marking the dialog modified, and only showing the dialog lets one edit drive the other.
TEST_F(SellConditionPanels, StoredEntriesLoadQuietlyAndCoupleOnlyOnceArmed)
{
    SPolicyGroup group = SellGroup("600000");
    STradeSignalItem& item = *group.Item(0);
    CSellConditionEntry stop = item.Entry(ESellCondition::StopLoss, 0);
    stop.Set(cond_entry_field::kEnabled, DWORD{1});
    // The line is stored in hundredths of a percent, so 500 loads as "5.00" and, from a cost of
    // 10.00, gives the price "9.50".
    stop.Set(stop_loss_field::kLine, 500);
    stop.Set(stop_loss_field::kRangeFlag, BYTE{1});
    // The count has to cover the entry as well; filling in the fields does not raise it.
    ASSERT_TRUE(item.SetCondCount(ESellCondition::StopLoss, 1));
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        CWidgetWnd& panel = *area.Host().Panel(kStop, 0)->GetWnd();
        EXPECT_EQ(Text(panel, Loss::kIds.price), "9.50");
        EXPECT_EQ(Text(panel, Loss::kIds.percent), "5.00");
        EXPECT_TRUE(Control<QCheckBox>(panel, Loss::kIds.check)->isChecked());
        EXPECT_EQ(Contract(area, kStop).GetEnableCheck(), 1);

        // Were the coupling already live, 8 percent would move the price to 9.20.
        Type(panel, Loss::kIds.percent, "8");
        EXPECT_EQ(Text(panel, Loss::kIds.price), "9.50");  // not armed yet

        Show(d);  // arms the panels; the load's values mark nothing
        Settle();
        EXPECT_FALSE(d.IsModified());
        // The same kind of edit now takes effect: 10.00 × 0.94 = 9.40, and the dialog counts as
        // modified.
        Type(panel, Loss::kIds.percent, "6");
        EXPECT_EQ(Text(panel, Loss::kIds.price), "9.40");
        EXPECT_TRUE(d.IsModified());
    });
}

// Each row breaks one rule, or none, and names the exact text expected. The rows also mark the
// limits: a period of 60000 passes and 60001 does not, a rise of -99.99 passes and -100 does not.
// A holding-period price of 0 is refused only in the concise form.
TEST_F(SellConditionPanels, ChecksFollowEachPanelsOrderAndNameTheType)
{
    struct Case {
        const char* name;
        int type;
        bool concise;
        const char* period;  // holding period text
        // An empty optional leaves the edit as the panel opened it, which is how riseEmpty gets
        // the message for a missing rise.
        std::optional<double> percent, price;
        const char* box;  // null: passes
    };
    const Case cases[] = {
        {"lossOf100", kStop, false, "", 100.0, 5.0, "止损-请确认跌幅（>0 且 ＜100）"},
        {"lossPriceAtCost", kStop, false, "", 5.0, 10.0, "止损-请输入一个小于买入成本价的价格"},
        {"lossPriceZero", kStop, false, "", 5.0, 0.0, "止损-请输入一个大于0的价格"},
        {"lossPasses", kStop, false, "", 5.0, 9.5, nullptr},
        {"profitOfZero", kTake, false, "", 0.0, 11.0, "止盈-请输入一个大于0的涨幅"},
        {"profitPriceAtCost", kTake, false, "", 5.0, 10.0, "止盈-请输入一个大于买入成本价的价格"},
        {"profitPasses", kTake, false, "", 5.0, 10.5, nullptr},
        {"periodEmpty", kOvertime, false, "", 5.0, 10.5, "超时卖出-请输入持股周期"},
        {"periodZero", kOvertime, false, "0", 5.0, 10.5, "超时卖出-请输入持股周期"},
        {"period60001", kOvertime, false, "60001", 5.0, 10.5, "超时卖出-持股周期超出范围(1~60000)"},
        {"riseOfMinus100", kOvertime, false, "60000", -100.0, 10.5, "超时卖出-涨幅太小"},
        {"riseEmpty", kOvertime, false, "60000", std::nullopt, 10.5, "超时卖出-请输入涨幅"},
        {"fullPassesWithoutPrice", kOvertime, false, "60000", -99.99, 0.0, nullptr},
        {"concisePriceZero", kOvertime, true, "12", 5.0, 0.0, "超时卖出-请输入一个大于0的价格"},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        // Assigned in both directions because the fixture lives through the whole loop; a concise
        // case would otherwise affect the ones after it.
        data.concise = c.concise ? 1 : 0;
        WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            Show(d);
            CWidgetWnd& panel = Panel(area, c.type);
            const SConditionPanelIds ids = c.type == kStop ? Loss::kIds : c.type == kTake ? Take::kIds : Over::kIds;
            // An unselected panel passes whatever its edits hold, so the check box must be ticked
            // before a rule can be seen to fail.
            EXPECT_EQ(Contract(area, c.type).CheckInput(), 1) << c.name << ": not selected";
            Control<QCheckBox>(panel, ids.check)->click();
            ASSERT_EQ(Contract(area, c.type).IsSelected(), 1) << c.name;
            if (c.type == kOvertime)
                Control<QLineEdit>(panel, Over::kPeriodId)->setText(c.period);
            if (c.percent)
                Put(panel, ids.percent, *c.percent);
            if (c.price)
                Put(panel, ids.price, *c.price);
            // The presenter keeps the boxes of earlier cases, so the test compares against the
            // count taken just before the check.
            const std::size_t boxes = presenter.Boxes().size();
            // Queued before CheckInput because the box is raised, and has to be answered, inside
            // that call.
            if (c.box != nullptr)
                presenter.AnswerNextBox(IDOK);
            // CheckInput returns 1 for a pass and 0 for a refusal, and a refusal must come with
            // exactly one box.
            EXPECT_EQ(Contract(area, c.type).CheckInput(), c.box == nullptr ? 1 : 0) << c.name;
            ASSERT_EQ(presenter.Boxes().size(), boxes + (c.box != nullptr ? 1 : 0)) << c.name;
            if (c.box != nullptr) {
                EXPECT_EQ(presenter.Boxes().back().text, c.box) << c.name;
                EXPECT_EQ(presenter.Boxes().back().caption, "提示") << c.name;
            }
        });
    }
}

// Separates writing from counting. SavePanels stores the values of every opened panel, but the
// item's counts cover only the ticked ones, so the take-profit entry is filled in while its count
// stays 0.
TEST_F(SellConditionPanels, SavingWritesEachEntryWithItsNumberAndCountsOnlySelectedOnes)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CWidgetWnd& stop = Panel(area, kStop);
        CWidgetWnd& take = Panel(area, kTake);
        CWidgetWnd& over = Panel(area, kOvertime);
        Control<QCheckBox>(stop, Loss::kIds.check)->click();
        Put(stop, Loss::kIds.percent, 5.25);
        Put(take, Take::kIds.percent, 12.34);  // not selected
        Control<QCheckBox>(over, Over::kIds.check)->click();
        Control<QLineEdit>(over, Over::kPeriodId)->setText("60000");
        Put(over, Over::kIds.percent, -99.99);
        // Sets the restriction flag on this panel alone. It is expected below as a range flag of 1
        // here and 0 on the stop-loss entry, which was left as it was.
        Contract(area, kOvertime).SetEnableCheck(1);
        ASSERT_TRUE(area.Host().SavePanels());
    });
    // Read from the group after the editor has closed, so the values must have reached the
    // caller's data and not just the dialog.
    const STradeSignalItem& item = *group.Item(0);
    const CConstSellConditionEntry stop = item.Entry(ESellCondition::StopLoss, 0);
    EXPECT_EQ(stop.Get(cond_entry_field::kEnabled), 1u);
    // 5.25 percent is stored as 525 hundredths; in the same way -99.99 becomes -9999 for the rise
    // below.
    EXPECT_EQ(stop.Get(stop_loss_field::kLine), 525);
    EXPECT_EQ(stop.PolicyId(), 99);
    EXPECT_EQ(stop.Get(stop_loss_field::kRangeFlag), 0);
    const CConstSellConditionEntry take = item.Entry(ESellCondition::TakeProfit, 0);
    EXPECT_EQ(take.Get(stop_loss_field::kLine), 1234);  // written, yet not counted
    EXPECT_EQ(take.PolicyId(), 198);
    const CConstSellConditionEntry over = item.Entry(ESellCondition::Overtime, 0);
    EXPECT_EQ(over.Get(overtime_field::kHoldPeriods), 60000);
    EXPECT_EQ(over.Get(overtime_field::kRise), -9999);
    EXPECT_EQ(over.Get(overtime_field::kRangeFlag), 1);
    EXPECT_EQ(over.PolicyId(), 495);
    // Stop loss and take profit share a count byte; only the selected one counts.
    EXPECT_EQ(item.CondCount(ESellCondition::StopLoss), 1);
    EXPECT_EQ(item.CondCount(ESellCondition::TakeProfit), 0);
    EXPECT_EQ(item.CondCount(ESellCondition::Overtime), 1);
}

// The percent is capped so that the price it leads to stays at or below 9999.99. A high buy cost
// brings that cap down into a range the test can type past.
TEST_F(SellConditionPanels, TakeProfitPercentIsBoundSoThePriceStaysWithinItsLimit)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CWidgetWnd& take = Panel(area, kTake);
        Control<QLineEdit>(d, CDlgSellPolicy::kBuyCostId)->setText("9000");
        Settle();
        // Without the cap, 20 percent on 9000 would ask for a price of 10800.
        Type(take, Take::kIds.percent, "20");
        // (9999.99 - 9000) / 9000 × 100 + 0.005, shown with two decimals.
        EXPECT_EQ(Text(take, Take::kIds.percent), "11.12");
        // The rounded percent alone would overshoot, since 9000 × 1.1112 is 10000.80, so the price
        // is held at its limit as well.
        EXPECT_EQ(Text(take, Take::kIds.price), "9999.99");
        // A buy cost of 0 bounds nothing and divides by nothing.
        Control<QLineEdit>(d, CDlgSellPolicy::kBuyCostId)->setText("0");
        Settle();
        Type(take, Take::kIds.percent, "30");
        // A zero cost yields no new cap, and the text after typing 30 is the same 11.12 as before.
        EXPECT_EQ(Text(take, Take::kIds.percent), "11.12");
    });
}

// Uses made-up text and edit sizes so that positions can be worked out by hand and do not depend
// on installed fonts.
TEST_F(SellConditionPanels, SentencesPlaceTheEditsBetweenTheRunsAtTheDpi)
{
    // Every character is 10 px wide, so the nine characters of the first run give the 90 px
    // expected below.
    const auto width = [](const QString& text, bool) { return static_cast<int>(text.size()) * 10; };
    const auto edit = [](int) { return QSize(60, 21); };
    struct Case {
        int dpi;
        int left, gap, secondTop;  // the second line: 8 px below the check box
    };
    // The check box ends at 2 + 15 = 17. The 8 px step puts the second line at 25 for 96 dpi and,
    // scaled to 10 px, at 27 for 120 dpi, while the gap around the edits stays 3 px in both.
    for (const Case& c : {Case{96, 115, 3, 25}, Case{120, 143, 3, 27}}) {
        const QRect box(9, 2, 48, 15);
        const std::vector<SSentencePart> full = StopLossSentence(false, 1482, 1483);
        const SSentenceLayout placed = LayoutSentence(full, ConditionSentenceFrame(box, c.dpi), width, edit);
        ASSERT_EQ(placed.runs.size(), 4u);
        ASSERT_EQ(placed.edits.size(), 2u);
        EXPECT_EQ(placed.runs[0].rect, QRect(c.left, 2, 90, 15)) << c.dpi;  // "如果当前行情价格≤"
        EXPECT_EQ(placed.edits[0].id, 1482);
        EXPECT_EQ(placed.edits[0].rect.left(), c.left + 90 + c.gap) << c.dpi;
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. At 96 dpi the edit
        // starts at 115 + 90 + 3 = 208, is 60 px wide, and the next run starts at 271.
        EXPECT_EQ(placed.runs[1].rect.left(), placed.edits[0].rect.right() + 1 + c.gap) << c.dpi;
        EXPECT_EQ(placed.edits[1].id, 1483);
        EXPECT_EQ(placed.runs[3].text, QString::fromUtf8("方式设置立即止损。"));
        // The last run starts again at the left edge of the sentence, which shows that it wrapped
        // to the second line.
        EXPECT_EQ(placed.runs[3].rect.topLeft(), QPoint(c.left, c.secondTop)) << c.dpi;
        // The concise form has no price edit and one line.
        const SSentenceLayout concise =
            LayoutSentence(StopLossSentence(true, 1482, 1483), ConditionSentenceFrame(box, c.dpi), width, edit);
        ASSERT_EQ(concise.edits.size(), 1u);
        EXPECT_EQ(concise.edits[0].id, 1483);
        EXPECT_TRUE(concise.runs[0].bold);
        EXPECT_EQ(concise.runs.back().rect.top(), 2);
    }
}

// Only type 0 in the full sentence shortens the bar name to a plain day; the concise form and the
// other bar types keep the name they are given.
TEST_F(SellConditionPanels, HoldingPeriodSaysDaysForTheDailyBarInTheFullSentence)
{
    EXPECT_EQ(OvertimeUnit(false, 0, QString::fromUtf8("日线")), QString::fromUtf8("日"));
    EXPECT_EQ(OvertimeUnit(true, 0, QString::fromUtf8("日线")), QString::fromUtf8("日线"));
    EXPECT_EQ(OvertimeUnit(false, 2, QString::fromUtf8("60分钟")), QString::fromUtf8("60分钟"));

    SPolicyGroup group = SellGroup("600000");
    // Signal type 0 opens the editor on the daily bar, the one case where the unit differs from
    // the bar's name.
    group.Set(policy_group_field::kSignalType, WORD{0});
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        CSellConditionArea& area = *d.OwnConditionArea();
        Panel(area, kOvertime);
        // Looks the layout up again on every call and returns a copy of the run, because changing
        // the sell type renews the sentence. If there are too few runs it returns an empty one, so
        // the comparison fails instead of reading past the end.
        const auto unit = [&] {
            const auto& runs =
                static_cast<CSellPanelWnd*>(area.Host().Panel(kOvertime, 0)->GetWnd())->SentencePlaces().runs;
            return runs.size() > 2 ? runs[2] : SSentenceRun{};
        };
        EXPECT_EQ(unit().text, QString::fromUtf8("日"));
        EXPECT_EQ(unit().colour, QColor(255, 0, 0));
        // Choosing another sell type renames the bar at once.
        auto* sellType = qobject_cast<QComboBox*>(d.GetDlgItem(CDlgSellPolicy::kSellTypeId));
        sellType->setCurrentIndex(3);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test has to send it to reach the dialog's handler.
        emit sellType->activated(3);
        EXPECT_EQ(unit().text, QString::fromUtf8("30分钟"));
    });
}

// Restricting all conditions acts in two ways: the already ticked stop loss carries the flag once
// the button is pressed, and a condition ticked later receives it at that moment.
TEST_F(SellConditionPanels, TickingAConditionWhileAllAreRestrictedFlagsIt)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CWidgetWnd& stop = Panel(area, kStop);
        CWidgetWnd& take = Panel(area, kTake);
        Control<QCheckBox>(stop, Loss::kIds.check)->click();
        Control<QAbstractButton>(area.Restrict(), CDlgSellPriceLimit::kEnableId)->click();
        EXPECT_EQ(Contract(area, kStop).GetEnableCheck(), 1);
        EXPECT_TRUE(d.RestrictsAllConditions());
        // Cleared first, so that the 1 read after the click can only have come from ticking the
        // box.
        Contract(area, kTake).SetEnableCheck(0);
        Control<QCheckBox>(take, Take::kIds.check)->click();
        EXPECT_EQ(Contract(area, kTake).GetEnableCheck(), 1);
        // The per-condition boxes stay hidden.
        EXPECT_FALSE(stop.GetDlgItem(CSellConditionPanel::kRestrictCheckId)->isVisibleTo(stop.GetWidget()));
    });
}

// Leaving an edit gives a warning but never corrects the text. The panels are not ticked here, so
// unlike CheckInput the warning does not depend on selection. Its price messages also end in 买入成本
// where CheckInput says 买入成本价, so the expected texts of the two tests are not interchangeable.
TEST_F(SellConditionPanels, LeavingAnEditWarnsAndChangesNothing)
{
    struct Case {
        const char* name;
        int type, id;
        const char* text;
        const char* box;  // null: no warning
    };
    const Case cases[] = {
        {"lossPercentZero", kStop, Loss::kIds.percent, "0", "止损-请输入一个大于0的跌幅"},
        {"lossPriceAtCost", kStop, Loss::kIds.price, "10.00", "止损-请输入一个小于买入成本的价格"},
        {"lossPriceBelowCost", kStop, Loss::kIds.price, "9.00", nullptr},
        {"profitPriceAtCost", kTake, Take::kIds.price, "10.00", "止盈-请输入一个大于买入成本的价格"},
        {"profitPercentZero", kTake, Take::kIds.percent, "0", "止盈-请输入一个大于0的涨幅"},
        {"emptyIsNoWarning", kTake, Take::kIds.price, "", nullptr},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        WithEditor(group, [&](CDlgSellPolicy&, CSellConditionArea& area) {
            CWidgetWnd& panel = Panel(area, c.type);
            auto* edit = Control<QLineEdit>(panel, c.id);
            edit->setText(c.text);
            Settle();
            // Taken after Settle, so the comparison covers only what leaving the edit does and not
            // any delayed reaction to setText.
            const QString before = edit->text();
            const std::size_t boxes = presenter.Boxes().size();
            if (c.box != nullptr)
                presenter.AnswerNextBox(IDOK);
            // setText does not emit editingFinished, so the signal that normally follows Enter or
            // loss of focus is sent by hand.
            emit edit->editingFinished();
            ASSERT_EQ(presenter.Boxes().size(), boxes + (c.box != nullptr ? 1 : 0)) << c.name;
            if (c.box != nullptr) {
                EXPECT_EQ(presenter.Boxes().back().text, c.box) << c.name;
            }
            EXPECT_EQ(edit->text(), before) << c.name;
        });
    }
}

// Enter moves to the next control just as Tab does, and the order is a ring within the panel:
// price, percent, then back to the check box. Enter must not reach the dialog, where it could act
// as the default button.
TEST_F(SellConditionPanels, TabAndEnterWalkThePanelsOwnControls)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CWidgetWnd& stop = Panel(area, kStop);
        Control<QCheckBox>(stop, Loss::kIds.check)->click();
        QWidget* price = stop.GetDlgItem(Loss::kIds.price);
        QWidget* percent = stop.GetDlgItem(Loss::kIds.percent);
        // Asks the dialog which of its children holds the focus, which works even when the test
        // window is not the active one on the desktop.
        const auto focused = [&] { return d.GetWidget()->focusWidget(); };
        QTest::keyClick(price, Qt::Key_Return);
        EXPECT_EQ(focused(), percent);
        QTest::keyClick(percent, Qt::Key_Tab);
        EXPECT_EQ(focused(), stop.GetDlgItem(Loss::kIds.check));  // round to the first stop
        EXPECT_TRUE(d.IsModalRunning());                          // Enter closed nothing
    });
}

}  // namespace
