/*
 * Drives the column order and column sum dialogs and checks what they answer and what is kept
 * afterwards. Most tests go through CListColumnConfig on one configured list: the fixture writes
 * the layouts to a temporary folder and loads them into the settings, Run plays a list of steps
 * inside the dialog and clicks the closing button, and the outcome is read back from the
 * configuration. Columns are named by their index in the configured layout, so {1, 0, 2} means
 * that the first two have changed places. The last test uses CDlgSum directly.
 */
#include "Business/Corvana/Dialogs/CDlgChangeColumnSequence.h"
#include "Business/Corvana/Dialogs/CDlgSum.h"
#include "Business/Corvana/Dialogs/CListColumnDialogs.h"
#include "Business/Corvana/Lookups/CListColumnConfig.h"
#include "Business/Corvana/Lookups/SellListLayouts.h"
#include "Platform/FileIo.h"
#include "Services/Settings/CSettings.h"
#include "Services/Settings/SListColCfg.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Serves both dialogs, since the sum dialog's list is found under the same id.
QListWidget* List(CDialog& dlg)
{
    return static_cast<QListWidget*>(dlg.GetDlgItem(CDlgChangeColumnSequence::kListId));
}

void ClickButton(CDialog& dlg, int id)
{
    static_cast<QAbstractButton*>(dlg.GetDlgItem(id))->click();
}

using Step = std::function<void(CDialog&)>;

// Returns the action instead of doing it, because the dialog does not exist yet when the case
// tables are built. The row is captured by value for that reason.
Step Select(int row)
{
    return [row](CDialog& dlg) { List(dlg)->setCurrentRow(row); };
}

Step Press(int id)
{
    return [id](CDialog& dlg) { ClickButton(dlg, id); };
}

// The row must exist: item() gives null for one outside the list.
Step Tick(int row)
{
    return [row](CDialog& dlg) { List(dlg)->item(row)->setCheckState(Qt::Checked); };
}

// The real dialogs behind the column configuration of one configured list.
class ColumnDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string layouts = m_folder.File("DataListCfg.xml");
        ASSERT_TRUE(plat::WriteFileAtomic(layouts, kSellListLayouts));
        m_settings.LoadListLayouts(layouts);
    }

    // The indices refer to the configured layout, never to the user's, so {2, 1, 0} gives the
    // configured columns reversed.
    [[nodiscard]] std::vector<SListColItem> Columns(const std::vector<int>& order) const
    {
        std::vector<SListColItem> columns;
        for (int i : order)
            columns.push_back(m_settings.GetListLayout(kSellList)->items[static_cast<std::size_t>(i)]);
        return columns;
    }
    // The user's stored order as indices of the configured columns; empty without one.
    [[nodiscard]] std::vector<int> UserOrder() const
    {
        std::vector<int> order;
        const SListColCfg* user = m_config.GetUserListColumnConfig(kSellList);
        if (user == nullptr)
            return order;
        const auto& all = m_settings.GetListLayout(kSellList)->items;
        // A column that is not among the configured ones would show up as the index one past the
        // last, 3 for three columns, and fail the comparison.
        for (const SListColItem& item : user->items)
            order.push_back(static_cast<int>(std::find(all.begin(), all.end(), item) - all.begin()));
        return order;
    }
    // Queues the script first, since the Show call returns only once the dialog has closed. The
    // steps are therefore still alive when the callback uses them.
    BOOL Run(bool sum, const std::vector<Step>& steps, int end = IDOK)
    {
        m_presenter.RunNextDialog([&](CDialog& dlg) {
            for (const Step& step : steps)
                step(dlg);
            ClickButton(dlg, end);
            return -1;
        });
        return sum ? m_config.ShowColumnSumDialog(kSellList) : m_config.ShowColumnOrderDialog(kSellList);
    }

    ScriptedPresenter m_presenter;
    TempFolder m_folder;
    CSettings m_settings;
    CListColumnDialogs m_dialogs{{}};
    // Built from the settings and dialogs above, so it has to stay declared after them: members
    // are constructed in order of declaration and destroyed in reverse.
    CListColumnConfig m_config{m_settings, [this] { return m_folder.File("DataListCfgUserSet.dat"); }, &m_dialogs};
};

struct OrderCase {
    const char* name;
    std::vector<int> userStart;  // empty: no user set
    std::vector<Step> steps;
    int end;
    BOOL answer;
    std::vector<int> stored;  // empty: none stored
};

using D = CDlgChangeColumnSequence;

// The answer tells whether the final order differs from the one at opening, not whether a button
// was pressed. Down twice from row 0 gives {1, 0, 2} and then {1, 2, 0}, because the selection
// moves along with the column. Up and back ends at the start and answers FALSE. Restoring {2, 1,
// 0} is a change, and the configured order is then stored as the user's own.
const OrderCase kOrderCases[] = {
    {"upMovesTheSelectedColumn", {}, {Select(1), Press(D::kUpId)}, IDOK, TRUE, {1, 0, 2}},
    {"downMovesTheSelectedColumn", {}, {Select(0), Press(D::kDownId), Press(D::kDownId)}, IDOK, TRUE, {1, 2, 0}},
    {"upAndBackIsUnchanged", {}, {Select(1), Press(D::kUpId), Press(D::kDownId)}, IDOK, FALSE, {}},
    {"firstUpAndLastDownChangeNothing",
     {},
     {Select(0), Press(D::kUpId), Select(2), Press(D::kDownId)},
     IDOK,
     FALSE,
     {}},
    {"withoutSelectionNothingMoves", {}, {Press(D::kUpId), Press(D::kDownId)}, IDOK, FALSE, {}},
    {"restoreGoesBackToTheConfiguredOrder", {2, 1, 0}, {Press(D::kRestoreId)}, IDOK, TRUE, {0, 1, 2}},
    {"restoreOfAnUnchangedSetIsUnchanged", {}, {Select(2), Press(D::kUpId), Press(D::kRestoreId)}, IDOK, FALSE, {}},
    {"cancelKeepsTheUserSet", {2, 1, 0}, {Select(0), Press(D::kDownId)}, IDCANCEL, FALSE, {2, 1, 0}},
};

