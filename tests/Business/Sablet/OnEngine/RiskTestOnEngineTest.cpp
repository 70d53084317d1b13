// The risk questionnaire on the engine: the demo's questionnaire page from the document peer,
// over https and over plain http of this machine, the questions built into it and its answers
// handed to the counter.
#include "Business/Sablet/OnEngine/EngineViewFixture.h"
#include "Business/Sablet/RiskTest/CViewCustomRiskTest.h"
#include "Platform/ProfileFile.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "peers/FundDocumentService/DemoDocuments.h"

#include <filesystem>

namespace {

// The demo's questionnaire page as scripts/run.sh's document peer serves it where the demo's
// Settings/Sablet.ini names it, over plain http of this machine (true), and over https as a
// brokerage's site serves it (false).
class RiskTestOnEngine : public EngineViewFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("Settings"));
        ASSERT_TRUE(plat::WriteProfileString(folder.File("Settings/Sablet.ini"), "WebSite", "RiskTestRoot",
                                             peer.Origin() + "/wsyyt/fxcp.html"));
        ASSERT_TRUE(ServeDemoDocuments(peer, CALVOX_SOURCE_DIR "tests/peers/FundDocumentService/fixtures"));
        EngineViewFixture::SetUp();
    }

    CFundDocumentServicePeer peer{GetParam() ? CFundDocumentServicePeer::Transport::Plain
                                             : CFundDocumentServicePeer::Transport::Tls};
};

TEST_P(RiskTestOnEngine, AnswersTheQuestionnaireAndSeesTheRating)
{
    auto* risk = new CViewCustomRiskTest;
    view = risk;
    ASSERT_EQ(risk->Create(&hostView), TRUE);
    ASSERT_TRUE(WaitForSent(1));
    Answer(manager.sent.back().id, "99000100",
           "SURVEY_SN,SURVEY_COL,SURVEY_COL_TEXT,SURVEY_COL_OPT,SURVEY_CELL,SURVEY_CELL_TEXT;"
           "S1,1,<b>年龄</b>,0,A,年轻;S1,1,<b>年龄</b>,0,B,年长;S1,2,品种,1,A,股票;S1,2,品种,1,B,基金;");
    ASSERT_TRUE(WaitFor(QStringLiteral("!!document.getElementById('submit')")));
    EXPECT_EQ(Run(QStringLiteral("document.querySelector('.question p').textContent")).toString().toStdString(),
              "1、<b>年龄</b>");

    Run(QStringLiteral("document.querySelector('input[name=Q1][value=B]').click();"
                       "document.querySelectorAll('input[name=Q2]').forEach(function (i) { i.click(); });"
                       "document.getElementById('submit').click()"));
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_EQ(SentFieldOf(manager.sent.back(), "SURVEY_COLS"), "1|2|");
    EXPECT_EQ(SentFieldOf(manager.sent.back(), "SURVEY_CELLS"), "B|AB|");
    presenter.AnswerNextBox(IDOK);
    Answer(manager.sent.back().id, "99000394",
           "SURVEY_SCORE,RATING_LVL,RATING_LVL_NAME,RATING_DATE;45,C3,稳健型,20260411;");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text,
              "测试分数：45\r\n 风险等级：C3\r\n 等级名称：稳健型\r\n 答题日期：20260411\r\n");
}

INSTANTIATE_TEST_SUITE_P(, RiskTestOnEngine, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "PlainOnThisMachine" : "Https"); });

}  // namespace
