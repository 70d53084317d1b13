// The password change and the shareholder list against the trading-server peer through the
// central plug-in: the demo account's trading password changed from the view opens the next
// login and no longer the old one; a wrong current fund password comes back as the server's
// refusal; the shareholder list shows each market's main and second account.
#include "Business/Sablet/EndToEnd/SabletPeerFixture.h"
#include "Business/Sablet/Password/CModifyPasswordView.h"
#include "Business/Sablet/QueryList/CShareHolderQuery.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Request/CTextTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

using PasswordView = CModifyPasswordView;

class PasswordAgainstThePeer : public SabletPeerFixture {
protected:
    void SetUp() override { StartAndLogIn(); }
    void TearDown() override
    {
        if (password != nullptr)
            password->Close();
        if (holders != nullptr)
            holders->Close();
        SabletPeerFixture::TearDown();
    }

    PasswordView& OpenPasswordChange()
    {
        password = new PasswordView;
        EXPECT_EQ(password->Create(&hostView), TRUE);
        return *password;
    }
    void Fill(const char* current, const char* fresh)
    {
        static_cast<QLineEdit*>(password->GetDlgItem(PasswordView::kCurrent))->setText(current);
        static_cast<QLineEdit*>(password->GetDlgItem(PasswordView::kNew))->setText(fresh);
        static_cast<QLineEdit*>(password->GetDlgItem(PasswordView::kConfirm))->setText(fresh);
    }
    void Submit() { static_cast<QPushButton*>(password->GetDlgItem(PasswordView::kSubmit))->click(); }

    // A login of the demo account on a channel of its own, which is closed again.
    bool LogsIn(const char* secret)
    {
        IKyvernHelper* channel = object->CreateChannel();
        if (channel == nullptr)
            return false;
        channel->SetServer("127.0.0.1", peer->Port(), nullptr);
        const BYTE digest[16] = {};
        channel->SetLoginInfo("Z", "", "100200300", secret, 0, "", "", digest, view.GetHwnd());
        char* records = nullptr;
        int count = 0;
        const bool loggedIn = (channel->Connect() & 1) != 0 && channel->Login(&records, &count) == 1;
        channel->FreeBuffer(records);
        channel->Disconnect();
        channel->Release();
        return loggedIn;
    }

    PasswordView* password = nullptr;
    CShareHolderQuery* holders = nullptr;
};

TEST_F(PasswordAgainstThePeer, ANewTradingPasswordOpensTheNextLoginAndTheOldOneNoLonger)
{
    ASSERT_FALSE(HasFailure());
    PasswordView& view = OpenPasswordChange();
    Fill("123456", "n3wpwd");
    presenter.AnswerNextBox(IDOK);
    Submit();
    ASSERT_NE(view.TradingId(), 0u);
    ASSERT_TRUE(Await([&] { return view.TradingId() == 0; }));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "交易密码修改成功");
    // The session holds the new password.
    EXPECT_EQ(object->Manager()->GetCurrentAccount()->Password(), "n3wpwd");
    EXPECT_EQ(view.Buffers()->newTradingPassword.find("n3wpwd"), std::string::npos);

    EXPECT_TRUE(LogsIn("n3wpwd"));
    EXPECT_FALSE(LogsIn("123456"));
}

TEST_F(PasswordAgainstThePeer, TheFundPasswordChangesOnlyWithTheRightCurrentOne)
{
    ASSERT_FALSE(HasFailure());
    PasswordView& view = OpenPasswordChange();
    static_cast<QComboBox*>(view.GetDlgItem(PasswordView::kKind))->setCurrentIndex(1);
    Fill("654321", "f8nd88");
    presenter.AnswerNextBox(IDOK);
    Submit();
    ASSERT_TRUE(Await([&] { return view.FundId() == 0 && !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes()[0].text, "修改资金密码请求已提交，证券系统返回的原因：\r\n原资金密码错误");

    Fill("123456", "f8nd88");
    presenter.AnswerNextBox(IDOK);
    Submit();
    ASSERT_TRUE(Await([&] { return view.FundId() == 0 && presenter.Boxes().size() == 2; }));
    EXPECT_EQ(presenter.Boxes()[1].text, "资金密码修改成功");
    // The trading password is untouched.
    EXPECT_TRUE(LogsIn("123456"));
}

TEST_F(PasswordAgainstThePeer, TheShareholderListShowsTheMainAndTheSecondAccountOfEachMarket)
{
    ASSERT_FALSE(HasFailure());
    // After the login, which takes the accounts it knows from the same function.
    peer->SetAnswer("410501",
                    "FUN=410501&TBL_OUT=market,secuid,name,custid,fundid,secuseq,regflag,poststr;"
                    "1,A100200300,演示客户,880001,100200300,0,1,s1;1,A100200301,演示客户,880001,100200300,1,1,s2;"
                    "0,0100200300,演示客户,880001,100200300,0,1,s3;0,0100200301,演示客户,880001,100200300,1,1,s4;");
    holders = new CShareHolderQuery;
    ASSERT_EQ(holders->Create(&hostView), TRUE);
    holders->Refresh();
    ASSERT_TRUE(Await([&] { return holders->OutstandingId() == 0 && holders->List()->GetItemCount() > 0; }));
    ASSERT_EQ(holders->Table()->GetRowCount(), 5);
    const int secuid = [&] {
        for (int column = 0; column < static_cast<int>(holders->Columns().size()); ++column)
            if (holders->Columns()[column].key == "secuid")
                return column;
        return -1;
    }();
    ASSERT_GE(secuid, 0);
    EXPECT_EQ(holders->CellTextCallback(1, secuid), "A100200300（主）");
    EXPECT_EQ(holders->CellTextCallback(2, secuid), "A100200301");
    EXPECT_EQ(holders->CellTextCallback(3, secuid), "0100200300（主）");
    EXPECT_EQ(holders->CellTextCallback(4, secuid), "0100200301");
}

// Not a check: with CALVOX_SCREENSHOT_DIR set (run under a virtual X server, the platform xcb),
// the password change is shown and saved as "password-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the
// host's dpi (96 without it).
TEST_F(PasswordAgainstThePeer, Screen)
{
    const QString folder = qEnvironmentVariable("CALVOX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    const int dpi = std::max(96, qEnvironmentVariableIntValue("CALVOX_SCREENSHOT_DPI"));
    host.dpi = dpi;
    SetPluginHost(&host);
    parent.GetWidget()->resize(700 * dpi / 96, 360 * dpi / 96);
    PasswordView& view = OpenPasswordChange();
    view.MoveWindow(0, 0, 700 * dpi / 96, 360 * dpi / 96);
    view.ShowWindow(SW_SHOW);
    Fill("123456", "n3wpwd");
    bool settled = false;
    QTimer::singleShot(500, [&settled] { settled = true; });
    (void)Await([&] { return settled; });
    const QPixmap shot = parent.GetWidget()->screen()->grabWindow(0);
    EXPECT_TRUE(shot.save(folder + "/password-" + QString::number(dpi) + ".png"));
    view.Close();
    password = nullptr;
    SetPluginHost(nullptr);
}

}  // namespace