// The parameter comes in through WithParamInterface, so that ColumnDialogs itself remains usable
// for plain TEST_F tests.
class ColumnOrderDialog : public ColumnDialogs, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ColumnOrderDialog, StoresOnlyAChangedOrder)
{
    const OrderCase& c = GetParam();
    if (!c.userStart.empty())
        m_settings.SetUserListLayout(kSellList, Columns(c.userStart));
    EXPECT_EQ(Run(false, c.steps, c.end), c.answer);
    // A case that lists no stored order expects whatever it started with, which is no user set at
    // all if userStart is empty too.
    EXPECT_EQ(UserOrder(), c.stored.empty() ? c.userStart : c.stored);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ColumnOrderDialog, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColumnDialogs, TheMovedColumnStaysSelectedAndAnEdgeMoveKeepsTheList)
{
    m_presenter.RunNextDialog([&](CDialog& dlg) {
        EXPECT_TRUE(List(dlg)->selectedItems().isEmpty());
        EXPECT_EQ(List(dlg)->item(0)->text().toStdString(), "证券代码");
        List(dlg)->setCurrentRow(2);
        ClickButton(dlg, D::kUpId);
        EXPECT_EQ(List(dlg)->currentRow(), 1);
        EXPECT_EQ(List(dlg)->item(1)->text().toStdString(), "股份余额");
        // Kept to compare addresses: a list filled anew would hold a different item with the same
        // text.
        QListWidgetItem* first = List(dlg)->item(0);
        List(dlg)->setCurrentRow(0);
        ClickButton(dlg, D::kUpId);
        EXPECT_EQ(List(dlg)->item(0), first);  // not refilled
        EXPECT_EQ(List(dlg)->currentRow(), 0);
        ClickButton(dlg, D::kRestoreId);
        // Restore drops the selection, so a further Up or Down has nothing to move until a row is
        // chosen.
        EXPECT_TRUE(List(dlg)->selectedItems().isEmpty());
        ClickButton(dlg, IDCANCEL);
        return -1;
    });
    EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), FALSE);
}

struct SumCase {
    const char* name;
    std::vector<Step> steps;
    int end;
    BOOL answer;
    std::vector<int> sums;  // the list's sum columns afterwards (column 0 was chosen before)
};

// FALSE has two meanings here: OK without a tick clears the earlier sum of column 0, while Cancel
// keeps it. Ticking column 1 gives {1} and not {0, 1}, so the earlier choice is not carried into
// the new run.
const SumCase kSumCases[] = {
    {"aTickedColumnIsASum", {Tick(1)}, IDOK, TRUE, {1}},
    {"aTickAfterASelectionCounts", {Select(0), Tick(2)}, IDOK, TRUE, {2}},
    {"noTickNoSum", {Select(1)}, IDOK, FALSE, {}},
    {"cancelKeepsTheSums", {Tick(2)}, IDCANCEL, FALSE, {0}},
};

class ColumnSumDialog : public ColumnDialogs, public ::testing::WithParamInterface<SumCase> {};

TEST_P(ColumnSumDialog, AnswersWhetherAColumnWasTickedAndKeepsTheTicksAsTheListsSums)
{
    // Makes column 0 a sum first, so that the run under test has something to replace, clear or
    // keep.
    ASSERT_EQ(Run(true, {Tick(0)}), TRUE);
    EXPECT_EQ(Run(true, GetParam().steps, GetParam().end), GetParam().answer);
    std::vector<SListColItem> sums;
    m_config.GetSumColumns(kSellList, sums);
    EXPECT_EQ(sums, Columns(GetParam().sums));
    // The vector still holds the other list's sums where there were any, so this also checks that
    // the call empties it.
    m_config.GetSumColumns("\\股票\\买入", sums);
    EXPECT_TRUE(sums.empty());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ColumnSumDialog, ::testing::ValuesIn(kSumCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnSumChoice, FollowsTheTicksInListOrder)
{
    ScriptedPresenter presenter;
    CDlgSum dialog(nullptr, 96);
    std::vector<SListColItem> columns(3);
    columns[0].title = "a";
    columns[1].title = "b";
    columns[2].title = "c";
    dialog.SetColumns(columns);
    std::vector<SListColItem> checked;
    presenter.RunNextDialog([&](CDialog& dlg) {
        EXPECT_FALSE(dlg.GetDlgItem(CDlgSum::kSumRowsOnlyId)->isHidden());
        Tick(2)(dlg);
        Tick(0)(dlg);
        // Column 2 is ticked and then cleared, so only 0 and 1 are left: a and b.
        List(dlg)->item(2)->setCheckState(Qt::Unchecked);
        Tick(1)(dlg);
        ClickButton(dlg, IDOK);
        return -1;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Read after DoModal has returned, so the ticks must outlast the modal run.
    dialog.GetCheckedColumns(checked);
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0].title, "a");
    EXPECT_EQ(checked[1].title, "b");
}

}  // namespace
