/*
 * Runs the protect price dialog modally with a script at its controls, and checks both what the
 * dialog shows and what it writes into the group. Each dialog test builds a one-item group and
 * passes Run a lambda; widgets are checked inside that lambda, stored fields after DoModal has
 * returned. The script has to close the dialog itself, by EndDialog or a button click, or Run has
 * no modal result to hand on. The last test needs no dialog and calls the rule functions directly
 * on an item.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CPriceProtectSetting.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Platform/GbkCodec.h"
#include "support/ScriptedPresenter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Null unless the control with this id really is a T, since qobject_cast checks the Qt class;
// callers must pair id and type correctly.
template <class T> T* Control(CDialog& dialog, int id)
{
    return qobject_cast<T*>(dialog.GetDlgItem(id));
}

SPolicyGroup ProtectSellGroup()
{
    SPolicyGroup group;
    (void)group.AddItem(STradeSignalItem{});
    // Works on item 0, so the item has to be added first.
    DefaultProtectKinds(*group.Item(0));
    return group;
}

class ProtectSetting : public ::testing::Test {
protected:
    int Run(SPolicyGroup* group, bool editable, std::function<void(CDialog&)> script)
    {
        CPriceProtectSetting dialog(group, editable, nullptr);
        // Queued before DoModal, which blocks until the dialog ends. The lambda answers -1 while
        // the dialog is still modal, otherwise the result the script left behind.
        presenter.RunNextDialog([script](CDialog& d) {
            script(d);
            return d.IsModalRunning() ? -1 : d.GetModalResult();
        });
        return dialog.DoModal();
    }
    static QComboBox* Kind(CDialog& d, int row) { return Control<QComboBox>(d, CPriceProtectSetting::kComboIds[row]); }
    static QLineEdit* Percent(CDialog& d, int row)
    {
        return Control<QLineEdit>(d, CPriceProtectSetting::kEditIds[row]);
    }

    // A fixture member, so it outlives the dialog that is local to Run.
    ScriptedPresenter presenter;
};

TEST_F(ProtectSetting, NewGroupShowsTheLimitDownPriceInEveryRow)
{
    SPolicyGroup group = ProtectSellGroup();
    Run(&group, true, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "保护限价设置");
        for (int row = 0; row < kProtectRowCount; ++row) {
            EXPECT_EQ(Kind(d, row)->currentText().toStdString(), "跌停价") << row;
            // isVisibleTo asks for the edit's own hidden state, so it holds even if the dialog is
            // not on screen.
            EXPECT_FALSE(Percent(d, row)->isVisibleTo(d.GetWidget())) << row;
        }
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(ProtectSetting, LatestPriceRowStartsAtOnePercentAndIsStoredAsAFraction)
{
    SPolicyGroup group = ProtectSellGroup();
    const int result = Run(&group, true, [](CDialog& d) {
        QComboBox* kind = Kind(d, 2);
        // Index 1 is the latest price less a percent; row 2 belongs to the take profit's first
        // order.
        kind->setCurrentIndex(1);
        EXPECT_TRUE(Percent(d, 2)->isVisibleTo(d.GetWidget()));
        EXPECT_EQ(Percent(d, 2)->text().toStdString(), "1.00");
        // Back and forth starts again from 1 %.
        Percent(d, 2)->setText("3.5");
        kind->setCurrentIndex(0);
        kind->setCurrentIndex(1);
        EXPECT_EQ(Percent(d, 2)->text().toStdString(), "1.00");
        Percent(d, 2)->setText("1.5");
        Control<QPushButton>(d, IDOK)->click();
    });
    EXPECT_EQ(result, IDOK);
    const STradeSignalItem& item = *group.Item(0);
    EXPECT_EQ(item.Get(take_profit_method_field::kProtectType), protect_kind::kLatestLess);
    EXPECT_FLOAT_EQ(item.Get(take_profit_method_field::kProtectRate), 0.015f);
    // A row the script never touched keeps its default kind.
    EXPECT_EQ(item.Get(stop_loss_method_field::kProtectType), protect_kind::kLimitDown);
    EXPECT_EQ(ProtectTooltipText(item),
              "止损：五档即成转限价 保护限价：跌停价\r\n         撤单重挂          保护限价：跌停价\r\n\r\n"
              "止盈：五档即成转限价 保护限价：最新价下浮1.50%\r\n         撤单重挂          保护限价：跌停价\r\n");
}

TEST_F(ProtectSetting, MinusKeyIsSwallowedAndSpinsStopAtZero)
{
    SPolicyGroup group = ProtectSellGroup();
    // This kind brings the percent edit into use, and the stored 0 must show as 0.00, not as the
    // starting 1.00.
    group.Item(0)->Set(stop_loss_method_field::kProtectType, protect_kind::kLatestLess);
    group.Item(0)->Set(stop_loss_method_field::kProtectRate, 0.0f);
    Run(&group, true, [](CDialog& d) {
        QLineEdit* edit = Percent(d, 0);
        EXPECT_EQ(edit->text().toStdString(), "0.00");
        edit->setFocus();
        // At the front of the text, where a minus sign would otherwise be valid input.
        edit->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_Minus);
        QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(edit->text().toStdString(), "0.00");
        auto* spin = dynamic_cast<COrderSpin*>(d.GetDlgItem(CPriceProtectSetting::kSpinIds[0]));
        ASSERT_NE(spin, nullptr);
        spin->Step(-1);
        EXPECT_EQ(edit->text().toStdString(), "0.00");
        // One step is 0.01: two up from 0.00 give 0.02, one down gives 0.01.
        spin->Step(1);
        spin->Step(1);
        EXPECT_EQ(edit->text().toStdString(), "0.02");
        spin->Step(-1);
        EXPECT_EQ(edit->text().toStdString(), "0.01");
        // The edit takes no more than 99.99.
        edit->setText("150");
        EXPECT_EQ(edit->text().toStdString(), "99.99");
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(ProtectSetting, ReadOnlyOpensDisabledAndCancelChangesNothing)
{
    SPolicyGroup group = ProtectSellGroup();
    // A copy taken before the dialog runs, so the whole group can be compared afterwards.
    const SPolicyGroup before = group;
    const int result = Run(&group, false, [](CDialog& d) {
        for (int row = 0; row < kProtectRowCount; ++row) {
            EXPECT_FALSE(Kind(d, row)->isEnabled()) << row;
            EXPECT_FALSE(Percent(d, row)->isEnabled()) << row;
            EXPECT_FALSE(d.GetDlgItem(CPriceProtectSetting::kSpinIds[row])->isEnabled()) << row;
        }
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
        Control<QPushButton>(d, IDCANCEL)->click();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(group, before);
}

TEST(PriceProtectRules, NewGroupKindsAndTheTipOfADamagedRatio)
{
    STradeSignalItem item;
    // Set before the defaults, which fill only the rows that have no kind yet.
    item.Set(take_profit_method_field::kRepostProtectType, protect_kind::kLatestLess);
    DefaultProtectKinds(item);
    const auto rows = ReadProtectSettings(item);
    EXPECT_EQ(rows[0].kind, protect_kind::kLimitDown);
    EXPECT_EQ(rows[3].kind, protect_kind::kLatestLess);  // a set row keeps its kind
    // A ratio read from a damaged file prints a long number; the tip keeps to its buffer.
    item.Set(take_profit_method_field::kRepostProtectRate, 3.0e38f);
    const std::string tip = ProtectTooltipText(item);
    // Counted in GBK bytes, where a Chinese character takes two bytes instead of the three of
    // UTF-8.
    EXPECT_LE(plat::Utf8ToGbk(tip).size(), 300u);
    EXPECT_TRUE(tip.starts_with("止损：五档即成转限价"));
}

}  // namespace
