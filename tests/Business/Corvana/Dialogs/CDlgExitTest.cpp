/*
 * Checks which number the exit dialog answers with (1 exit, 2 restart, 3 minimise, 4 stay) and
 * what it writes to the caller's update flag. The tests go through
 * CManagerDialogs::ShowExitDialog, while a callback queued beforehand in the ScriptedPresenter
 * acts as the user. CDlgExit::OpenDialog is state shared by all runs: it names the dialog now open
 * and must be null again after the last one ends. A second request relies on it being current
 * while the first dialog is still on the call stack.
 */
#include "Business/Corvana/Dialogs/CDlgExit.h"

#include "Business/Corvana/Dialogs/CManagerDialogs.h"
#include "Platform/WindowMessages.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The cast is unchecked, so id must belong to a button. Qt ignores click() on a disabled button,
// which would leave the dialog unanswered.
void Click(CDialog& dlg, int id)
{
    static_cast<QAbstractButton*>(dlg.GetDlgItem(id))->click();
}

// Goes straight to the dialog's widget, so the result does not depend on which control has the
// focus.
void Key(CDialog& dlg, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.GetWidget(), &press);
}

// One way to leave the dialog: act must end it, and answer and exitWithUpdate are what the caller
// must then get.
struct ExitCase {
    const char* name;
    bool updateReady;
    bool clearUpdateBox;
    std::function<void(CDialog&)> act;
    int answer;
    int exitWithUpdate;
};

// The flag needs an update, a box still checked and a choice that leaves the program: with an
// update ready, exit gives 1 and 1, but 1 and 0 once the box is cleared.
const ExitCase kExitCases[] = {
    {"exit", false, false, [](CDialog& d) { Click(d, CDlgExit::kExitId); }, 1, 0},
    {"exitInstallingTheUpdate", true, false, [](CDialog& d) { Click(d, CDlgExit::kExitId); }, 1, 1},
    {"exitWithTheUpdateBoxCleared", true, true, [](CDialog& d) { Click(d, CDlgExit::kExitId); }, 1, 0},
    {"enterIsExit", false, false, [](CDialog& d) { Key(d, Qt::Key_Return); }, 1, 0},
    {"restart", false, false, [](CDialog& d) { Click(d, CDlgExit::kRestartId); }, 2, 0},
    {"restartInstallingTheUpdate", true, false, [](CDialog& d) { Click(d, CDlgExit::kRestartId); }, 2, 1},
    {"minimise", false, false, [](CDialog& d) { Click(d, CDlgExit::kMinimiseId); }, 3, 0},
    {"escape", false, false, [](CDialog& d) { Key(d, Qt::Key_Escape); }, 4, 0},
    {"closeBox", false, false,
     [](CDialog& d) {
         QCloseEvent close;
         QCoreApplication::sendEvent(d.GetWidget(), &close);
     },
     4, 0},
};

class ExitDialog : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitDialog, AnswersTheChoiceAndTheUpdateWish)
{
    const ExitCase& c = GetParam();
    ScriptedPresenter presenter;
    presenter.RunNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(CDlgExit::OpenDialog(), dlg.GetSafeHwnd());
        // The update box is offered only with an update, and starts checked.
        EXPECT_EQ(!dlg.GetDlgItem(CDlgExit::kUpdateCheckId)->isHidden(), c.updateReady);
        // Holds for the hidden box too, so its state alone must not set the flag: the plain exit
        // case has a checked box and still expects 0.
        EXPECT_EQ(dlg.IsDlgButtonChecked(CDlgExit::kUpdateCheckId), BST_CHECKED);
        if (c.clearUpdateBox)
            dlg.CheckDlgButton(CDlgExit::kUpdateCheckId, BST_UNCHECKED);
        c.act(dlg);
        return -1;
    });
    CManagerDialogs dialogs({}, {});
    // Neither 0 nor 1, so a call that left the flag unwritten would be noticed, also for Escape,
    // which must write 0.
    int exitWithUpdate = 7;
    EXPECT_EQ(dialogs.ShowExitDialog(c.updateReady, exitWithUpdate), c.answer);
    EXPECT_EQ(exitWithUpdate, c.exitWithUpdate);
    EXPECT_EQ(CDlgExit::OpenDialog(), kNullHwnd);
}

