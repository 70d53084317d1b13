// The synchronous steps: answered inside their wait, timing out, failing to send, and the
// owner window closed while they wait.
#include "Common/ReqData/CReqData.h"

#include "Common/ReqData/ReqDataTestKit.h"
#include "Platform/Check.h"
#include "support/FakeClockScope.h"
#include "support/LaterQueue.h"
#include "support/ScriptedPresenter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace reqdata_test;

namespace {

// The wait's limit: every request of the channel gets 30 s.
constexpr std::uint64_t kStepLimitMs = 30'000;

// One synchronous step as data, so the same tests can run against each step. run starts it with
// the caller's error text; the other fields state what must go out, what answers it and what must
// remain.
struct StepCase {
    const char* name;
    std::function<BOOL(LoggingReqData&, std::string*)> run;
    const char* function;
    std::string requestText;
    std::string answerTable;
    std::function<int(const LoggingReqData&)> kept;  // the value the answer leaves
    int keptValue;
    // True where running out of time also shows a box, which the test must script before the step
    // runs. The risk signing has false: it reports the timeout through the error text alone.
    bool timeoutBox;
};

// Values that run does not pass come from elsewhere: market 1 and 508000 from the security loaded
// in SetUp. The signing takes both as arguments instead, and its closing confirmflag 1 is added by
// the step. Recording the serial leaves no value to read, so its kept returns a constant 0.
const StepCase kSteps[] = {
    {"signRiskDisclosure",
     [](LoggingReqData& d, std::string* e) { return d.SignRiskDisclosure("R1", "v2", "1", "508000", "B", e); },
     "411017", "FUN=411017&TBL_IN=signtype,version,market,stkcode,bsflag,confirmflag;R1,v2,1,508000,B,1;",
     "risksignsno;4711;", [](const LoggingReqData& d) { return d.m_riskSignSerial; }, 4711, false},
    {"checkFirstTrade", [](LoggingReqData& d, std::string* e) { return d.CheckFirstTrade("B", e); }, "411022",
     "FUN=411022&TBL_IN=market,stkcode,bsflag;1,508000,B;", "resultcode;1;",
     [](const LoggingReqData& d) { return d.m_firstTradeResult; }, 1, true},
    {"recordRiskSignSerial",
     [](LoggingReqData& d, std::string* e) { return d.RecordRiskSignSerial("4711", "v2", "B", e); }, "411023",
     "FUN=411023&TBL_IN=market,stkcode,bsflag,version,risksignsno;1,508000,B,v2,4711;", "ok;1;",
     [](const LoggingReqData&) { return 0; }, 0, true},
    {"queryCustomerProperty", [](LoggingReqData& d, std::string* e) { return d.QueryCustomerProperty(e); }, "410453",
     "FUN=410453&TBL_IN=fundid;880001;", "custprop;3;", [](const LoggingReqData& d) { return d.m_customerProperty; }, 3,
     true},
};

// Members are destroyed in reverse order, so owner, whose part cancels outstanding requests when
// it goes, must stay declared after the manager it points to.
class StepFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no step starts without its
        // security row.
        ASSERT_TRUE(owner.data->m_securityTable.Parse(plat::Utf8ToGbk(SecurityTable("1", "508000"))));
        owner.data->SetSecurityCode("508000");
    }

    // Posts an event to the owner, as the channel delivers it, once the wait runs.
    void PostLater(std::unique_ptr<Event> event)
    {
        (void)plat::PostMessage(owner.Hwnd(), ::WM_KYVERN_EVENT, event->Param(), 0);
        // The posted message carries only the event's Param, so the event must live until the wait
        // has handled it. Moving the unique_ptr leaves the object at its address.
        events.push_back(std::move(event));
    }
    // Runs work from inside the wait.
    void Later(std::function<void()> work) { m_later.Post(std::move(work)); }
    LaterQueue m_later;

    FakeClockScope clock;
    ScriptedManager manager;
    OwnerWindow owner{&manager};
    ScriptedPresenter presenter;
    std::vector<std::unique_ptr<Event>> events;
    // A marker rather than an empty string, so a step that writes or clears the text can be told
    // from one that leaves it alone.
    std::string error = "untouched";
};

class SynchronousStep : public StepFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SynchronousStep, AnsweredInsideTheWaitSucceeds)
{
    // The answer takes the id and reply window of the request just sent; with another id it would
    // not belong to the step that waits.
    manager.onSend = [this](const SentRequest& r) {
        PostLater(TextAnswer(r.id, r.reply, GetParam().function, GetParam().answerTable));
    };
    EXPECT_TRUE(GetParam().run(*owner.data, &error));
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].text, GetParam().requestText);
    EXPECT_EQ(GetParam().kept(*owner.data), GetParam().keptValue);
    EXPECT_EQ(error, "untouched");
}

