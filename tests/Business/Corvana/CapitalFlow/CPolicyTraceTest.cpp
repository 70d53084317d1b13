/*
 * Plays the whole signing check against scripted partners: signing record, prompt, agreement page,
 * dialog, confirmation and result message. The exchange hands out queued answers in order, one per
 * request, so a test must queue them in the order the check asks. In these tests CheckAfterLogin
 * returns FALSE when an unsigned customer does not finish signing or the record cannot be read,
 * while CheckBeforeConditionalOrders returns TRUE whatever happens. The prompt day is stored in
 * the test's temporary folder, so an earlier check in a test can silence a later one.
 */
#include "Business/Corvana/CapitalFlow/CPolicyTrace.h"

#include "Business/Corvana/CapitalFlow/CCapitalFlowBrowserDlg.h"
#include "Business/Corvana/RecordingManager.h"
#include "Platform/FileIo.h"
#include "Platform/ProfileFile.h"
#include "Platform/Widgets/WebBrowser.h"
#include "Services/Settings/SCapitalFlowInfo.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace {

// An empty results array means not signed; a single record in it means signed.
constexpr const char* kNotSigned = R"({"errorcode":0,"errormsg":"","results":[]})";
constexpr const char* kSigned = R"({"errorcode":0,"errormsg":"","results":[{"id":1}]})";
// The page holds a percent sign and a bare line feed because the file writer changes both. The
// jsons value is itself JSON kept as a text, and goes back to the service with the confirmation.
constexpr const char* kPage = R"({"error_no":"0","results":[{"thtml":"<p>100%</p>\n","jsons":"{\"q\":1}"}]})";
constexpr const char* kCommitted = R"({"error_no":"0","error_info":""})";

// The web service as a script of answers, one per request, keeping every request; the
// agreement dialog and the result messages as the investor answers them.
class PolicyTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to exist before the check runs, as the tests let it write its files below this
        // folder.
        std::filesystem::create_directories(temp.File("Settings"));
        settings.functionSwitch = true;
        settings.urlGetCapitalFlow = "https://svc/flow";
        settings.capitalFlowSignType = "1";
        settings.urlGetFlowTip = "https://svc/tip?v=1";
        settings.flowTipFuncNo = "1009007";
        // Both tickets contain SECRET so that a test can search the trace lines for a leak.
        settings.flowTipTicket = "TIP-SECRET";
        settings.urlRiskCommit = "https://svc/commit?funcNo=1009006";
        settings.commitTicket = "ticket: COMMIT-SECRET";
        settings.riskTips = "请签署\r\n流水协议";
        settings.riskCommitTipTrue = "签署成功";
        settings.riskCommitTipFalse = "签署失败";
    }
    CPolicyTrace Make()
    {
        SPolicyTraceLinks links;
        // Only a pointer is handed over, so a test can still change settings after Make. The
        // lambdas below capture the fixture too, so the returned object must not outlive it.
        links.settings = &settings;
        links.manager = &manager;
        links.exchange = [this](const SWebRequest& request) {
            requests.push_back(request);
            // An empty queue stands for a service that does not answer; some tests leave out an
            // answer on purpose to get this failure.
            if (answers.empty())
                return SWebAnswer{false, "", "发送请求失败！"};
            SWebAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        };
        links.trace = [this](std::string_view text) { traces.emplace_back(text); };
        links.showResult = [this](const std::string& text, const std::string& caption) {
            results.push_back(caption + ": " + text);
        };
        links.appDir = temp.File("");
        return CPolicyTrace(std::move(links));
    }
    void Answer(const std::string& body) { answers.push_back({true, body, ""}); }
    // Queues the investor's reaction to the next dialog. Title and address are copied while the
    // dialog still exists, and the cast holds only if the next dialog is the agreement.
    void Agreement(int result)
    {
        presenter.RunNextDialog([this, result](CDialog& dialog) {
            shownTitle = dialog.GetWidget()->windowTitle().toStdString();
            shownAddress = static_cast<CCapitalFlowBrowserDlg&>(dialog).Browser()->Location();
            dialog.EndDialog(result);
            return result;
        });
    }

    TempFolder temp;
    ScriptedPresenter presenter;
    SCapitalFlowInfo settings;
    central_test::CRecordingManager manager;
    std::deque<SWebAnswer> answers;
    std::vector<SWebRequest> requests;
    std::vector<std::string> traces;
    std::vector<std::string> results;
    std::string shownTitle;
    std::string shownAddress;
};

