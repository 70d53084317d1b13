/*
 * Drives the risk questionnaire view with a scripted browser, request manager and message boxes.
 * Control runs from the configured root address to the questionnaire page, whose completion sends
 * the question query; the answer becomes script calls that build the page, and a javascript link
 * from that page brings the answers back for submission, which ends in a rating box. The view
 * reacts to a page only when its address fits the configured site. The site setting must be
 * written before the view opens, and a reply must be queued before a step that opens a box.
 */
#include "Business/Sablet/RiskTest/CViewCustomRiskTest.h"

#include "Business/Sablet/WebViewFixture.h"
#include "Platform/ProfileFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr const char* kRoot = "https://trade.example.cn/wsyyt/";
// The page the view listens to, the root with fxcp.html added. Other pages of the same site start
// no request.
constexpr const char* kQuestionnaire = "https://trade.example.cn/wsyyt/fxcp.html";
// One row per answer option, so question 1 takes two rows and question 2 takes one. The fourth
// column decides the kind: 0 becomes a radio question, 1 a checkbox question.
constexpr const char* kQuestions = "SURVEY_SN,SURVEY_COL,SURVEY_COL_TEXT,SURVEY_COL_OPT,SURVEY_CELL,SURVEY_CELL_TEXT;"
                                   "S7,1,<b>年龄</b>,0,A,30岁以下;S7,1,<b>年龄</b>,0,B,30岁以上;S7,2,品种,1,A,股票;";

class RiskTestView : public WebViewFixture<CViewCustomRiskTest> {
protected:
    // Writes the site setting and then opens the view, so the root is in place when the view needs
    // it. This overload hides the base class's Open, so a test cannot open the view without naming
    // a root.
    void Open(const std::string& root)
    {
        std::filesystem::create_directories(folder.File("Settings"));
        // A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(plat::WriteProfileString(folder.File("Settings/Sablet.ini"), "WebSite", "RiskTestRoot", root));
        WebViewFixture::Open();
    }
};

TEST_F(RiskTestView, BuildsTheQuestionnaireSubmitsTheAnswersAndShowsTheRating)
{
    // The customer number must be in the login record before the submission, where it comes back
    // as USER_CODE. It does not fit in 32 bits, so a narrowing on the way would change the text.
    SKyvernAccountRecord record = manager.Account().LoginRecord(0);
    record.customerId = 9000000001;
    manager.Account().SetLoginRecord(0, record);
    Open(kRoot);
    EXPECT_EQ(browser->navigated, (std::vector<std::string>{kRoot}));
    // Completing another page of the site asks nothing; the query waits for the questionnaire.
    browser->Complete("https://trade.example.cn/wsyyt/index.html");
    EXPECT_TRUE(manager.sent.empty());

    browser->Complete(kQuestionnaire);
    ASSERT_EQ(manager.sent.size(), 1u);
    // The query goes out with an empty SURVEY_SN. The number, S7, is learned from the answer and
    // has to be carried into the submission.
    for (auto [name, value] : {std::pair{"SURVEY_CLS", ""}, {"USER_TYPE", "0"}, {"SURVEY_SN", ""}, {"VERSION", ""}})
        EXPECT_EQ(Field(name), value) << name;
    Answer("99000100", kQuestions);
    // Zero means that no question query is outstanding.
    EXPECT_EQ(view->QuestionQueryId(), 0u);
    EXPECT_EQ(view->SurveyNumber(), "S7");
    // The counter's markup reaches the page only as an argument.
    EXPECT_EQ(browser->calls,
              (std::vector<SPageCall>{{"addQuestion", {"radio", "1、<b>年龄</b>", "&1:A:A、30岁以下&1:B:B、30岁以上"}},
                                      {"addQuestion", {"checkbox", "2、品种", "&2:A:A、股票"}},
                                      {"setQusArray", {"&Q1&Q2"}},
                                      {"addSubmitBtn", {}}}));

    // Q3 has no answer and is dropped from both lists, so the columns become 1|2| and the cells
    // A|A|, still in step with one another.
    browser->FollowLink("javascript:submit();Q1:A|Q2:A|Q3:|", kQuestionnaire);
    ASSERT_EQ(manager.sent.size(), 2u);
    for (auto [name, value] : {std::pair{"USER_CODE", "9000000001"},
                               {"SURVEY_SN", "S7"},
                               {"ANS_STATUS", "1"},
                               {"SURVEY_COLS", "1|2|"},
                               {"SURVEY_CELLS", "A|A|"}})
        EXPECT_EQ(Field(name), value) << name;
    // Queued first, because the rating box opens while the answer is being delivered.
    presenter.AnswerNextBox(IDOK);
    Answer("99000394", "SURVEY_SCORE,RATING_LVL,RATING_LVL_NAME,RATING_DATE;42,C3,稳健型,20260411;");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text,
              "测试分数：42\r\n 风险等级：C3\r\n 等级名称：稳健型\r\n 答题日期：20260411\r\n");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");

    presenter.AnswerNextBox(IDOK);
    // Whatever follows the semicolon is the box's text.
    browser->FollowLink("javascript:MsgBox();请先答完全部题目", kQuestionnaire);
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[1].text, "请先答完全部题目");
}

