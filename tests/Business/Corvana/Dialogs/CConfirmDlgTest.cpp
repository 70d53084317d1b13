/*
 * Runs the confirmation dialog with nobody at the screen and checks its size, its answers and its
 * layout. Each test creates a ScriptedPresenter and queues a callback with RunNextDialog before
 * the dialog is started, because the callback runs inside the modal run and plays the user there.
 * The callback either clicks or sends a key, which settles the answer whatever it returns, or
 * returns IDCANCEL itself. Sizes are compared with font metrics taken at run time, so the checks
 * do not depend on one installed font.
 */
#include "Business/Corvana/Dialogs/CConfirmDlg.h"

#include "Business/Corvana/Dialogs/CManagerDialogs.h"
#include "Common/Controls/CConfirmMessageView.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The client size the dialog gives itself for a message, at dpi.
QSize ClientFor(const std::string& message, int dpi = 96)
{
    ScriptedPresenter presenter;
    QSize size;
    presenter.RunNextDialog([&](CDialog& dlg) {
        size = dlg.GetWidget()->size();
        return IDCANCEL;
    });
    CConfirmDlg dialog(nullptr, dpi);
    dialog.SetParams(message, "提示", 0, "确认", false);
    dialog.DoModal();
    return size;
}

TEST(ConfirmDlg, SizesItselfToTheMessage)
{
    const QFontMetrics metrics(MessageFont(14));
    const int cw = metrics.horizontalAdvance(QString::fromUtf8("测"));
    const int ch = metrics.height();
    // With a width of zero the difference checks below would compare 0 with 0 and pass without
    // showing anything.
    ASSERT_GT(cw, 0);

    const QSize one = ClientFor("测");
    // The text's own width plus a fixed part of 200 and two characters: with a character 14 wide,
    // 14 + 200 + 28 = 242.
    EXPECT_EQ(one.width(), cw + 200 + 2 * cw);
    // The fixed part cancels out, so two more characters add exactly their own widths.
    EXPECT_EQ(ClientFor("测测测").width() - one.width(), 2 * cw);
    // The widest line counts, wherever it stands.
    EXPECT_EQ(ClientFor("测\r\n测测测\r\n测").width(), ClientFor("测测测").width());
    EXPECT_EQ(ClientFor("测\r\n测\r\n测").height() - one.height(), 2 * (ch + 4));
    // A trailing line break counts as a second, empty line.
    EXPECT_EQ(ClientFor("测\r\n").height() - one.height(), ch + 4);
    // Measured with the full-width parentheses, though drawn with ASCII ones.
    EXPECT_GT(ClientFor("（测）").width(), ClientFor("(测)").width());
}

TEST(ConfirmDlg, AnswersOkOrCancel)
{
    ScriptedPresenter presenter;
    CManagerDialogs dialogs({}, {});
    presenter.RunNextDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.GetWidget()->windowTitle().toStdString(), "买入交易确认");
        EXPECT_EQ(dlg.GetDlgItemText(IDOK), "买入确认");
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "取消");
        EXPECT_FALSE(dlg.GetWidget()->windowFlags() & Qt::WindowCloseButtonHint);
        // The click ends the dialog with IDOK, and the 0 returned afterwards does not replace that
        // answer.
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDOK))->click();
        return 0;
    });
    EXPECT_EQ(dialogs.ShowConfirmDialog("买入 100 股", "买入交易确认", 0x0000FF, "买入确认"), IDOK);
    presenter.RunNextDialog([](CDialog& dlg) {
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDCANCEL))->click();
        return 0;
    });
    // Null texts are accepted: the dialog still opens and can be answered.
    EXPECT_EQ(dialogs.ShowConfirmDialog(nullptr, nullptr, 0, nullptr), IDCANCEL);
}

TEST(ConfirmDlg, OkAloneStillCancelsOnEscape)
{
    ScriptedPresenter presenter;
    presenter.RunNextDialog([](CDialog& dlg) {
        EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->isHidden());
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isHidden());
        // Cancel is hidden here, yet Escape must still give IDCANCEL. sendEvent delivers before it
        // returns, so the event can live on the stack.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.GetWidget(), &escape);
        return 0;
    });
    CConfirmDlg dialog(nullptr, 96);
    dialog.SetParams("委托已提交", "提示", 0, "", true);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

class ConfirmDlgAtDpi : public ::testing::TestWithParam<int> {};

TEST_P(ConfirmDlgAtDpi, TheButtonsStandBelowTheMessageInsideTheWindow)
{
    const int dpi = GetParam();
    ScriptedPresenter presenter;
    presenter.RunNextDialog([&](CDialog& dlg) -> int {
        const QSize client = dlg.GetWidget()->size();
        const QRect ok = dlg.GetDlgItem(IDOK)->geometry();
        const QRect cancel = dlg.GetDlgItem(IDCANCEL)->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(ok));
        EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(cancel));
        EXPECT_FALSE(ok.intersects(cancel));
        // The message's three lines stand apart by the gap the layout reserved, and end above
        // the buttons.
        const int lineHeight = QFontMetrics(MessageFont(ScaleByDpi(14, dpi))).height();
        const auto* message = dlg.GetWidget()->findChild<const CConfirmMessageView*>();
        // The callback returns a value, so the ASSERT macros, which return nothing, cannot be used
        // here. The failure is recorded and the callback left by hand.
        if (message == nullptr) {
            ADD_FAILURE() << "no message view";
            return IDCANCEL;
        }
        const std::vector<int> tops = message->LineTops();
        EXPECT_EQ(tops.size(), 3u);
        if (tops.size() != 3)
            return IDCANCEL;
        EXPECT_EQ(tops[1] - tops[0], lineHeight + ScaleByDpi(4, dpi));
        EXPECT_EQ(tops[2] - tops[1], lineHeight + ScaleByDpi(4, dpi));
        // The first pixel row below the last line may be the button's top row, but no lower.
        EXPECT_LE(tops[2] + lineHeight, ok.top());
        // The button texts fit.
        EXPECT_GE(ok.width(), dlg.GetDlgItem(IDOK)->sizeHint().width());
        return IDCANCEL;
    });
    CConfirmDlg dialog(nullptr, dpi);
    // Three lines parted by line breaks, which the check for three line tops relies on.
    dialog.SetParams("请选择您要撤销的交易单！\r\n您可以在此页面双击记录进行撤单\r\n双击记录进行撤单", "撤单提示", 0,
                     "确认", false);
    dialog.DoModal();
}

INSTANTIATE_TEST_SUITE_P(ConfirmDlg, ConfirmDlgAtDpi, ::testing::Values(96, 120, 144),
                         [](const auto& info) { return "dpi" + std::to_string(info.param); });

}  // namespace
