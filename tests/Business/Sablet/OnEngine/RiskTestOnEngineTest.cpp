// The risk questionnaire on the engine: a stand-in questionnaire page over https from the
// web-service peer, the questions built into it and its answers handed to the counter.
#include "Business/Sablet/OnEngine/EngineViewFixture.h"
#include "Business/Sablet/RiskTest/CViewCustomRiskTest.h"
#include "Platform/ProfileFile.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"

#include <filesystem>

namespace {

// What the brokerage's page offers: the three functions, and the answers as a link.
constexpr const char* kQuestionnaire = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
var questions = [];
function addQuestion(type, text, options) {
  var block = document.createElement('div');
  block.className = 'question';
  var title = document.createElement('p');
  title.textContent = text;
  block.appendChild(title);
  options.split('&').filter(function (o) { return o; }).forEach(function (option) {
    var parts = option.split(':');
    var label = document.createElement('label');
    var input = document.createElement('input');
    input.type = type;
    input.name = 'Q' + parts[0];
    input.value = parts[1];
    label.appendChild(input);
    label.appendChild(document.createTextNode(parts.slice(2).join(':')));
    block.appendChild(label);
  });
  document.body.appendChild(block);
}
function setQusArray(list) { questions = list.split('&').filter(function (q) { return q; }); }
function addSubmitBtn() {
  var button = document.createElement('button');
  button.id = 'submit';
  button.textContent = '提交';
  button.onclick = function () {
    var answers = '';
    questions.forEach(function (q) {
      var chosen = '';
      document.querySelectorAll('input[name="' + q + '"]:checked').forEach(function (i) { chosen += i.value; });
      answers += q + ':' + chosen + '|';
    });
    var link = document.createElement('a');
    link.setAttribute('href', 'javascript:submit();' + answers);
    document.body.appendChild(link);
    link.click();
  };
  document.body.appendChild(button);
}
</script></head><body></body></html>)";

class RiskTestOnEngine : public EngineViewFixture {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("Settings"));
        ASSERT_TRUE(plat::WriteProfileString(folder.File("Settings/Sablet.ini"), "WebSite", "RiskTestRoot",
                                             peer.Origin() + "/wsyyt/fxcp.html"));
        peer.SetAnswer(200, kQuestionnaire, "text/html; charset=utf-8");
        EngineViewFixture::SetUp();
    }

    CFundDocumentServicePeer peer{CFundDocumentServicePeer::Transport::Tls};
};

TEST_F(RiskTestOnEngine, AnswersTheQuestionnaireAndSeesTheRating)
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

}  // namespace
