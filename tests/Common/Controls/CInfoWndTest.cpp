/*
 * Checks three small windows: an info window that sizes itself around its text, a progress dialog
 * with a text above a bar, and a help view laid out from an anchor and a text. The dialog is
 * created, given a range and then stepped with SetProgress, while a log on its label records what
 * was really painted and not just set. Steps that are held back appear only when events run, so
 * the tests pump events until the expected state is there.
 */
#include "Common/Controls/CInfoWnd.h"

#include "Common/Controls/CHelpView.h"
#include "Common/Controls/CProcessDlg.h"
#include "support/Waits.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The text a label showed at each of its paints, with the bar's value at that moment.
class CPaintLog final : public QObject {
public:
    // The log keeps references, so the label and the bar must outlive its use; in the test below
    // the dialog is declared before it and goes after it.
    CPaintLog(QLabel& text, const QProgressBar& bar) : m_text(text), m_bar(bar) { text.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.emplace_back(m_text.text().toStdString(), m_bar.value());
        // False lets the label go on to paint itself. The entry is therefore written just before
        // the paint it describes.
        return false;
    }
    std::vector<std::pair<std::string, int>> painted;

private:
    QLabel& m_text;
    const QProgressBar& m_bar;
};

TEST(InfoWnd, ALongerTextWidensTheWindowEquallyToBothSides)
{
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    CInfoWnd info;
    ASSERT_TRUE(info.CreatePopup(&parent));
    info.SetInfoText("正在提交");
    const QRect before = info.geometry();
    info.SetInfoText("正在提交条件单，请稍候");
    const QRect after = info.geometry();
    EXPECT_GT(after.width(), before.width());
    // An odd number of extra pixels cannot be halved, so the two sides may differ by one.
    EXPECT_LE(std::abs((before.left() - after.left()) - (after.right() - before.right())), 1);
    EXPECT_EQ(after.height(), 3 * QFontMetrics(info.font()).height());
    EXPECT_FALSE(info.isActiveWindow());
}

TEST(InfoWnd, TwoLinesMakeItFourTextHeightsHigh)
{
    CInfoWnd info;
    info.SetTwoLines(true);
    info.SetInfoText("第一行");
    // The second line takes its room even while only one line of text is set: four text heights
    // where the single line above has three.
    EXPECT_EQ(info.height(), 4 * QFontMetrics(info.font()).height());
}

TEST(ProcessDlg, LaysOutTextAboveBarAndShowsProgress)
{
    const SProcessDlgLayout layout = ProcessDlgLayout(96);
    EXPECT_EQ(layout.client, QSize(341, 69));
    EXPECT_EQ(layout.text, QRect(11, 11, 319, 19));  // edges rounded: 10.5 → 11, 330
    EXPECT_EQ(layout.bar, QRect(11, 38, 319, 21));
    EXPECT_LT(layout.text.bottom(), layout.bar.top());

    CProcessDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetRange(0, 10);
    dialog.SetProgress("第3组", 3);
    EXPECT_EQ(dialog.GetDlgItemText(CProcessDlg::kTextId), "第3组");
    const auto* bar = qobject_cast<QProgressBar*>(dialog.GetDlgItem(CProcessDlg::kProgressId));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(bar->maximum(), 10);
    dialog.DestroyWindow();
    dialog.SetProgress("gone", 4);  // no window, nothing to set
}

// A batch steps faster than the screen: the first step is shown at once, text and bar in one
// paint; the steps within the frame after it are not shown one by one, and the last of them
// is shown, painted whole, when the frame ends.
TEST(ProcessDlg, ShowsAStepAtMostOnceAFrameAndEndsOnTheLastStep)
{
    CProcessDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetRange(0, 10);
    QWidget* form = dialog.GetWidget();
    // Qt does not paint a window that is not exposed yet, so without this wait the log could miss
    // the first step.
    ASSERT_TRUE(PumpUntilOrCap([&] { return form->windowHandle() != nullptr && form->windowHandle()->isExposed(); }));
    auto* text = qobject_cast<QLabel*>(dialog.GetDlgItem(CProcessDlg::kTextId));
    const auto* bar = qobject_cast<QProgressBar*>(dialog.GetDlgItem(CProcessDlg::kProgressId));
    ASSERT_TRUE(text != nullptr && bar != nullptr);
    CPaintLog log(*text, *bar);

    dialog.SetProgress("第1组", 1);
    dialog.SetProgress("第2组", 2);
    dialog.SetProgress("第3组", 3);
    // No events are pumped between the three calls, so this entry shows that SetProgress itself
    // painted the first step.
    EXPECT_EQ(log.painted, (std::vector<std::pair<std::string, int>>{{"第1组", 1}}));
    EXPECT_EQ(dialog.GetDlgItemText(CProcessDlg::kTextId), "第1组");
    ASSERT_TRUE(PumpUntilOrCap([&] { return dialog.GetDlgItemText(CProcessDlg::kTextId) == "第3组"; }));
    EXPECT_EQ(bar->value(), 3);
    // The label's text can change before its paint has run, hence a second wait, on the log.
    ASSERT_TRUE(PumpUntilOrCap([&] { return log.painted.size() > 1; }));
    EXPECT_EQ(log.painted.back(), (std::pair<std::string, int>{"第3组", 3}));
    for (const auto& [shown, value] : log.painted)
        EXPECT_NE(shown, "第2组") << "a step within the frame is not shown on its own";
}

TEST(HelpView, SizesItselfAroundItsText)
{
    CHelpView view(40);
    view.SetAnchor(200, 100);
    view.SetText("条件说明", "价格条件ENDING时间条件ENDING");
    // ENDING closes a line and is dropped, each line gets four spaces in front, and the ENDING at
    // the very end adds no empty line.
    EXPECT_EQ(view.BodyLines(), (std::vector<std::string>{"    价格条件", "    时间条件"}));
    EXPECT_EQ(view.geometry(), view.Layout().window);
    EXPECT_TRUE(view.Layout().upper);
    view.ShowTip();
    EXPECT_TRUE(view.isVisible());
    view.HideTip();
    EXPECT_FALSE(view.isVisible());
}

}  // namespace
