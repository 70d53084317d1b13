/*
 * Tests how a user's column choice for a list travels from the dialog into the settings and the
 * user file. The fixture loads default layouts from a file, then hands the config object those
 * settings, a callback naming the user file and a scripted dialog. Each test sets the dialog's
 * answer first, calls the config, and then checks the return value, what the dialog was shown and
 * what was stored. TRUE from the order dialog means a confirmed change, not merely that OK was
 * pressed.
 */
#include "Business/Corvana/Lookups/CListColumnConfig.h"

#include "Business/Corvana/Lookups/IListColumnDialogs.h"
#include "Business/Corvana/Lookups/SellListLayouts.h"
#include "Platform/FileIo.h"
#include "Services/Settings/CSettings.h"
#include "Services/Settings/SListColCfg.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Column dialogs that answer from the test and keep what they were shown.
class ScriptedColumnDialogs final : public IListColumnDialogs {
public:
    // The result is filled in even when the answer is IDCANCEL, so the caller under test has to
    // look at the answer before it uses the columns.
    int RunColumnOrder(const std::vector<SListColItem>& current, const std::vector<SListColItem>& all,
                       std::vector<SListColItem>& result) override
    {
        ++runs;
        shownCurrent = current;
        shownAll = all;
        result = orderResult ? *orderResult : current;
        return answer;
    }
    int RunColumnSum(const std::vector<SListColItem>& current, std::vector<SListColItem>& ticked) override
    {
        ++runs;
        shownCurrent = current;
        // Ticks the first columns in order, and no more than there are: checked = 5 with three
        // columns ticks three.
        ticked.assign(current.begin(), current.begin() + std::min<std::ptrdiff_t>(checked, std::ssize(current)));
        return answer;
    }

    int answer = IDOK;
    // Not owned: the vector it points to must outlive the dialog call.
    const std::vector<SListColItem>* orderResult = nullptr;  // null: the columns unchanged
    int checked = 0;
    int runs = 0;
    std::vector<SListColItem> shownCurrent;
    std::vector<SListColItem> shownAll;
};

class ListColumnConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string layouts = m_folder.File("DataListCfg.xml");
        ASSERT_TRUE(plat::WriteFileAtomic(layouts, kSellListLayouts));
        m_settings.LoadListLayouts(layouts);
        // Defaults() dereferences this layout without a check, so a failed load has to stop the
        // test here.
        ASSERT_NE(m_settings.GetListLayout(kSellList), nullptr);
    }

    [[nodiscard]] std::vector<SListColItem> Defaults() const { return m_settings.GetListLayout(kSellList)->items; }
    [[nodiscard]] bool UserFileWritten() const { return std::filesystem::exists(m_userFile); }

    // Members are built in this order: the user file's path needs the folder, and the config takes
    // the settings and the dialogs, so it comes last.
    TempFolder m_folder;
    std::string m_userFile = m_folder.File("DataListCfgUserSet.dat");
    CSettings m_settings;
    ScriptedColumnDialogs m_dialogs;
    CListColumnConfig m_config{m_settings, [this] { return m_userFile; }, &m_dialogs};
};

TEST_F(ListColumnConfig, ADroppedColumnIsSavedAsTheUsersLayout)
{
    std::vector<SListColItem> twoColumns = Defaults();
    // The defaults hold three columns, so two remain, which is the count read back from the file
    // below.
    twoColumns.pop_back();
    m_dialogs.orderResult = &twoColumns;
    EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), TRUE);
    EXPECT_EQ(m_dialogs.shownCurrent, Defaults());
    EXPECT_EQ(m_dialogs.shownAll, Defaults());
    ASSERT_NE(m_config.GetUserListColumnConfig(kSellList), nullptr);
    EXPECT_EQ(m_config.GetUserListColumnConfig(kSellList)->items, twoColumns);

    // The user file holds it for the next run.
    CSettings next;
    // A fresh settings object can know the columns only from the file, so this proves the save and
    // not just the state in memory.
    next.LoadUserListLayouts(m_userFile);
    ASSERT_NE(next.GetUserListLayout(kSellList), nullptr);
    EXPECT_EQ(next.GetUserListLayout(kSellList)->Count(), 2);

    // From now on the dialog starts from the user's columns, still offering all.
    m_dialogs.orderResult = nullptr;
    EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), FALSE);
    EXPECT_EQ(m_dialogs.shownCurrent, twoColumns);
    EXPECT_EQ(m_dialogs.shownAll, Defaults());
}

