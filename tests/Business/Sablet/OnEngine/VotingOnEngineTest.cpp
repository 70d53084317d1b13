// The voting view on the engine with our own pages: the meeting list, the motion page and a
// vote through to the summary, the counter answering from the test.
#include "Business/Sablet/OnEngine/EngineViewFixture.h"
#include "Business/Sablet/Voting/CViewWLTP.h"
#include "Business/Sablet/Voting/CViewWLTPCX.h"

#include <filesystem>

namespace {

class VotingOnEngine : public EngineViewFixture {
protected:
    void SetUp() override
    {
        const std::filesystem::path pages = folder.Path() + "Plugins/jspage/jycx/wltp";
        std::filesystem::create_directories(pages);
        for (const auto& entry : std::filesystem::directory_iterator(SABLET_VOTING_PAGES))
            std::filesystem::copy_file(entry.path(), pages / entry.path().filename());
        EngineViewFixture::SetUp();
    }
};

TEST_F(VotingOnEngine, VotesOnAMeetingAndSeesTheSummary)
{
    view = new CViewWLTP;
    ASSERT_EQ(static_cast<CViewWLTP*>(view)->Create(&hostView), TRUE);
    // Asked at creation and again when the list page has loaded.
    ASSERT_TRUE(WaitForSent(2));
    Answer(manager.sent.back().id, "440001",
           "meetingdatebegin,meetingdateend,companycode,companyinfo,meetingdesc,meetingseq,votecode,sabbr,regdate,"
           "market;20260401,20260420,C1,浦发,<b>年会</b>&临时,M1,600000,浦发银行,20260325,1;");
    ASSERT_TRUE(WaitFor(QStringLiteral("document.querySelectorAll('#rows button').length === 1")));
    // As narrow as the business area of a small screen: every heading and cell keeps to one line
    // and the page scrolls sideways.
    view->MoveWindow(0, 0, 480, 300);
    ASSERT_TRUE(WaitFor(QStringLiteral("window.innerWidth <= 480")));
    EXPECT_EQ(Run(QStringLiteral(
                      "Array.from(document.querySelectorAll('th, td')).filter(function (c) {"
                      "  var r = document.createRange(); r.selectNodeContents(c);"
                      "  var boxes = Array.from(r.getClientRects()).sort(function (a, b) { return a.top - b.top; });"
                      "  var lines = 0, bottom = -1e9;"
                      "  boxes.forEach(function (b) {"
                      "    if (b.top >= bottom - 1) { ++lines; bottom = b.bottom; }"
                      "    else bottom = Math.max(bottom, b.bottom); });"
                      "  return lines > 1; }).map(function (c) {"
                      "  return c.textContent; }).join(',')"))
                  .toString()
                  .toStdString(),
              "");
    EXPECT_TRUE(Run(QStringLiteral("document.documentElement.scrollWidth > window.innerWidth")).toBool());

    const std::size_t before = manager.sent.size();
    Run(QStringLiteral("document.querySelector('#rows button').click()"));
    ASSERT_TRUE(WaitForSent(before + 1));
    EXPECT_EQ(SentFieldOf(manager.sent.back(), "meetingseq"), "M1");
    Answer(manager.sent.back().id, "440002",
           "vid,vinfo,vtype,vleijino,tpmarket,meetingseq;1.00,年报,P,,1,M1;2.00,预算,P,,1,M1;"
           "5.00,选举董事,L,2,1,M1;5.01,张三,L,,1,M1;");
    ASSERT_TRUE(WaitFor(QStringLiteral("document.querySelectorAll('tr.pttp').length === 2 && "
                                       "document.querySelectorAll('tr.ljtp input').length === 1 && "
                                       "document.getElementById('gddm').options.length === 2")));
    // The counter's markup shows as text.
    EXPECT_EQ(Run(QStringLiteral("document.getElementById('title').textContent")).toString().toStdString(),
              "<b>年会</b>&临时");
    EXPECT_EQ(Run(QStringLiteral("document.getElementById('stock').textContent")).toString().toStdString(),
              "600000 上海A股");

    const std::size_t votesFrom = manager.sent.size();
    Run(QStringLiteral("document.querySelectorAll('tr.pttp select').forEach(function (s) { s.value = '1'; });"
                       "document.querySelector('tr.ljtp input').value = '300';"
                       "document.getElementById('submit').click()"));
    ASSERT_TRUE(WaitForSent(votesFrom + 3));
    EXPECT_EQ(SentFieldOf(manager.sent.back(), "qty"), "300");
    EXPECT_EQ(SentFieldOf(manager.sent.back(), "secuid"), "A123456789");
    presenter.AnswerNextBox(IDOK);
    for (std::size_t i = votesFrom; i < votesFrom + 3; ++i)
        Answer(manager.sent[i].id, "440101", "a;1;");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "共有3笔议案进行投票申请，申请结果如下：\r\n议案号：1.00:投票已提交\r\n"
                                         "议案号：2.00:投票已提交\r\n议案号：5.01:投票已提交\r\n"
                                         "所有投票请求仅以第一次投票为准！\r\n");

    // Refresh on the motion page goes back through the control's history to the list, which
    // asks for the meetings again once it is shown.
    const std::size_t listFrom = manager.sent.size();
    view->Refresh();
    ASSERT_TRUE(WaitForSent(listFrom + 1));
    EXPECT_EQ(manager.sent.back().text.rfind("FUN=440001&", 0), 0u) << manager.sent.back().text;
    EXPECT_TRUE(WaitFor(QStringLiteral("location.pathname.endsWith('/tpsy.html')")));
}

TEST_F(VotingOnEngine, TheResultPageAsksForItsRangeAndShowsTheVotes)
{
    auto* results = new CViewWLTPCX;
    view = results;
    ASSERT_EQ(results->Create(&hostView), TRUE);
    // Loaded, the page is asked for its range and sends the last 30 days.
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_EQ(SentFieldOf(manager.sent.back(), "queryflag"), "H");
    EXPECT_TRUE(WaitFor(QStringLiteral("document.getElementById('gddm').options.length === 2")));
    Answer(manager.sent.back().id, "440003",
           "meetingseq,votecode,voteagree,voteagainst,votecancel,vid,vinfo,vtype,secuid,market,custid;"
           "M1,600000,100,0,0,1.00,<i>年报</i>,P,A123456789,1,900;");
    ASSERT_TRUE(WaitFor(QStringLiteral("document.querySelectorAll('#rows tr').length === 1")));
    EXPECT_EQ(
        Run(QStringLiteral("document.querySelector('#rows tr').children[6].textContent")).toString().toStdString(),
        "<i>年报</i>");
    EXPECT_EQ(
        Run(QStringLiteral("document.querySelector('#rows tr').children[7].textContent")).toString().toStdString(),
        "普通议案");
}

}  // namespace