TEST_P(SynchronousStep, NoAnswerWithin30SecondsFails)
{
    // The clock moves from inside the wait, by exactly the limit: at 30,000 ms elapsed the step
    // must already give up.
    manager.onSend = [this](const SentRequest&) { Later([this] { clock.Advance(kStepLimitMs); }); };
    if (GetParam().timeoutBox)
        presenter.AnswerNextBox(IDOK);
    EXPECT_FALSE(GetParam().run(*owner.data, &error));
    EXPECT_EQ(error, "签署风险揭示书流水超时。");
    if (GetParam().timeoutBox) {
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        // The box says 提示书 where the error text says 揭示书, so the two strings are compared
        // separately and cannot share a constant.
        EXPECT_EQ(presenter.Boxes()[0].text, "签署风险提示书流水超时。");
        EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
        EXPECT_EQ(presenter.Boxes()[0].type, MB_ICONINFORMATION);
    } else {
        EXPECT_TRUE(presenter.Boxes().empty());
    }
    // The request is still out: its slot stays for a late answer, and the part cancels it.
    const unsigned id = manager.sent.at(0).id;
    owner.data.reset();
    // A slot cleared at the timeout would leave this list empty, and a second cancel would list
    // the id twice.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{id});
}

// No event is posted and the clock stands still, so the FALSE and its text must come from the send
// itself.
TEST_P(SynchronousStep, AFailedSendFailsWithoutWaiting)
{
    manager.sendResult = FALSE;
    EXPECT_FALSE(GetParam().run(*owner.data, &error));
    EXPECT_EQ(error, "请求发送失败！");
}

// Here the channel reports the timeout as an event before the step's own limit is reached. Every
// step then shows a box, even the signing, and hands the same text to the caller.
TEST_P(SynchronousStep, TheChannelsTimeoutFailsTheStep)
{
    manager.onSend = [this](const SentRequest& r) { PostLater(Timeout(r.id, r.reply)); };
    presenter.AnswerNextBox(IDOK);
    EXPECT_FALSE(GetParam().run(*owner.data, &error));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].caption, "信息");
    EXPECT_EQ(error, presenter.Boxes()[0].text);
}

