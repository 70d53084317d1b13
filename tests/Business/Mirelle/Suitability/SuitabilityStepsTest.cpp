// The suitability and signing steps against a scripted counter and document service, with the
// investor's answers to every dialog scripted: what each step sends, which dialogs it shows,
// and that a step cancelled sends nothing later.
#include "Business/Mirelle/FundRequest/FundReqTestKit.h"
#include "Business/Mirelle/FundRequest/SSuitabilityMatchRecord.h"
#include "Business/Mirelle/Suitability/CAdequacyConfirmDlg.h"
#include "Business/Mirelle/Suitability/CConfirmDlg.h"
#include "Business/Mirelle/Suitability/CSuitabilitySteps.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Business/Mirelle/Suitability/SuitabilityScript.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/ReqData/DocumentQuery.h"
#include "Platform/Folders.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/LaterQueue.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace fundreq_test;

namespace {

// Each test scripts the investor's answers first and then calls a step, which returns only when
// its dialogs and requests are done. Sends reach Answer through manager.onSend, dialogs reach
// presenter, and the test afterwards reads manager.sent and shown.
class SuitabilitySteps : public ::testing::Test {
protected:
    // The deployment file has to be on disk before a test calls Steps(), which reads the
    // deployment anew on each call.
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("Settings"));
        ASSERT_TRUE(WriteSuitabilityDeployment(folder.File("Settings/Deployment.ini")));
        plat::SetProgramFolder(folder.Path());
        GiveCustomer(manager);
        manager.onSend = [this](const SentRequest& r) { Answer(r); };
        profile.Parse("risklevel,investmentperiod,investmenttype,lowriskflag;4,1,1#C3,0;");
    }
    // The fixture's folder is a member and goes after this, so the program folder is reset while
    // that folder still exists.
    void TearDown() override { plat::SetProgramFolder(""); }

    // Runs inside the send itself, so a reply is only posted: the sending code finishes before it
    // can receive the answer. A request of another kind gets no reply.
    void Answer(const SentRequest& r)
    {
        std::unique_ptr<Event> event;
        if (r.code == RequestKindBinaryDocument) {
            event = FundDocumentEvent(r, flag);
            // The clock is moved through the queue and not here, where the sender is still in the
            // middle of its call.
            m_later.Post([this] { clock.Advance(100); });
        } else if (r.text.rfind("FUN=410887", 0) == 0) {
            // The request stays recorded in manager.sent but no event follows, which leaves the
            // step waiting until the clock passes its time-out.
            if (!answerAgreement)
                return;
            event = TextAnswer(r.id, r.reply, "410887", agreement);
        } else if (r.text.rfind("FUN=411018", 0) == 0) {
            // A new serial for each signing lets a test tell which signing an order refers to.
            event = TextAnswer(r.id, r.reply, "411018", "risksignsno;" + std::to_string(++serial) + ";");
        } else {
            return;
        }
        (void)plat::PostMessage(r.reply, ::WM_KYVERN_EVENT, event->Param(), 0);
        // The posted message carries only the event's address, so the event must outlive this
        // call. Moving the pointer into the list leaves the event where it is.
        events.push_back(std::move(event));
    }

    // The investor answers the next dialog with answer, and its kind (and page) is noted.
    void Dialog(int answer)
    {
        // Answers are used up in the order they are queued, so a test queues them before it calls
        // the step.
        presenter.RunNextDialog([this, answer](CDialog& d) {
            shown.push_back(SuitabilityDialogKind(d));
            return answer;
        });
    }
    // The functions sent, documents by service id, signings with their signtype.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> out;
        for (const SentRequest& r : manager.sent) {
            if (r.code == RequestKindBinaryDocument) {
                // The request text lies between the first 20 bytes of the body and its last byte.
                // The name then runs from behind "FUN=" to the first '&'.
                const std::string text(r.body.begin() + 20, r.body.end() - 1);
                out.push_back(text.substr(4, text.find('&') - 4));
            } else if (r.text.rfind("FUN=411018", 0) == 0) {
                // The row of values starts behind the first ';' and its first value is the
                // signtype: a row "首次交易风险揭示书,3.1,98,000001" gives "411018:首次交易风险揭示书".
                const std::size_t values = r.text.find(';') + 1;
                out.push_back("411018:" + r.text.substr(values, r.text.find(',', values) - values));
            } else {
                out.push_back(r.text.substr(4, r.text.find('&') - 4));
            }
        }
        return out;
    }
    // Each call makes a new object, but all of them work on the same owner.data, where the
    // signing's serial can still be read after the steps object is gone.
    mirelle::CSuitabilitySteps Steps()
    {
        mirelle::SSigningSettings settings{"BOOK", "b1", "SUIT", "s1", "UNSUIT", "u1", 0};
        return mirelle::CSuitabilitySteps(*owner.data, &owner.window, settings, ReadMirelleDeployment());
    }
    // Matches the fund against profile as it stands at the call, so a test that changes the
    // profile must do so first. The fund's period is fixed at 2.
    SSuitabilityMatchRecord Record(const char* fundLevel, const char* fundType = "3")
    {
        CTextTable fund;
        fund.Parse(std::string("risklevel,investmentperiod,investmenttype;") + fundLevel + ",2," + fundType + ";");
        return MakeSuitabilityMatchRecord("000001", profile, fund, 1);
    }

    TempFolder folder;
    LaterQueue m_later;
    FakeClockScope clock;
    ScriptedManager manager;
    // Takes the manager's address, so manager must be declared before it.
    FundOwner owner{&manager};
    ScriptedPresenter presenter;
    std::vector<std::unique_ptr<Event>> events;
    std::vector<std::string> shown;
    CTextTable profile;
    std::string agreement = "status;1;";
    bool answerAgreement = true;
    // The blanks are deliberate: the sequence test expects the risk book with this padded value,
    // so the step must accept it as 1.
    std::string flag = " 1 ";
    // Signings count up from 7001. The sequence test makes 0, 1, 2 and 3 of them in its four
    // rounds and so ends at 7006.
    unsigned serial = 7000;
};

