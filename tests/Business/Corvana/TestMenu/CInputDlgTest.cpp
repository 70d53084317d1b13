/*
 * Drives the stock input dialog as a user would and checks what it offers, refuses and returns. A
 * test first queues the box answers and a dialog script with the presenter, then calls DoModal,
 * which runs the script against the open dialog. The script types and clicks through the helpers
 * below, and the chosen code and record index are read from the dialog object afterwards. The
 * account and presenter in InputRig are shared by both sides.
 */
#include "Business/Corvana/TestMenu/CInputDlg.h"

#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

// The events carry key code 0 and only the character as text. They are sent, not posted, so the
// edit has handled them when this returns and its text can be checked at once.
void Type(CDialog& dlg, const std::string& keys)
{
    QWidget* edit = dlg.GetDlgItem(CInputDlg::kCodeId);
    for (char c : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(edit, &press);
    }
}

void Click(CDialog& dlg, int id)
{
    static_cast<QAbstractButton*>(dlg.GetDlgItem(id))->click();
}

// An empty name marks a market as not offered; here that is every code but '1' and '2'.
std::string MarketName(char market)
{
    return market == '1' ? "上海A" : market == '2' ? "深圳A" : "";
}

// Three shareholder accounts; the middle one's market has no name and is not offered.
struct InputRig {
    SAccountInfo account{3};
    ScriptedPresenter presenter;

    InputRig()
    {
        // Market "9" sits in the middle so that list rows and record indexes drift apart.
        const char* markets[] = {"2", "9", "1"};
        const char* secuids[] = {"0001", "X", "A0003"};
        for (int i = 0; i < 3; ++i) {
            SKyvernAccountRecord record;
            record.marketCode = markets[i];
            record.shareholderAccount = secuids[i];
            account.SetLoginRecord(i, record);
        }
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : presenter.Boxes())
            texts.push_back(box.text);
        return texts;
    }
};

TEST(StockInput, OffersTheNamedMarketsAndAnswersTheChosenRecord)
{
    InputRig rig;
    CInputDlg dialog(&rig.account, MarketName);
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        auto* accounts = static_cast<QComboBox*>(dlg.GetDlgItem(CInputDlg::kAccountsId));
        EXPECT_EQ(accounts->count(), 2);
        EXPECT_EQ(accounts->itemText(0).toStdString(), "深圳A 0001");
        EXPECT_EQ(dlg.GetDlgItemText(CInputDlg::kMarketId), "深圳A");
        EXPECT_FALSE(dlg.GetDlgItem(CInputDlg::kMarketId)->isEnabled());
        accounts->setCurrentIndex(1);
        EXPECT_EQ(dlg.GetDlgItemText(CInputDlg::kMarketId), "上海A");
        Type(dlg, "600000");
        Click(dlg, IDOK);
        return -1;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Code(), "600000");
    // Row 1 of the list is record 2, because record 1 was left out; the answer is an index into
    // the account, not into the list.
    EXPECT_EQ(dialog.RecordIndex(), 2);
}

TEST(StockInput, KeepsOnlyDigitsAndAtMostSixOfThem)
{
    InputRig rig;
    CInputDlg dialog(&rig.account, MarketName);
    // One answer is for the box about the letter 'a', the other for the box about the short code.
    // The seventh digit is dropped without a box.
    rig.presenter.AnswerNextBox(IDOK);
    rig.presenter.AnswerNextBox(IDOK);
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        Type(dlg, "12a");
        EXPECT_EQ(dlg.GetDlgItemText(CInputDlg::kCodeId), "12");
        Type(dlg, "34567");
        EXPECT_EQ(dlg.GetDlgItemText(CInputDlg::kCodeId), "123456");
        dlg.SetDlgItemText(CInputDlg::kCodeId, "12");
        Click(dlg, IDOK);  // too short: stays
        EXPECT_TRUE(dlg.IsModalRunning());
        // The refused OK left the dialog open, so the script has to cancel for DoModal to return.
        Click(dlg, IDCANCEL);
        return -1;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(rig.Boxes(), (std::vector<std::string>{"请输入数字！", "请输入正确的股票代码！"}));
}

TEST(StockInput, WithoutANamedShareholderAccountAsksForOne)
{
    InputRig rig;
    // With no market named, the list is empty despite three records. The code typed below is
    // valid, so the missing shareholder is the only thing left to complain about.
    CInputDlg dialog(&rig.account, [](char) { return std::string(); });
    rig.presenter.AnswerNextBox(IDOK);
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        Type(dlg, "600000");
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.IsModalRunning());
        Click(dlg, IDCANCEL);
        return -1;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(rig.Boxes(), std::vector<std::string>{"请选择股东！"});
}

}  // namespace
