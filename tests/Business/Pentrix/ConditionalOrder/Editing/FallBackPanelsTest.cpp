/*
 * Drives the fall-back condition panels of the sell policy editor and checks their texts, message
 * boxes, clause answers and stored entries. A test builds a group for one stock, opens the editor
 * on it through WithEditor and gets a panel from Fall. Type then enters text with the notices that
 * couple a price to its percent, while Put sets a value without them. Coupling works only after
 * Show, so tests that rely on it call Show first. Widgets are read inside the lambda, while the
 * bytes saved to the group are mostly read after it.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyLoss.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDown.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownHigh.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownKZ.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownLow.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitOvertime.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitSC.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellEntryIds.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace sell_panel_test;

// Type numbers under which the host keeps its panels. GetPolicyType answers the same numbers, and
// the tests write the other types (1, 2 and 7) as plain numbers.
constexpr int kDown1 = 3;
constexpr int kDown2 = 4;
constexpr int kDown3 = 5;
constexpr int kExtended = 6;
using Down = CDlgSellPolicyProfitDown;
using Low = CDlgSellPolicyProfitDownLow;
using High = CDlgSellPolicyProfitDownHigh;
using Kz = CDlgSellPolicyProfitDownKZ;

// A value put without a notice.
struct SValue {
    int id;
    double value;
};

class FallBackPanels : public SellPanelFixture {
protected:
    // Shows the panel before looking it up, as a further panel exists only once it has been shown.
    // The result is dereferenced at once, so the type must be one of the four fall-backs and the
    // index one that the host accepts.
    static CFallBackPanel& Fall(CSellConditionArea& area, int type, int index = 0)
    {
        area.Host().ShowConditionPanel(true, type, index);
        return *dynamic_cast<CFallBackPanel*>(area.Host().Panel(type, index));
    }
    // Puts the values in list order without notices, so no partner is worked out from them. That
    // is why the value sets below give both the percent and the price of each pair.
    static void PutAll(CWidgetWnd& panel, const std::vector<SValue>& values)
    {
        for (const SValue& v : values)
            Put(panel, v.id, v.value);
    }
    // The entry of the type (table order) at the index, marked in use with its form.
    static CSellConditionEntry UsedEntry(SPolicyGroup& group, ESellCondition condition, int index, BYTE lowerOnly,
                                         std::size_t lowerOnlyAt = 210)
    {
        // The entry is a view into the group's bytes: what a caller sets on the returned object
        // still reaches the group.
        CSellConditionEntry entry = group.Item(0)->Entry(condition, index);
        // Marks the entry alone. The count of its condition is separate, and callers raise it with
        // SetCondCount before they open the editor.
        entry.Set(cond_entry_field::kEnabled, DWORD{1});
        // The offset of this flag depends on the table: 210 suits the numbered fall-backs, while
        // callers for the extended fall-back pass 242.
        entry.Set(RecordField<BYTE>{lowerOnlyAt}, lowerOnly);
        return entry;
    }
};

// Values that pass every check.
const std::vector<SValue> kDown1Passing{{Down::kIds.percent, 20}, {Down::kMaxRiseUpperId, 30},   {Down::kRatioId, 50},
                                        {Down::kIds.price, 12},   {Down::kRangeHighUpperId, 13}, {Down::kRiseId, 5},
                                        {Down::kFloorId, 10.5}};

// The pairs agree for a cost of 10.00: 20 % with 12.00, 30 % with 13.00, and the price band of
// 10.50 to 11.00 with rises of 5 % and 10 %.
const std::vector<SValue> kLowPassing{{Low::kIds.percent, 20},      {Low::kMaxRiseUpperId, 30}, {Low::kIds.price, 12},
                                      {Low::kRangeHighUpperId, 13}, {Low::kRiseLowId, 5},       {Low::kRiseHighId, 10},
                                      {Low::kPriceLowId, 10.5},     {Low::kPriceHighId, 11}};
// Fall and rise are both 5 % but start from different prices: the fall from the range high, the
// rise from the cost, which makes the floor 10.50.
const std::vector<SValue> kHighPassing{
    {High::kIds.percent, 20}, {High::kMaxRiseUpperId, 30}, {High::kIds.price, 12}, {High::kRangeHighUpperId, 13},
    {High::kFallId, 5},       {High::kRiseId, 5},          {High::kFloorId, 10.5}};
// The same numbers as the fall-back 1 set, under the control ids of the extended panel.
const std::vector<SValue> kKzPassing{{Kz::kIds.percent, 20}, {Kz::kMaxRiseUpperId, 30},   {Kz::kRatioId, 50},
                                     {Kz::kIds.price, 12},   {Kz::kRangeHighUpperId, 13}, {Kz::kRiseId, 5},
                                     {Kz::kFloorId, 10.5}};

// As the investor chooses an entry of a list.
void Choose(CWidgetWnd& panel, int id, const char* text)
{
    auto* box = qobject_cast<QComboBox*>(panel.GetDlgItem(id));
    const int at = box->findText(QString::fromUtf8(text));
    // In a helper an ASSERT leaves only the helper, so after a missing text the calling test goes
    // on with the old choice.
    ASSERT_GE(at, 0) << text;
    box->setCurrentIndex(at);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to reach handlers tied to that signal.
    emit box->activated(at);
}
// Joins the two texts just as the lists show them, so an hour below ten has no leading zero:
// "9:30".
QString Shown(CWidgetWnd& panel, int hourId, int minuteId)
{
    return qobject_cast<QComboBox*>(panel.GetDlgItem(hourId))->currentText() + ":" +
           qobject_cast<QComboBox*>(panel.GetDlgItem(minuteId))->currentText();
}

// A price is the cost times (1 + percent / 100), and a percent is the inverse: at a cost of 10.00,
// 20 gives 12.00 and 11 gives 10.00. The pairs differ at the cost itself. In fall-back 1 a rise of
// 0 gives 10.00 and a floor of 10 gives 0.00, while in fall-backs 2 and 3 the partner of such a
// value is emptied.
TEST_F(FallBackPanels, PricesAndPercentsFollowEachOtherByPair)
{
    struct Case {
        const char* name;
        int type;
        int typed;
        const char* text;
        int partner;
        const char* expected;  // the partner's text
    };
    // Bought at 10.00.
    const Case cases[] = {
        {"maxRiseGivesRangeHigh", kDown1, Down::kIds.percent, "20", Down::kIds.price, "12.00"},
        {"rangeHighGivesMaxRise", kDown1, Down::kIds.price, "11", Down::kIds.percent, "10.00"},
        {"rangeHighBelowCostEmpties", kDown1, Down::kIds.price, "9", Down::kIds.percent, ""},
        {"upperBoundPair", kDown1, Down::kMaxRiseUpperId, "30", Down::kRangeHighUpperId, "13.00"},
        {"riseOfZeroGivesTheCost", kDown1, Down::kRiseId, "0", Down::kFloorId, "10.00"},
        {"floorAtCostGivesZero", kDown1, Down::kFloorId, "10", Down::kRiseId, "0.00"},
        {"ratioHasNoPartner", kDown1, Down::kRatioId, "50", Down::kFloorId, ""},
        {"extendedPair", kExtended, Kz::kRiseId, "5", Kz::kFloorId, "10.50"},
        {"lowBandPrice", kDown2, Low::kRiseLowId, "5", Low::kPriceLowId, "10.50"},
        {"highBandRise", kDown2, Low::kPriceHighId, "11", Low::kRiseHighId, "10.00"},
        {"bandPriceAtCostEmpties", kDown2, Low::kPriceLowId, "10", Low::kRiseLowId, ""},
        {"fallBack3RangePair", kDown3, High::kIds.percent, "20", High::kIds.price, "12.00"},
        {"fallBack3RiseOfZeroEmpties", kDown3, High::kRiseId, "0", High::kFloorId, ""},
        {"fallHasNoPartner", kDown3, High::kFallId, "5", High::kFloorId, ""},
    };
    for (const Case& c : cases) {
        // A new group and editor for each case, so that no text typed for one case is still there
        // for the next.
        SPolicyGroup group = SellGroup("600000");
        WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            // Arms the coupling; without it the partner would not follow the typed text.
            Show(d);
            CWidgetWnd& panel = *Fall(area, c.type).GetWnd();
            Type(panel, c.typed, c.text);
            EXPECT_EQ(Text(panel, c.partner), QString::fromUtf8(c.expected)) << c.name;
            // The typed "20" must not come back as "20.00", which is what an answer from the
            // partner would do to it.
            EXPECT_EQ(Text(panel, c.typed), QString::fromUtf8(c.text)) << c.name << ": the typed edit is not rewritten";
        });
    }
}

// Emptying an edit that is already empty changes no text, so Qt sends no notice for it. If the
// panel still waited for that notice, it would take the next typed percent for the echo, and 5
// would not give 10.50.
TEST_F(FallBackPanels, AnEmptiedPartnerLeavesNoEchoToWaitFor)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CWidgetWnd& panel = *Fall(area, kDown2).GetWnd();
        Type(panel, Low::kPriceLowId, "9");  // at most the cost: the empty percent stays empty
        EXPECT_EQ(Text(panel, Low::kRiseLowId), "");
        Type(panel, Low::kRiseLowId, "5");
        EXPECT_EQ(Text(panel, Low::kPriceLowId), "10.50");
    });
}

TEST_F(FallBackPanels, StoredEntryLoadsQuietlyAndCouplesOnlyOnceArmed)
{
    SPolicyGroup group = SellGroup("600000");
    CSellConditionEntry entry = UsedEntry(group, ESellCondition::FallBack1, 0, 1);
    // Percents are stored in hundredths: 2000 is 20.00 %, which at a cost of 10.00 shows as a
    // price of 12.00. Likewise 5000 is 50.00 and 500 is 5.00, the latter giving the floor of
    // 10.50.
    entry.Set(fall_back1_field::kMaxRiseLow, 2000);
    entry.Set(fall_back1_field::kFallBack, 5000);
    entry.Set(fall_back1_field::kRise, 500);
    entry.Set(fall_back1_field::kRangeFlag, BYTE{1});
    // Without the count the entry would be marked in use but not counted among the condition's
    // entries.
    ASSERT_TRUE(group.Item(0)->SetCondCount(ESellCondition::FallBack1, 1));
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        CFallBackPanel& fall = Fall(area, kDown1);
        CWidgetWnd& panel = *fall.GetWnd();
        EXPECT_EQ(Text(panel, Down::kIds.price), "12.00");
        EXPECT_EQ(Text(panel, Down::kIds.percent), "20.00");
        EXPECT_EQ(Text(panel, Down::kRatioId), "50.00");
        EXPECT_EQ(Text(panel, Down::kFloorId), "10.50");
        EXPECT_EQ(fall.GetEnableCheck(), 1);
        // The lower-bound-only form hides both upper bounds.
        EXPECT_TRUE(fall.IsLowerBoundOnly());
        // Asks whether the edit itself is hidden, as the editor has not been shown at this point.
        EXPECT_FALSE(panel.GetDlgItem(Down::kRangeHighUpperId)->isVisibleTo(panel.GetWidget()));
        EXPECT_FALSE(panel.GetDlgItem(Down::kMaxRiseUpperId)->isVisibleTo(panel.GetWidget()));

        Type(panel, Down::kIds.percent, "30");
        EXPECT_EQ(Text(panel, Down::kIds.price), "12.00");  // not armed yet
        Show(d);
        Settle();
        // Neither loading the entry nor the typing before arming may count as a change by the
        // user, even after the waiting notices have been handled.
        EXPECT_FALSE(d.IsModified());
        // Armed now, so 25 % of 10.00 is added and the price moves to 12.50.
        Type(panel, Down::kIds.percent, "25");
        EXPECT_EQ(Text(panel, Down::kIds.price), "12.50");
    });
}

// One departure from a set of passing values, together with the box it must bring up.
struct CheckCase {
    const char* name;
    int id;  // 0: the editor's range high
    double value;
    const char* box;  // null: passes
};

// Each case spoils a single value, so the text of the box tells which check stopped the input. The
// limits are not alike: both range high prices must lie above the cost of 10.00, while the floor
// may equal it, so 9.99 is refused and 10 passes. The lower price of 13.5 fails only because the
// upper one is 13.
TEST_F(FallBackPanels, FallBack1ChecksInOrderWithTheirTexts)
{
    const CheckCase cases[] = {
        {"noRangeHigh", 0, 0, "使用回落卖出1条件，请先填写区间最高价"},
        {"maxRiseLow", Down::kIds.percent, 0, "回落卖出1-请输入一个大于0的区间最大涨幅(区间-低)"},
        {"maxRiseHigh", Down::kMaxRiseUpperId, 0, "回落卖出1-请输入一个大于0的区间最大涨幅(区间-高)"},
        {"ratio", Down::kRatioId, 0, "回落卖出1-请输入一个大于0的回落幅度"},
        {"lowAtCost", Down::kIds.price, 10, "回落卖出1-请输入一个大于买入成本价的区间最高价(区间-低)"},
        {"highAtCost", Down::kRangeHighUpperId, 10, "回落卖出1-请输入一个大于买入成本价的区间最高价(区间-高)"},
        {"lowAboveHigh", Down::kIds.price, 13.5, "回落卖出1-区间最高价(区间-高)要大于等于区间最高价(区间-低)"},
        {"riseZero", Down::kRiseId, 0, "回落卖出1-请输入一个大于0的区间涨幅"},
        {"floorBelowCost", Down::kFloorId, 9.99, "回落卖出1-请输入一个大于等于买入成本价的当前行情价格"},
        {"floorAtCostPasses", Down::kFloorId, 10, nullptr},
    };
    for (const CheckCase& c : cases) {
        SPolicyGroup group = SellGroup("600000");  // band form: nothing stored
        WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            Show(d);
            CFallBackPanel& fall = Fall(area, kDown1);
            CWidgetWnd& panel = *fall.GetWnd();
            // An unselected condition passes even though its edits are still empty, so the box has
            // to be ticked before the checks below mean anything.
            EXPECT_EQ(fall.CheckInput(), 1) << c.name << ": not selected";
            Control<QCheckBox>(panel, Down::kIds.check)->click();
            PutAll(panel, kDown1Passing);
            // The range high is cleared only after the tick. Ticking without one is undone at
            // once, and CheckInput would then answer 1 for an unselected condition.
            if (c.id == 0)
                d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, "");
            else
                Put(panel, c.id, c.value);
            // Prepared before CheckInput, because the message box comes up during that call. A
            // null text stands for no box at all.
            const SBoxExpectation box = ExpectBox(c.box);
            EXPECT_EQ(fall.CheckInput(), c.box == nullptr ? 1 : 0) << c.name;
            CheckBox(box, c.name);
            // A missing range high does more than refuse the input: it also takes the tick away.
            if (c.id == 0) {
                EXPECT_EQ(fall.IsSelected(), 0) << "the condition is unselected";
            }
        });
    }
}

// The types ask for different things. Fall-back 2 passes without a range high, which the others
// tried need. Fall-back 3 accepts a current price of 9, below the cost of 10.00, as long as it is
// above 0. The extended fall-back wants at least the cost, as fall-back 1 does.
TEST_F(FallBackPanels, OtherFallBacksCheckInOrderWithTheirTexts)
{
    struct Case {
        int type;
        CheckCase check;
    };
    const Case cases[] = {
        {kDown2, {"lowNeedsNoRangeHigh", 0, 0, nullptr}},
        {kDown2, {"lowMaxRiseLow", Low::kIds.percent, 0, "回落卖出2-请输入一个大于0的区间最大涨幅(区间-低)"}},
        {kDown2, {"lowRangeLowAtCost", Low::kIds.price, 10, "回落卖出2-请输入一个大于买入成本价的区间最高价(区间-低)"}},
        {kDown2, {"lowRiseLow", Low::kRiseLowId, 0, "回落卖出2-请输入一个大于0的区间涨幅(区间-低)"}},
        {kDown2, {"lowRiseHigh", Low::kRiseHighId, 0, "回落卖出2-请输入一个大于0的区间涨幅(区间-高)"}},
        {kDown2, {"lowPriceLow", Low::kPriceLowId, 0, "回落卖出2-请输入一个大于0的当前行情价(区间-低)"}},
        {kDown2, {"lowPriceHigh", Low::kPriceHighId, 0, "回落卖出2-请输入一个大于0的当前行情价(区间-高)"}},
        {kDown2,
         {"lowBandReversed", Low::kPriceLowId, 11.5, "回落卖出2-当前行情价(区间-高)要大于等于当前行情价(区间-低)"}},
        {kDown3, {"highNoRangeHigh", 0, 0, "使用回落卖出3条件，请先填写区间最高价"}},
        {kDown3, {"highMaxRiseHigh", High::kMaxRiseUpperId, 0, "回落卖出3-请输入一个大于0的区间最大涨幅(区间-高)"}},
        {kDown3,
         {"highBoundsReversed", High::kIds.price, 13.5, "回落卖出3-区间最高价(区间-高)要大于等于区间最高价(区间-低)"}},
        {kDown3, {"highFall", High::kFallId, 0, "回落卖出3-请输入一个大于0的跌幅"}},
        {kDown3, {"highRise", High::kRiseId, 0, "回落卖出3-请输入一个大于0的区间涨幅"}},
        {kDown3, {"highFloor", High::kFloorId, 0, "回落卖出3-请输入一个大于0的当前行情价"}},
        {kDown3, {"highPasses", High::kFloorId, 9, nullptr}},
        // The extended fall-back checks as fall-back 1 does, under its own name.
        {kExtended, {"extendedRatio", Kz::kRatioId, 0, "扩展回落卖出-请输入一个大于0的回落幅度"}},
        {kExtended, {"extendedFloor", Kz::kFloorId, 9.99, "扩展回落卖出-请输入一个大于等于买入成本价的当前行情价格"}},
        {kExtended, {"extendedWholeDayPasses", Kz::kFloorId, 10, nullptr}},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            Show(d);
            CFallBackPanel& fall = Fall(area, c.type);
            CWidgetWnd& panel = *fall.GetWnd();
            // Picks the ids by type, and the value set below is picked the same way. Whatever is
            // neither fall-back 2 nor 3 is treated as extended, so another type in the table would
            // need its own branch in both places.
            const SConditionPanelIds ids = c.type == kDown2 ? Low::kIds : c.type == kDown3 ? High::kIds : Kz::kIds;
            Control<QCheckBox>(panel, ids.check)->click();
            PutAll(panel, c.type == kDown2 ? kLowPassing : c.type == kDown3 ? kHighPassing : kKzPassing);
            if (c.check.id == 0)
                d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, "");
            else
                Put(panel, c.check.id, c.check.value);
            const SBoxExpectation box = ExpectBox(c.check.box);
            EXPECT_EQ(fall.CheckInput(), c.check.box == nullptr ? 1 : 0) << c.check.name;
            CheckBox(box, c.check.name);
        });
    }
}

// Both ends of the price band belong to it: 10.50 and 11.00 meet the clause, 11.01 does not. The
// fall is met at its trigger price and below, where 12.00 less 5 % is 11.40, so 11.41 misses it by
// one cent.
TEST_F(FallBackPanels, FallBack2BandAndFallBack3FallFromTheHigh)
{
    SPolicyGroup group = SellGroup("600000");  // range high 12.00
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CFallBackPanel& low = Fall(area, kDown2);
        CFallBackPanel& high = Fall(area, kDown3);
        PutAll(*low.GetWnd(), kLowPassing);
        PutAll(*high.GetWnd(), kHighPassing);
        EXPECT_EQ(low.GetPolicyType(), 4);
        EXPECT_EQ(high.GetPolicyType(), 5);
        struct Case {
            float latest;
            int band, fall;
        };
        // The band is 10.50 to 11.00; a fall of 5 % from 12.00 reaches 11.40.
        for (const Case& c : {Case{11.0f, 1, 1}, Case{11.01f, 0, 1}, Case{10.5f, 1, 1}, Case{11.40f, 0, 1},
                              Case{11.41f, 0, 0}, Case{0.0f, 0, 0}}) {
            // The latest price is changed under the open panels, and each clause call has to use
            // the new one. A price of 0 means no quote and meets neither clause.
            data.lastPrices["600000"] = c.latest;
            EXPECT_EQ(low.CheckRange3(), c.band) << c.latest;
            EXPECT_EQ(high.CheckRange4(), c.fall) << c.latest;
            // A clause that the type does not have answers 1, so these three add up to 3 whatever
            // the price is.
            EXPECT_EQ(low.CheckRange2() + low.CheckRange4() + high.CheckRange2(), 3) << "clauses they lack";
        }
        // The range high of 12.00 equals the lower bound of the 12 to 13 band, and the bound
        // itself counts.
        EXPECT_EQ(high.CheckRange1(), 1);
        Put(*high.GetWnd(), High::kRiseId, 0);
        EXPECT_EQ(high.CheckRange4(), 0) << "incomplete";
    });
}

// The cap belongs to a panel loaded from a stored entry: there 150 becomes 100.00. A panel added
// in the editor has no such cap and keeps 150.00.
TEST_F(FallBackPanels, FallBack3CapsAStoredFallAtAHundred)
{
    SPolicyGroup group = SellGroup("600000");
    CSellConditionEntry entry = UsedEntry(group, ESellCondition::FallBack3, 0, 1);
    entry.Set(fall_back3_field::kFall, 500);
    ASSERT_TRUE(group.Item(0)->SetCondCount(ESellCondition::FallBack3, 1));
    WithEditor(group, [&](CDlgSellPolicy&, CSellConditionArea& area) {
        // Looked up without showing it first, since the editor already made a panel for the stored
        // entry.
        CWidgetWnd& stored = *area.Host().Panel(kDown3, 0)->GetWnd();
        EXPECT_EQ(Text(stored, High::kFallId), "5.00");
        Put(stored, High::kFallId, 150);
        EXPECT_EQ(Text(stored, High::kFallId), "100.00");
        // Index 1 is a further panel with no stored entry behind it.
        CWidgetWnd& fresh = *Fall(area, kDown3, 1).GetWnd();
        Put(fresh, High::kFallId, 150);
        EXPECT_EQ(Text(fresh, High::kFallId), "150.00");
    });
}

// Each type has its own range of policy ids. The first ids are multiples of 99 (297 = 3 × 99, 594
// = 6 × 99, 693 = 7 × 99), and the second entry lies 19 above the first, as in 297 + 19 = 316.
// Changing either number breaks the link between stored ids and their conditions.
TEST_F(FallBackPanels, EachTypeNumbersItsEntriesInItsOwnBlock)
{
    struct Case {
        int type;
        ESellCondition condition;
        int check;
        const std::vector<SValue>* values;
        WORD first, second;
    };
    const Case cases[] = {
        {kDown1, ESellCondition::FallBack1, Down::kIds.check, &kDown1Passing, 297, 316},
        {kDown2, ESellCondition::FallBack2, Low::kIds.check, &kLowPassing, 594, 613},
        {kDown3, ESellCondition::FallBack3, High::kIds.check, &kHighPassing, 693, 712},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        group.Item(0)->MutableBytes()[154] = 0x01;  // a holding period shares fall-back 2's byte
        WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            Show(d);
            for (int index = 0; index < 2; ++index) {
                CWidgetWnd& panel = *Fall(area, c.type, index).GetWnd();
                PutAll(panel, *c.values);
                // Ticked after its values are in; only selected panels are written by the save.
                Control<QCheckBox>(panel, c.check)->click();
            }
            // Saves the panels only, not the whole editor, which is enough to fill the entries and
            // their counts.
            ASSERT_TRUE(area.Host().SavePanels());
        });
        const STradeSignalItem& item = *group.Item(0);
        EXPECT_EQ(item.Entry(c.condition, 0).PolicyId(), c.first) << c.type;
        EXPECT_EQ(item.Entry(c.condition, 1).PolicyId(), c.second) << c.type;
        EXPECT_EQ(item.CondCount(c.condition), 2) << c.type;
        // Only the low four bits are compared: the upper half of the byte may change when a
        // fall-back 2 count is written, but the holding period must survive.
        EXPECT_EQ(item.Bytes()[154] & 0x0F, 0x01) << c.type;
    }
}

// Two limits apply to the add button: five conditions of one type and fifteen in all. Here 5 + 5 +
// 4 makes 14, and fall-back 1 has just four, so when the button goes grey at the next condition
// only the total can be the reason.
TEST_F(FallBackPanels, AddIsRefusedAtFifteenConditionsInAll)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        for (int index = 0; index < 5; ++index) {
            Fall(area, kDown2, index);
            Fall(area, kDown3, index);
        }
        for (int index = 0; index < 4; ++index)
            Fall(area, kDown1, index);
        // Fetched once and asked twice, so the button must be updated when a panel of another type
        // is added.
        auto* add = Control<QPushButton>(*area.Host().Panel(kDown1, 0)->GetWnd(), CFallBackPanel::kAddId);
        EXPECT_TRUE(add->isEnabled()) << "14 conditions";
        // Type 1 is not a fall-back, so it is shown through the host; the cast in Fall would give
        // null for it.
        area.Host().ShowConditionPanel(true, 1, 0);
        EXPECT_FALSE(add->isEnabled()) << "15 conditions, four of the type";
    });
}

// Leaving an edit judges that edit alone, and the condition is not ticked here. The boxes also
// name the cost as 买入成本 where CheckInput writes 买入成本价, so the texts of the two tables are not
// interchangeable.
TEST_F(FallBackPanels, LeavingAnEditWarnsOfItsOwnValue)
{
    struct Case {
        const char* name;
        int type, id;
        const char* text;
        const char* box;  // null: no warning
    };
    const Case cases[] = {
        {"ratioZero", kDown1, Down::kRatioId, "0", "回落卖出1-请输入一个大于0的回落幅度"},
        {"rangeLowAtCost", kDown1, Down::kIds.price, "10.00", "回落卖出1-请输入一个大于买入成本的区间最高价(区间-低)"},
        {"floorBelowCost", kDown1, Down::kFloorId, "9.99", "回落卖出1-请输入一个大于等于买入成本的当前行情价格"},
        {"floorAtCost", kDown1, Down::kFloorId, "10", nullptr},
        {"bandPriceZero", kDown2, Low::kPriceLowId, "0", "回落卖出2-请输入一个大于0的当前行情价(区间-低)"},
        {"rangeHighAtCost", kDown2, Low::kRangeHighUpperId, "10",
         "回落卖出2-请输入一个大于买入成本的区间最高价(区间-高)"},
        {"fallZero", kDown3, High::kFallId, "0", "回落卖出3-请输入一个大于0的跌幅"},
        {"extendedUpperRise", kExtended, Kz::kMaxRiseUpperId, "0",
         "扩展回落卖出-请输入一个大于0的区间最大涨幅(区间-高)"},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        WithEditor(group, [&](CDlgSellPolicy&, CSellConditionArea& area) {
            auto* edit = Control<QLineEdit>(*Fall(area, c.type).GetWnd(), c.id);
            edit->setText(c.text);
            // Lets the notices caused by setText run out before the box is awaited, so that the
            // check covers only the leaving of the edit.
            Settle();
            const SBoxExpectation box = ExpectBox(c.box);
            // setText does not send editingFinished, which Qt keeps for Return or a lost focus, so
            // the test emits it.
            emit edit->editingFinished();
            CheckBox(box, c.name);
        });
    }
}

TEST_F(FallBackPanels, PricesFollowANewBuyCostAndPercentsStayWithinThePriceLimit)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CWidgetWnd& low = *Fall(area, kDown2).GetWnd();
        CWidgetWnd& down = *Fall(area, kDown1).GetWnd();
        PutAll(low, kLowPassing);
        PutAll(down, kDown1Passing);
        // Put after the passing values, it leaves the floor at 10.50 for now. The recalculation
        // has to derive the floor from the rise of 0, which gives the cost itself.
        Put(down, Down::kRiseId, 0);  // a floor at the cost
        Control<QLineEdit>(d, CDlgSellPolicy::kBuyCostId)->setText("20");
        Settle();
        // Prices are worked out again from the percents, which stay: at a cost of 20, rises of 5,
        // 10 and 20 % give 21.00, 22.00 and 24.00. The ratio has no price beside it and keeps
        // 50.00.
        area.RecalcPanels();
        EXPECT_EQ(Text(low, Low::kPriceLowId), "21.00");
        EXPECT_EQ(Text(low, Low::kPriceHighId), "22.00");
        EXPECT_EQ(Text(low, Low::kIds.price), "24.00");
        EXPECT_EQ(Text(down, Down::kFloorId), "20.00");
        EXPECT_EQ(Text(down, Down::kRatioId), "50.00") << "no partner";

        // The new cost lowers the percents' limits: both range rises are clamped at once, and
        // the notices of the two pairs interleave. They settle: nothing changes afterwards.
        Control<QLineEdit>(d, CDlgSellPolicy::kBuyCostId)->setText("9000");
        // At a cost of 9000 a rise of 20 % would mean 10800.00, over the price limit of 9999.99,
        // so the percents must be brought down.
        area.UpdatePanelLimits();
        Settle();
        Settle();
        // The flag is cleared once the edits have had time to settle. Any later answer from one
        // edit to another would set it again during the next Settle.
        d.SetChanged(false);
        Settle();
        EXPECT_FALSE(d.IsModified()) << "the edits still answer each other";
        // The price stays within 9999.99, the percent within what gives it.
        EXPECT_LE(Control<CNumberEdit>(low, Low::kIds.percent)->GetValue(), 11.12);
        // 9999.99 / 9000 is about 1.1111, so the percent ends near 11.11. The price must stop just
        // under its limit and not drop to some much lower value, hence the second bound.
        EXPECT_LE(Control<CNumberEdit>(low, Low::kIds.price)->GetValue(), 9999.99);
        EXPECT_GT(Control<CNumberEdit>(low, Low::kIds.price)->GetValue(), 9999.0);
    });
}

// The stored flag of 1 puts the panel in the form with lower bounds only. In the form with both
// bounds, an upper rise of 0 would be refused and an upper price of 11 under a lower one of 12
// would count as reversed. Here neither may matter to the completeness, the input check or the
// range clause.
TEST_F(FallBackPanels, LowerBoundOnlyFormNeitherChecksNorComparesTheUpperBounds)
{
    SPolicyGroup group = SellGroup("600000");
    (void)UsedEntry(group, ESellCondition::FallBack1, 0, 1);
    ASSERT_TRUE(group.Item(0)->SetCondCount(ESellCondition::FallBack1, 1));
    data.lastPrices["600000"] = 11.0f;
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CFallBackPanel& fall = Fall(area, kDown1);
        CWidgetWnd& panel = *fall.GetWnd();
        PutAll(panel, kDown1Passing);
        Put(panel, Down::kMaxRiseUpperId, 0);
        Put(panel, Down::kRangeHighUpperId, 11);  // below the lower bound: ignored
        EXPECT_EQ(fall.HasCompleteInput(), 1);
        EXPECT_EQ(fall.CheckInput(), 1);
        EXPECT_EQ(fall.CheckRange1(), 1);  // 12.00 reaches the range high 12.00
    });
}

TEST_F(FallBackPanels, SelectingWithoutARangeHighIsUndone)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        // Emptied before the click, since the range high is looked at in the moment of ticking.
        d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, "");
        CFallBackPanel& fall = Fall(area, kDown1);
        // The answer is queued first, because the box comes up within the click and blocks until
        // it is answered.
        presenter.AnswerNextBox(IDOK);
        Control<QCheckBox>(*fall.GetWnd(), Down::kIds.check)->click();
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, "使用回落卖出1条件，请先填写区间最高价");
        EXPECT_EQ(fall.IsSelected(), 0);
        // The edits of the condition are open only while it is selected, so undoing the tick must
        // close them again.
        EXPECT_FALSE(fall.GetWnd()->GetDlgItem(Down::kRatioId)->isEnabled());
    });
}

// The largest group the editor makes: one entry of each one-entry type (a second is never made),
// five of two fall-backs and one of the third, fifteen conditions in all, each numbered inside its
// own condition and no two alike.
TEST_F(FallBackPanels, TheLargestGroupTheEditorMakesNamesEveryEntryApart)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        // These types take one entry each. Asking for index 1 has to fail on both ways in, through
        // the dialog and through the host, and must leave the first panel in place.
        for (int type : {1, 2, 6, 7}) {
            d.AddRemoveCondition(true, type, 0);
            d.AddRemoveCondition(true, type, 1);
            area.Host().ShowConditionPanel(true, type, 1);
            EXPECT_NE(area.Host().Panel(type, 0), nullptr) << type;
            EXPECT_EQ(area.Host().Panel(type, 1), nullptr) << type;
            EXPECT_EQ(area.Host().CountPanels(type), 1) << type;
        }
        // Five panels each of fall-backs 1 and 2; with one of fall-back 3 and the four single
        // types that makes the fifteen allowed.
        for (int index = 0; index < 5; ++index) {
            PutAll(*Fall(area, kDown1, index).GetWnd(), kDown1Passing);
            PutAll(*Fall(area, kDown2, index).GetWnd(), kLowPassing);
        }
        PutAll(*Fall(area, kDown3, 0).GetWnd(), kHighPassing);
        PutAll(*area.Host().Panel(kExtended, 0)->GetWnd(), kKzPassing);
        Put(*area.Host().Panel(1, 0)->GetWnd(), CDlgSellPolicyLoss::kIds.percent, 5);
        Put(*area.Host().Panel(2, 0)->GetWnd(), CDlgSellPolicyProfitSC::kIds.percent, 10);
        Put(*area.Host().Panel(7, 0)->GetWnd(), CDlgSellPolicyProfitOvertime::kIds.percent, 10);
        Control<QLineEdit>(*area.Host().Panel(7, 0)->GetWnd(), CDlgSellPolicyProfitOvertime::kPeriodId)->setText("3");
        // Every panel class has its own check box id, so each type is paired with the id of its
        // class.
        const std::pair<int, int> checks[] = {{1, CDlgSellPolicyLoss::kIds.check},
                                              {2, CDlgSellPolicyProfitSC::kIds.check},
                                              {kDown1, Down::kIds.check},
                                              {kDown2, Low::kIds.check},
                                              {kDown3, High::kIds.check},
                                              {kExtended, Kz::kIds.check},
                                              {7, CDlgSellPolicyProfitOvertime::kIds.check}};
        // A click toggles, so each box is clicked exactly once, after the values are in.
        // CountPanels covers the five-fold and the single types alike.
        for (const auto& [type, check] : checks)
            for (int index = 0; index < area.Host().CountPanels(type); ++index)
                Control<QCheckBox>(*area.Host().Panel(type, index)->GetWnd(), check)->click();
        Settle();
        // The full save of the editor, which has to succeed for the whole set at once.
        ASSERT_TRUE(d.SaveToGroup());
    });
    const STradeSignalItem& item = *group.Item(0);
    std::set<WORD> ids;
    int entries = 0;
    // Goes through the conditions by number from 1, so entries are found wherever the save put
    // them and not only where this test expects them.
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        const ESellCondition condition = *SellConditionFromNumber(number);
        for (int i = 0; i < item.CondCount(condition); ++i, ++entries) {
            const CConstSellConditionEntry entry = item.Entry(condition, i);
            EXPECT_TRUE(entry.Enabled()) << number << "/" << i;
            // The id alone must lead back to the condition: 316, for example, has to be recognised
            // as fall-back 1.
            EXPECT_EQ(ConditionOfPolicyId(entry.PolicyId()), condition) << entry.PolicyId();
            ids.insert(entry.PolicyId());
        }
    }
    EXPECT_EQ(entries, 15);
    // A set drops repeated ids, so its size matches the number of entries only if no two are
    // alike.
    EXPECT_EQ(ids.size(), 15u);
    // An empty text means that the entry rules have nothing to refuse.
    EXPECT_EQ(SellEntryRefusal(item, false), "");
}

// Panels 0 and 2 are ticked and panel 1 is not, so two entries are saved and the third panel moves
// up into the second slot. The ratios of 10, 11 and 12 show which panel an entry came from.
TEST_F(FallBackPanels, SavingWritesSelectedEntriesInIndexOrderOverUnselectedOnes)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        for (int index = 0; index < 3; ++index) {
            CWidgetWnd& panel = *Fall(area, kDown1, index).GetWnd();
            PutAll(panel, kDown1Passing);
            Put(panel, Down::kRatioId, 10.0 + index);
            if (index != 1)
                Control<QCheckBox>(panel, Down::kIds.check)->click();
        }
        // Has more decimals than the field can hold: 12.345 % is 1234.5 hundredths and is stored
        // rounded up as 1235.
        Put(*area.Host().Panel(kDown1, 2)->GetWnd(), Down::kIds.percent, 12.345);
        ASSERT_TRUE(area.Host().SavePanels());
    });
    const STradeSignalItem& item = *group.Item(0);
    EXPECT_EQ(item.CondCount(ESellCondition::FallBack1), 2);
    const CConstSellConditionEntry first = item.Entry(ESellCondition::FallBack1, 0);
    // The id goes with the slot and not with the panel: the third panel's entry gets 316, the
    // number of the second slot.
    const CConstSellConditionEntry second = item.Entry(ESellCondition::FallBack1, 1);
    EXPECT_EQ(first.PolicyId(), 297);
    EXPECT_EQ(first.Get(fall_back1_field::kFallBack), 1000);
    EXPECT_EQ(first.Get(fall_back1_field::kMaxRiseLow), 2000);
    EXPECT_EQ(first.Get(fall_back1_field::kMaxRiseHigh), 3000);
    EXPECT_EQ(first.Get(fall_back1_field::kRise), 500);
    // A panel without a stored entry uses the form with both bounds, so the flag is 0 and both
    // maximum rises are written.
    EXPECT_EQ(first.Get(fall_back1_field::kNoUpperBound), 0);
    // The third panel's entry went over the unselected second one.
    EXPECT_EQ(second.PolicyId(), 316);
    EXPECT_EQ(second.Get(cond_entry_field::kEnabled), 1u);
    // 1200 is the third panel's 12 %; the 1100 of the unselected panel must not appear.
    EXPECT_EQ(second.Get(fall_back1_field::kFallBack), 1200);
    EXPECT_EQ(second.Get(fall_back1_field::kMaxRiseLow), 1235);
    // The slot after the counted ones stays unused, as nothing was written at the panel's own
    // index.
    EXPECT_EQ(item.Entry(ESellCondition::FallBack1, 2).Get(cond_entry_field::kEnabled), 0u);
}

// Two reasons to write nothing: the table has no free slot, or the group carries the server mark.
// The save still answers true in both, so its result does not tell whether an entry was written,
// and the test compares the bytes.
TEST_F(FallBackPanels, AFullTableAndAServerGroupAreNotWritten)
{
    SPolicyGroup full = SellGroup("600000");
    // The raised count alone makes the table full; the entries themselves are left unfilled.
    ASSERT_TRUE(full.Item(0)->SetCondCount(ESellCondition::FallBack1, 5));
    SPolicyGroup server = SellGroup("600000");
    server.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    for (SPolicyGroup* group : {&full, &server}) {
        // The fall-back-1 table and its count.
        const auto table = [&] {
            // The table is five entries of 226 bytes from offset 2424. The bytes are copied out,
            // so the picture taken before the save does not change with the group.
            const auto bytes = group->Item(0)->Bytes();
            return std::vector<BYTE>(bytes.begin() + 2424, bytes.begin() + 2424 + 5 * 226);
        };
        const std::vector<BYTE> before = table();
        const int count = group->Item(0)->CondCount(ESellCondition::FallBack1);
        WithEditor(*group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            Show(d);
            CFallBackPanel& fall = Fall(area, kDown1, 0);
            PutAll(*fall.GetWnd(), kDown1Passing);
            // Selected and complete, so the input itself gives the save no reason to skip this
            // panel.
            Control<QCheckBox>(*fall.GetWnd(), Down::kIds.check)->click();
            EXPECT_TRUE(fall.SaveToSignal());
        });
        EXPECT_TRUE(table() == before);
        EXPECT_EQ(group->Item(0)->CondCount(ESellCondition::FallBack1), count);
    }
}

TEST_F(FallBackPanels, AddAndRemoveFollowTheCountOfTheType)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        // Looks the panel up again at each call, so panels added in the meantime are found too.
        const auto button = [&](int index, int id) {
            return Control<QPushButton>(*area.Host().Panel(kDown1, index)->GetWnd(), id);
        };
        Fall(area, kDown1, 0);
        EXPECT_TRUE(button(0, CFallBackPanel::kAddId)->isEnabled());
        // A single panel cannot be removed, so one of the type always remains.
        EXPECT_FALSE(button(0, CFallBackPanel::kRemoveId)->isEnabled());
        for (int index = 1; index < 5; ++index)
            Fall(area, kDown1, index);
        // Five is the most for one type, and the button on the first panel has to follow although
        // other panels were added.
        EXPECT_FALSE(button(0, CFallBackPanel::kAddId)->isEnabled());
        EXPECT_TRUE(button(4, CFallBackPanel::kRemoveId)->isEnabled());
        // Only the first panel shows "增" and the detail button.
        EXPECT_TRUE(button(0, CFallBackPanel::kAddId)->isVisibleTo(button(0, CFallBackPanel::kAddId)->parentWidget()));
        // Asked against the button's own parent, so the answer is about the button being hidden
        // and not about whether the panel can be seen.
        EXPECT_FALSE(button(3, CFallBackPanel::kAddId)->isVisibleTo(button(3, CFallBackPanel::kAddId)->parentWidget()));
        EXPECT_FALSE(button(3, Down::kIds.detail)->isVisibleTo(button(3, Down::kIds.detail)->parentWidget()));
    });
}

TEST_F(FallBackPanels, ClauseChecksCompareCentsOfSinglePrecisionPrices)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        AnswerSecurity(d, "600000");
        // Entered before the quote comes in, so today's higher 11.996 has to win over 11.00 as the
        // range high.
        d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, "11.00");
        AnswerQuote(d, "600000", 11.996f, 11.0f);  // today's high counts: 11.996
        CFallBackPanel& fall = Fall(area, kDown1);
        CWidgetWnd& panel = *fall.GetWnd();
        EXPECT_EQ(fall.CheckRange1(), 0) << "incomplete input answers 0";
        EXPECT_EQ(fall.GetPolicyType(), 3);
        PutAll(panel, kDown1Passing);
        EXPECT_EQ(fall.CheckRange1(), 1) << "11.996 and 12.00 are the same cent";
        // The high counts as 12.00 once rounded to the cent, one cent short of the new lower
        // bound.
        Put(panel, Down::kIds.price, 12.01);
        EXPECT_EQ(fall.CheckRange1(), 0);
        Put(panel, Down::kRangeHighUpperId, 11.99);
        // The band is now 11.50 to 11.99, and a high of 12.00 lies one cent above it.
        Put(panel, Down::kIds.price, 11.5);
        EXPECT_EQ(fall.CheckRange1(), 0) << "above the band";
        // High 12.00, cost 10.00, ratio 50 %: the fall-back trigger lies at 11.00.
        struct Case {
            float latest;
            int fallBack, floor;
        };
        // Without a quote no clause is met.
        for (const Case& c : {Case{11.0f, 1, 1}, Case{11.01f, 0, 1}, Case{10.49f, 1, 0}, Case{0.0f, 0, 0}}) {
            // The trigger is 12.00 - (12.00 - 10.00) × 50 % = 11.00, met at that price or below,
            // while the floor of 10.50 is met at that price or above. So 11.01 misses only the
            // first and 10.49 only the second.
            data.lastPrices["600000"] = c.latest;
            EXPECT_EQ(fall.CheckRange2(), c.fallBack) << c.latest;
            EXPECT_EQ(fall.CheckRange3(), c.floor) << c.latest;
            EXPECT_EQ(fall.CheckRange4(), 1);
        }
        Control<QLineEdit>(panel, Down::kRiseId)->clear();
        EXPECT_EQ(fall.HasCompleteInput(), 0) << "an empty rise is incomplete";
        EXPECT_EQ(fall.CheckRange3(), 0);
    });
}

TEST_F(FallBackPanels, FirstPanelDrawsTheDefinitionLinksWithTheirTips)
{
    const SFallBackRangeIds range{1486, 1490, 1487, 1491};
    const auto links = [](const std::vector<SSentencePart>& parts) {
        std::vector<int> found;
        // Link 0 marks plain text, so only the clickable parts are collected, in the order of the
        // sentence.
        for (const SSentencePart& part : parts)
            if (part.link != 0)
                found.push_back(part.link);
        return found;
    };
    const auto texts = [](const std::vector<SSentencePart>& parts) {
        std::vector<QString> found;
        for (const SSentencePart& part : parts)
            found.push_back(part.text);
        return found;
    };
    // The expected list is ordered, so the range high link must come before the one for the
    // maximum rise.
    EXPECT_EQ(links(FallBack1Sentence({false, true, true}, range, 1513, 1488, 1489, 3085, false)),
              (std::vector<int>{kRangeHighLink, kMaxRiseLink}));
    EXPECT_EQ(links(FallBack1Sentence({true, false, true}, range, 1513, 1488, 1489, 3085, false)),
              (std::vector<int>{kMaxRiseLink}));
    const std::vector<SSentencePart> later =
        FallBack1Sentence({false, false, false}, range, 1513, 1488, 1489, 3085, false);
    // With all three flags off the same terms appear as plain words, which the two searches below
    // confirm. Both of those parts end in ≤, so an upper bound still follows them.
    EXPECT_TRUE(links(later).empty());
    const std::vector<QString> words = texts(later);
    EXPECT_NE(std::find(words.begin(), words.end(), QString::fromUtf8("元≤区间最高价≤")), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), QString::fromUtf8("%≤区间最大涨幅≤")), words.end());
    EXPECT_TRUE(SentenceLinkTip(kMaxRiseLink).startsWith(QString::fromUtf8("区间最大涨幅：")));
    EXPECT_TRUE(SentenceLinkTip(kRangeHighLink).startsWith(QString::fromUtf8("区间最高价：")));
    // A number that belongs to no link gives an empty tip instead of the text of another one.
    EXPECT_TRUE(SentenceLinkTip(1).isEmpty());

    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy&, CSellConditionArea& area) {
        // A cast to a reference throws for a window of another class, so no null check is needed.
        auto& panel = dynamic_cast<CSellPanelWnd&>(*Fall(area, kDown1).GetWnd());
        const auto& runs = panel.SentencePlaces().runs;
        // Takes the first linked run of the laid-out sentence. Its place depends on the layout, so
        // the tip is asked for at the centre of its rectangle and not at fixed coordinates.
        const auto link = std::find_if(runs.begin(), runs.end(), [](const SSentenceRun& r) { return r.link != 0; });
        ASSERT_NE(link, runs.end());
        EXPECT_EQ(panel.LinkTipAt(link->rect.center()), SentenceLinkTip(link->link));
        EXPECT_TRUE(panel.LinkTipAt(QPoint(1, 1)).isEmpty());
    });
}

// Both time rows stand for one time, so a choice in either must show in the other. The minutes on
// offer depend on the hour: 9 starts at 30, and 15 has only 00.
TEST_F(FallBackPanels, ExtendedTimeRowsShowTheSameTimeAndOfferTheWindowsMinutes)
{
    SPolicyGroup group = SellGroup("600000");
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CWidgetWnd& panel = *Fall(area, kExtended).GetWnd();
        EXPECT_EQ(Shown(panel, Kz::kHour1Id, Kz::kMinute1Id), "15:00");
        EXPECT_TRUE(Control<QRadioButton>(panel, Kz::kWholeDayId)->isChecked());
        // The hour is chosen before the minute, because a new hour can replace the list of
        // minutes.
        Choose(panel, Kz::kHour1Id, "10");
        Choose(panel, Kz::kMinute1Id, "15");
        EXPECT_EQ(Shown(panel, Kz::kHour2Id, Kz::kMinute2Id), "10:15");
        Control<QRadioButton>(panel, Kz::kNotDisabledBeforeId)->click();
        // Changing the kind of restriction must not touch the time already chosen.
        EXPECT_EQ(Shown(panel, Kz::kHour2Id, Kz::kMinute2Id), "10:15");
        Choose(panel, Kz::kHour2Id, "9");
        // 9:15 lies before the first minute on offer for 9, so the minute moves to 30 in both
        // rows.
        EXPECT_EQ(Shown(panel, Kz::kHour1Id, Kz::kMinute1Id), "9:30");
        auto* minutes = Control<QComboBox>(panel, Kz::kMinute1Id);
        // From 9:30 to 9:59 there are 30 minutes.
        EXPECT_EQ(minutes->count(), 30);
        Choose(panel, Kz::kHour1Id, "15");
        EXPECT_EQ(Control<QComboBox>(panel, Kz::kMinute2Id)->count(), 1);
        EXPECT_TRUE(d.IsModified());
    });
}

TEST_F(FallBackPanels, ExtendedStoredTimeOfZeroShowsTheFirstMinuteOfNine)
{
    SPolicyGroup group = SellGroup("600000");
    CSellConditionEntry entry = UsedEntry(group, ESellCondition::ExtendedFallBack, 0, 1, 242);
    // Kind 1 is the choice "disabled before". Only the kind is set here and no time, and both rows
    // must still show a time from their lists, 9:30, instead of 0:00.
    entry.Set(ext_fall_back_field::kTimeKind, WORD{1});
    ASSERT_TRUE(group.Item(0)->SetCondCount(ESellCondition::ExtendedFallBack, 1));
    WithEditor(group, [&](CDlgSellPolicy&, CSellConditionArea& area) {
        CWidgetWnd& panel = *area.Host().Panel(kExtended, 0)->GetWnd();
        EXPECT_TRUE(Control<QRadioButton>(panel, Kz::kDisabledBeforeId)->isChecked());
        EXPECT_EQ(Shown(panel, Kz::kHour1Id, Kz::kMinute1Id), "9:30");
        EXPECT_EQ(Shown(panel, Kz::kHour2Id, Kz::kMinute2Id), "9:30");
    });
}

TEST_F(FallBackPanels, ExtendedRestrictionLiesAfterTheWindowsBeginningAndByItsEnd)
{
    // The editor's window: 9:45 to 14:57.
    struct Case {
        const char* hour;
        const char* minute;
        const char* box;
    };
    // The beginning of the window is excluded and its end included: 9:45 is refused and 9:46
    // passes, 14:57 passes and 14:58 is refused.
    for (const Case& c : {Case{"14", "57", nullptr}, Case{"9", "46", nullptr},
                          Case{"9", "45", "限制时间需大于挂单生效起始时间-扩展回落卖出！"},
                          Case{"14", "58", "限制时间需小于挂单生效截止时间-扩展回落卖出！"}}) {
        SPolicyGroup group = SellGroup("600000");
        WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            Show(d);
            CFallBackPanel& fall = Fall(area, kExtended);
            CWidgetWnd& panel = *fall.GetWnd();
            Control<QCheckBox>(panel, Kz::kIds.check)->click();
            PutAll(panel, kKzPassing);
            // The time is checked only under a restriction; with the whole day chosen the same
            // values pass whatever the rows show.
            Control<QRadioButton>(panel, Kz::kDisabledBeforeId)->click();
            Choose(panel, Kz::kHour1Id, c.hour);
            Choose(panel, Kz::kMinute1Id, c.minute);
            const SBoxExpectation box = ExpectBox(c.box);
            EXPECT_EQ(fall.CheckInput(), c.box == nullptr ? 1 : 0) << c.hour << ":" << c.minute;
            CheckBox(box, c.hour);
            if (c.box == nullptr) {
                // Saved only where the input passed, so the entry below exists for the two good
                // times alone.
                EXPECT_TRUE(fall.SaveToSignal());
            }
        });
        if (c.box == nullptr) {
            // On a const item Entry gives the read-only kind of entry, which is enough for the
            // checks that follow.
            const CConstSellConditionEntry entry =
                std::as_const(*group.Item(0)).Entry(ESellCondition::ExtendedFallBack, 0);
            EXPECT_EQ(entry.Get(ext_fall_back_field::kTimeKind), 1);
            // Times are stored as one number of hours, minutes and seconds: 94500 is 9:45:00, the
            // beginning of the window and not the time that was chosen.
            EXPECT_EQ(entry.Get(ext_fall_back_field::kTimeBegin), 94500u);
            EXPECT_EQ(entry.PolicyId(), 396);
            EXPECT_EQ(entry.Get(ext_fall_back_field::kSecondSegment), 0);
            EXPECT_EQ(group.Item(0)->CondCount(ESellCondition::ExtendedFallBack), 1);
            EXPECT_EQ(group.Item(0)->CondCount(ESellCondition::FallBack1), 0) << "the other nibble of the byte";
        }
    }
}

// For a condition already with the server, a new time is not written over the one in force. It
// goes into the second segment with an id of its own, one above the server's: 420 gives 421.
// Choosing the old time again takes the waiting change back.
TEST_F(FallBackPanels, ExtendedTimeOfAServerConditionChangesOnlyAsPending)
{
    SPolicyGroup group = SellGroup("600000");
    STradeSignalItem& item = *group.Item(0);
    item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    CSellConditionEntry stored = UsedEntry(group, ESellCondition::ExtendedFallBack, 0, 1, 242);
    stored.Set(ext_fall_back_field::kTimeKind, WORD{1});
    stored.Set(ext_fall_back_field::kTimeEnd, DWORD{100000});
    stored.Set(ext_fall_back_field::kMaxRiseLow, 2000);
    stored.Set(ext_fall_back_field::kFallBack, 5000);
    stored.Set(ext_fall_back_field::kRise, 500);
    // Not the 396 that the editor itself would give, so the test can tell whether a save replaces
    // the number.
    stored.SetPolicyId(420);  // the server's number
    ASSERT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, 1));
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        ISellPolicyTypeWnd& contract = *area.Host().Panel(kExtended, 0);
        CWidgetWnd& panel = *contract.GetWnd();
        EXPECT_EQ(Shown(panel, Kz::kHour1Id, Kz::kMinute1Id), "10:00");
        // Moves the time from 10:00 to 10:30, which is stored as 103000.
        Choose(panel, Kz::kMinute1Id, "30");
        ASSERT_TRUE(contract.SaveToSignal());
        // A view and not a copy, so after the second save below the same object shows the new
        // bytes.
        const CConstSellConditionEntry entry = std::as_const(item).Entry(ESellCondition::ExtendedFallBack, 0);
        EXPECT_EQ(entry.Get(ext_fall_back_field::kTimeEnd), 100000u) << "the time in force stays";
        EXPECT_EQ(entry.Get(ext_fall_back_field::kSecondEnd), 103000u);
        EXPECT_EQ(entry.Get(ext_fall_back_field::kSecondTimeKind), 1);
        EXPECT_EQ(entry.Get(ext_fall_back_field::kSecondSegment), 1);
        EXPECT_EQ(entry.SecondPolicyId(), 421);
        EXPECT_EQ(entry.PolicyId(), 420);
        // The status text is refreshed by this call, after the save has marked a change as
        // waiting.
        contract.ShowSummary();
        EXPECT_EQ(panel.GetDlgItemText(Kz::kIds.status), "未提交");

        // Back to the time in force, so nothing is left to submit and the second segment is
        // switched off.
        Choose(panel, Kz::kMinute1Id, "00");
        ASSERT_TRUE(contract.SaveToSignal());
        EXPECT_EQ(entry.Get(ext_fall_back_field::kSecondSegment), 0);
        EXPECT_EQ(item.CondCount(ESellCondition::ExtendedFallBack), 1) << "not raised for a server group";
    });
}

TEST_F(FallBackPanels, ASubmittedGroupKeepsOnlyTheTimeRestrictionOpen)
{
    SPolicyGroup group = SellGroup("600000");
    group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    (void)UsedEntry(group, ESellCondition::ExtendedFallBack, 0, 1, 242);
    ASSERT_TRUE(group.Item(0)->SetCondCount(ESellCondition::ExtendedFallBack, 1));
    Run(group, 6, 1, [&](CDlgSellPolicy& d) {
        Show(d);
        // Run hands over only the dialog, so the panel is reached through the dialog's own
        // condition area.
        CWidgetWnd& panel = *d.OwnConditionArea()->Host().Panel(kExtended, 0)->GetWnd();
        // The ratio stands for the ordinary inputs, which are locked, while the restriction can be
        // changed in both time rows.
        EXPECT_FALSE(panel.GetDlgItem(Kz::kRatioId)->isEnabled());
        EXPECT_TRUE(panel.GetDlgItem(Kz::kDisabledBeforeId)->isEnabled());
        EXPECT_TRUE(panel.GetDlgItem(Kz::kHour2Id)->isEnabled());
    });
}

// Two states that look alike in the editor are stored differently. With a signal id of 77 the
// server knows the condition, so switching it off must leave a mark; with 0 there is nobody to
// tell and the mark stays 0.
TEST_F(FallBackPanels, UnselectingAnExtendedConditionKnownToTheServerMarksIt)
{
    struct Case {
        std::int64_t signalId;
        DWORD marked;
    };
    for (const Case& c : {Case{77, 1}, Case{0, 0}}) {
        SPolicyGroup group = SellGroup("600000");
        group.Item(0)->Set(signal_item_field::kSignalId, c.signalId);
        (void)UsedEntry(group, ESellCondition::ExtendedFallBack, 0, 1, 242);
        ASSERT_TRUE(group.Item(0)->SetCondCount(ESellCondition::ExtendedFallBack, 1));
        WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
            Show(d);
            ISellPolicyTypeWnd& contract = *area.Host().Panel(kExtended, 0);
            // The stored entry is in use, so its box starts ticked and this one click unselects
            // it.
            Control<QCheckBox>(*contract.GetWnd(), Kz::kIds.check)->click();
            ASSERT_EQ(contract.IsSelected(), 0);
            // The editor resets the counts before a save.
            ASSERT_TRUE(group.Item(0)->SetCondCount(ESellCondition::ExtendedFallBack, 0));
            ASSERT_TRUE(contract.SaveToSignal());
        });
        // The count is 0 by now, but the slot can still be read directly, and that is where the
        // mark is left.
        const CConstSellConditionEntry entry = std::as_const(*group.Item(0)).Entry(ESellCondition::ExtendedFallBack, 0);
        EXPECT_EQ(entry.Get(ext_fall_back_field::kSwitchedOff), c.marked) << c.signalId;
        // The entry is out of use in both cases; only the mark tells them apart.
        EXPECT_EQ(entry.Get(cond_entry_field::kEnabled), 0u);
    }
}

}  // namespace
