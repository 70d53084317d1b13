/*
 * Checks what a save writes from the controls into the group and the store, what the list is told,
 * and what closing a changed group asks. The fixture runs the editor in a given mode with a script
 * and returns the modal result, where IDABORT means the script left the editor open. A save passes
 * through the panels first: if one refuses, the store stays as it was and no refresh goes out.
 * After a good save the tests look up the stored copies by trade date and flag.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace sell_editor_test;

// qobject_cast gives null when the control is of another class, so T has to be the control's own
// class or a base of it.
template <class T> T* ControlIn(CDialog& dialog, int id)
{
    return qobject_cast<T*>(dialog.GetDlgItem(id));
}

TEST_F(SellEditorSave, ANewDateStoresTheGroupFlagsTheOldCopyAndTellsTheList)
{
    presenter.AnswerNextBox(IDOK);  // the future-date warning
    const int result = RunEditor(1, [&](CDlgSellPolicy& d) {
        // Setting the date through the control is what marks the editor as modified, and the save
        // must clear that mark again.
        ControlIn<QDateEdit>(d, CDlgSellPolicy::kPlannedDateId)->setDate(QDate(2026, 12, 16));
        ASSERT_TRUE(d.IsModified());
        EXPECT_TRUE(d.SavePolicy());
        EXPECT_FALSE(d.IsModified());
        EXPECT_TRUE(d.IsModalRunning());  // saving leaves the editor open
    });
    // The save succeeded, but it does not close the dialog, hence IDABORT and not IDOK.
    EXPECT_EQ(result, IDABORT);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text,
              "未来日期（20261216）的条件单添加后，到当天需要重新确认“昨收价”及“基准区间最高价”，请谨慎添加！");
    // The trade date is part of the key. The new date gets a flagged copy, while the copy under
    // the old date is kept and loses its flag, so it is found with false and no longer with true.
    EXPECT_NE(Stored(20261216, true), nullptr);
    EXPECT_NE(Stored(kTue, false), nullptr);
    EXPECT_EQ(Stored(kTue, true), nullptr);
    ASSERT_TRUE(refresh.has_value());
    EXPECT_EQ(refresh->groupId, 4711u);
    EXPECT_EQ(refresh->tradeDate, 20261216u);
    EXPECT_EQ(sellType, 2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"period 2", "today"}));
}

TEST_F(SellEditorSave, APanelThatRefusesToSaveLeavesTheStoreAndTheListAlone)
{
    // The panels are asked during the save, and this one answer has to stop all of it, although
    // the quantity itself is fine.
    area.saves = false;
    RunEditor(1, [&](CDlgSellPolicy& d) {
        d.SetDlgItemText(CDlgSellPolicy::kQuantityId, "900");
        EXPECT_FALSE(d.SavePolicy());
        EXPECT_TRUE(d.IsModified());
    });
    EXPECT_FALSE(refresh.has_value());
    // The 900 typed above must not have reached the store, which still holds 1000.
    ASSERT_NE(Stored(kTue, true), nullptr);
    EXPECT_EQ(Stored(kTue, true)->Item(0)->Get(stock_sell_field::kSellQty), 1000);
}

TEST_F(SellEditorSave, TheControlsAreWrittenScaledAndCut)
{
    // Counts of an unsubmitted group are rebuilt by the panels; the high nibble of the last
    // count byte is no count.
    group.Item(0)->MutableBytes()[stock_sell_field::kCondCounts] = 0x11;
    // The low nibble 2 is a count and is cleared, the high nibble 5 has to survive: 0x52 becomes
    // 0x50.
    group.Item(0)->MutableBytes()[stock_sell_field::kCondCounts + 3] = 0x52;
    RunEditor(1, [&](CDlgSellPolicy& d) {
        // Eight characters, at two bytes each in the stored text, need 16 bytes. The field takes
        // 8, so the first four remain.
        ControlIn<QLabel>(d, CDlgSellPolicy::kNameId)->setText(QString::fromUtf8("浦发银行股份有限"));
        d.SetDlgItemText(CDlgSellPolicy::kBuyCostId, "10.12");
        d.SetDlgItemText(CDlgSellPolicy::kPreCloseId, "10.13");
        // Prices are stored times 10,000 (10.13 gives 101300), but this ratio times 100, so 99.5
        // gives 9950.
        d.SetDlgItemText(quote_control::kStopLossRatio, "99.5");
        EXPECT_TRUE(d.SaveToGroup());
    });
    const STradeSignalItem& item = *group.Item(0);
    EXPECT_EQ(item.Text(signal_item_field::kStockName), "浦发银行");  // 8 bytes, whole characters
    EXPECT_EQ(item.Text(signal_item_field::kSecuid), "A123456789");
    EXPECT_EQ(item.Get(stock_sell_field::kBuyCostPrice), 101200);  // not 10.1199 from 10.12 x 10,000 in binary
    EXPECT_EQ(item.Get(stock_sell_field::kPreClose), 101300);
    EXPECT_EQ(item.Get(stop_loss_method_field::kRepostFillRatio), 9950);
    EXPECT_EQ(item.Get(stock_sell_field::kBuyTime), 103000u);
    EXPECT_EQ(item.Get(signal_item_field::kTimeEnd), 145700u);
    EXPECT_EQ(group.Get(policy_group_field::kMaxOrderFailedCount), 3);
    EXPECT_EQ(item.Bytes()[stock_sell_field::kCondCounts], 0);
    EXPECT_EQ(item.Bytes()[stock_sell_field::kCondCounts + 3], 0x50);
}

TEST_F(SellEditorSave, ClosingAModifiedGroupAsksFirst)
{
    // One way of closing: the answer to the question, the modal result it must lead to, and
    // whether the list hears of a save.
    struct Case {
        const char* name;
        int answer;  // 0: not modified, no question
        int result;  // IDABORT: still open
        bool saved;
    };
    const Case cases[] = {
        {"yesSaves", IDYES, IDOK, true},
        {"cancelStays", IDCANCEL, IDABORT, false},
        {"noDiscards", IDNO, IDCANCEL, false},
        {"unmodified", 0, IDCANCEL, false},
    };
    // Raised for each case, so 901, 902 and 903 are typed. The first case saves its value, and
    // typing the same one again would change nothing and raise no question.
    int quantity = 900;
    for (const Case& c : cases) {
        // A refresh left over from an earlier case would pass for a save in this one.
        refresh.reset();
        ++quantity;
        // The presenter keeps the boxes of all cases, so the check compares with the number before
        // this one.
        const std::size_t before = presenter.Boxes().size();
        if (c.answer != 0)
            presenter.AnswerNextBox(c.answer);
        const int result = RunEditor(1, [&](CDlgSellPolicy& d) {
            if (c.answer != 0)
                d.SetDlgItemText(CDlgSellPolicy::kQuantityId, std::to_string(quantity).c_str());
            // Closes by the button, since the question belongs to it; ending the dialog directly
            // would skip it.
            ControlIn<QPushButton>(d, CDlgSellPolicy::kCloseId)->click();
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(refresh.has_value(), c.saved) << c.name;
        ASSERT_EQ(presenter.Boxes().size(), before + (c.answer != 0 ? 1 : 0)) << c.name;
        if (c.answer != 0) {
            EXPECT_EQ(presenter.Boxes().back().text, "是否保存该条件单?") << c.name;
        }
    }
}

}  // namespace