TEST_F(PolicyTrace, SwitchedOffSendsNothing)
{
    settings.functionSwitch = false;
    CPolicyTrace trace = Make();
    EXPECT_EQ(trace.CheckAfterLogin(), TRUE);
    EXPECT_EQ(trace.CheckBeforeConditionalOrders(), TRUE);
    EXPECT_TRUE(requests.empty());
}

TEST_F(PolicyTrace, AnUnsignedCustomerSignsThroughPromptPageAndConfirmation)
{
    CPolicyTrace trace = Make();
    Answer(kNotSigned);
    // IDOK accepts the prompt; with nothing queued here the prompt counts as declined.
    manager.confirmAnswers = {IDOK};
    Answer(kPage);
    Agreement(IDOK);
    Answer(kCommitted);
    EXPECT_EQ(trace.CheckAfterLogin(), TRUE);

    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].verb, "POST");
    EXPECT_EQ(requests[0].url, "https://svc/flow");
    EXPECT_EQ(requests[0].body, R"({"khbh":700001,"signtype":1})");
    using Headers = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(requests[0].headers, (Headers{{"Content-Type", "application/json"}, {"Accept", "*,*/*"}}));
    EXPECT_EQ(requests[1].verb, "GET");
    EXPECT_EQ(requests[1].url, "https://svc/tip?v=1&funcNo=1009007&account=700001&ticket=TIP-SECRET");
    // The body carries the configured ticket text whole, with its "ticket: " prefix, and the page
    // data {"q":1} in Base64.
    EXPECT_EQ(requests[2].body, "account=700001&jsonType=1001&ticket=ticket: COMMIT-SECRET&jsonStr=eyJxIjoxfQ==");
    // For the header the same setting is split at the colon into a name and a value.
    EXPECT_EQ(requests[2].headers.back(), (std::pair<std::string, std::string>{"ticket", "COMMIT-SECRET"}));

    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].text, "请签署\r\n流水协议");
    EXPECT_EQ(manager.confirms[0].caption, "提示");
    EXPECT_EQ(manager.confirms[0].okText, "马上签署");
    EXPECT_EQ(shownTitle, "流水协议揭示书");
    EXPECT_EQ(shownAddress, "file://" + trace.PagePath());
    std::string page;
    ASSERT_TRUE(plat::ReadWholeFile(trace.PagePath(), page));
    // The file starts with a UTF-8 byte order mark, the percent sign has become a character
    // reference and the line feed a CR LF pair.
    EXPECT_EQ(page, "\xEF\xBB\xBF<p>100&#37;</p>\r\n");
    EXPECT_EQ(results, std::vector<std::string>({"提示: 签署成功"}));
    // The Base64 text is searched for as well, since it can be decoded straight back to the page
    // data.
    for (const std::string& line : traces) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("eyJxIjoxfQ"), std::string::npos) << line;
    }
}

TEST_F(PolicyTrace, SignedOrMalformedRecordsNeverPrompt)
{
    CPolicyTrace trace = Make();
    Answer(kSigned);
    EXPECT_EQ(trace.CheckAfterLogin(), TRUE);
    // A record that cannot be read is no signature: the check fails without a prompt.
    Answer(R"({"errorcode":"x","errormsg":"","results":[]})");
    EXPECT_EQ(trace.CheckAfterLogin(), FALSE);
    Answer("<html>busy</html>");
    // The short check lets the investor go on even when the answer is not JSON.
    EXPECT_EQ(trace.CheckBeforeConditionalOrders(), TRUE);
    // A failed exchange likewise.
    EXPECT_EQ(trace.CheckAfterLogin(), FALSE);
    EXPECT_TRUE(manager.confirms.empty());
    // Three scripted answers and one call that found the queue empty; each check stopped after its
    // first request.
    EXPECT_EQ(requests.size(), 4u);
}

