// The fund request base's synchronous operations: answered inside their wait, timing out in the
// wait or in the channel, failing to send, refused by the counter, and the owner window closed
// while they wait.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Business/Mirelle/FundRequest/FundReqTestKit.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/LaterQueue.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace fundreq_test;

namespace {

// A synchronous operation waits by pumping messages, so everything here runs on one thread. A test
// scripts manager.onSend first; the send inside the operation then queues the reply, the clock
// step or the closing, and the operation's own wait picks it up. The operations in kSteps all go
// through the same FundStep cases, while the FundStepResults tests cover what a single operation
// keeps, refuses or lets through. The fake clock lets the 30 seconds pass without real waiting.
constexpr std::uint64_t kWaitLimitMs = 30'000;

// The manager is declared before the owner and so outlives it: closing the owner cancels its
// outstanding requests through the manager.
class FundStepFixture : public ::testing::Test {
protected:
    // Posts an event to the owner, as the channel delivers it, once the wait runs.
    void PostLater(std::unique_ptr<Event> event)
    {
        (void)plat::PostMessage(owner.Hwnd(), ::WM_KYVERN_EVENT, event->Param(), 0);
        // The message carries just the event's Param, so the vector keeps the event alive until
        // the pump has delivered it. Moving the unique_ptr leaves the event at its address.
        events.push_back(std::move(event));
    }
    // For work that must happen while the operation is waiting, such as moving the clock or
    // closing the window, and not inside the send itself.
    void Later(std::function<void()> work) { m_later.Post(std::move(work)); }

    LaterQueue m_later;
    FakeClockScope clock;
    ScriptedManager manager;
    FundOwner owner{&manager};
    ScriptedPresenter presenter;
    std::vector<std::unique_ptr<Event>> events;
    // A marker that lets a test tell an error string left alone from one that was cleared or
    // overwritten.
    std::string error = "untouched";
};

// Both time-out texts are kept because they differ for the same operation, which shows whether the
// wait or the channel ended it.
struct StepCase {
    const char* name;
    std::function<BOOL(CFundDataReq&, std::string*)> run;
    const char* function;
    const char* requestText;
    const char* answerTable;
    const char* waitTimeout;     // the wait's own time-out text
    const char* channelTimeout;  // the channel's time-out text
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

// Null codes give tacode 0 and an empty ofcode in the fund query, which asks for 10000 rows at
// once. The signing puts confirmflag 1 behind its four arguments by itself.
const StepCase kSteps[] = {
    {"otcFundInfo", [](CFundDataReq& d, std::string* e) { return d.QueryOtcFundInfo(nullptr, nullptr, e); }, "410810",
     "FUN=410810&TBL_IN=tacode,ofcode,protype,risklevel,investmentperiod,investmenttype,exincometype,qryflag,count,"
     "poststr;0,,,,,,,1,10000,;",
     "ofcode,ofname;000001,甲基金;", "请求场外基金信息超时！", "柜台基金信息查询超时！"},
    {"signing", [](CFundDataReq& d, std::string* e) { return d.SignFundRiskDisclosure("S1", "v3", "98", "000001", e); },
     "411018", "FUN=411018&TBL_IN=signtype,version,tacode,ofcode,confirmflag;S1,v3,98,000001,1;",
     "risksignsno;4294967295;", "签署风险揭示书流水超时。", "签署风险提示书超时！"},
};

class FundStep : public FundStepFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FundStep, AnsweredInsideTheWaitSucceeds)
{
    // The answer is posted during the send and stays in the queue until the wait pumps it.
    manager.onSend = [this](const SentRequest& r) {
        PostLater(TextAnswer(r.id, r.reply, GetParam().function, GetParam().answerTable));
    };
    const std::uint64_t start = clock.Clock().TickMs();
    EXPECT_TRUE(GetParam().run(*owner.data, &error));
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].text, GetParam().requestText);
    EXPECT_EQ(error, "untouched");
    // An unchanged tick shows that the answer ended the wait, not the passing of time.
    EXPECT_EQ(clock.Clock().TickMs(), start);
    // Nothing is left outstanding to cancel.
    owner.data.reset();
    // Destroying the object cancels the ids it still holds, so an empty list proves that the
    // answer cleared this one.
    EXPECT_TRUE(manager.cancelled.empty());
}

