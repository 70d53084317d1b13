#include "Business/Corvana/CapitalFlow/CPolicyTrace.h"

#include "Business/Corvana/RecordingManager.h"
#include "Platform/FileIo.h"
#include "Platform/Widgets/CDialog.h"
#include "Services/Settings/SCapitalFlowInfo.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The agreement checks against the web-service peer over HTTPS, through the program's client
// trusting the test authority: the three requests as the service receives them.
class PolicyTraceService : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(temp.File("Settings"));
        const std::string origin = peer.Origin();
        settings.functionSwitch = true;
        settings.urlGetCapitalFlow = origin + "/capitalflow";
        settings.capitalFlowSignType = "2";
        settings.urlGetFlowTip = origin + "/flowtip?v=1";
        settings.flowTipFuncNo = "1009007";
        settings.urlRiskCommit = origin + "/commit?funcNo=1009006";
        settings.commitTicket = "ticket: T-9";
        settings.customerRiskLevel = "C4";
        settings.riskTips = "请签署";
        settings.riskCommitTipTrue = "签署成功";
    }
    CPolicyTrace Make(WebExchanger exchange)
    {
        SPolicyTraceLinks links;
        links.settings = &settings;
        links.manager = &manager;
        links.exchange = std::move(exchange);
        // The callback holds this, so a trace made here must not outlive the fixture.
        links.showResult = [this](const std::string& text, const std::string& caption) {
            results.push_back(caption + ": " + text);
        };
        links.appDir = temp.File("");
        return CPolicyTrace(std::move(links));
    }

    TempFolder temp;
    ScriptedPresenter presenter;
    CFundDocumentServicePeer peer{CFundDocumentServicePeer::Transport::Tls};
    SCapitalFlowInfo settings;
    central_test::CRecordingManager manager;
    std::vector<std::string> results;
};

TEST_F(PolicyTraceService, SigningRunsItsThreeExchangesOverHttps)
{
    const SHttpsOptions trustTests{5000, {CFundDocumentServicePeer::TestAuthorityPem()}};
    CPolicyTrace trace = Make(HttpsExchanger(QtHttpPoster(trustTests), QtHttpGetter(trustTests)));
    peer.SetAnswer(200, R"({"errorcode":0,"errormsg":"","results":[]})");
    manager.confirmAnswers = {IDOK};
    // Runs once the first answer has led to the question and before the page is fetched, so the
    // second request finds the page and its jsons value.
    manager.onConfirm = [this] {
        peer.SetAnswer(200, R"({"error_no":"0","results":[{"thtml":"<p>协议</p>","jsons":"{}"}]})");
    };
    presenter.RunNextDialog([this](CDialog& dialog) {
        peer.SetAnswer(200, R"({"error_no":"0","error_info":""})");
        dialog.EndDialog(IDOK);
        return IDOK;
    });
    EXPECT_EQ(trace.CheckAfterLogin(), TRUE);
    EXPECT_EQ(results, std::vector<std::string>({"提示: 签署成功"}));

    const auto& requests = peer.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].line, "POST /capitalflow HTTP/1.1");
    EXPECT_EQ(requests[0].body, R"({"khbh":700001,"signtype":2})");
    EXPECT_EQ(CFundDocumentServicePeer::Header(requests[0], "Content-Type"), "application/json");
    EXPECT_EQ(CFundDocumentServicePeer::Header(requests[0], "Accept"), "*,*/*");
    // The configured address already carries a query (v=1), so the further parameters are joined
    // to it with & and not with a second ?.
    EXPECT_EQ(requests[1].line, "GET /flowtip?v=1&funcNo=1009007&account=700001 HTTP/1.1");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_EQ(requests[2].line, "POST /commit?funcNo=1009006 HTTP/1.1");
    EXPECT_EQ(CFundDocumentServicePeer::Header(requests[2], "ticket"), "T-9");
    // The ticket setting is used twice: split at its colon as a header, and whole in the body.
    // jsonStr is the Base64 form of the jsons value {} from the second answer.
    EXPECT_EQ(requests[2].body, "account=700001&jsonType=1001&customerRiskLevel=C4&ticket=ticket: T-9&jsonStr=e30=");
    std::string page;
    ASSERT_TRUE(plat::ReadWholeFile(trace.PagePath(), page));
    EXPECT_EQ(page, "\xEF\xBB\xBF<p>协议</p>");
}

TEST_F(PolicyTraceService, AServiceNobodyVouchesForGetsNoAnswerAndNoPrompt)
{
    CPolicyTrace trace = Make(HttpsExchanger());
    // The same answer led to the question in the signing test, so its absence here comes from the
    // refused connection and not from the answer.
    peer.SetAnswer(200, R"({"errorcode":0,"errormsg":"","results":[]})");
    EXPECT_EQ(trace.CheckAfterLogin(), FALSE);
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_TRUE(manager.confirms.empty());
}

}  // namespace