// Unlike a timeout or a failed send, this exit gives the caller no text: FALSE with the error
// unchanged is the only sign.
TEST_P(SynchronousStep, TheOwnerClosedDuringTheWaitFailsAndTouchesNothing)
{
    manager.onSend = [this](const SentRequest&) { Later([this] { owner.window.DestroyWindow(); }); };
    EXPECT_FALSE(GetParam().run(*owner.data, &error));
    EXPECT_EQ(error, "untouched");
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(ReqData, SynchronousStep, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

using StepErrors = StepFixture;

TEST_F(StepErrors, AnErrorAnswerFailsWithItsPrefixedText)
{
    manager.onSend = [this](const SentRequest& r) { PostLater(ErrorAnswer(r.id, r.reply, "未满足条件")); };
    presenter.AnswerNextBox(IDOK);
    EXPECT_FALSE(owner.data->CheckFirstTrade("B", &error));
    EXPECT_EQ(error, "首次交易校验错误:未满足条件");
    EXPECT_EQ(owner.data->m_lastError, "");  // the first-trade steps hand their text over
    // A failed check reads -1, distinct from the 1 that a resultcode of 1 leaves.
    EXPECT_EQ(owner.data->m_firstTradeResult, -1);
}

TEST_F(StepErrors, RiskSigningWithoutAccountFails)
{
    manager.hasAccount = false;
    EXPECT_FALSE(owner.data->SignRiskDisclosure("R1", "v2", "1", "508000", "B", &error));
    EXPECT_EQ(error, "指针为空！");
    EXPECT_FALSE(owner.data->SignRiskDisclosure(nullptr, "v2", "1", "508000", "B", &error));
    EXPECT_TRUE(manager.sent.empty());
}

// These steps refuse silently, where the signing names its reason. The code 50800 is one character
// short, which stops the two first-trade steps; the customer query is stopped by the missing
// account.
TEST_F(StepErrors, StepsWithoutTheirInputsFailWithTheErrorTextUntouched)
{
    owner.data->SetSecurityCode("50800");
    EXPECT_FALSE(owner.data->CheckFirstTrade("B", &error));
    EXPECT_FALSE(owner.data->RecordRiskSignSerial("1", "v", "B", &error));
    manager.hasAccount = false;
    EXPECT_FALSE(owner.data->QueryCustomerProperty(&error));
    EXPECT_EQ(error, "untouched");
    EXPECT_TRUE(manager.sent.empty());
}

// The owner's answer handler chains a second step as soon as the risk signing is answered,
// while the signing still waits. Each step ends with its own answer, and only the signing
// itself may not start again there.
struct ChainCase {
    const char* name;
    const char* signError;   // the signing's error answer, or null for a success
    bool chainSigningAgain;  // else the chained step is the customer-property query
    const char* chainError;  // the chained step's error answer, or null
    BOOL signResult;
    std::string signErrorText;
    BOOL chainResult;
    std::string chainErrorText;
    std::size_t sent;
};

// Found by GoogleTest when it prints a parameter; without it the struct would be dumped as raw
// bytes.
void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

// In signingKeepsItsFailure the signing is answered with 拒绝 and the query with custprop 3: the
// signing returns FALSE with its prefixed text, the query TRUE with its text untouched. In
// signingAgainRefused the second signing never reaches the manager, hence one request sent.
const ChainCase kChains[] = {
    {"bothAnswered", nullptr, false, nullptr, TRUE, "untouched", TRUE, "untouched", 2},
    {"chainedStepFailsAlone", nullptr, false, "拒绝", TRUE, "untouched", FALSE, "查询客户属性错误:拒绝", 2},
    {"signingKeepsItsFailure", "拒绝", false, nullptr, FALSE, "签署风险揭示书流水错误：拒绝", TRUE, "untouched", 2},
    {"signingAgainRefused", nullptr, true, nullptr, TRUE, "untouched", FALSE, "untouched", 1},
};

class ChainedStep : public StepFixture, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainedStep, EachStepEndsWithItsOwnAnswer)
{
    const ChainCase& c = GetParam();
    manager.onSend = [this, &c](const SentRequest& r) {
        // rfind limited to position 0 is a starts-with test: it tells the signing from the query.
        const bool signing = r.text.rfind("FUN=411017", 0) == 0;
        const char* failure = signing ? c.signError : c.chainError;
        if (failure != nullptr)
            PostLater(ErrorAnswer(r.id, r.reply, failure));
        else
            PostLater(TextAnswer(r.id, r.reply, signing ? "411017" : "410453",
                                 signing ? "risksignsno;4711;" : "custprop;3;"));
    };
    // Each error answer brings up one box, so one reply is scripted per failure; the final check
    // for zero pending answers proves each was used.
    for (const char* failure : {c.signError, c.chainError}) {
        if (failure != nullptr)
            presenter.AnswerNextBox(IDOK);
    }
    // Neither TRUE nor FALSE, so a chained step that never ran fails the comparison below.
    BOOL chainResult = -1;
    std::string chainError = "untouched";
    LoggingReqData* part = owner.data.get();
    owner.window.OnMessage(::WM_KYVERN_EVENT, [&, part](WPARAM w, LPARAM l) {
        // The part must take the event first, so the signing already has its answer when the next
        // step starts. That step then waits nested in this handler, and the outer signing returns
        // only after it.
        const LRESULT result = part->OnTradeEvent(w, l);
        // The first request sent is the signing. The query's own answer passes through this
        // handler too, and without the id check it would start yet another step.
        if (reinterpret_cast<const TradeEventRecord*>(w)->requestId == manager.sent.at(0).id)
            chainResult = c.chainSigningAgain ? part->SignRiskDisclosure("R1", "v2", "1", "508000", "B", &chainError)
                                              : part->QueryCustomerProperty(&chainError);
        return result;
    });
    const std::uint64_t brokenBefore = plat::BrokenRuleCount();

    EXPECT_EQ(part->SignRiskDisclosure("R1", "v2", "1", "508000", "B", &error), c.signResult);
    EXPECT_EQ(error, c.signErrorText);
    EXPECT_EQ(chainResult, c.chainResult);
    EXPECT_EQ(chainError, c.chainErrorText);
    EXPECT_EQ(manager.sent.size(), c.sent);
    // Starting the signing again while it waits counts as one broken rule. The counter is compared
    // with its earlier reading because other code may have raised it before.
    EXPECT_EQ(plat::BrokenRuleCount(), brokenBefore + (c.chainSigningAgain ? 1 : 0));
    EXPECT_EQ(part->m_riskSignSerial, c.signError == nullptr ? 4711 : 0);
    EXPECT_EQ(presenter.PendingAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ReqData, ChainedStep, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
