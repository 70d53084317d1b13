/*
 * Checks the message dialog at three levels: how its text is split into lines, how the lines and
 * the dpi give its size and button places, and how the open dialog looks and answers. The first
 * two call free functions with plain numbers. The last goes through Run, which opens the dialog
 * modally and lets a script inspect it and click a button.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"

#include "support/DpiHostScope.h"
#include "support/ScriptedPresenter.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SplitCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class RequestMessageLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(RequestMessageLines, SplitAtEveryLineBreak)
{
    EXPECT_EQ(SplitRequestMessageLines(GetParam().text), GetParam().lines);
}

// A break ends a line and does not open one: "a\r\n" gives one line, and an empty text gives none.
INSTANTIATE_TEST_SUITE_P(
    Windows, RequestMessageLines,
    ::testing::Values(SplitCase{"twoLines", "a\r\nb", {"a", "b"}}, SplitCase{"trailingBreakAddsNoLine", "a\r\n", {"a"}},
                      SplitCase{"emptyLineKept",
                                "  是否授权 X 查询您的信息\r\n\r\n      查询内容包括：成交、持仓等信息\r\n",
                                {"  是否授权 X 查询您的信息", "", "      查询内容包括：成交、持仓等信息"}},
                      SplitCase{"empty", "", {}}, SplitCase{"bareNewlineIsNoBreak", "a\nb", {"a\nb"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestMessage, SizeFollowsTheLinesAndTheDpi)
{
    // 96 dpi: lines of 16 px and 12 px per two bytes, at least 120 px wide, 80 + 40 px of frame.
    EXPECT_EQ(RequestMessageSize({20, 0, 30}, 96), QSize(220, 128));
    // 4 bytes make 24 px, less than the minimum, so the width is 120 + 40 = 160; one line gives 16
    // + 80 = 96 in height.
    EXPECT_EQ(RequestMessageSize({4}, 96), QSize(160, 96));
    // The 220 x 128 of 96 dpi grows by 120 / 96 to 275 x 160.
    EXPECT_EQ(RequestMessageSize({20, 0, 30}, 120), QSize(275, 160));
    // A line drawn wider than its bytes promise widens the dialog to the text and its margins.
    EXPECT_EQ(RequestMessageSize({20, 0, 30}, 120, 280), QSize(306, 160));
    // 280 px of text gave 306, so the margins take 26; 240 + 26 = 266 stays below the 275 the
    // bytes ask for.
    EXPECT_EQ(RequestMessageSize({20, 0, 30}, 120, 240), QSize(275, 160));

    const QSize client(300, 120), button(75, 23);
    const SRequestMessageButtons question = PlaceRequestMessageButtons(2, client, button, 96);
    EXPECT_EQ(question.ok, QRect(65, 87, 75, 23));  // ends 10 px left of the centre
    EXPECT_EQ(question.second, QRect(160, 87, 75, 23));
    const SRequestMessageButtons notice = PlaceRequestMessageButtons(1, client, button, 96);
    EXPECT_TRUE(notice.ok.isEmpty());
    // A lone button takes the second place: (300 - 75) / 2 = 112.5, rounded up to 113.
    EXPECT_EQ(notice.second, QRect(113, 87, 75, 23));
}

class RequestMessageDialog : public ::testing::Test {
protected:
    int Run(int mode, const std::string& text, std::function<void(CDialog&)> script)
    {
        CDlgQORBRequestMsg dialog(nullptr);
        dialog.SetMessage(mode, text, "查询信息");
        // The script has to be queued before DoModal, which does not return until the dialog is
        // done. A script that leaves the dialog running hands back -1, which is neither IDOK nor
        // IDCANCEL.
        presenter.RunNextDialog([script](CDialog& d) {
            script(d);
            return d.IsModalRunning() ? -1 : d.GetModalResult();
        });
        return dialog.DoModal();
    }

    DpiHostScope dpi{96};
    ScriptedPresenter presenter;
};

TEST_F(RequestMessageDialog, NoticeShowsOneCentredButtonThatCancels)
{
    const int result = Run(1, "第一行\r\n第二行", [](CDialog& d) {
        EXPECT_EQ(CDlgQORBRequestMsg::Open(), &d);
        EXPECT_EQ(d.GetWidget()->windowTitle(), QString::fromUtf8("查询信息"));
        auto* ok = qobject_cast<QPushButton*>(d.GetDlgItem(IDOK));
        auto* second = qobject_cast<QPushButton*>(d.GetDlgItem(IDCANCEL));
        // A failed ASSERT leaves the lambda, not the test: the click below is then skipped and the
        // script hands back -1.
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(ok->isVisibleTo(d.GetWidget()));
        EXPECT_EQ(second->text(), QString::fromUtf8("确定"));
        const QWidget* ground = second->parentWidget();
        EXPECT_EQ(second->geometry().center().x(), ground->width() / 2);
        second->click();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(CDlgQORBRequestMsg::Open(), nullptr);
}

TEST_F(RequestMessageDialog, QuestionAnswersOkOrCancel)
{
    // A fresh dialog is run for each button, as one click ends it.
    for (const int button : {IDOK, IDCANCEL}) {
        const int result =
            Run(2, "  是否授权 X 查询您的信息\r\n\r\n      查询内容包括：成交、持仓等信息\r\n", [button](CDialog& d) {
                auto* ok = qobject_cast<QPushButton*>(d.GetDlgItem(IDOK));
                auto* second = qobject_cast<QPushButton*>(d.GetDlgItem(IDCANCEL));
                EXPECT_TRUE(ok->isVisibleTo(d.GetWidget()));
                EXPECT_EQ(second->text(), QString::fromUtf8("取消"));
                EXPECT_LT(ok->geometry().right(), second->geometry().left());
                qobject_cast<QPushButton*>(d.GetDlgItem(button))->click();
            });
        EXPECT_EQ(result, button);
    }
}

}  // namespace