TEST_P(FundStep, TheWaitsOwnTimeOutEndsItAndTheChannelsLaterOneAddsNothing)
{
    // The clock jumps by the whole limit with no answer in the queue.
    manager.onSend = [this](const SentRequest&) { Later([this] { clock.Advance(kWaitLimitMs); }); };
    EXPECT_FALSE(GetParam().run(*owner.data, &error));
    EXPECT_EQ(error, GetParam().waitTimeout);
    // The operation has given up its id by now, so the late time-out and the late answer match
    // nothing: no box and no callback.
    owner.Deliver(*Timeout(manager.sent.at(0).id, owner.Hwnd()));
    owner.Deliver(*TextAnswer(manager.sent.at(0).id, owner.Hwnd(), GetParam().function, GetParam().answerTable));
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_TRUE(owner.data->calls.empty());
}

TEST_P(FundStep, TheChannelsTimeOutEndsItWithItsTextAndNoBox)
{
    manager.onSend = [this](const SentRequest& r) { PostLater(Timeout(r.id, r.reply)); };
    EXPECT_FALSE(GetParam().run(*owner.data, &error));
    EXPECT_EQ(error, GetParam().channelTimeout);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_P(FundStep, AFailedSendFailsWithoutWaiting)
{
    manager.sendResult = FALSE;
    // An unchanged wake count shows that the pump did not run after the refused send.
    const std::uint64_t wakes = plat::PumpWakeCount();
    EXPECT_FALSE(GetParam().run(*owner.data, &error));
    EXPECT_EQ(error, "请求发送失败！");
    EXPECT_EQ(plat::PumpWakeCount(), wakes);
}

TEST_P(FundStep, AnErrorAnswerFailsSilentlyWithItsTextOrItsNumber)
{
    // The error is not reset between the rounds, so the second one must replace the first text
    // with the one made from the answer's number, 1 here.
    for (const char* text : {"拒绝签署", ""}) {
        manager.onSend = [this, text](const SentRequest& r) { PostLater(ErrorAnswer(r.id, r.reply, text)); };
        EXPECT_FALSE(GetParam().run(*owner.data, &error));
        EXPECT_EQ(error, *text != '\0' ? std::string(text) : "请求错误： 1");
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_P(FundStep, TheOwnerClosedDuringTheWaitFailsTouchesNothingAndCancelsTheRequest)
{
    manager.onSend = [this](const SentRequest&) {
        Later([this] {
            owner.window.DestroyWindow();
            owner.data.reset();
        });
    };
    // The object is destroyed while its own method is still running, so after the wait the method
    // must not touch a member. It also has to leave the caller's error string as it was.
    CFundDataReq* data = owner.data.get();
    EXPECT_FALSE(GetParam().run(*data, &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{manager.sent.at(0).id});
}

INSTANTIATE_TEST_SUITE_P(Mirelle, FundStep, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

using FundStepResults = FundStepFixture;

TEST_F(FundStepResults, TheFundsRecordIsKeptAndItsCallbackRunsInsideTheWait)
{
    manager.onSend = [this](const SentRequest& r) {
        PostLater(TextAnswer(r.id, r.reply, "410810", "tacode,ofcode,ofname;98,000001,甲基金;"));
    };
    ASSERT_TRUE(owner.data->QueryOtcFundInfo("98", "000001", &error));
    // FUN=410810 takes 10 characters and &TBL_IN= another 8, so the column names start at 18.
    EXPECT_EQ(manager.sent.at(0).text.find("tacode,ofcode,protype"), 18u);
    EXPECT_NE(manager.sent.at(0).text.find(";98,000001,,"), std::string::npos);
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"otcFundInfo"});
    // Row 0 holds the column names, so one fund makes two rows and its values are in row 1.
    ASSERT_EQ(owner.data->OtcFundInfoTable().GetRowCount(), 2);
    EXPECT_STREQ(owner.data->OtcFundInfoTable().GetValue(1, "ofname"), "甲基金");
}

struct SerialCase {
    const char* name;
    const char* answerTable;
    BOOL signedOk;
    std::uint32_t serial;
    const char* text;  // "%u", or the error
};

TEST_F(FundStepResults, TheSigningSerialIsAnUnsigned32BitNumberOrTheSigningFails)
{
    // An answer without a data row counts as serial 0, while a row with an empty cell or without
    // the column is an error. 4294967295 is the largest value 32 bits hold; 4294967296 must fail
    // and not wrap to 0.
    const SerialCase cases[] = {
        {"largest", "risksignsno;4294967295;", TRUE, 4294967295u, "4294967295"},
        {"noRowIsZero", "risksignsno;", TRUE, 0, "0"},
        {"blanksAround", "risksignsno; 17 ;", TRUE, 17, "17"},
        {"notANumber", "risksignsno;A17;", FALSE, 0, "风险揭示书签署流水号无效：A17"},
        {"empty", "risksignsno,x;,1;", FALSE, 0, "风险揭示书签署流水号无效："},
        {"tooLarge", "risksignsno;4294967296;", FALSE, 0, "风险揭示书签署流水号无效：4294967296"},
        {"negative", "risksignsno;-5;", FALSE, 0, "风险揭示书签署流水号无效：-5"},
        {"missingColumn", "other;1;", FALSE, 0, "风险揭示书签署流水号无效："},
    };
    for (const SerialCase& c : cases) {
        SCOPED_TRACE(c.name);
        manager.onSend = [this, &c](const SentRequest& r) {
            PostLater(TextAnswer(r.id, r.reply, "411018", c.answerTable));
        };
        error = "untouched";
        EXPECT_EQ(owner.data->SignFundRiskDisclosure("S1", nullptr, "98", "000001", &error), c.signedOk);
        // A failure also resets the serial: notANumber must not leave the 17 of blanksAround
        // behind.
        EXPECT_EQ(owner.data->RiskSignSerial(), c.serial);
        EXPECT_EQ(c.signedOk ? owner.data->RiskSignSerialText() : error, c.text);
    }
}

TEST_F(FundStepResults, MissingInputsFailWithTheirTextsBeforeSending)
{
    EXPECT_FALSE(owner.data->SignFundRiskDisclosure(nullptr, "v", "98", "000001", &error));
    EXPECT_EQ(error, "指针为空！");
    // Cleared because the next call has to write the very same text again.
    error.clear();
    EXPECT_FALSE(owner.data->SignFundRiskDisclosure("S1", "v", "98", nullptr, &error));
    EXPECT_EQ(error, "指针为空！");
    CFundDataReq bare;
    EXPECT_FALSE(bare.QueryOtcFundInfo("98", "000001", &error));
    EXPECT_EQ(error, "接收消息窗口指针为空！");
    EXPECT_TRUE(manager.sent.empty());
    // Without an account the request cannot go out.
    manager.hasAccount = false;
    EXPECT_FALSE(owner.data->QueryOtcFundInfo("98", "000001", &error));
    EXPECT_EQ(error, "请求发送失败！");
}

TEST_F(FundStepResults, AnswersForOtherKindsAreDispatchedDuringTheWait)
{
    // Sent before onSend is scripted, so it stays unanswered until the send of the second request
    // posts both answers.
    owner.data->RequestFundCompanies();
    const unsigned companies = manager.sent.back().id;
    manager.onSend = [this, companies](const SentRequest& r) {
        PostLater(TextAnswer(companies, r.reply, "417416", "tacode;98;"));
        PostLater(TextAnswer(r.id, r.reply, "410810", "ofcode;000001;"));
    };
    EXPECT_TRUE(owner.data->QueryOtcFundInfo("98", "000001", &error));
    // The company answer was posted first and runs its callback first, without ending the wait for
    // the fund.
    EXPECT_EQ(owner.data->calls, (std::vector<std::string>{"fundCompanies", "otcFundInfo"}));
}

}  // namespace
