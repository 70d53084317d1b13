/*
 * Checks the small window and folder helpers against real widgets and a temporary folder. The
 * fixture builds a window with two labels under known ids for each test, and a window that was
 * never created serves as the counterexample. The main window test depends on the global host,
 * which it installs and removes itself.
 */
#include "Common/Controls/WindowHelpers.h"

#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PolicyWindowHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.CreateWidgetWindow(nullptr));
        first = new QLabel("old");
        second = new QLabel("two");
        dialog.AddControl(1001, first);
        dialog.AddControl(1002, second);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    CWidgetWnd dialog;
    QLabel* first = nullptr;
    QLabel* second = nullptr;
};

TEST_F(PolicyWindowHelpers, ControlsShownTextSetOnlyWhereTheyExist)
{
    EXPECT_TRUE(IsWindowCreated(&dialog));
    EXPECT_FALSE(IsWindowCreated(nullptr));
    CWidgetWnd never;
    EXPECT_FALSE(IsWindowCreated(&never));

    // The ids 0, -3 and 4711 belong to no control and stand between the two real ones, so hiding
    // the second label shows that unknown ids are passed over without ending the loop.
    const int ids[] = {1001, 0, -3, 4711, 1002};
    ShowDlgItems(&dialog, ids, false);
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    ShowDlgItems(&dialog, ids, true);
    EXPECT_FALSE(first->isHidden());
    // Nothing to compare: the call only has to return for a window that does not exist.
    ShowDlgItems(&never, ids, false);

    EXPECT_TRUE(SetDlgItemTextRedraw(&dialog, 1001, "新"));
    EXPECT_EQ(first->text(), QString("新"));
    EXPECT_TRUE(SetDlgItemTextRedraw(&dialog, 1001, nullptr)) << "repaints, keeps the text";
    EXPECT_EQ(first->text(), QString("新"));
    EXPECT_FALSE(SetDlgItemTextRedraw(&dialog, 4711, "x"));
}

TEST_F(PolicyWindowHelpers, MainWindowEnabledThroughTheHost)
{
    EXPECT_FALSE(EnableMainWindow(false)) << "no host";
    PentrixTestHost host;
    host.CreateMainWindow();
    SetPentrixHost(&host);
    EXPECT_TRUE(EnableMainWindow(false));
    EXPECT_FALSE(CWidgetWnd::WidgetOf(&host.mainWindow)->isEnabled());
    EXPECT_TRUE(EnableMainWindow(true));
    EXPECT_TRUE(CWidgetWnd::WidgetOf(&host.mainWindow)->isEnabled());
    EXPECT_EQ(BringWindowToForeground(host.GetMainHwnd()), 1);
    // Cleared before the local host goes out of scope, so the global does not outlive it.
    SetPentrixHost(nullptr);
    host.mainWindow.DestroyWindow();
}

TEST(CreateFolderPath, EitherSeparatorMakesEveryLevel)
{
    TempFolder root;
    CreateFolderPath(root.Path() + "D\\UserData\\88\\");
    EXPECT_TRUE(FolderExists(root.Path() + "D/UserData/88"));
    CreateFolderPath(root.Path() + "E/sub/");
    EXPECT_TRUE(FolderExists(root.Path() + "E/sub"));
    // An empty path has no level to make; the call only has to return.
    CreateFolderPath("");
}

}  // namespace
