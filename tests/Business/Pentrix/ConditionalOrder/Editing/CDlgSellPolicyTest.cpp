/*
 * Exercises the sell-order editor by running the real dialog over a prepared group and reading its
 * controls, its requests and the group's stored fields. Most tests build a group with SellGroup,
 * open it through Run with a mode and a step, and do their checks in a callback while the dialog
 * is open. Answers to message boxes and nested dialogs are queued on the presenter before the
 * action that opens them. Security, quote and position answers are delivered by hand, so a test
 * decides which data the editor knows at each point. The tests with a RecordingArea construct the
 * editor themselves, because the area must be attached before DoModal.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CPriceProtectSetting.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/OrderEntry/COrderSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace sell_editor_test;

// Finds the control by id and casts it with qobject_cast, which gives null for a control of
// another class. T must therefore be the control's own class or a Qt base of it, since callers use
// the result directly.
template <class T> T* DialogControl(CDialog& dialog, int id)
{
    return qobject_cast<T*>(dialog.GetDlgItem(id));
}

// Reads edits, labels, buttons and combos alike, so a test compares the text on display. For a
// combo that is the chosen entry's text, not the mode number held in its item data.
std::string Text(CDialog& d, int id)
{
    return d.GetDlgItemText(id);
}

// Asks for visibility relative to the dialog's widget instead of isVisible(), which would be false
// for all children until the window itself is on screen. Tests can thus check hidden controls
// without calling Show first.
bool Shown(CDialog& d, int id)
{
    return d.GetDlgItem(id)->isVisibleTo(d.GetWidget());
}

// Collects the item data in list order, so comparing the vectors checks the entries and their
// order at once. The displayed texts play no part.
std::vector<int> ModesOf(CDialog& d, int id)
{
    std::vector<int> modes;
    QComboBox* combo = DialogControl<QComboBox>(d, id);
    for (int i = 0; i < combo->count(); ++i)
        modes.push_back(combo->itemData(i).toInt());
    return modes;
}

class SellEditor : public SellEditorFixture {};

// Opens a new dialog on a new group for each mode and step pair. In modes 0 and 1 the step swaps
// the enabled part: step 0 opens the key information, step 1 the quote controls. Modes 3 and 9
// offer neither confirm nor submit, mode 5 offers only submit, and mode 6 shows a confirm button
// that is disabled.
TEST_F(SellEditor, ModeAndStepDecideTitleButtonsAndSections)
{
    // A null confirmText marks a row whose confirm button is hidden; its text and its
    // confirmEnabled value are then not compared.
    struct Case {
        int mode, step;
        const char* title;
        bool confirmShown;
        const char* confirmText;
        bool confirmEnabled;
        bool submitShown;
        bool keyEnabled;    // the code edit
        bool quoteEnabled;  // the stop-loss mode combo
        bool conditionsEnabled;
        // Counts only together with keyEnabled. Mode 0 at step 1 has true here but a locked key
        // section, so the combo must be disabled; of these rows only mode 0 at step 0 expects it
        // enabled.
        bool sellTypeEnabled;
    };
    const Case cases[] = {
        {0, 0, "添加条件单（组号：12）", true, "确定", true, false, true, false, true, true},
        {0, 1, "添加条件单（组号：12）", true, "编辑关键信息", true, false, false, true, true, true},
        {1, 0, "修改条件单（组号：12）", true, "确定", true, false, true, false, true, false},
        {1, 1, "修改条件单（组号：12）", true, "编辑关键信息", true, false, false, true, true, false},
        {3, 0, "查看条件单（组号：12）", false, nullptr, false, false, false, false, false, false},
        {5, 1, "提交条件单（组号：12）", false, nullptr, false, true, false, false, false, false},
        {6, 1, "修改条件单（组号：12）", true, "编辑关键信息", false, false, false, false, false, false},
        {9, 0, "查看条件单（组号：12）", false, nullptr, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        Run(group, c.mode, c.step, [&](CDlgSellPolicy& d) {
            // Names the row in failure messages, since the same expectations run for the whole
            // table.
            const std::string row = "mode " + std::to_string(c.mode) + " step " + std::to_string(c.step);
            EXPECT_EQ(d.GetWindowText(), c.title) << row;
            EXPECT_EQ(Shown(d, CDlgSellPolicy::kConfirmId), c.confirmShown) << row;
            EXPECT_EQ(Shown(d, CDlgSellPolicy::kSaveId), c.confirmShown) << row;
            if (c.confirmText != nullptr) {
                EXPECT_EQ(Text(d, CDlgSellPolicy::kConfirmId), c.confirmText) << row;
                EXPECT_EQ(d.GetDlgItem(CDlgSellPolicy::kConfirmId)->isEnabled(), c.confirmEnabled) << row;
            }
            EXPECT_EQ(Shown(d, CDlgSellPolicy::kSubmitId), c.submitShown) << row;
            if (c.submitShown) {
                EXPECT_EQ(Text(d, CDlgSellPolicy::kSubmitId), "确认提交") << row;
            }
            EXPECT_TRUE(Shown(d, CDlgSellPolicy::kCloseId)) << row;
            EXPECT_FALSE(Shown(d, 1568)) << row;
            EXPECT_FALSE(Shown(d, 1029)) << row;
            EXPECT_EQ(d.GetDlgItem(CDlgSellPolicy::kCodeId)->isEnabled(), c.keyEnabled) << row;
            EXPECT_EQ(d.GetDlgItem(quote_control::kStopLossMode)->isEnabled(), c.quoteEnabled) << row;
            EXPECT_EQ(d.GetDlgItem(CDlgSellPolicy::kConditionsId)->isEnabled(), c.conditionsEnabled) << row;
            // The limit's note follows the button in the conditions' title strip, white on it.
            const QWidget* note = d.GetDlgItem(1569);
            const QWidget* button = d.GetDlgItem(CDlgSellPolicy::kConditionsId);
            // A failed ASSERT returns from this callback only, so the null pointer is not used
            // below and the loop still reaches the following rows.
            ASSERT_NE(note, nullptr) << row;
            EXPECT_EQ(Text(d, 1569), "*总条件数不可超过15个。") << row;
            EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(Qt::white)) << row;
            // The shared parent also makes the next check meaningful: geometry() is relative to
            // the parent, so left and right edges can be compared only between siblings.
            EXPECT_EQ(note->parentWidget(), button->parentWidget()) << row;
            EXPECT_GT(note->geometry().left(), button->geometry().right()) << row;
            EXPECT_TRUE(note->isVisibleTo(d.GetWidget())) << row;
            EXPECT_EQ(d.GetDlgItem(CDlgSellPolicy::kSellTypeId)->isEnabled(), c.sellTypeEnabled && c.keyEnabled) << row;
            // The size is asserted before the entries are indexed, because reading a missing step
            // would be undefined behaviour.
            ASSERT_EQ(d.Steps().size(), 3u) << row;
            EXPECT_EQ(d.Steps()[0].ids[0], CDlgSellPolicy::kCodeId);
            EXPECT_EQ(d.Steps()[1].ids[17], quote_control::kTakeProfitLimitDown);
            EXPECT_EQ(d.Steps()[2].ids[0], 0);
        });
    }
}

// Walks the confirm button through a refusal, the move to step 1 and the way back to step 0. The
// button's text changes with the step, so it tells the investor what the next click does.
TEST_F(SellEditor, ConfirmTogglesBetweenKeyInformationAndTheLaterSteps)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        // Key information the check refuses keeps the editor on it.
        presenter.AnswerNextBox(IDOK);
        // The click runs its handler before it returns, and the refusal box opens inside it. The
        // answer therefore has to be queued beforehand.
        DialogControl<QPushButton>(d, CDlgSellPolicy::kConfirmId)->click();
        EXPECT_EQ(d.Step(), 0);
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, "请选择股东账号（原因可能是股票信息没取到）！");
        // From here the key information passes the check, so the same button now moves on without
        // another box.
        MakeConfirmable(d);
        DialogControl<QPushButton>(d, CDlgSellPolicy::kConfirmId)->click();
        EXPECT_EQ(d.Step(), 1);
        EXPECT_EQ(Text(d, CDlgSellPolicy::kConfirmId), "编辑关键信息");
        EXPECT_FALSE(d.GetDlgItem(CDlgSellPolicy::kCodeId)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(quote_control::kStopLossMode)->isEnabled());
        // Returning to the key information needs no check, hence no queued answer for this click.
        DialogControl<QPushButton>(d, CDlgSellPolicy::kConfirmId)->click();
        EXPECT_EQ(d.Step(), 0);
        EXPECT_EQ(Text(d, CDlgSellPolicy::kConfirmId), "确定");
    });
}

// Sends a real Return key to a focused edit. In an ordinary dialog that key triggers the default
// button and closes the window; here it must only take the focus off the field.
TEST_F(SellEditor, EnterMovesOnInsteadOfEndingTheEditor)
{
    SPolicyGroup group = SellGroup("600000");
    // Lives outside the callback because it is read after the dialog has ended. Starting at false,
    // it also fails the test if the callback never runs.
    bool stillOpen = false;
    const int result = Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        Show(d);
        QLineEdit* quantity = DialogControl<QLineEdit>(d, CDlgSellPolicy::kQuantityId);
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_Return);
        stillOpen = d.IsModalRunning();
        EXPECT_FALSE(quantity->hasFocus());
    });
    EXPECT_TRUE(stillOpen);
    // A Return handled as the default button would have ended the dialog with IDOK instead.
    EXPECT_EQ(result, IDCANCEL);
}

// Covers number limits, the hour and minute combos and the take-profit spin in one run. Mode 0 at
// step 1 is used because the quote controls are enabled there.
TEST_F(SellEditor, InputsKeepToTheirLimitsAndHoursRefillTheirMinutes)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 1, [&](CDlgSellPolicy& d) {
        // Current() points to the editor while it runs; the check after Run shows that it is null
        // again once the dialog has ended.
        EXPECT_EQ(CDlgSellPolicy::Current(), &d);
        // Edits count as changes only after the editor has been shown, so the IsModified check
        // further down depends on this call.
        Show(d);
        struct Case {
            int id;
            const char* typed;
            const char* kept;
        };
        // The first and third rows show a clamp, not a cut: 1000001 becomes the maximum 1000000,
        // whereas dropping its last digit would leave 100000. In the other two rows letters are
        // removed and the remaining digits join up, so 12a3 becomes 123.
        const Case cases[] = {
            {CDlgSellPolicy::kQuantityId, "1000001", "1000000"},
            {CDlgSellPolicy::kQuantityId, "12a3", "123"},
            {quote_control::kStopLossDelay, "14401", "14400"},
            {quote_control::kTakeProfitDelay, "9x0", "90"},
        };
        for (const Case& c : cases) {
            // setText is not held back by a validator, so the text read afterwards shows that the
            // editor corrects its content on the change itself.
            DialogControl<QLineEdit>(d, c.id)->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(Text(d, c.id), c.kept) << c.id << " " << c.typed;
        }
        QComboBox* hour = DialogControl<QComboBox>(d, CDlgSellPolicy::kEndHourId);
        hour->setCurrentIndex(hour->findText("15"));
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it by hand to make the editor refill the minutes.
        emit hour->activated(hour->currentIndex());
        EXPECT_EQ(DialogControl<QComboBox>(d, CDlgSellPolicy::kEndMinuteId)->count(), 1);
        hour->setCurrentIndex(hour->findText("9"));
        emit hour->activated(hour->currentIndex());
        // Hour 9 starts its minute list at 30, so the refill must also replace the single minute
        // that hour 15 left selected.
        EXPECT_EQ(Text(d, CDlgSellPolicy::kEndMinuteId), "30");
        EXPECT_TRUE(d.IsModified());
        // The take profit's spin steps by a cent and never below 0; the cage note follows.
        auto* spin = dynamic_cast<COrderSpin*>(d.GetDlgItem(quote_control::kTakeProfitSpin));
        ASSERT_NE(spin, nullptr);
        d.SetDlgItemText(quote_control::kTakeProfitOffset, "0.00");
        spin->Step(-1);
        EXPECT_EQ(Text(d, quote_control::kTakeProfitOffset), "0.00");
        spin->Step(1);
        EXPECT_EQ(Text(d, quote_control::kTakeProfitOffset), "0.01");
    });
    EXPECT_EQ(CDlgSellPolicy::Current(), nullptr);
}

TEST_F(SellEditor, GroupWithoutNumberAndTheResubmitNote)
{
    // With 10000 as the second argument the title shows 无, where the default argument gives 12.
    SPolicyGroup group = SellGroup("600000", 10000);
    group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    Run(group, 6, 1, [&](CDlgSellPolicy& d) {
        EXPECT_EQ(d.GetWindowText(), "修改条件单（组号：无）");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kResubmitTextId), "网络拥堵时，允许服务器重复提交3次。");
    });
}

// Opens an existing group in mode 1 and compares the loaded fields with the stored ones before any
// answer has arrived. The security answer comes last, so the stored name can be seen first and its
// replacement afterwards.
TEST_F(SellEditor, LoadsEveryKeyInformationField)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 1, 0, [&](CDlgSellPolicy& d) {
        EXPECT_EQ(Text(d, CDlgSellPolicy::kCodeId), "600000");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kNameId), "存储名称");  // the stored name until the answer
        EXPECT_EQ(Text(d, CDlgSellPolicy::kBuyCostId), "10.00");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kCostReferenceId), "");  // not an imported order
        EXPECT_EQ(Text(d, CDlgSellPolicy::kQuantityId), "1000");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kQuantityReferenceId), "参考：800");  // the smaller of 1000 and 800
        EXPECT_EQ(Text(d, CDlgSellPolicy::kPreCloseId), "10.50");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kRangeHighId), "12.00");
        EXPECT_EQ(DialogControl<QDateEdit>(d, CDlgSellPolicy::kBuyDateId)->date(), QDate(2026, 12, 14));
        EXPECT_EQ(DialogControl<QDateEdit>(d, CDlgSellPolicy::kPlannedDateId)->date(), QDate(2026, 12, 15));
        EXPECT_EQ(Text(d, CDlgSellPolicy::kSellTypeId), "60分钟");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kBuyBarId), "10:30-11:30");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kBeginHourId), "9");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kBeginMinuteId), "45");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kEndHourId), "14");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kEndMinuteId), "57");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kRangeTextId),
                  "(2026/12/14 10:30 至 2026/12/14 15:00 的最高价，回落条件需使用)");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kPreCloseTextId),
                  "(参考值：10.50 。相对于2026/12/15，用于检查是否除权，避免因除权等因素导致条件设置错误)");
        // Both times are packed as HHMMSS numbers built from the hour and minute combos: 9 and 45
        // give 9 x 10000 + 45 x 100 = 94500, and 14 and 57 give 145700.
        DWORD begin = 0, end = 0;
        EXPECT_TRUE(d.GetOrderEffectiveTimes(begin, end));
        EXPECT_EQ(begin, 94500u);
        EXPECT_EQ(end, 145700u);
        std::string typeText;
        EXPECT_EQ(d.GetSellType(&typeText), 2);
        EXPECT_EQ(typeText, "60分钟");
        // The security information was asked for the loaded code at once.
        EXPECT_NE(LastSent("410203"), nullptr);
        // Loading must ask for the holdings exactly once; a second request would show up here.
        EXPECT_EQ(data.holdingRequests, 1);
        AnswerSecurity(d, "600000");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kNameId), "浦发银行");
    });
}

// The stored times pick the bar by its begin and end. Type 2 uses 60-minute bars and type 3 uses
// 30-minute ones; a bar may also run on to the close, as 10:30-15:00 does. Zero times fall back to
// the first bar, and type 0 hides the combo whatever times are stored.
TEST_F(SellEditor, BuyBarChoiceAndTheDailyType)
{
    struct Case {
        const char* name;
        WORD type;
        DWORD begin, end;
        const char* bar;  // nullptr: the bar combo is hidden
    };
    const Case cases[] = {
        {"barAlone", 2, 103000, 113000, "10:30-11:30"},    {"barToTheClose", 2, 103000, 150000, "10:30-15:00"},
        {"noBeginTakesTheFirst", 2, 0, 0, "09:30-10:30"},  {"thirtyMinute", 3, 140000, 143000, "14:00-14:30"},
        {"dailyHidesTheBars", 0, 103000, 113000, nullptr},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        group.Set(policy_group_field::kSignalType, c.type);
        // The bar's begin is kept in kBuyTime and its end in kBuyTimeHhmmss, both as HHMMSS
        // numbers, so 103000 means 10:30:00. They are set before Run because the dialog picks its
        // bar while loading.
        group.Item(0)->Set(stock_sell_field::kBuyTime, c.begin);
        group.Item(0)->Set(stock_sell_field::kBuyTimeHhmmss, c.end);
        Run(group, 0, 0, [&](CDlgSellPolicy& d) {
            EXPECT_EQ(Shown(d, CDlgSellPolicy::kBuyBarId), c.bar != nullptr) << c.name;
            if (c.bar != nullptr) {
                EXPECT_EQ(Text(d, CDlgSellPolicy::kBuyBarId), c.bar) << c.name;
            }
        });
    }
}

TEST_F(SellEditor, ImportedOrderLocksItsCodeAndShowsTheReferenceCost)
{
    SPolicyGroup group = SellGroup("600000");
    // A signal id on the first item is what makes the order an imported one. Mode 0 at step 0
    // would otherwise leave the code open, so the locked code below comes from this id.
    group.Item(0)->Set(signal_item_field::kSignalId, std::int64_t{5});
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        EXPECT_EQ(Text(d, CDlgSellPolicy::kCostReferenceId), "参考：10.00 元");
        EXPECT_FALSE(d.GetDlgItem(CDlgSellPolicy::kCodeId)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(CDlgSellPolicy::kPlannedDateId)->isEnabled());
        // The buy cost stays editable; the imported cost is only shown beside it as a reference.
        EXPECT_TRUE(d.GetDlgItem(CDlgSellPolicy::kBuyCostId)->isEnabled());
    });
}

// Covers both corrections of the code edit: 6000011 is cut to its first six digits, and 60a001
// loses its letter. Only the first leaves a complete code, so it sends a request, while the five
// digits left by the second clear the name and the reference quantity.
TEST_F(SellEditor, CodeEditCutsToSixDigitsAndStripsLetters)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        AnswerSecurity(d, "600000");
        QLineEdit* code = DialogControl<QLineEdit>(d, CDlgSellPolicy::kCodeId);
        // Loading has already sent requests, so the count is taken here to tell the edit's own
        // request from those.
        const std::size_t before = manager.sent.size();
        code->setText("6000011");
        EXPECT_EQ(code->text().toStdString(), "600001");
        ASSERT_GT(manager.sent.size(), before);
        EXPECT_NE(manager.sent.back().text.find("600001"), std::string::npos);

        code->setText("60a001");
        EXPECT_EQ(code->text().toStdString(), "60001");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kNameId), "");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kQuantityReferenceId), "");
    });
}

// Runs one Shanghai and one Shenzhen code through the same steps. The market in the security
// answer decides the quote modes, the shareholder account offered, whether the protection button
// appears and which stop-loss mode a new group starts with.
TEST_F(SellEditor, SecurityAnswerSetsTheMarketListsAndAccounts)
{
    struct Case {
        const char* code;
        std::vector<int> stopModes;
        std::vector<int> takeModes;
        const char* account;
        bool protect;
        int stopMode;  // as loaded for a new group
    };
    const Case cases[] = {
        {"600000", {10, 40, 50}, {10, 40}, "A123456789(沪)", true, 40},
        {"000001", {10, 30, 50}, {10, 30}, "0123456789(深)", false, 30},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup(c.code);
        Run(group, 0, 0, [&](CDlgSellPolicy& d) {
            // Before the market is known only the market order and the limit-down price exist.
            EXPECT_EQ(ModesOf(d, quote_control::kStopLossMode), (std::vector<int>{255, 50})) << c.code;
            Show(d);  // the quote is asked only for a window on screen
            // The market flag follows the code's first digit: 600000 is answered with "1" for
            // Shanghai, 000001 with "0" for Shenzhen.
            AnswerSecurity(d, c.code, c.code[0] == '6' ? "1" : "0");
            // The entry 255, present before the answer, is gone once the market is known. Mode 50
            // stays in the stop-loss list but is not offered for the take profit.
            EXPECT_EQ(ModesOf(d, quote_control::kStopLossMode), c.stopModes) << c.code;
            EXPECT_EQ(ModesOf(d, quote_control::kTakeProfitMode), c.takeModes) << c.code;
            QComboBox* accounts = DialogControl<QComboBox>(d, CDlgSellPolicy::kShareholderId);
            // The count is asserted before the text is read, so the account shown is also the only
            // one offered for this market.
            ASSERT_EQ(accounts->count(), 1) << c.code;
            EXPECT_EQ(accounts->currentText().toStdString(), c.account);
            EXPECT_EQ(Shown(d, CDlgSellPolicy::kProtectId), c.protect) << c.code;
            EXPECT_EQ(DialogControl<QComboBox>(d, quote_control::kStopLossMode)->currentData().toInt(), c.stopMode);
            EXPECT_NE(LastSent("502"), nullptr) << c.code;
            EXPECT_NE(LastSent("positions"), nullptr) << c.code;
        });
    }
}

// A new Shenzhen group starts in stop-loss mode 30, which ticks the repost box and locks it.
TEST_F(SellEditor, ShenzhenBestFiveForcesTheImmediateRepost)
{
    SPolicyGroup group = SellGroup("000001");
    // Step 1 matters here: the quote controls are enabled in it, so the disabled box below results
    // from the mode and not from the step.
    Run(group, 0, 1, [&](CDlgSellPolicy& d) {
        AnswerSecurity(d, "000001", "0");
        auto* immediate = DialogControl<QCheckBox>(d, quote_control::kStopLossSzRepost);
        EXPECT_TRUE(immediate->isChecked());
        EXPECT_FALSE(immediate->isEnabled());
        EXPECT_TRUE(Shown(d, quote_control::kStopLossSzRepost));
        EXPECT_FALSE(Shown(d, quote_control::kStopLossShRepost));
        // The take profit's direction reads "减" whatever the order held, and is never offered.
        EXPECT_EQ(Text(d, quote_control::kTakeProfitSign), "减");
        EXPECT_FALSE(d.GetDlgItem(quote_control::kTakeProfitSign)->isEnabled());
    });
}

// Uses the same code in both modes, so only the mode can cause the difference. Adding starts at
// 50; editing shows 40, the mode an ordinary new Shanghai group such as 600000 starts with.
TEST_F(SellEditor, RiskFlaggedSecurityStartsAtTheLimitDownPriceOnlyWhenAdding)
{
    for (const int mode : {0, 1}) {
        SPolicyGroup group = SellGroup("600001");
        Run(group, mode, 0, [&](CDlgSellPolicy& d) {
            AnswerSecurity(d, "600001");
            EXPECT_EQ(DialogControl<QComboBox>(d, quote_control::kStopLossMode)->currentData().toInt(),
                      mode == 0 ? 50 : 40)
                << mode;
        });
    }
}

// A code of neither market brings up one box and empties the code edit, so the refused security
// cannot stay in the editor.
TEST_F(SellEditor, SecurityOutsideBothMarketsIsRefusedAndCleared)
{
    SPolicyGroup group = SellGroup("900901");
    // The box opens while the security answer is being handled, so its reply has to be waiting
    // already.
    presenter.AnswerNextBox(IDOK);
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        AnswerSecurity(d, "900901");
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
        EXPECT_EQ(presenter.Boxes()[0].text, "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、"
                                             "国债逆回购），该品种无法添加！");
        EXPECT_EQ(Text(d, CDlgSellPolicy::kCodeId), "");
        // The positions request has gone out even though the code was refused.
        EXPECT_NE(LastSent("positions"), nullptr);
    });
}

TEST_F(SellEditor, PositionsAnswerGivesTheAvailableQuantity)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        AnswerSecurity(d, "600000");
        const reqdata_test::SentRequest* positions = LastSent("positions");
        // The answer below is built from this request's id, so the pointer must be valid before it
        // is used.
        ASSERT_NE(positions, nullptr);
        // The text is a header row followed by data rows, with semicolons between rows and commas
        // between columns. Only 0,600000,700 may count: 1,600000,999 has the right code but
        // moneytype 1, and 0,000001,5 belongs to another code. Matching on the code alone could
        // pick 999.
        Deliver(d, *reqdata_test::TextAnswer(positions->id, d.GetSafeHwnd(), "410504",
                                             "moneytype,stkcode,stkavl;1,600000,999;0,600000,700;0,000001,5;"));
        EXPECT_EQ(Text(d, CDlgSellPolicy::kQuantityReferenceId), "参考：700");
    });
}

// Loading, showing and answering all write to controls, and none of that may look like an edit.
// The save button follows the same flag: disabled until there is a change, enabled right after
// one.
TEST_F(SellEditor, TheEditorsOwnFirstRunsLeaveTheGroupUnmodified)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 1, [&](CDlgSellPolicy& d) {
        Show(d);
        // The security answer refills and reselects both quote-mode combos after the show.
        AnswerSecurity(d, "600000");
        EXPECT_FALSE(d.IsModified());
        EXPECT_FALSE(d.GetDlgItem(CDlgSellPolicy::kSaveId)->isEnabled());
        // The investor's own choice is a change.
        QComboBox* stop = DialogControl<QComboBox>(d, quote_control::kStopLossMode);
        // Index 0 is mode 10, while a new Shanghai group starts at 40, so this is a real change of
        // value. The activated signal that follows marks it as the investor's choice.
        stop->setCurrentIndex(0);
        emit stop->activated(0);
        EXPECT_TRUE(d.IsModified());
        EXPECT_TRUE(d.GetDlgItem(CDlgSellPolicy::kSaveId)->isEnabled());
    });
}

// Checks the two conditions under which a change is dropped: a view mode, even after the show, and
// an editing mode before the show.
TEST_F(SellEditor, NothingCountsAsAChangeInTheViewModesOrBeforeTheShow)
{
    for (const int mode : {3, 5, 9}) {
        SPolicyGroup group = SellGroup("600000");
        Run(group, mode, 0, [&](CDlgSellPolicy& d) {
            Show(d);
            AnswerSecurity(d, "600000");
            // Calls SetChanged directly, so the mode alone has to reject the change, whichever
            // control it might have come from.
            d.SetChanged(true);
            EXPECT_FALSE(d.IsModified()) << mode;
        });
    }
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        d.SetChanged(true);
        EXPECT_FALSE(d.IsModified());
        Show(d);
        // The same editor that ignored the change before Show now accepts one.
        DialogControl<QLineEdit>(d, CDlgSellPolicy::kQuantityId)->setText("900");
        EXPECT_TRUE(d.IsModified());
    });
}

// Follows one set of prices through the derived percentages and trigger prices. With cost 10, high
// 12.5 and latest 11, the rise is 2.5 / 10 = 25 %, the fall from the high 1.5 / 12.5 = 12 %, and
// the rise over cost 1 / 10 = 10 %.
TEST_F(SellEditor, ReferencePricesAndTriggers)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        Show(d);
        AnswerSecurity(d, "600000");
        // Range high 12.00 entered, cost 10.00, latest 11.00.
        EXPECT_DOUBLE_EQ(d.GetRangeHigh(), 12.0);
        // The first price of the quote is the day's high, kept as the second price; the other is
        // the latest price. The high of 12.5 exceeds the typed 12.00, so GetRangeHigh moves up
        // while GetBaseRangeHigh keeps the typed value.
        AnswerQuote(d, "600000", 12.5f, 11.0f);
        EXPECT_FLOAT_EQ(d.QuoteSecondPrice(), 12.5f);
        EXPECT_DOUBLE_EQ(d.GetRangeHigh(), 12.5);
        EXPECT_DOUBLE_EQ(d.GetBaseRangeHigh(), 12.0);
        EXPECT_NEAR(d.GetMaxRangeRise(), 25.0, 1e-9);
        EXPECT_NEAR(d.GetFallbackFromRise(), 60.0, 1e-9);  // (12.5 - 11) / (12.5 - 10)
        EXPECT_NEAR(d.GetFallFromHigh(), 12.0, 1e-9);
        EXPECT_NEAR(d.GetRiseOverCost(), 10.0, 1e-9);
        EXPECT_DOUBLE_EQ(d.GetLatestPrice(), 11.0);
        // 12.5 - 2.5 x 33.33 % = 11.66675: to the cent.
        EXPECT_EQ(d.GetFallbackTriggerPrice(33.33f), 116700);
        // Trigger prices are whole numbers in units of 1/10000, rounded to the cent first: 12.5
        // less 5 % is 11.875, which becomes 11.88 and then 118800.
        EXPECT_EQ(d.GetFallFromHighTriggerPrice(5.0f), 118800);  // 11.875
        // A group planned before the current trade date does not count today's high.
        data.tradeDate = 20261216;
        // The quote is still loaded, so the result drops back to the typed 12.00 through the date
        // alone.
        EXPECT_DOUBLE_EQ(d.GetRangeHigh(), 12.0);
    });
}

// The quote's price is a float while the typed one is read as a double, so a plain comparison
// would see a higher price where both show the same cent.
TEST_F(SellEditor, QuotePriceAndTypedRangeHighCompareToTheCent)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        Show(d);
        AnswerSecurity(d, "600000");
        // 12.1f lies above 12.1 in double precision: the same cent keeps the typed value.
        AnswerQuote(d, "600000", 12.1f, 11.0f);
        d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, "12.10");
        // Compared exactly, because the two candidates differ only slightly: 12.1f widened to
        // double is about 12.1000004.
        EXPECT_EQ(d.GetRangeHigh(), 12.1);
        d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, "12.09");
        // At 12.09 the quote is a full cent higher and wins, and it is returned as the widened
        // float, not rounded to 12.10.
        EXPECT_EQ(d.GetRangeHigh(), static_cast<double>(12.1f));
    });
}

TEST_F(SellEditor, QuoteOfACodeNotAllowedKeepsTheSecondPrice)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        Show(d);
        AnswerSecurity(d, "600000");
        // The code is removed only after the security answer, so the editor has accepted it and
        // the quote is what gets turned away. The second price keeps its initial 0.
        data.codes.erase("600000");
        AnswerQuote(d, "600000", 12.5f, 11.0f);
        EXPECT_FLOAT_EQ(d.QuoteSecondPrice(), 0.0f);
    });
}

// Once trading has ended, the day's latest price serves as the previous close of the next trade
// date. The note therefore shows 11.27 from the quote, not the stored 10.50.
TEST_F(SellEditor, AfterTheCloseTheQuoteGivesTomorrowsPreviousClose)
{
    SPolicyGroup group = SellGroup("600000");
    group.Item(0)->Set(signal_item_field::kTradeDate, DWORD{20261216});
    // The clock is set to 15:15, past the 15:00 close, before the dialog opens.
    data.now = {kTue, 151500};
    Run(group, 0, 0, [&](CDlgSellPolicy& d) {
        Show(d);
        AnswerSecurity(d, "600000");
        AnswerQuote(d, "600000", 12.5f, 11.27f);
        EXPECT_EQ(Text(d, CDlgSellPolicy::kPreCloseTextId),
                  "(参考值：11.27 。相对于2026/12/16，用于检查是否除权，避免因除权等因素导致条件设置错误)");
    });
}

TEST_F(SellEditor, WithoutTheDataManagerLookupsGiveNothing)
{
    SPolicyGroup group = SellGroup("600000");
    // The final false argument of this Run call leaves the data manager out, and the lookups must
    // then return neutral values instead of failing.
    Run(
        group, 0, 0,
        [&](CDlgSellPolicy& d) {
            AnswerSecurity(d, "600000");
            EXPECT_EQ(Text(d, CDlgSellPolicy::kNameId), "存储名称");  // the answer is ignored
            EXPECT_DOUBLE_EQ(d.GetLatestPrice(), 0.0);
            // The typed high needs no quote, so it is still available.
            EXPECT_DOUBLE_EQ(d.GetRangeHigh(), 12.0);
            EXPECT_EQ(d.CountConditions(0), 0);
            EXPECT_TRUE(d.ApplyRestrictSubmission(false, false));  // no condition is selected
            EXPECT_EQ(d.GetConditionStatusText(true, {}), "未提交");
        },
        false);
}

// A group the server holds, with a trade date that has passed, must read as stopped instead of
// showing a state that could still change.
TEST_F(SellEditor, ExecutionStateOfAnEarlierTradeDateIsStopped)
{
    SPolicyGroup group = SellGroup("600000");
    group.Set(policy_group_field::kServerGroupStatus, DWORD{10});
    group.Set(policy_group_field::kTradeDate, DWORD{20261214});
    group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    Run(group, 3, 0, [&](CDlgSellPolicy& d) {
        std::array<BYTE, 12> status{};
        status[1] = '<';
        EXPECT_EQ(d.GetConditionStatusText(true, status), "已停止-未成交");
        // With the same status bytes, a false first argument gives an empty text.
        EXPECT_EQ(d.GetConditionStatusText(false, status), "");
    });
}

// Changes the protection through the nested settings dialog and checks that the change reaches
// both the modified flag and the tooltip.
TEST_F(SellEditor, ProtectionButtonOpensTheSettingsAndRefreshesItsTip)
{
    SPolicyGroup group = SellGroup("600000");
    Run(group, 0, 1, [&](CDlgSellPolicy& d) {
        Show(d);
        AnswerSecurity(d, "600000");
        EXPECT_TRUE(d.ProtectTooltip().startsWith(QString::fromUtf8("止损：五档即成转限价 保护限价：跌停价")));
        // The click below opens a modal dialog and returns only when that has ended, so the script
        // working inside it must be queued first.
        presenter.RunNextDialog([](CDialog& protect) {
            DialogControl<QComboBox>(protect, CPriceProtectSetting::kComboIds[0])->setCurrentIndex(1);
            protect.SetDlgItemText(CPriceProtectSetting::kEditIds[0], "1.5");
            DialogControl<QPushButton>(protect, IDOK)->click();
            return IDOK;
        });
        DialogControl<QPushButton>(d, CDlgSellPolicy::kProtectId)->click();
        EXPECT_TRUE(d.IsModified());
        // The typed 1.5 comes back as 1.50, so the tooltip formats the stored value to two
        // decimals instead of repeating the input.
        EXPECT_TRUE(d.ProtectTooltip().contains(QString::fromUtf8("最新价下浮1.50%")));
    });
}

TEST_F(SellEditor, ViewModesShowTheProtectionReadOnlyAndLockTheSpins)
{
    SPolicyGroup group = SellGroup("600000");
    // A copy taken before the run, against which the item's bytes are compared at the end; that
    // also catches changes to fields with no control on screen.
    const SPolicyGroup before = group;
    Run(group, 5, 1, [&](CDlgSellPolicy& d) {
        Show(d);
        AnswerSecurity(d, "600000");
        EXPECT_FALSE(d.GetDlgItem(quote_control::kTakeProfitSpin)->isEnabled());
        presenter.RunNextDialog([](CDialog& protect) {
            EXPECT_FALSE(protect.GetDlgItem(IDOK)->isEnabled());
            EXPECT_FALSE(protect.GetDlgItem(CPriceProtectSetting::kComboIds[0])->isEnabled());
            // The OK button is disabled in this mode, so the nested dialog is ended directly.
            protect.EndDialog(IDCANCEL);
            return IDCANCEL;
        });
        DialogControl<QPushButton>(d, CDlgSellPolicy::kProtectId)->click();
        // Proves that the settings dialog really opened. Without it, a click that did nothing
        // would leave the script queued and its expectations would never run.
        EXPECT_EQ(presenter.PendingAnswers(), 0u);
        EXPECT_FALSE(d.IsModified());
    });
    EXPECT_TRUE(std::ranges::equal(group.Item(0)->Bytes(), before.Item(0)->Bytes()));
}

// The condition panels as the editor drives them, logging each call.
class RecordingArea final : public ISellConditionArea {
public:
    // Holds the commands in the order they arrive, so a test can compare a whole sequence. Tests
    // clear it between actions to see only what the next action caused.
    std::vector<std::string> calls;
    // The slot last passed to LayoutPanels; it is only remembered for comparison and belongs to
    // the editor.
    QWidget* area = nullptr;
    bool allChecked = true;

    // Type 0 reports 4 panels and other types 1, so a CountConditions result of 4 shows that the
    // number came from here. The const queries answer without adding to the log.
    int CountPanels(int type) const override { return type == 0 ? 4 : 1; }
    void SetAllEnableCheck(bool checked) override { calls.push_back(checked ? "checkAll" : "clearAll"); }
    bool AllEnableChecked() const override { return allChecked; }
    // Writes both flags into one entry, for example "layout:concise:locked", so the arguments are
    // checked along with the order of the calls.
    void LayoutPanels(QWidget* slot, bool concise, bool active) override
    {
        area = slot;
        calls.push_back(std::string("layout:") + (concise ? "concise" : "full") + (active ? ":active" : ":locked"));
    }
    void ShowPanelSummaries() override { calls.push_back("summaries"); }
    void RecalcPanels() override { calls.push_back("recalc"); }
    void RecalcRestrictLimits() override { calls.push_back("restrictLimits"); }
    void UpdatePanelLimits() override { calls.push_back("limits"); }
    void ArmPanels() override { calls.push_back("arm"); }
};

// Follows the editor's calls to its panels through opening, confirming, a cost change, a restrict
// submission and the switch of the concise form.
TEST_F(SellEditor, ConditionPanelsAreDrivenThroughTheirArea)
{
    SPolicyGroup group = SellGroup("600000");
    RecordingArea area;
    data.concise = 1;
    CDlgSellPolicy editor(&group, 0, 0, nullptr);
    editor.SetDataSource(&data);
    // The data source and the area must both be set before DoModal, because the summaries and the
    // first layout are requested while the dialog is being set up.
    editor.SetConditionArea(&area);
    presenter.RunNextDialog([&](CDialog& d) {
        EXPECT_EQ(area.area, editor.ConditionSlot());
        // At step 0 the panels are laid out locked; confirming the key information is what makes
        // them active.
        EXPECT_EQ(area.calls, (std::vector<std::string>{"summaries", "layout:concise:locked"}));
        EXPECT_TRUE(DialogControl<QCheckBox>(d, CDlgSellPolicy::kConciseId)->isChecked());
        area.calls.clear();
        Show(editor);
        MakeConfirmable(editor);
        DialogControl<QPushButton>(d, CDlgSellPolicy::kConfirmId)->click();
        // The order counts here: the panels are armed first, then laid out as active, and
        // recalculated last.
        EXPECT_EQ(area.calls, (std::vector<std::string>{"arm", "layout:concise:active", "recalc"}));
        area.calls.clear();
        // A typed buy cost reaches the panels' limits once its queued notice arrives.
        QLineEdit* cost = DialogControl<QLineEdit>(d, CDlgSellPolicy::kBuyCostId);
        cost->setText("10.5");
        // The notice of the cost change is queued, so the log would still be empty without this
        // call.
        QCoreApplication::processEvents();
        EXPECT_EQ(area.calls, (std::vector<std::string>{"limits"}));
        EXPECT_TRUE(editor.IsModified());
        EXPECT_EQ(editor.CountConditions(0), 4);
        // With both arguments false the call succeeds. With the first one true it is refused, and
        // its last call to the area clears the panels' checks.
        EXPECT_TRUE(editor.ApplyRestrictSubmission(false, false));
        EXPECT_FALSE(editor.ApplyRestrictSubmission(true, false));
        EXPECT_EQ(area.calls.back(), "clearAll");
        // Unticking the concise form stores it and lays the panels out in full.
        DialogControl<QCheckBox>(d, CDlgSellPolicy::kConciseId)->click();
        // The form was stored as 1 before the dialog opened, so 0 here shows that the click wrote
        // back to the data source.
        EXPECT_EQ(data.concise, 0);
        EXPECT_EQ(area.calls.back(), "layout:full:active");
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    (void)editor.DoModal();
}

// Limits stored earlier may no longer fit, so they are recomputed for a copy (mode 0 with saveAs
// 1) and for a reopened group (mode 1), but not for a plain new group.
TEST_F(SellEditor, ConfirmingACopyOrAReopenedGroupRecomputesTheRestrictLimits)
{
    struct Case {
        int mode;
        BYTE saveAs;
        bool recomputed;
    };
    for (const Case& c : {Case{0, 0, false}, Case{0, 1, true}, Case{1, 0, true}}) {
        SPolicyGroup group = SellGroup("600000");
        RecordingArea area;
        CDlgSellPolicy editor(&group, c.mode, 0, nullptr, c.saveAs);
        editor.SetDataSource(&data);
        editor.SetConditionArea(&area);
        presenter.RunNextDialog([&](CDialog& d) {
            MakeConfirmable(editor);
            // Cleared after the fields are filled in, so the count covers the confirming click
            // alone.
            area.calls.clear();
            DialogControl<QPushButton>(d, CDlgSellPolicy::kConfirmId)->click();
            // Only this one call is counted, since the rest of the sequence is covered by the test
            // before.
            EXPECT_EQ(std::ranges::count(area.calls, "restrictLimits"), c.recomputed ? 1 : 0)
                << c.mode << "/" << int{c.saveAs};
            d.EndDialog(IDCANCEL);
            return IDCANCEL;
        });
        (void)editor.DoModal();
    }
}

// A stored order with a second stop-loss entry (a file's, or a copy of one the server rebuilt):
// the modes that write it say that only the first is kept, and saving writes one; the view modes
// and a group the server holds (whose entries are kept as they are) say nothing.
TEST_F(SellEditor, ASecondEntryOfAOneEntryConditionIsToldOfAndNotWritten)
{
    struct SCase {
        int mode;
        bool serverMarked;
        bool told;
    };
    // The two mode 6 rows differ only in the server mark, which shows that the mark by itself
    // silences the message.
    for (const SCase& c : {SCase{0, false, true}, SCase{1, false, true}, SCase{5, false, true}, SCase{6, false, true},
                           SCase{3, false, false}, SCase{9, false, false}, SCase{6, true, false}}) {
        SPolicyGroup group = SellGroup("600000");
        STradeSignalItem& item = *group.Item(0);
        for (int index : {0, 1}) {
            CSellConditionEntry entry = item.Entry(ESellCondition::StopLoss, index);
            entry.Set(cond_entry_field::kEnabled, DWORD{1});
            entry.Set(stop_loss_field::kLine, 500 + index);
            entry.SetPolicyId(SellPolicyId(ESellCondition::StopLoss, index));
        }
        (void)item.SetCondCount(ESellCondition::StopLoss, 2);
        if (c.serverMarked)
            item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
        if (c.told)
            presenter.AnswerNextBox(IDOK);
        // The presenter's list of boxes can carry over from earlier rows, so only the growth since
        // this point is checked.
        const std::size_t before = presenter.Boxes().size();
        Run(group, c.mode, 1, [&](CDlgSellPolicy& d) {
            // The callback runs after loading, so the message must already have appeared by then,
            // before the investor can edit anything.
            ASSERT_EQ(presenter.Boxes().size(), before + (c.told ? 1 : 0)) << c.mode;
            if (c.told) {
                EXPECT_EQ(presenter.Boxes().back().text, "止损条件只能有一个，只保留第一个，其余的不会保存或提交。");
            }
            if (c.mode == 1) {
                ASSERT_TRUE(d.SaveToGroup());
                EXPECT_EQ(group.Item(0)->CondCount(ESellCondition::StopLoss), 1);
                EXPECT_EQ(group.Item(0)->Entry(ESellCondition::StopLoss, 0).Get(stop_loss_field::kLine), 500);
            }
        });
    }
}

TEST_F(SellEditor, NewGroupsStartTheirProtectionAtTheLimitDownPrice)
{
    for (const int mode : {0, 1}) {
        SPolicyGroup group = SellGroup("600000");
        // The editor is never run: its constructor alone writes the defaults through the group
        // pointer. For mode 0 both protection types become 10, while in mode 1 they stay at 0 so
        // that an existing group is not altered just by being opened.
        const CDlgSellPolicy editor(&group, mode, 0, nullptr);
        EXPECT_EQ(group.Item(0)->Get(stop_loss_method_field::kProtectType), mode == 0 ? 10 : 0) << mode;
        EXPECT_EQ(group.Item(0)->Get(take_profit_method_field::kRepostProtectType), mode == 0 ? 10 : 0) << mode;
    }
}

}  // namespace