TEST_F(RiskTestView, ListensOnlyToTheQuestionnaireOfTheConfiguredSite)
{
    Open(kRoot);
    // Another host, a plain address, a redirect target elsewhere: nothing is asked or sent.
    for (const char* document : {"https://evil.example.cn/wsyyt/fxcp.html", "http://trade.example.cn/wsyyt/fxcp.html",
                                 "https://trade.example.cn/wsyyt/login.html"}) {
        // The same document serves as the completed page and as the source of both links, so
        // arrival and link handling are checked alike. The three addresses differ from the
        // accepted one in host, scheme and page name.
        browser->Complete(document);
        browser->FollowLink("javascript:submit();Q1:A|", document);
        browser->FollowLink("javascript:MsgBox();假的", document);
    }
    EXPECT_TRUE(manager.sent.empty());
    EXPECT_TRUE(presenter.Boxes().empty());
    // A payload without a usable item sends nothing.
    browser->FollowLink("javascript:submit();Q1:|x|", kQuestionnaire);
    EXPECT_TRUE(manager.sent.empty());
}

// No site, or a plain one that could be anyone's: the investor is told the questionnaire is not
// offered, and nothing is shown or listened to.
TEST_F(RiskTestView, SaysTheQuestionnaireIsNotOfferedWithoutASecureSite)
{
    // Boxes add up over the passes, so the expected count grows by one per root.
    std::size_t boxes = 0;
    // The last root is on this machine and is refused all the same: being local does not help a
    // scheme such as ftp.
    for (const char* root : {"", "http://trade.example.cn/wsyyt/", "ftp://127.0.0.1/wsyyt/fxcp.html"}) {
        SCOPED_TRACE(root);
        // The view of the previous pass is closed before the next pass opens another.
        if (view != nullptr)
            view->Close();
        // The box appears during opening, so its reply has to be waiting by then.
        presenter.AnswerNextBox(IDOK);
        Open(root);
        EXPECT_TRUE(browser->navigated.empty());
        ASSERT_EQ(presenter.Boxes().size(), ++boxes);
        EXPECT_EQ(presenter.Boxes().back().text, "该功能暂未开通。");
        EXPECT_EQ(presenter.Boxes().back().caption, "提示");
        // After the refusal, even the questionnaire page under the refused root starts no query.
        browser->Complete("http://trade.example.cn/wsyyt/fxcp.html");
        EXPECT_TRUE(manager.sent.empty());
    }
}

// A site of this machine may be plain http (the demo's): nothing between could read or change it.
TEST_F(RiskTestView, TakesAPlainSiteOfThisMachine)
{
    // Here the setting is the full address of the page and not a folder; the view goes to it as
    // given.
    constexpr const char* kLocal = "http://127.0.0.1:9080/wsyyt/fxcp.html";
    Open(kLocal);
    EXPECT_EQ(browser->navigated, (std::vector<std::string>{kLocal}));
    // The port belongs to the site: 9081 on the same machine is not 9080.
    browser->Complete("http://127.0.0.1:9081/wsyyt/fxcp.html");
    EXPECT_TRUE(manager.sent.empty());
    browser->Complete(kLocal);
    EXPECT_EQ(manager.sent.size(), 1u);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(RiskTestView, TimeOutsErrorsAndEmptyAnswersLeaveThePageAlone)
{
    Open(kRoot);
    browser->Complete(kQuestionnaire);
    // An answer without questions ends the query, builds nothing on the page and opens no box; the
    // three boxes counted below all come from the failures after it.
    Answer("99000100", "SURVEY_SN,SURVEY_COL;");  // the column row only
    EXPECT_TRUE(browser->calls.empty());
    EXPECT_EQ(view->QuestionQueryId(), 0u);

    // One reply for each of the three failures below.
    for (int i = 0; i < 3; ++i)
        presenter.AnswerNextBox(IDOK);
    // The previous query has ended, so completing the page again starts a new one. Its failure is
    // delivered under the newest request's id, which is the one outstanding.
    browser->Complete(kQuestionnaire);
    Deliver(*reqdata_test::Timeout(manager.sent.back().id, view->GetSafeHwnd()));
    browser->Complete(kQuestionnaire);
    Deliver(*reqdata_test::ErrorAnswer(manager.sent.back().id, view->GetSafeHwnd(), "柜台忙"));
    // A submission has its own timeout text, different from that of the question query.
    browser->FollowLink("javascript:submit();Q1:A|", kQuestionnaire);
    Deliver(*reqdata_test::Timeout(manager.sent.back().id, view->GetSafeHwnd()));
    ASSERT_EQ(presenter.Boxes().size(), 3u);
    EXPECT_EQ(presenter.Boxes()[0].text, "风险评测试题查询");
    EXPECT_EQ(presenter.Boxes()[0].caption, "信息");
    EXPECT_EQ(presenter.Boxes()[1].text, "请求风险评测试题信息已提交，证券系统返回的原因：\r\n柜台忙");
    EXPECT_EQ(presenter.Boxes()[2].text, "风险评测试题答案提交");
    // An error of nothing outstanding: the server's text alone.
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(0, view->GetSafeHwnd(), "系统维护"));
    ASSERT_EQ(presenter.Boxes().size(), 4u);
    EXPECT_EQ(presenter.Boxes()[3].text, "系统维护");

    // Closing cancels what is outstanding.
    browser->Complete(kQuestionnaire);
    view->Close();
    view = nullptr;
    // One cancellation, for the query just started: the requests that were answered, timed out or
    // failed are no longer outstanding.
    EXPECT_EQ(manager.cancelled.size(), 1u);
}

}  // namespace
