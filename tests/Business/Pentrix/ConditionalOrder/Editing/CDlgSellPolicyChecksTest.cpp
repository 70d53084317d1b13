/*
 * Drives the sell editor's checks one at a time inside a running dialog and compares each verdict
 * with the message box it raised. RunChecks opens the editor on a group and hands it to a script;
 * the script changes controls, calls Expect to queue the answer to a box, runs the check and reads
 * the text through TakeBox. That order matters, since a box is answered while the check is still
 * running. The fake data, the stub condition area and the presenter belong to the fixture and are
 * shared by all runs within a test.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace sell_editor_test;

// Gives null when the control has another class. The callers use the result unchecked, so the id
// and T have to match.
template <class T> T* Control(CDialog& dialog, int id)
{
    return qobject_cast<T*>(dialog.GetDlgItem(id));
}

void SetDate(CDialog& d, int id, DWORD yyyymmdd)
{
    // 20261214 splits into 2026, 12 and 14.
    Control<QDateEdit>(d, id)->setDate(QDate(static_cast<int>(yyyymmdd / 10000), static_cast<int>(yyyymmdd / 100 % 100),
                                             static_cast<int>(yyyymmdd % 100)));
}

void Choose(CDialog& d, int id, const char* text)
{
    QComboBox* combo = Control<QComboBox>(d, id);
    // A text that is not in the list gives index -1, which clears the selection instead of
    // failing.
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(text)));
}

// The text of an edit as a loaded group may hold it: past the limits the typing keeps to.
void SetRaw(CDialog& d, int id, const char* text)
{
    QLineEdit* edit = Control<QLineEdit>(d, id);
    // Keeps the editor from hearing of the change and correcting it, so a value such as 1000001 is
    // still there when the check reads it. Signals resume when the function returns.
    const QSignalBlocker quiet(edit);
    edit->setText(QString::fromUtf8(text));
}

// Returns the index of the first entry whose data is none of the given modes, or -1 if every entry
// is one of them.
int FirstModeOutside(const QComboBox* combo, std::initializer_list<int> modes)
{
    for (int i = 0; i < combo->count(); ++i)
        if (std::find(modes.begin(), modes.end(), combo->itemData(i).toInt()) == modes.end())
            return i;
    return -1;
}

class SellEditorChecks : public SellEditorFixture {
protected:
    // Runs the editor in mode on the group with a shareholder and enough holdings to sell.
    void RunChecks(SPolicyGroup& group, int mode, const std::function<void(CDlgSellPolicy&)>& script)
    {
        // Twice the largest single order, so that a quantity above 1000000 meets the order limit
        // and not the holding. A script may lower it again, since it runs later.
        data.available["600000"] = 2'000'000;
        CDlgSellPolicy editor(&group, mode, 0, nullptr);
        editor.SetDataSource(&data);
        editor.SetConditionArea(&area);
        presenter.RunNextDialog([&](CDialog& d) {
            // Without an entry here CheckKeyInfo would refuse for the missing shareholder before
            // reaching the later checks.
            Control<QComboBox>(d, CDlgSellPolicy::kShareholderId)->addItem("A123456789(沪A)");
            // The script gets the editor and not the dialog reference, because the checks are
            // members of the derived class.
            script(editor);
            // Cancelling closes the editor without going through its confirmation.
            d.EndDialog(IDCANCEL);
            return IDCANCEL;
        });
        (void)editor.DoModal();
    }
    // A refusal is answered as the investor does; "" expects none.
    void Expect(const char* refusal)
    {
        // Only whether the text is empty matters here, so tests that compare the message
        // elsewhere, or not at all, pass just "box".
        if (*refusal != '\0')
            presenter.AnswerNextBox(IDOK);
    }
    // The text of the only box shown since the last call, "" when none was.
    std::string TakeBox()
    {
        // The presenter keeps every box of the test, so the new ones are found by comparing the
        // count with seen. Two new boxes mean that a check went on after its first refusal, which
        // fails. A run that leaves a box untaken makes the next call see too many.
        const std::size_t count = presenter.Boxes().size();
        std::string text = count > seen ? presenter.Boxes().back().text : "";
        EXPECT_LE(count, seen + 1) << "more than the first refusal was shown";
        seen = count;
        return text;
    }

    StubArea area;
    // Number of boxes already accounted for; it carries on across several RunChecks calls in one
    // test.
    std::size_t seen = 0;
};

TEST_F(SellEditorChecks, KeyInformationShowsTheFirstRefusalInOrder)
{
    struct Case {
        const char* name;
        // Receives the dialog, the group and the data, because some refusals depend on stored
        // marks or market data and not on what was typed.
        std::function<void(CDlgSellPolicy&, SPolicyGroup&, FakeEditorData&)> change;
        const char* refusal;  // "" passes
    };
    // The cases follow the order of the form: code, shareholder, quantity, planned date, time
    // window, then cost and range high. Each leaves everything else valid, so the first refusal is
    // the one named.
    const Case cases[] = {
        {"asLoaded", [](auto&, auto&, auto&) {}, ""},
        {"noCode", [](auto& d, auto&, auto&) { d.SetDlgItemText(CDlgSellPolicy::kCodeId, ""); }, "请输入证券代码！"},
        {"shortCode", [](auto& d, auto&, auto&) { d.SetDlgItemText(CDlgSellPolicy::kCodeId, "60000"); },
         "请输入完整的股票代码！"},
        {"noName", [](auto& d, auto&, auto&) { Control<QLabel>(d, CDlgSellPolicy::kNameId)->clear(); },
         "请输入正确的股票代码！"},
        {"codeNotInTable", [](auto&, auto&, auto& data) { data.codes.erase("600000"); },
         "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购），该品种无法添加！"},
        {"noShareholder", [](auto& d, auto&, auto&) { Control<QComboBox>(d, CDlgSellPolicy::kShareholderId)->clear(); },
         "请选择股东账号（原因可能是股票信息没取到）！"},
        {"noQuantity", [](auto& d, auto&, auto&) { SetRaw(d, CDlgSellPolicy::kQuantityId, "0"); }, "请确认委托数量！"},
        {"aboveHolding", [](auto&, auto&, auto& data) { data.available["600000"] = 999; },
         "委托数量不能大于最大可卖数量！"},
        {"aboveHoldingButSubmitted",
         [](auto&, auto& group, auto& data) {
             // The holding of 999 is one short of the loaded quantity of 1000, but an order
             // carrying the server mark is not measured against it.
             data.available["600000"] = 999;
             group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
         },
         ""},
        {"importedAboveItsQuantity",
         [](auto& d, auto& group, auto&) {
             // A signal id other than 0 marks the order as imported. 1001 is well within the
             // holding, so it is the imported quantity of 1000 that stops it.
             group.Item(0)->Set(signal_item_field::kSignalId, std::int64_t{77});
             SetRaw(d, CDlgSellPolicy::kQuantityId, "1001");
         },
         "导入条件单，委托数量不能大于导入数量（1000）！"},
        {"quantityAtTheLimit", [](auto& d, auto&, auto&) { SetRaw(d, CDlgSellPolicy::kQuantityId, "1000000"); }, ""},
        {"quantityOverTheLimit", [](auto& d, auto&, auto&) { SetRaw(d, CDlgSellPolicy::kQuantityId, "1000001"); },
         "请确认委托数量，单笔委托最大数量为1000000股！"},
        {"plannedBeforeSubmitDate", [](auto& d, auto&, auto&) { SetDate(d, CDlgSellPolicy::kPlannedDateId, 20261214); },
         "选择的拟交易日期不能小于当前可提交的条件单日期（20261215）！"},
        {"plannedOnAHoliday",
         [](auto& d, auto&, auto& data) {
             // The date is refused only because it is entered as a holiday; a later case plans for
             // the same day and passes.
             data.holidays.insert(20261216);
             SetDate(d, CDlgSellPolicy::kPlannedDateId, 20261216);
         },
         "选择的拟交易日期（20261216）是非交易日！"},
        {"windowEmpty",
         [](auto& d, auto&, auto&) {
             // The window starts at 09:45, so an end of 09:30 lies before it.
             Choose(d, CDlgSellPolicy::kEndHourId, "9");
             Choose(d, CDlgSellPolicy::kEndMinuteId, "30");
         },
         "挂单开始时间必须小于结束时间！"},
        {"windowOverToday", [](auto&, auto&, auto& data) { data.now.time = 145800; },
         "交易时间段（09:45-14:57）已经结束！"},
        {"windowOverButPlannedLater",
         [](auto& d, auto&, auto& data) {
             // 14:58:00 is past the end of the window at 14:57, which matters only when the order
             // is planned for today.
             data.now.time = 145800;
             SetDate(d, CDlgSellPolicy::kPlannedDateId, 20261216);
         },
         ""},
        {"importedWindowWidened",
         [](auto& d, auto& group, auto&) {
             // Starting at 09:30 instead of 09:45 would be a valid window for an order of one's
             // own; an imported one may not begin earlier than it was loaded.
             group.Item(0)->Set(signal_item_field::kSignalId, std::int64_t{77});
             Choose(d, CDlgSellPolicy::kBeginMinuteId, "30");
         },
         "导入条件单生效时间范围不能扩大（09:45-14:57）！"},
        {"noBuyCost", [](auto& d, auto&, auto&) { d.SetDlgItemText(CDlgSellPolicy::kBuyCostId, ""); },
         "请输入买入成本！"},
        {"rangeHighBelowCost", [](auto& d, auto&, auto&) { d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, "9.99"); },
         "基准区间最高价不能小于买入成本！"},
        {"noRangeHigh", [](auto& d, auto&, auto&) { d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, ""); }, ""},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        FakeEditorData fresh;
        // Assigned into the fixture's member, since the editor is given its address. This drops
        // the holidays, erased codes and clock of the previous case.
        data = fresh;
        RunChecks(group, 1, [&](CDlgSellPolicy& d) {
            c.change(d, group, data);
            Expect(c.refusal);
            // The check has to run before TakeBox, which reads the box that it raised.
            const bool passed = d.CheckKeyInfo();
            EXPECT_EQ(TakeBox(), c.refusal) << c.name;
            EXPECT_EQ(passed, *c.refusal == '\0') << c.name;
        });
    }
}

TEST_F(SellEditorChecks, RefusedPlannedDateGoesBackToTheSubmitDate)
{
    SPolicyGroup group = SellGroup("600000");
    RunChecks(group, 1, [&](CDlgSellPolicy& d) {
        SetDate(d, CDlgSellPolicy::kPlannedDateId, 20261214);
        // One answer is queued for two calls: the second check must pass without a box, because
        // the first has already put the date right.
        Expect("box");
        EXPECT_FALSE(d.CheckTradeDate());
        EXPECT_EQ(Control<QDateEdit>(d, CDlgSellPolicy::kPlannedDateId)->date(), QDate(2026, 12, 15));
        EXPECT_TRUE(d.CheckTradeDate());
    });
}

TEST_F(SellEditorChecks, BuyDateRulesByMode)
{
    // Mode 0 takes any trading day before the submit date.
    SPolicyGroup added = SellGroup("600000");
    // This group is neither imported nor opened in mode 1, so a new buy date is taken without any
    // warning.
    RunChecks(added, 0, [&](CDlgSellPolicy& d) {
        SetDate(d, CDlgSellPolicy::kBuyDateId, 20261211);
        EXPECT_TRUE(d.CheckBuyDate());
        EXPECT_EQ(TakeBox(), "");
        // A holiday and a date not before the submit date are refused and set back.
        for (const auto& [date, text] :
             {std::pair<DWORD, const char*>{20261213, "选择的买入日期（20261213）是非交易日！"},
              {20261215, "选择的买入日期需小于当前可提交的条件单日期（20261215）！"}}) {
            SetDate(d, CDlgSellPolicy::kBuyDateId, date);
            Expect(text);
            EXPECT_FALSE(d.CheckBuyDate());
            EXPECT_EQ(TakeBox(), text);
            // The fallback is 14 December, the trading day before the submit date of the 15th.
            EXPECT_EQ(Control<QDateEdit>(d, CDlgSellPolicy::kBuyDateId)->date(), QDate(2026, 12, 14));
        }
    });
    // Mode 1: a changed buy date empties cost and range high once, with the warning.
    SPolicyGroup modified = SellGroup("600000");
    RunChecks(modified, 1, [&](CDlgSellPolicy& d) {
        // The loaded date is unchanged, so nothing is emptied yet.
        EXPECT_TRUE(d.CheckBuyDate());
        SetDate(d, CDlgSellPolicy::kBuyDateId, 20261211);
        Expect("box");
        EXPECT_FALSE(d.CheckBuyDate());
        EXPECT_EQ(TakeBox(), "变更条件单的买入时间，请重新确定买入成本、基准区间最高价！");
        EXPECT_EQ(d.GetDlgItemText(CDlgSellPolicy::kBuyCostId), "");
        EXPECT_EQ(d.GetDlgItemText(CDlgSellPolicy::kRangeHighId), "");
        // The date still differs from the loaded one, so this second check shows that the fields
        // are emptied once and a newly entered cost is kept.
        d.SetDlgItemText(CDlgSellPolicy::kBuyCostId, "9.00");
        EXPECT_TRUE(d.CheckBuyDate());
        EXPECT_EQ(TakeBox(), "");
        EXPECT_EQ(d.GetDlgItemText(CDlgSellPolicy::kBuyCostId), "9.00");
    });
    SPolicyGroup imported = SellGroup("600000");
    // An imported order gets the warning even in mode 0, with a text of its own.
    imported.Item(0)->Set(signal_item_field::kSignalId, std::int64_t{77});
    RunChecks(imported, 0, [&](CDlgSellPolicy& d) {
        SetDate(d, CDlgSellPolicy::kBuyDateId, 20261211);
        Expect("box");
        EXPECT_FALSE(d.CheckBuyDate());
        EXPECT_EQ(TakeBox(), "变更导入条件单的买入时间，请重新确定买入成本、基准区间最高价！");
    });
}

TEST_F(SellEditorChecks, PreviousCloseAgainstTheMarketWhileSubmittingIsOpen)
{
    const char* wrong = "请输入正确的昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！";
    const char* missing = "请输入昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！";
    struct Case {
        const char* name;
        const char* entered;
        float market;
        bool open;
        DWORD planned;
        const char* refusal;
    };
    // The entered value is compared with the market only while submitting is open and the order is
    // planned for the submit date. A gap of 0.005 passes and 0.01 does not. When submitting is
    // closed, an empty field is still refused but any value is taken; for a later date even an
    // empty field passes.
    const Case cases[] = {
        {"withinHalfACent", "10.00", 10.005f, true, kTue, ""},
        {"aCentOff", "10.00", 10.01f, true, kTue, wrong},
        // Without the market's value for the code, what is entered is taken, as on another day.
        {"noneKnownNoneEntered", "", 0.0f, true, kTue, missing},
        {"noneKnownOneEntered", "11.25", 0.0f, true, kTue, ""},
        {"clearingNoneEntered", "", 0.0f, false, kTue, missing},
        {"clearingAnyEntered", "10.00", 10.01f, false, kTue, ""},
        {"plannedLater", "", 10.01f, true, 20261216, ""},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        // 0 stands for a market value that is not known.
        data.preCloses["600000"] = c.market;
        data.submitOpen = c.open;
        RunChecks(group, 1, [&](CDlgSellPolicy& d) {
            d.SetDlgItemText(CDlgSellPolicy::kPreCloseId, c.entered);
            SetDate(d, CDlgSellPolicy::kPlannedDateId, c.planned);
            Expect(c.refusal);
            EXPECT_EQ(d.CheckPreClose(), *c.refusal == '\0') << c.name;
            EXPECT_EQ(TakeBox(), c.refusal) << c.name;
        });
    }
}

TEST_F(SellEditorChecks, QuoteModeDelaysAndRatios)
{
    using namespace quote_control;
    struct Case {
        const char* name;
        int boxId, delayId, ratioId;
        bool takeLimit;  // the take profit at the limit price, else at a market mode; the stop loss never at a limit
        const char* delay;
        const char* ratio;
        const char* refusal;
    };
    // A delay has to satisfy 60 <= delay < 14400 and a ratio 0 < ratio <= 100, so the cases sit on
    // both sides of those bounds. The refusal text also shows which row was read: stop loss, take
    // profit at market, or take profit at a limit.
    const Case cases[] = {
        {"stopDelay59", kStopLossShRepost, kStopLossDelay, kStopLossRatio, true, "59", "100",
         "止损报价方式-撤单重挂时间必须≥60秒"},
        {"stopDelay60", kStopLossShRepost, kStopLossDelay, kStopLossRatio, true, "60", "100", ""},
        {"stopDelay14399", kStopLossShRepost, kStopLossDelay, kStopLossRatio, true, "14399", "0.01", ""},
        {"stopDelay14400", kStopLossShRepost, kStopLossDelay, kStopLossRatio, true, "14400", "100",
         "止损报价方式-撤单重挂时间必须<14400秒"},
        {"stopRatio0", kStopLossShRepost, kStopLossDelay, kStopLossRatio, true, "60", "0",
         "止损报价方式-请确认成交比例（＞0 且 ≤100）"},
        {"takeMarketDelay59", kTakeProfitShRepost, kTakeProfitShDelay, kTakeProfitShRatio, false, "59", "100",
         "止盈报价方式(市价)-撤单重挂时间必须≥60秒"},
        {"takeMarketRatio0", kTakeProfitShRepost, kTakeProfitShDelay, kTakeProfitShRatio, false, "60", "0",
         "止盈报价方式(市价)-请确认成交比例（＞0 且 ≤100）"},
        {"takeLimitDelay14400", kTakeProfitRepost, kTakeProfitDelay, kTakeProfitRatio, true, "14400", "100",
         "止盈报价方式(限价)-撤单重挂时间必须＜14400秒"},
        {"takeLimitRatio0", kTakeProfitRepost, kTakeProfitDelay, kTakeProfitRatio, true, "60", "0",
         "止盈报价方式(限价)-请确认成交比例（＞0 且 ≤100）"},
        // A re-placement of the other take-profit mode is not looked at.
        {"takeLimitIgnoresMarketRow", kTakeProfitShRepost, kTakeProfitShDelay, kTakeProfitShRatio, true, "1", "0", ""},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        RunChecks(group, 1, [&](CDlgSellPolicy& d) {
            AnswerSecurity(d, "600000");  // the market decides the modes offered
            QComboBox* stop = Control<QComboBox>(d, kStopLossMode);
            // The entries depend on the market, so a market mode is found by leaving out the limit
            // modes instead of by a fixed index.
            stop->setCurrentIndex(FirstModeOutside(stop, {quote_mode::kLimit, quote_mode::kLimitDown}));
            QComboBox* take = Control<QComboBox>(d, kTakeProfitMode);
            take->setCurrentIndex(c.takeLimit ? take->findData(quote_mode::kLimit)
                                              : FirstModeOutside(take, {quote_mode::kLimit}));
            // A failed ASSERT leaves only this lambda; RunChecks still ends the dialog and the
            // loop moves on to the next case.
            ASSERT_GE(stop->currentIndex(), 0) << c.name;
            ASSERT_GE(take->currentIndex(), 0) << c.name;
            Control<QCheckBox>(d, c.boxId)->setChecked(true);
            // Set without signals, so that 59 or 14400 reaches the check as written.
            SetRaw(d, c.delayId, c.delay);
            d.SetDlgItemText(c.ratioId, c.ratio);
            Expect(c.refusal);
            EXPECT_EQ(d.CheckQuoteModes(), *c.refusal == '\0') << c.name;
            EXPECT_EQ(TakeBox(), c.refusal) << c.name;
        });
    }
}

TEST_F(SellEditorChecks, ConditionsNeedOneRestrictedWhileTheRestrictionIsOn)
{
    SPolicyGroup group = SellGroup("600000");
    RunChecks(group, 1, [&](CDlgSellPolicy& d) {
        // The stub area as constructed accepts its conditions and has no restriction switched on.
        EXPECT_TRUE(d.CheckConditions());
        area.restrictionOn = true;
        // Both flags are needed for the refusal: the restriction is on and no condition is ticked
        // for it.
        area.noneFlagged = true;
        Expect("box");
        EXPECT_FALSE(d.CheckConditions());
        EXPECT_EQ(TakeBox(), "请至少勾选一个限制提交！");
        // No answer is queued, because the editor must return false without adding a box of its
        // own. Restriction and missing tick are still set, so the empty text also shows that the
        // panel's refusal comes first.
        area.checks = false;  // the panel said why itself
        EXPECT_FALSE(d.CheckConditions());
        EXPECT_EQ(TakeBox(), "");
    });
}

}  // namespace
