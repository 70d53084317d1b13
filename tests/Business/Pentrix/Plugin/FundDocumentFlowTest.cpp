/*
 * Runs fund document queries through the whole plug-in object against a local HTTPS service. The
 * fixture writes the settings, initializes the object with a test host and installs a client aimed
 * at the peer; each test scripts the peer's answer, queries, and then inspects the result and the
 * requests the peer received. A document's address is built from the answer of the preceding
 * query, so the query comes first.
 */
#include "Business/Pentrix/Plugin/CPentrixObject.h"

#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/FundDocumentRequest.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Utility/PluginGlobals.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The plug-in with its risk-tip settings (test addresses, an operator) and a document client
// whose test address is the stand-in service over HTTPS, whose authority the client trusts.
class FundDocumentFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("Settings"));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Initialize runs.
        std::ofstream(folder.File("Settings/RiskTipInfo.ini"))
            << "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=1\nUSE_TEST_URL=1\n"
               "F_OP_USER=op7\nRiskTips=read\n";
        host.manager = &manager;
        host.appDir = folder.Path();
        host.CreateMainWindow();
        object = new CPentrixObject(SPentrixDialogFactories{});
        // If this fails, the test body is skipped but TearDown still runs, with object already
        // set.
        ASSERT_EQ(object->Initialize(&host), TRUE);
        UseClient(QtHttpPoster(SHttpsOptions{5000, {CFundDocumentServicePeer::TestAuthorityPem()}}));
    }
    void UseClient(HttpPoster poster)
    {
        const std::string service = peer.Origin();
        // The regular address names another port than the peer's, so a request that ignored
        // USE_TEST_URL=1 would not arrive there.
        object->SetFundDocumentClient(std::make_unique<CFundDocumentClient>(
            SFundDocumentConfig{"APPID0001", "e41c0a9d3b62f58c07ad9e13b4c6f285", "$2a$12$token",
                                "https://127.0.0.1:1/fsapi/protected/doadmin", service + "/fsapi/protected/doadmin",
                                "https://docs/path/path/", service + "/filePath/"},
            std::move(poster)));
    }
    void TearDown() override
    {
        // Uninitialize comes first, while the host and manager are still registered. The globals
        // are then cleared because both objects die with the fixture.
        object->Uninitialize();
        SetPentrixHost(nullptr);
        SetPentrixManager(nullptr);
        SetPluginHost(nullptr);
    }

    ScriptedPresenter presenter;
    TempFolder folder;
    PentrixTestManager manager;
    PentrixTestHost host;
    CFundDocumentServicePeer peer{CFundDocumentServicePeer::Transport::Tls};
    CPentrixObject* object = nullptr;
};

TEST_F(FundDocumentFlow, DisclosureRequestReachesTheServiceAndItsDocumentIsFound)
{
    peer.SetAnswer(200, "{\"data\":[{\"ANS_COMM_DATA\":[[{\"ATT_CON\":\"2024/508000.pdf\",\"VERSION\":3}]]}]}\n");
    std::string answer;
    EXPECT_EQ(object->QueryFundDocument("508000", answer), 1);
    ASSERT_EQ(peer.Requests().size(), 1u);
    const CFundDocumentServicePeer::Request& request = peer.Requests()[0];
    EXPECT_EQ(request.line, "POST /fsapi/protected/doadmin HTTP/1.1");
    // The operator op7 comes from the settings file, and TYPE_ID 3010 marks the disclosure; the
    // summary query sends 3131.
    EXPECT_EQ(request.body, R"({"ACTION":{"F_OP_USER":"op7","CUST_CODE":"APPID0001",)"
                            R"("GRANT_KEY":"e41c0a9d3b62f58c07ad9e13b4c6f285","PROD_CODE":"508000",)"
                            R"("TYPE_ID":"3010"},"SERVICE_ID": "ZEZO.710028"})");
    EXPECT_EQ(CFundDocumentServicePeer::Header(request, "Content-Type"), "application/json");
    EXPECT_EQ(CFundDocumentServicePeer::Header(request, "appid"), "APPID0001");
    EXPECT_EQ(CFundDocumentServicePeer::Header(request, "apptoken"), "$2a$12$token");
    EXPECT_EQ(CFundDocumentServicePeer::Header(request, "Accept-Language"), "zh-cn");

    const std::string prefix = peer.Origin() + "/filePath/";
    // With test addresses on, the object puts the client's test prefix before the path.
    EXPECT_EQ(object->ParseDocumentAddress(answer), prefix + "2024/508000.pdf");
    EXPECT_EQ(ParseDocumentVersion(answer), "3");
}

TEST_F(FundDocumentFlow, AnEmptyAnswerIsSentButEmpty)
{
    peer.SetAnswer(200, "");
    std::string answer = "old";
    // Status 200 with no body counts as success, and the old text is cleared.
    EXPECT_EQ(object->QueryFundSummaryInfo("508000", answer), 1);
    EXPECT_EQ(answer, "");
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_NE(peer.Requests()[0].body.find("\"TYPE_ID\":\"3131\""), std::string::npos);
}

TEST_F(FundDocumentFlow, AServerErrorIsAFailureWithItsText)
{
    peer.SetAnswer(500, "{}");
    std::string answer;
    // A status of 500 gives 0 even though the body is valid JSON; the answer then carries an error
    // text, from which no address can be read.
    EXPECT_EQ(object->QueryFundSummaryInfo("508000", answer), 0);
    EXPECT_FALSE(answer.empty());
    EXPECT_EQ(object->ParseDocumentAddress(answer), "");
}

TEST_F(FundDocumentFlow, AServiceWhoseCertificateNobodyVouchesForGetsNothing)
{
    // The program's own client trusts only the system's authorities.
    UseClient(QtHttpPoster(5000));
    peer.SetAnswer(200, "{\"data\":[]}");
    std::string answer;
    EXPECT_EQ(object->QueryFundDocument("508000", answer), 0);
    // The TLS handshake fails before any HTTP data is sent, so the peer has no request to record.
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_EQ(object->ParseDocumentAddress(answer), "");
}

}  // namespace
