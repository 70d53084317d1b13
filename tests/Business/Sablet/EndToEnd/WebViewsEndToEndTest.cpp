// The questionnaire and the voting view against the trading-server peer through the central
// plug-in, the page played by a fake browser: answer the questionnaire and see the rating;
// vote on the demo meeting and see the summary.
#include "Business/Sablet/EndToEnd/SabletPeerFixture.h"
#include "Business/Sablet/FakePageBrowser.h"
#include "Business/Sablet/RiskTest/CViewCustomRiskTest.h"
#include "Business/Sablet/Voting/CViewWLTP.h"
#include "Platform/Folders.h"
#include "Platform/ProfileFile.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

using namespace central_test;

namespace {

// Plays the web page for the questionnaire and the voting window while their requests go to the
// demo trading server. SetUp installs a factory that hands each new window a FakePageBrowser and
// remembers it, so the window must be created after that. A test then completes documents and
// follows script links as the page would, and reads the window's side from the recorded page calls
// and message boxes. Tests check HasFailure() first, since a failed login in SetUp does not stop
// them by itself.
class WebViewsAgainstThePeer : public SabletPeerFixture {
protected:
    void SetUp() override
    {
        StartAndLogIn();
        plat::SetWebBrowserFactory([this](QWidget* parent) {
            auto made = std::make_unique<FakePageBrowser>(parent);
            // The window's side owns the browser; the fixture keeps a plain pointer, good only
            // while the window lives.
            browser = made.get();
            return made;
        });
    }
    void TearDown() override
    {
        if (window != nullptr)
            window->Close();
        // The factory captures this, so it must not outlive the fixture.
        plat::SetWebBrowserFactory({});
        SabletPeerFixture::TearDown();
    }
    bool AwaitCalls(std::size_t count)
    {
        return Await([&] { return browser->calls.size() >= count; });
    }

    ITradeBusiWnd* window = nullptr;
    FakePageBrowser* browser = nullptr;
};

TEST_F(WebViewsAgainstThePeer, AnswersTheQuestionnaireAndSeesTheRating)
{
    ASSERT_FALSE(HasFailure());
    const std::string settings = plat::ProgramFolder() + "/Settings";
    std::filesystem::create_directories(settings);
    // The address must be in the settings file before the window is created; the page completed
    // below lies under that root.
    ASSERT_TRUE(
        plat::WriteProfileString(settings + "/Sablet.ini", "WebSite", "RiskTestRoot", "https://wsyyt.example.cn/"));
    window = new CViewCustomRiskTest;
    ASSERT_EQ(window->Create(&hostView), TRUE);
    browser->Complete("https://wsyyt.example.cn/risk/fxcp.html");
    ASSERT_TRUE(AwaitCalls(4));
    EXPECT_EQ(browser->calls[0],
              (SPageCall{"addQuestion", {"radio", "1、您的年龄", "&1:A:A、30岁以下&1:B:B、30至50岁&1:C:C、50岁以上"}}));
    EXPECT_EQ(browser->calls[2], (SPageCall{"setQusArray", {"&Q1&Q2"}}));

    presenter.AnswerNextBox(IDOK);
    // Answers come back as question, colon, letters and a bar: "Q1:B|" picks one option, "Q2:AB|"
    // two.
    browser->FollowLink("javascript:submit();Q1:B|Q2:AB|", "https://wsyyt.example.cn/risk/fxcp.html");
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    // The demo rated the investor thirty days before the day it runs on.
    const std::int32_t rated = peers::trading::AddCalendarDays(peers::trading::PeerDateTime(std::nullopt).first, -30);
    EXPECT_EQ(presenter.Boxes()[0].text,
              "测试分数：45\r\n 风险等级：C3\r\n 等级名称：稳健型\r\n 答题日期：" + std::to_string(rated) + "\r\n");
}

TEST_F(WebViewsAgainstThePeer, VotesOnTheMeetingAndSeesTheSummary)
{
    ASSERT_FALSE(HasFailure());
    window = new CViewWLTP;
    ASSERT_EQ(window->Create(&hostView), TRUE);
    ASSERT_TRUE(AwaitCalls(2));
    // The link the window gave the page is taken from its fourth argument and handed back
    // unchanged, as a click on the meeting would do.
    const std::string link = browser->calls[1].args[3];
    EXPECT_EQ(link.rfind("tpya.html?id=M2026&", 0), 0u);

    const std::string folder = CViewWLTP::PageFolder();
    browser->FollowLink("javascript:openMeeting();" + link,
                        QUrl::fromLocalFile(QString::fromStdString(folder + "tpsy.html")).toString().toStdString());
    // The fake browser records a navigation but completes nothing, so the test completes the
    // voting page itself to make the window fill it.
    const std::string page = browser->navigated.back();
    browser->Complete(page);
    // Stock, title, accounts, then three ordinary and three cumulative rows.
    ASSERT_TRUE(AwaitCalls(2 + 3 + 6));
    // Calls 0 and 1 belong to the meeting list, 2 and 3 are stock and title, so the accounts are
    // call 4.
    EXPECT_EQ(browser->calls[4], (SPageCall{"addGddm", {"A100200300 上海A股&0100200300 深圳A股&"}}));

    presenter.AnswerNextBox(IDOK);
    // Three ordinary votes and two of the three cumulative rows are submitted, which is why the
    // summary counts five.
    browser->FollowLink("javascript:tpSubmit();tpsel:600000 浦发银行|gddmsel:A100200300 上海A股|"
                        "PTTP:vid=1.00,value=1;&vid=2.00,value=2;&vid=3.00,value=3;&|"
                        "LJTP:vid=5.01,value=1000;&vid=5.02,value=1000;&",
                        page);
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes()[0].text,
              "共有5笔议案进行投票申请，申请结果如下：\r\n议案号：1.00:投票已提交\r\n议案号：2.00:投票已提交\r\n"
              "议案号：3.00:投票已提交\r\n议案号：5.01:投票已提交\r\n议案号：5.02:投票已提交\r\n"
              "所有投票请求仅以第一次投票为准！\r\n");
}

}  // namespace
