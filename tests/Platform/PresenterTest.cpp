/*
 * Tests how message boxes and modal dialogs are shown and answered through a replaceable
 * presenter. Most tests declare a ScriptedPresenter, which answers boxes and runs a given function
 * in place of a user; one runs with no presenter at all, and the last presses buttons in a real Qt
 * box. CodeDialog is the dialog the scripts work on.
 */
#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/WindowMessages.h"

#include "support/ScriptedPresenter.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kCodeEdit = 1001;

// Keeps the entered code only when OK is accepted, so an empty accepted after a run shows that
// OnOK was not reached.
class CodeDialog : public CDialog {
public:
    std::string accepted;

protected:
    bool OnInitDialog() override
    {
        AddControl(kCodeEdit, new QLineEdit);
        AddControl(IDOK, new QPushButton("确定"));
        AddControl(IDCANCEL, new QPushButton("取消"));
        return true;
    }
    void OnOK() override
    {
        // Read before the base call, which ends the dialog.
        accepted = GetDlgItemText(kCodeEdit);
        CDialog::OnOK();
    }
};

TEST(Presenter, AScriptedBoxAnswersAndTheTestSeesWhatWasShown)
{
    ScriptedPresenter presenter;
    presenter.AnswerNextBox(IDNO);
    EXPECT_EQ(plat::MessageBox(kNullHwnd, "确定要退出吗？", "提示", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "确定要退出吗？");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    // The type packs the button set and the icon into one number, so each is compared under its
    // own mask.
    EXPECT_EQ(presenter.Boxes()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(presenter.Boxes()[0].type & MB_ICONMASK, MB_ICONQUESTION);

    plat::SetProgramTitle("Ostrel");
    presenter.AnswerNextBox(IDOK);
    // No caption is passed, so the box takes the program title set above.
    plat::AfxMessageBox("完成");
    EXPECT_EQ(presenter.Boxes()[1].caption, "Ostrel");
}

TEST(Presenter, AScriptedDialogIsDrivenThroughItsControls)
{
    ScriptedPresenter presenter;
    // The click ends the dialog with IDOK, and that is what DoModal returns; the script's -1 does
    // not replace it.
    presenter.RunNextDialog([](CDialog& dlg) {
        dlg.SetDlgItemText(kCodeEdit, "600000");
        static_cast<QPushButton*>(dlg.GetDlgItem(IDOK))->click();
        return -1;
    });
    CodeDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.accepted, "600000");
    EXPECT_EQ(dialog.GetSafeHwnd(), kNullHwnd);  // destroyed after the modal run

    presenter.RunNextDialog([](CDialog& dlg) {
        dlg.SendMessage(WM_CLOSE);  // closing a dialog cancels it
        return -1;
    });
    CodeDialog second;
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_TRUE(second.accepted.empty());

    // Cancel pressed ends the dialog as cancelled; an IDOK command from outside it as accepted.
    for (const auto& [press, expected] : {std::pair{true, IDCANCEL}, std::pair{false, IDOK}}) {
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        presenter.RunNextDialog([press = press](CDialog& dlg) {
            if (press)
                static_cast<QPushButton*>(dlg.GetDlgItem(IDCANCEL))->click();
            else
                (void)plat::PostMessage(dlg.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
            // PostMessage only queues the command, so the queue must run here, while the dialog is
            // still open.
            plat::ProcessPendingMessages();
            return -1;
        });
        CodeDialog dialog;
        EXPECT_EQ(dialog.DoModal(), expected) << press;
    }
}

// A dialog another part opened is ended by its caption, the latest of that caption first, and
// only while it runs.
TEST(Presenter, AnOpenDialogIsEndedByItsCaption)
{
    ScriptedPresenter presenter;
    CodeDialog outer;
    CodeDialog inner;
    std::vector<bool> ended;
    presenter.RunNextDialog([&](CDialog& dlg) {
        dlg.GetWidget()->setWindowTitle("撤单");
        // Set from inside the outer script, so that it goes to inner, the next dialog to run.
        // Three results are collected: false for a caption nobody has, true for ending inner, the
        // later of two equal captions, and true for ending outer once inner is gone.
        presenter.RunNextDialog([&](CDialog& nested) {
            nested.GetWidget()->setWindowTitle("撤单");
            ended.push_back(CDialog::EndOpenDialog("确认", IDOK));
            ended.push_back(CDialog::EndOpenDialog("撤单", IDCANCEL));
            return -1;
        });
        EXPECT_EQ(inner.DoModal(), IDCANCEL);
        // Shows that the first matching call ended inner alone.
        EXPECT_TRUE(outer.IsModalRunning());
        ended.push_back(CDialog::EndOpenDialog("撤单", IDOK));
        return -1;
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(ended, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(CDialog::EndOpenDialog("撤单", IDOK));
}

// With nobody to ask (no widgets library, no presenter installed) a box is answered with the
// button it offers first, as pressing Enter would.
TEST(Presenter, WithoutTheWidgetsLibraryABoxGetsItsDefaultButton)
{
    struct Case {
        UINT type;
        int answer;
    };
    // The last row names a second button that an OK box does not have, and the answer falls back
    // to IDOK.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_OK | MB_DEFBUTTON2, IDOK},
    };
    // The previous presenter is kept and put back at the end, because later tests in the same
    // process rely on it.
    IPresenter* real = plat::SetDefaultPresenter(nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(plat::MessageBox(kNullHwnd, "网络连接已断开", "提示", c.type), c.answer) << c.type;
    CodeDialog dialog;
    // A dialog nobody can show counts as cancelled, never as accepted.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    plat::SetDefaultPresenter(real);
}

// The real box: its buttons read in Chinese, and the one pressed is the answer.
TEST(Presenter, TheRealBoxNamesItsButtonsInChinese)
{
    struct Case {
        UINT type;
        // A set, because the order of a box's buttons depends on the platform style in Qt.
        std::set<std::string> captions;
        const char* pressed;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, {"确定"}, "确定", IDOK},
        {MB_OKCANCEL, {"确定", "取消"}, "取消", IDCANCEL},
        {MB_YESNOCANCEL, {"是", "否", "取消"}, "否", IDNO},
        {MB_ABORTRETRYIGNORE, {"中止", "重试", "忽略"}, "重试", IDRETRY},
    };
    for (const Case& c : cases) {
        std::set<std::string> shown;
        // MessageBox blocks until it is answered, so the press must come from a timer that fires
        // inside the box's own event loop.
        QTimer pressWhenShown;
        QObject::connect(&pressWhenShown, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A tick may come before the box is up; the timer keeps running and tries again.
            if (box == nullptr)
                return;
            // Stopped before the click, so no later tick presses a second time.
            pressWhenShown.stop();
            for (QAbstractButton* button : box->buttons())
                shown.insert(button->text().toStdString());
            // Some button is pressed whatever the captions, so a wrong one fails rather than hangs.
            QAbstractButton* press = box->buttons().front();
            for (QAbstractButton* button : box->buttons())
                if (button->text().toStdString() == c.pressed)
                    press = button;
            press->click();
        });
        pressWhenShown.start(1);
        EXPECT_EQ(plat::MessageBox(kNullHwnd, "网络连接已断开", "提示", c.type), c.answer) << c.type;
        EXPECT_EQ(shown, c.captions) << c.type;
    }
}

}  // namespace