TEST_F(ListColumnConfig, OnlyAConfirmedChangeIsSaved)
{
    std::vector<SListColItem> wider = Defaults();
    wider[1].width = 120;
    m_dialogs.orderResult = &wider;
    // The columns do differ here, so only the cancel can keep them from being saved.
    m_dialogs.answer = IDCANCEL;
    EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), FALSE);
    EXPECT_EQ(m_config.GetUserListColumnConfig(kSellList), nullptr);

    // A title longer than its field compares as the record keeps it: no change.
    std::vector<SListColItem> longTitle = Defaults();
    longTitle[0].title += std::string(60, 'x');
    std::vector<SListColItem> cut = Defaults();
    cut[0].title = longTitle[0].title;
    FitListColItem(cut[0]);
    // Puts the cut title into the settings directly, without the config's save, so the user file
    // must still be absent afterwards.
    m_settings.SetUserListLayout(kSellList, cut);
    m_dialogs.answer = IDOK;
    // The dialog returns the uncut title. Compared raw, it would differ from the stored one and
    // cause a needless save.
    m_dialogs.orderResult = &longTitle;
    EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), FALSE);
    EXPECT_FALSE(UserFileWritten());

    m_dialogs.orderResult = &wider;
    EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), TRUE);
    EXPECT_TRUE(UserFileWritten());
}

TEST_F(ListColumnConfig, TheSumDialogAnswersWhetherAColumnWasChecked)
{
    m_dialogs.checked = 2;
    EXPECT_EQ(m_config.ShowColumnSumDialog(kSellList), TRUE);
    EXPECT_EQ(m_dialogs.shownCurrent, Defaults());
    m_dialogs.checked = 0;
    EXPECT_EQ(m_config.ShowColumnSumDialog(kSellList), FALSE);
    m_dialogs.checked = 1;
    // One column is ticked, yet the cancel decides: both IDOK and a tick are needed for TRUE.
    m_dialogs.answer = IDCANCEL;
    EXPECT_EQ(m_config.ShowColumnSumDialog(kSellList), FALSE);
}

TEST_F(ListColumnConfig, WithoutDefaultsOrDialogsNothingIsShown)
{
    // With a column ticked and IDOK as the answer, a sum dialog that did run would give TRUE.
    m_dialogs.checked = 1;
    EXPECT_EQ(m_config.ShowColumnOrderDialog("\\股票\\买入"), FALSE);
    EXPECT_EQ(m_config.ShowColumnSumDialog("\\股票\\买入"), FALSE);
    EXPECT_EQ(m_config.ShowColumnOrderDialog(nullptr), FALSE);
    // FALSE alone could also come from an unchanged list; the run count shows that no dialog was
    // opened.
    EXPECT_EQ(m_dialogs.runs, 0);

    // The column dialogs are not built yet: the answer is that of a dialog that cannot run.
    m_config.SetDialogs(nullptr);
    EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), FALSE);
    EXPECT_EQ(m_config.ShowColumnSumDialog(kSellList), FALSE);
}

TEST_F(ListColumnConfig, AnEmptySetIsNeverStored)
{
    const std::vector<SListColItem> none;
    m_config.SaveUserListColumnConfig(kSellList, &none);
    m_config.SaveUserListColumnConfig(kSellList, nullptr);
    EXPECT_EQ(m_config.GetUserListColumnConfig(kSellList), nullptr);
    EXPECT_FALSE(UserFileWritten());

    // Emptying the list in the dialog is a change, though there is nothing to keep.
    m_dialogs.orderResult = &none;
    // The return value reports the change, while the save refuses the empty set, so the two differ
    // on purpose.
    EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), TRUE);
    EXPECT_EQ(m_config.GetUserListColumnConfig(kSellList), nullptr);
}

TEST_F(ListColumnConfig, FundListTextFillsAndAnswersTheOutput)
{
    std::string out = "old";
    // The answer is the caller's own pointer, and the old text must be gone. A null output is
    // passed back as null.
    EXPECT_EQ(m_config.GetFundListText(&out, "000001", 0), &out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(m_config.GetFundListText(nullptr, "000001", 0), nullptr);
}

}  // namespace