TEST_F(SuitabilitySteps, TheGatePassesOnlyOnAValidAgreementAskedAfresh)
{
    EXPECT_TRUE(Steps().PassSignatureGate());
    EXPECT_TRUE(shown.empty());
    // The first table has a header and no row, the second a row with status 0; both must be
    // refused.
    for (const char* table : {"status;", "status;0;"}) {
        agreement = table;
        Dialog(IDOK);
        EXPECT_FALSE(Steps().PassSignatureGate()) << table;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"noAgreement", "noAgreement"}));
    // A valid answer, then a time-out: the earlier answer no longer passes.
    agreement = "status;1;";
    EXPECT_TRUE(Steps().PassSignatureGate());
    answerAgreement = false;
    // Answer stays silent now, and the queued jump of 30'000 then brings on the time-out.
    manager.onSend = [this](const SentRequest& r) {
        Answer(r);
        m_later.Post([this] { clock.Advance(30'000); });
    };
    presenter.AnswerNextBox(IDOK);
    Dialog(IDOK);
    EXPECT_FALSE(Steps().PassSignatureGate());
    // One box in the whole test: the two plain refusals above showed only their dialog.
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请求电子签名约定书超时！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(shown.back(), "noAgreement");
}

// The whole purchase sequence, the investor cancelling at dialog `cancelAt` (none: -1).
struct SequenceCase {
    int cancelAt;
    std::vector<std::string> sent;
};

TEST_F(SuitabilitySteps, ASequenceCancelledAtAnyDialogSendsNothingLater)
{
    const std::vector<std::string> whole{"410887",      "ZEZO.S710069", "411018:BOOK",
                                         "ZEZO.710013", "ZEZO.710028",  "411018:首次交易风险揭示书",
                                         "411018:SUIT"};
    // A document is fetched before its dialog and signed after it. Cancelling dialog 1, the risk
    // book, therefore leaves "ZEZO.710028" sent but its signing missing.
    const SequenceCase cases[] = {
        {0, {"410887", "ZEZO.S710069"}},
        {1, {"410887", "ZEZO.S710069", "411018:BOOK", "ZEZO.710013", "ZEZO.710028"}},
        {2, {"410887", "ZEZO.S710069", "411018:BOOK", "ZEZO.710013", "ZEZO.710028", "411018:首次交易风险揭示书"}},
        {-1, whole},
    };
    for (const SequenceCase& c : cases) {
        manager.sent.clear();
        // The dialogs up to the cancelled one are answered; no later one is shown.
        const int dialogs = c.cancelAt < 0 ? 3 : c.cancelAt + 1;
        // For cancelAt 1 this queues IDOK and then IDCANCEL.
        for (int dialog = 0; dialog < dialogs; ++dialog)
            Dialog(dialog == c.cancelAt ? IDCANCEL : IDOK);
        mirelle::CSuitabilitySteps steps = Steps();
        // The && chain stops at the first step that returns false, as the windows' sequence must.
        const bool done = steps.PassSignatureGate() && steps.RunSummaryStep("000001", "98") &&
                          steps.RunFirstTradeStep("000001", "98") &&
                          steps.RunSubscriptionSuitability(Record("2"), profile, "98");
        EXPECT_EQ(done, c.cancelAt < 0);
        EXPECT_EQ(Sent(), c.sent) << c.cancelAt;
        // An answer left over would mean that a dialog expected in this round was not shown.
        EXPECT_EQ(presenter.PendingAnswers(), 0u);
    }
    // shown is not cleared between rounds, so it holds 1 + 2 + 3 + 3 dialogs.
    EXPECT_EQ(shown, (std::vector<std::string>{"summary", "summary", "riskBook", "summary", "riskBook", "web:html",
                                               "summary", "riskBook", "web:html"}));
    // The order's serial is the suitability signing's, the last one made.
    EXPECT_EQ(owner.data->RiskSignSerialText(), std::to_string(serial));
    // The first-trade signing took the book's version.
    EXPECT_NE(manager.sent[5].text.find("首次交易风险揭示书,3.1,98,000001"), std::string::npos);
}

TEST_F(SuitabilitySteps, WithoutTheFirstTradeFlagTheBookIsNotAsked)
{
    flag = "0";
    // No dialog is scripted, and a book that need not be shown counts as a step passed.
    EXPECT_TRUE(Steps().RunFirstTradeStep("000001", "98"));
    EXPECT_EQ(Sent(), std::vector<std::string>{"ZEZO.710013"});
}

TEST_F(SuitabilitySteps, AMismatchSignsItsOwnTypeAndAHighRiskFundAddsItsPage)
{
    Dialog(IDOK);
    Dialog(IDOK);
    EXPECT_TRUE(Steps().RunSubscriptionSuitability(Record("4", "7"), profile, "98"));
    // Two pages are confirmed but only one signing is sent.
    EXPECT_EQ(Sent(), std::vector<std::string>{"411018:UNSUIT"});
    EXPECT_EQ(shown, (std::vector<std::string>{"web:html", "web:https://www.example/main/include/sdxgfxjss.html"}));
}

TEST_F(SuitabilitySteps, TheConversionConfirmsItsPagesAndLeavesTheSigningToTheView)
{
    std::string signtype;
    for (int i = 0; i < 3; ++i)
        Dialog(IDOK);
    EXPECT_TRUE(Steps().RunConversionSuitability(Record("4"), profile, &signtype));
    // The high-risk page decides the signtype although the ordinary page is shown after it.
    EXPECT_EQ(signtype, "sdxgfxjss");
    EXPECT_EQ(shown, (std::vector<std::string>{"web:html", "web:https://www.example/main/include/sdxgfxjss.html",
                                               "web:https://www.example/main/include/sdxfxjss.html"}));
    shown.clear();
    Dialog(IDOK);
    Dialog(IDOK);
    EXPECT_TRUE(Steps().RunConversionSuitability(Record("2"), profile, &signtype));
    EXPECT_EQ(signtype, "sdxfxjss");
    EXPECT_EQ(shown, (std::vector<std::string>{"web:html", "web:https://www.example/main/include/sdxfxjss.html"}));
    // Cancelling the ordinary page ends it.
    Dialog(IDOK);
    Dialog(IDCANCEL);
    // A preset value shows that a cancelled run leaves the caller's signtype untouched.
    signtype = "before";
    EXPECT_FALSE(Steps().RunConversionSuitability(Record("2"), profile, &signtype));
    EXPECT_EQ(signtype, "before");
    // Covers all three runs above: none of them sent a signing.
    EXPECT_TRUE(manager.sent.empty());
}

TEST_F(SuitabilitySteps, TheLowRiskFlagEndsAtTheRefusal)
{
    profile.Parse("risklevel,investmentperiod,investmenttype,lowriskflag;1,1,1,1;");
    Dialog(IDOK);
    // Answering the refusal with IDOK does not let the purchase through.
    EXPECT_FALSE(Steps().RunSubscriptionSuitability(Record("1"), profile, "98"));
    EXPECT_EQ(shown, std::vector<std::string>{"refused"});
    EXPECT_TRUE(manager.sent.empty());
}

}  // namespace
