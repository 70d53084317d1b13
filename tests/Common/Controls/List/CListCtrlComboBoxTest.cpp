/*
 * Checks the drop-down used inside list cells: how it looks up an entry by its beginning, and how
 * losing the focus reports the cell it was opened for. The cell is set beforehand with SetCell and
 * goes back to 0, 0 after the report.
 */
#include "Common/Controls/List/CListCtrlComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(ListComboBox, TheSearchStartsAtTheSecondEntryAndWrapsRound)
{
    const QStringList entries = {"全部", "买入", "卖出", "买入撤单"};
    EXPECT_EQ(CListCtrlComboBox::FindEntryStartingWith(entries, QString::fromUtf8("买入")), 1);
    EXPECT_EQ(CListCtrlComboBox::FindEntryStartingWith(entries, QString::fromUtf8("全")), 0);
    // An empty text matches every entry, so the result shows where the search begins.
    EXPECT_EQ(CListCtrlComboBox::FindEntryStartingWith(entries, ""), 1);
    EXPECT_EQ(CListCtrlComboBox::FindEntryStartingWith(entries, QString::fromUtf8("撤")), -1);
    EXPECT_EQ(CListCtrlComboBox::FindEntryStartingWith({}, "x"), -1);
}

TEST(ListComboBox, LosingTheFocusEndsTheChoiceWithItsCellThenForgetsIt)
{
    CListCtrlComboBox combo;
    QSignalSpy ended(&combo, &CListCtrlComboBox::ChoiceEnded);
    combo.SetCell(-1, 4);  // ignored: both must be 0 or more
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(&combo, &out);
    combo.SetCell(7, 2);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);  // its own list opening
    QApplication::sendEvent(&combo, &popup);
    QApplication::sendEvent(&combo, &out);
    ASSERT_EQ(ended.count(), 2);
    // The refused SetCell left the column at 0 as well: the 4 was not taken on its own.
    EXPECT_EQ(ended[0], (QList<QVariant>{0, 0}));
    EXPECT_EQ(ended[1], (QList<QVariant>{7, 2}));
    EXPECT_EQ(combo.Row(), 0);
    EXPECT_EQ(combo.Column(), 0);
}

}  // namespace
