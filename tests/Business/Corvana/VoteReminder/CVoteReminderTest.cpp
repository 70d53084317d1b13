#include "Business/Corvana/VoteReminder/CVoteReminder.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/RecordingManager.h"
#include "Business/Corvana/VoteReminder/CEditTipsDlg.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/ProfileFile.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/TempFolder.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using central_test::CRecordingManager;
using central_test::TextAnswerBody;

TradeEventRecord Record(unsigned id, WORD code, const std::vector<BYTE>& body)
{
    TradeEventRecord r;
    r.event = KyvernEventAnswer;
    r.requestId = id;
    r.functionCode = code;
    r.data = body.data();
    r.dataLength = static_cast<std::int32_t>(body.size());
    return r;
}

std::vector<BYTE> Holidays(const std::vector<std::uint32_t>& dates, std::uint32_t claimed)
{
    std::vector<BYTE> body(20 + 4 * dates.size());
    for (int i = 0; i < 4; ++i)
        body[16 + i] = static_cast<BYTE>(claimed >> (8 * i));
    for (std::size_t d = 0; d < dates.size(); ++d)
        for (int i = 0; i < 4; ++i)
            body[20 + 4 * d + i] = static_cast<BYTE>(dates[d] >> (8 * i));
    return body;
}

// Holds 000001 and 600000 on both markets' codes; meetings of 000001 (voted inside its dates),
// 600000 (voted a day after its end) and 600036 (not held).
class VoteReminder : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.CreateWidgetWindow(new QWidget, nullptr);
        reminder = std::make_unique<CVoteReminder>(&manager, &view, temp.File("VoteTips.ini"));
        reminder->Ids() = {101, 102, 0, 104};
    }
    void TearDown() override
    {
        reminder.reset();
        view.DestroyWindow();
    }
    // The investor answers the reminder with one of its buttons; it goes once the click is over.
    static void Press(CEditTipsDlg& dialog, int button)
    {
        qobject_cast<QAbstractButton*>(dialog.GetDlgItem(button))->click();
        QCoreApplication::processEvents();
    }
    void Answer(unsigned id, WORD code, const std::vector<BYTE>& body)
    {
        (void)reminder->OnAnswer(Record(id, code, body));
    }
    // The four inputs; the vote-order request goes out once the meetings are in.
    void Collect(const std::vector<std::uint32_t>& holidays = {})
    {
        Answer(101, RequestKindTextTable,
               TextAnswerBody("FUN=410503&TBL_OUT=market,stkcode,poststr;0,000001,a;1,600000,b;"));
        Answer(102, RequestKindTextTable,
               TextAnswerBody("FUN=440001&TBL_OUT=market,votecode,companyinfo,meetingdatebegin,meetingdateend;"
                              "0,000001,平安银行,20250710,20250712;1,600000,浦发银行,20250601,20250605;"
                              "1,600036,招商银行,20250601,20250605;"));
        ASSERT_EQ(manager.sent.size(), 1u);
        const unsigned voteOrders = reminder->Ids().voteOrders;
        Answer(voteOrders, RequestKindTextTable,
               TextAnswerBody("FUN=440103&TBL_OUT=market,stkcode,orderdate;0,000001,20250711;1,600000,20250501;"
                              "1,600000,20250606;"));
        Answer(104, CVoteReminder::kHolidaysKind, Holidays(holidays, static_cast<std::uint32_t>(holidays.size())));
    }

    TempFolder temp;
    CRecordingManager manager;
    CWidgetWnd view;
    std::unique_ptr<CVoteReminder> reminder;
};

TEST_F(VoteReminder, FourInputsOfferTheUnvotedMeetingsOfHeldSecurities)
{
    Collect();
    // The orders from the first meeting day, within 99 days, up to the server's date.
    EXPECT_EQ(manager.sentCodes, std::vector<int>({RequestKindTextTable}));
    EXPECT_EQ(manager.SentText(0, kBizRequestHeadSize), "FUN=440103&TBL_IN=begindate,enddate;20250601,20250714;");
    // The reminder stays open beside the investor's work until answered.
    CEditTipsDlg* dialog = reminder->OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetDlgItemText(CEditTipsDlg::kTextId),
              " 公司名称\t股票代码\t召开时间\n 浦发银行\t600000  \t20250601\n");
    EXPECT_EQ(reminder->List().size(), 1u);
    EXPECT_EQ(reminder->StepsDone(), 0);
    Press(*dialog, IDOK);
    EXPECT_EQ(manager.opened, std::vector<std::string>({"\\股票\\网络投票\\投票"}));
    EXPECT_EQ(reminder->OpenDialog(), nullptr);
    EXPECT_EQ(plat::GetProfileString(temp.File("VoteTips.ini"), "Account1", "Id", ""), "10012345");
    EXPECT_EQ(plat::GetProfileString(temp.File("VoteTips.ini"), "Account1", "VoteShowAM", ""), "1");

    // The same morning the account is not reminded again.
    reminder->Ids() = {201, 202, 0, 204};
    Collect();
    EXPECT_EQ(reminder->OpenDialog(), nullptr);
}