INSTANTIATE_TEST_SUITE_P(ExitDialog, ExitDialog, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExitDialog, ADialogThatCannotRunAnswersStayAndKeepsTheFlag)
{
    ScriptedPresenter presenter;
    presenter.RunNextDialog([](CDialog&) { return -1; });  // never ends: the run failed
    CManagerDialogs dialogs({}, {});
    // Starts at 1 because a 0 could not be told from the 0 that Escape writes.
    int exitWithUpdate = 1;
    EXPECT_EQ(dialogs.ShowExitDialog(false, exitWithUpdate), 4);
    EXPECT_EQ(exitWithUpdate, 1);
}

TEST(ExitDialog, ASecondRequestClosesTheFirst)
{
    ScriptedPresenter presenter;
    CManagerDialogs dialogs({}, {});
    int exitWithUpdate = 0;
    int secondAnswer = 0;
    presenter.RunNextDialog([&](CDialog& first) {
        // Queued from inside the first dialog's run, so that it serves the second dialog, opened
        // by the nested ShowExitDialog below.
        presenter.RunNextDialog([&](CDialog& second) {
            EXPECT_EQ(CDlgExit::OpenDialog(), second.GetSafeHwnd());
            // The first one's close request arrives through the queue.
            plat::ProcessPendingMessages();
            // The first dialog has ended its modal run although its callback is still waiting
            // further up the stack.
            EXPECT_FALSE(first.IsModalRunning());
            Click(second, CDlgExit::kExitId);
            return -1;
        });
        secondAnswer = dialogs.ShowExitDialog(false, exitWithUpdate);
        return -1;
    });
    // The first caller gets 4, as if the user had chosen to stay, while the nested call gets the
    // real choice, 1.
    EXPECT_EQ(dialogs.ShowExitDialog(false, exitWithUpdate), 4);
    EXPECT_EQ(secondAnswer, 1);
    EXPECT_EQ(CDlgExit::OpenDialog(), kNullHwnd);
}

class ExitDialogAtDpi : public ::testing::TestWithParam<int> {};

TEST_P(ExitDialogAtDpi, ShowsItsTextsWholeInsideTheWindow)
{
    ScriptedPresenter presenter;
    presenter.RunNextDialog([](CDialog& dlg) {
        QWidget* widget = dlg.GetWidget();
        EXPECT_EQ(widget->windowTitle().toStdString(), "退出确认");
        EXPECT_EQ(dlg.GetDlgItemText(CDlgExit::kExitId), "退出系统");
        EXPECT_EQ(dlg.GetDlgItemText(CDlgExit::kRestartId), "重新登录");
        EXPECT_EQ(dlg.GetDlgItemText(CDlgExit::kMinimiseId), "最小化");
        EXPECT_EQ(dlg.GetDlgItemText(CDlgExit::kUpdateCheckId), "安装最新升级的版本");
        const QRect client(QPoint(0, 0), widget->size());
        // Direct children only, because geometry() is relative to the parent: a deeper child's
        // rectangle could not be compared with the client area.
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(client.contains(child->geometry())) << child->metaObject()->className();
            EXPECT_GE(child->width(), child->sizeHint().width()) << child->metaObject()->className();
            // A control may be up to a quarter lower than its hint: with a hint of 24, 18 is
            // enough.
            EXPECT_GE(child->height(), child->sizeHint().height() * 3 / 4) << child->metaObject()->className();
        }
        Click(dlg, CDlgExit::kMinimiseId);
        return -1;
    });
    const int dpi = GetParam();
    // The dpi reaches the dialog through this function, not through ShowExitDialog.
    CManagerDialogs dialogs([dpi] { return dpi; }, {});
    int exitWithUpdate = 0;
    EXPECT_EQ(dialogs.ShowExitDialog(true, exitWithUpdate), 3);
}

INSTANTIATE_TEST_SUITE_P(ExitDialog, ExitDialogAtDpi, ::testing::Values(96, 120, 144),
                         [](const auto& info) { return "dpi" + std::to_string(info.param); });

}  // namespace