TEST_F(PolicyTrace, DecliningStopsAtEachStepWithoutBlocking)
{
    CPolicyTrace trace = Make();
    // Declined at the prompt.
    Answer(kNotSigned);
    // No confirm answer is queued, so the prompt is declined. It still counts as today's prompt
    // for the full check.
    EXPECT_EQ(trace.CheckAfterLogin(), FALSE);
    EXPECT_EQ(traces.back(), "ConfirmDlg() 没有点击前往签署");
    // The short check ignores the schedule, which allows no second prompt today.
    Answer(kNotSigned);
    manager.confirmAnswers = {IDOK};
    // The service refuses the page, so no dialog opens and none is queued.
    Answer(R"({"error_no":"1","results":[]})");
    EXPECT_EQ(trace.CheckBeforeConditionalOrders(), TRUE);
    Answer(kNotSigned);
    EXPECT_EQ(trace.CheckAfterLogin(), FALSE);
    // One prompt from the first check and one from the short check; the full check just above
    // asked for the record but did not prompt.
    EXPECT_EQ(manager.confirms.size(), 2u);
    // "暂不签署" in the agreement.
    Answer(kNotSigned);
    manager.confirmAnswers = {IDOK};
    Answer(kPage);
    Agreement(IDCANCEL);
    EXPECT_EQ(trace.CheckBeforeConditionalOrders(), TRUE);
    // Nothing was confirmed to the service, so there is no outcome to show.
    EXPECT_TRUE(results.empty());
    // The four checks sent 1, 2, 1 and 2 requests: a record each time, and the page only after the
    // prompt was accepted.
    EXPECT_EQ(requests.size(), 6u);
}

TEST_F(PolicyTrace, RefusedOrFailedConfirmationsShowTheirError)
{
    CPolicyTrace trace = Make();
    Answer(kNotSigned);
    manager.confirmAnswers = {IDOK};
    Answer(kPage);
    Agreement(IDOK);
    Answer(R"({"error_no":"-3","error_info":"不匹配"})");
    EXPECT_EQ(trace.CheckAfterLogin(), FALSE);
    // The service's own reason goes to the trace, while the investor sees the configured failure
    // text.
    EXPECT_EQ(traces.back(), "RiskCommitRsp false , strErr = 不匹配");

    Answer(kNotSigned);
    manager.confirmAnswers = {IDOK};
    Answer(kPage);
    Agreement(IDOK);
    // The short check is used because the full one has already prompted today. The queue is empty
    // when the confirmation is sent, so the error of the exchange itself is shown.
    EXPECT_EQ(trace.CheckBeforeConditionalOrders(), TRUE);  // the service does not answer
    EXPECT_EQ(results, std::vector<std::string>({"错误: 签署失败", "错误: 发送请求失败！"}));
}

TEST_F(PolicyTrace, ATicketWithALineBreakIsNeverSent)
{
    // Put into a header as it stands, the line break would end the ticket and start a second
    // header, X-Other.
    settings.commitTicket = "ticket: a\r\nX-Other: b";
    CPolicyTrace trace = Make();
    Answer(kNotSigned);
    manager.confirmAnswers = {IDOK};
    Answer(kPage);
    Agreement(IDOK);
    EXPECT_EQ(trace.CheckAfterLogin(), FALSE);
    // The record and the page were requested; the confirmation never reached the exchange, yet the
    // investor sees the same text as for a failed one.
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(results, std::vector<std::string>({"错误: 发送请求失败！"}));

    // The page's ticket likewise: the check stops before the page is asked for.
    settings.commitTicket.clear();
    // Takes effect on the existing object because it reads the settings through the pointer.
    settings.flowTipTicket = "a\nb";
    Answer(kNotSigned);
    manager.confirmAnswers = {IDOK};
    EXPECT_EQ(trace.CheckBeforeConditionalOrders(), TRUE);
    // Only the signing record was added to the two requests from before.
    EXPECT_EQ(requests.size(), 3u);
}

}  // namespace
