/*
 * Exercises the sell condition panel that limits an order to a start time and a price range. A
 * test builds a one-item policy group with the restriction stored in it, opens the editor on it
 * through WithEditor, and reaches the panel as area.Restrict(). It then sets controls by id and
 * reads back their texts, the message boxes recorded by the presenter, or the signal item. The
 * group outlives the editor callback and is shared with it, so what a save writes can be read
 * straight from the group.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPriceLimit.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelTestKit.h"

#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace sell_panel_test;
using Limit = CDlgSellPriceLimit;

// Adds to the shared sell panel fixture a group builder for the stored restriction and two combo
// box helpers. The message box presenter comes from the base class.
class RestrictPanel : public SellPanelFixture {
protected:
    // A group whose previous close is 10.00 and whose restriction is stored as given.
    static SPolicyGroup Group(DWORD time, BYTE enabled = 0, std::int32_t low = 0, std::int32_t high = 0)
    {
        // Stored numbers are scaled integers. Prices count 0.0001, so 100000 is 10.00. Rates count
        // hundredths of a percent, so -200 is -2.00 %. Times are decimal HHMMSS, so 101500 is
        // 10:15:00.
        SPolicyGroup group = SellGroup("600000");
        STradeSignalItem& item = *group.Item(0);
        item.Set(stock_sell_field::kPreClose, std::int64_t{100000});
        item.Set(stock_sell_field::kPriceRangeTime, time);
        item.Set(stock_sell_field::kPriceRangeLimit, enabled);
        item.Set(stock_sell_field::kPriceRangeLowRate, low);
        item.Set(stock_sell_field::kPriceRangeHighRate, high);
        return group;
    }
    static QStringList Items(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    static void ChooseHour(CWidgetWnd& panel, const char* hour)
    {
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is emitted by hand to make the panel rebuild its minutes. An hour missing from
        // the list gives index -1 and clears the selection.
        auto* combo = Control<QComboBox>(panel, Limit::kHourId);
        combo->setCurrentIndex(combo->findText(hour));
        emit combo->activated(combo->currentIndex());
    }
};

TEST_F(RestrictPanel, StoredTimeSelectsItsHourAndMinute)
{
    struct Case {
        DWORD time;
        const char* hour;
        const char* minute;
    };
    // A stored 0 shows the same 9:30 as 93000, so an unset time falls back to the opening. 100500
    // shows that minutes keep their leading zero ("05") while hours have none ("9").
    for (const Case& c : {Case{101500, "10", "15"}, {100500, "10", "05"}, {0, "9", "30"}, {93000, "9", "30"}}) {
        SPolicyGroup group = Group(c.time);
        WithEditor(group, [&](CDlgSellPolicy&, CSellConditionArea& area) {
            CWidgetWnd& panel = area.Restrict();
            EXPECT_EQ(Control<QComboBox>(panel, Limit::kHourId)->currentText(), c.hour) << c.time;
            EXPECT_EQ(Control<QComboBox>(panel, Limit::kMinuteId)->currentText(), c.minute) << c.time;
        });
    }
}

TEST_F(RestrictPanel, HoursOfferTheTradingMinutesOnly)
{
    SPolicyGroup group = Group(101500);
    WithEditor(group, [&](CDlgSellPolicy&, CSellConditionArea& area) {
        CWidgetWnd& panel = area.Restrict();
        auto* minutes = Control<QComboBox>(panel, Limit::kMinuteId);
        EXPECT_EQ(Items(Control<QComboBox>(panel, Limit::kHourId)),
                  (QStringList{"9", "10", "11", "12", "13", "14", "15"}));
        // The minute list depends on the hour: 15 leaves only "00", 9 starts at "30" and so has 30
        // entries, and 11 keeps the full 60, with no cut at the midday break.
        ChooseHour(panel, "15");
        EXPECT_EQ(Items(minutes), QStringList{"00"});
        ChooseHour(panel, "9");
        EXPECT_EQ(minutes->count(), 30);
        EXPECT_EQ(minutes->itemText(0), "30");
        ChooseHour(panel, "11");
        EXPECT_EQ(minutes->count(), 60);
    });
}

TEST_F(RestrictPanel, PricesAndPercentsOfThePreviousCloseFollowEachOther)
{
    SPolicyGroup group = Group(101500, 1, -200, 300);
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        CWidgetWnd& panel = area.Restrict();
        // With a previous close of 10.00, -2.00 % gives 9.80 and 3.00 % gives 10.30. These checks
        // come before Show, so the fields must be filled from the group without the dialog being
        // visible.
        EXPECT_EQ(Text(panel, Limit::kLowPriceId), "9.80");
        EXPECT_EQ(Text(panel, Limit::kHighPriceId), "10.30");
        EXPECT_EQ(Text(panel, Limit::kLowPercentId), "-2.00");
        EXPECT_TRUE(Control<QRadioButton>(panel, Limit::kEnableId)->isChecked());
        Show(d);
        Type(panel, Limit::kLowPercentId, "-3");
        EXPECT_EQ(Text(panel, Limit::kLowPriceId), "9.70");
        // Only the partner field is rewritten: -3 % turns the price into 9.70, while the typed
        // text stays "-3" and is not reformatted to "-3.00" under the user's cursor.
        EXPECT_EQ(Text(panel, Limit::kLowPercentId), "-3");
        Type(panel, Limit::kLowPriceId, "9.50");
        EXPECT_EQ(Text(panel, Limit::kLowPercentId), "-5.00");
        Type(panel, Limit::kHighPriceId, "11");
        EXPECT_EQ(Text(panel, Limit::kHighPercentId), "10.00");
        EXPECT_EQ(Text(panel, Limit::kLowPriceId), "9.50");  // the other side stays
    });
}

TEST_F(RestrictPanel, ChecksRefuseAnEmptyOrReversedRangeOnlyWhileEnabled)
{
    struct Case {
        const char* name;
        bool enabled;
        const char *low, *high;
        const char* box;
    };
    // A null box means the input must pass. Zero and empty have separate messages, and equal
    // bounds are accepted because only low above high counts as reversed.
    const Case cases[] = {
        {"disabledPassesEmpty", false, "", "", nullptr},
        {"emptyUpper", true, "9.00", "", "限制提交条件-限制价格不能为空！"},
        {"zeroLower", true, "0", "10.00", "限制提交条件-限制价格要大于零！"},
        {"reversed", true, "10.50", "10.00",
         "限制提交条件-当前行情价格（高）应大于等于当前行情价格（低），涨跌幅（高）应大于等于涨跌幅（低）！"},
        {"equalPasses", true, "10.00", "10.00", nullptr},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = Group(101500, c.enabled ? 1 : 0);
        WithEditor(group, [&](CDlgSellPolicy&, CSellConditionArea& area) {
            CWidgetWnd& panel = area.Restrict();
            Control<QLineEdit>(panel, Limit::kLowPriceId)->setText(c.low);
            Control<QLineEdit>(panel, Limit::kHighPriceId)->setText(c.high);
            // The answer has to be queued first, because the message box opens and closes inside
            // CheckInput.
            if (c.box != nullptr)
                presenter.AnswerNextBox(IDOK);
            // CheckInput returns 1 to accept and 0 to refuse.
            EXPECT_EQ(area.Restrict().CheckInput(), c.box == nullptr ? 1 : 0) << c.name;
            if (c.box != nullptr) {
                ASSERT_FALSE(presenter.Boxes().empty());
                EXPECT_EQ(presenter.Boxes().back().text, c.box) << c.name;
                EXPECT_EQ(presenter.Boxes().back().caption, "错误") << c.name;
                EXPECT_EQ(presenter.Boxes().back().type & MB_ICONMASK, MB_ICONERROR) << c.name;
            }
        });
    }
}

TEST_F(RestrictPanel, SavingStoresTheRangeAndAlwaysClearsTheEnabledMark)
{
    SPolicyGroup group = Group(101500, 1, -200, 300);
    WithEditor(group, [&](CDlgSellPolicy& d, CSellConditionArea& area) {
        Show(d);
        CWidgetWnd& panel = area.Restrict();
        Type(panel, Limit::kLowPercentId, "-2.5");
        ASSERT_TRUE(area.Restrict().SaveToSignal());
        // A reference into the group, not a copy, so the later checks see what each further save
        // wrote.
        const STradeSignalItem& item = *group.Item(0);
        // The group came in with this mark set to 1, so the 0 is written by the save itself. The
        // rates and time beside it are kept, with -2.5 % stored as -250.
        EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeLimit), 0);
        EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeLowRate), -250);
        EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeHighRate), 300);
        EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeTime), 101500u);
        EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeScope), 2);  // no scope chosen
        Control<QAbstractButton>(panel, Limit::kScopeAllId)->click();
        ASSERT_TRUE(area.Restrict().SaveToSignal());
        EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeScope), 1);

        // A time after the group's end (14:57) is refused and stores nothing.
        ChooseHour(panel, "15");
        Type(panel, Limit::kLowPercentId, "-4");
        presenter.AnswerNextBox(IDOK);
        // Hour 15 has only minute 00, so the time is 15:00. The check goes through SaveConditions
        // on the whole area, not the panel's own SaveToSignal. The new -4 % would have been stored
        // as -400, so finding -250 and the old time proves that nothing was written.
        EXPECT_FALSE(area.SaveConditions());
        EXPECT_EQ(presenter.Boxes().back().text, "时间不能大于挂单生效时间-限制提交条件！");
        EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeLowRate), -250);
        EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeTime), 101500u);
    });
}

}  // namespace
