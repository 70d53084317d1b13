/*
 * Checks which columns the chooser returns after entries are ticked and unticked. Each entry
 * carries a text, a tick and an index into the source columns; the result follows the order of the
 * list but holds the records of the source. Source and entries are set before the window is made,
 * and the list can be reached after that.
 */
#include "Common/Controls/ColumnChooser/CListColumnSetDlg.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ColumnChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = {{"代码", 60, 0, 1, "", "zqdm"}, {"名称", 80, 0, 1, "", "zqmc"}, {"数量", 60, 1, 0, "0", "sl"}};
        dlg.SetSourceColumns(source.data(), static_cast<int>(source.size()));
        // The list shows the columns in another order than the source, and one stray entry.
        dlg.AddEntry("数量", true, 2);
        dlg.AddEntry("代码", false, 0);
        // Index 7 lies outside the three source columns. The entry still takes row 2 of the list,
        // so "名称" is row 3.
        dlg.AddEntry("越界", true, 7);
        dlg.AddEntry("名称", true, 1);
        ASSERT_TRUE(dlg.MakeWindow());
        list = dlg.List();
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override { dlg.DestroyWindow(); }
    void Tick(int entry, Qt::CheckState state) { list->item(entry)->setCheckState(state); }
    std::vector<std::string> ChosenKeys() const
    {
        std::vector<std::string> keys;
        for (const SListColItem& c : dlg.Chosen())
            keys.push_back(c.key);
        return keys;
    }

    std::vector<SListColItem> source;
    CListColumnSetDlg dlg;
    QListWidget* list = nullptr;
};

TEST_F(ColumnChooser, KeepsTheTickedColumnsInListOrderAsWholeRecords)
{
    Tick(1, Qt::Checked);  // ticked last, shown second
    // Rows 0, 1 and 3 in turn; the stray row 2 is ticked but has no column to give.
    EXPECT_EQ(ChosenKeys(), (std::vector<std::string>{"sl", "zqdm", "zqmc"}));
    EXPECT_EQ(dlg.Chosen().front(), source[2]);
}

TEST_F(ColumnChooser, SkipsEntriesOutsideTheSourceAndPartlyTickedOnes)
{
    // Row 1 was never ticked and row 2 is the stray one, so row 0 alone remains.
    Tick(3, Qt::PartiallyChecked);
    EXPECT_EQ(ChosenKeys(), std::vector<std::string>{"sl"});
}

TEST_F(ColumnChooser, UntickingEverythingLeavesNothingChosen)
{
    for (int i = 0; i < list->count(); ++i)
        Tick(i, Qt::Unchecked);
    EXPECT_TRUE(dlg.Chosen().empty());
}

TEST_F(ColumnChooser, IsTheDialogOfItsTemplate)
{
    QWidget* form = dlg.GetWidget();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("列设置"));
    EXPECT_EQ(dlg.GetDlgItemText(IDOK), "确定");
    EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "取消");
    EXPECT_EQ(list->count(), 4);
    // 151 × 6 / 4 = 226.5 and 195 × 12 / 8 = 292.5, both rounded up.
    EXPECT_EQ(form->size(), QSize(227, 293));  // 151 x 195 units of "宋体" 9 at 96 dpi
}

}  // namespace