// A reminder that comes while a modal dialog runs would stand over it unanswerable (the dialog
// blocks it) and cover the dialog's buttons: it waits hidden until no modal window is left.
TEST_F(VoteReminder, ComingWhileAModalDialogRunsItWaitsUntilTheLastModalWindowHasGone)
{
    QDialog first;
    first.setWindowModality(Qt::ApplicationModal);
    first.show();
    Collect();
    EXPECT_EQ(reminder->OpenDialog(), nullptr);
    QDialog second;
    second.setWindowModality(Qt::ApplicationModal);
    second.show();
    first.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(reminder->OpenDialog(), nullptr);
    second.hide();
    QCoreApplication::processEvents();
    CEditTipsDlg* dialog = reminder->OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Press(*dialog, IDCANCEL);
    EXPECT_EQ(reminder->OpenDialog(), nullptr);
}

TEST_F(VoteReminder, NoDialogOnWeekendsHolidaysOrWithoutAnAccount)
{
    manager.date = 20250719;  // a Saturday
    Collect();
    manager.date = 20250714;
    reminder->Ids() = {201, 202, 0, 204};
    // A count beyond the dates there are reads the dates there are.
    Collect({20250714});
    manager.account.reset();
    reminder->Ids() = {301, 302, 0, 304};
    Collect();
    EXPECT_FALSE(std::filesystem::exists(temp.File("VoteTips.ini")));
}

TEST_F(VoteReminder, TimeOutsAndRefusalsFinishTheirInputs)
{
    Answer(101, RequestKindTextTable, TextAnswerBody("FUN=410503&TBL_OUT=market,stkcode;0,000001;"));
    Answer(102, RequestKindTextTable,
           TextAnswerBody("FUN=440001&TBL_OUT=market,votecode,companyinfo,meetingdatebegin,meetingdateend;"
                          "0,000001,平安银行,20250710,20250712;"));
    EXPECT_TRUE(reminder->OnTimeout(reminder->Ids().voteOrders));
    EXPECT_FALSE(reminder->OnTimeout(999));
    // The server's refusal of the holidays ends that input too, and the check runs.
    Answer(104, CVoteReminder::kServerRefusalKind, {});
    CEditTipsDlg* dialog = reminder->OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Press(*dialog, IDCANCEL);
    EXPECT_EQ(reminder->OpenDialog(), nullptr);
    EXPECT_TRUE(manager.opened.empty());
}

TEST_F(VoteReminder, AFullPageOfPositionsAsksForTheNext)
{
    std::string page = "FUN=410503&TBL_OUT=market,stkcode,poststr;";
    for (int i = 0; i < 100; ++i)
        page += "0," + std::to_string(100000 + i) + ",p" + std::to_string(i) + ";";
    Answer(101, RequestKindTextTable, TextAnswerBody(page));
    EXPECT_EQ(manager.positionQueries, std::vector<std::string>({"p99"}));
    EXPECT_EQ(reminder->StepsDone(), 0);
    Answer(reminder->Ids().positions, RequestKindTextTable,
           TextAnswerBody("FUN=410503&TBL_OUT=market,stkcode,poststr;1,600000,;"));
    EXPECT_EQ(reminder->StepsDone(), 1);
    EXPECT_TRUE(reminder->NeedsVoteReminder("0", "100099", 1, 2));
    EXPECT_TRUE(reminder->NeedsVoteReminder("1", "600000", 1, 2));
}

// On a real X display, with a window manager and without one (ctest's VoteReminderOnXServer and
// VoteReminderWithAWindowManager): the reminder that comes by itself while the investor types a
// code into a field takes none of the keys; it shows above the window all the same.
class VoteReminderOnXServer : public VoteReminder {};

TEST_F(VoteReminderOnXServer, KeysTypedWhileItComesLandInTheField)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    auto* code = new QLineEdit;
    (new QVBoxLayout(view.GetWidget()))->addWidget(code);
    view.GetWidget()->setGeometry(100, 100, 400, 120);
    view.GetWidget()->show();
    xserver::Click(code, code->rect().center());
    ASSERT_TRUE(xserver::SettleUntil([&] { return xserver::HasKeyboard(view.GetWidget()) && code->hasFocus(); }));
    xserver::Type(QStringLiteral("600"));
    ASSERT_TRUE(xserver::SettleUntil([&] { return code->text() == QStringLiteral("600"); }));

    Collect();
    const CEditTipsDlg* dialog = reminder->OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(xserver::SettleUntil([&] { return dialog->GetWidget()->windowHandle()->isExposed(); }));
    xserver::Type(QStringLiteral("000"));
    EXPECT_TRUE(xserver::SettleUntil([&] { return code->text() == QStringLiteral("600000"); }))
        << code->text().toStdString();
    EXPECT_TRUE(xserver::HasKeyboard(view.GetWidget()));
    if (std::getenv("CALVOX_WITH_WINDOW_MANAGER") == nullptr) {
        EXPECT_TRUE(xserver::StandsAbove(dialog->GetWidget(), view.GetWidget()));
    }
}

}  // namespace
