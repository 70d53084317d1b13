// The download notice: its caption and text, and the ordinary ends of a dialog.
#include "Business/Sablet/QueryList/CInfoShowDlg.h"

#include "support/ScriptedPresenter.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(InfoShowDialog, ShowsItsNoticeAndEndsWithOkOrCancel)
{
    ScriptedPresenter presenter;
    for (const int end : {IDOK, IDCANCEL}) {
        CInfoShowDlg dialog;
        presenter.RunNextDialog([end](CDialog& shown) {
            EXPECT_EQ(shown.GetWidget()->windowTitle().toStdString(), "温馨提示");
            EXPECT_EQ(shown.GetDlgItemText(CInfoShowDlg::kTextId), "正在下载数据，请稍后...");
            EXPECT_EQ(shown.GetOwner(), nullptr);
            (void)shown.SendMessage(WM_COMMAND, static_cast<WPARAM>(end), 0);
            return -1;
        });
        EXPECT_EQ(dialog.DoModal(), end);
    }
}

}  // namespace
