// The voting view on the engine with our own pages: the meeting list, the motion page and a
// vote through to the summary, the counter answering from the test.
#include "Business/Sablet/SabletTestManager.h"
#include "Business/Sablet/Voting/CViewWLTP.h"
#include "Business/Sablet/Voting/CViewWLTPCX.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Folders.h"
#include "Platform/WindowMessages.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"
#include "support/TempFolder.h"
#include "support/Waits.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class VotingOnEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path pages = folder.Path() + "Plugins/jspage/jycx/wltp";
        std::filesystem::create_directories(pages);
        for (const auto& entry : std::filesystem::directory_iterator(SABLET_VOTING_PAGES))
            std::filesystem::copy_file(entry.path(), pages / entry.path().filename());
        plat::SetProgramFolder(folder.Path());
        SetPluginManager(&manager);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 800, 600);
    }
    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
        plat::SetProgramFolder("");
    }

    // What a script of ours gives in the shown page (the page's own world).
    QVariant Run(const QString& script)
    {
        auto* engine = view->GetWidget()->findChild<QWebEngineView*>();
        bool done = false;
        QVariant result;
        engine->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(PumpUntilOrCap([&] { return done; }, 60'000)) << script.toStdString();
        return result;
    }
    bool WaitFor(const QString& script)
    {
        for (int ask = 0; ask < 2000; ++ask)
            if (Run(script).toBool())
                return true;
        return false;
    }
    bool WaitForSent(std::size_t count)
    {
        return PumpUntilOrCap([&] { return manager.sent.size() >= count; }, 60'000);
    }
    void Answer(unsigned id, const std::string& function, const std::string& table)
    {
        const auto event = reqdata_test::TextAnswer(id, view->GetSafeHwnd(), function, table);
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event->Param(), 0);
    }

    TempFolder folder;
    ScriptedPresenter presenter;
    SabletTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    CWebPageView* view = nullptr;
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

    const std::size_t before = manager.sent.size();
    Run(QStringLiteral("document.querySelector('#rows button').click()"));
    ASSERT_TRUE(WaitForSent(before + 1));
    EXPECT_EQ(RequestField(manager.sent.back(), "meetingseq"), "M1");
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
    EXPECT_EQ(RequestField(manager.sent.back(), "qty"), "300");
    EXPECT_EQ(RequestField(manager.sent.back(), "secuid"), "A123456789");
    presenter.AnswerNextBox(IDOK);
    for (std::size_t i = votesFrom; i < votesFrom + 3; ++i)
        Answer(manager.sent[i].id, "440101", "a;1;");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "共有3笔议案进行投票申请，申请结果如下：\r\n议案号：1.00:投票已提交\r\n"
                                         "议案号：2.00:投票已提交\r\n议案号：5.01:投票已提交\r\n"
                                         "所有投票请求仅以第一次投票为准！\r\n");
}

TEST_F(VotingOnEngine, TheResultPageAsksForItsRangeAndShowsTheVotes)
{
    auto* results = new CViewWLTPCX;
    view = results;
    ASSERT_EQ(results->Create(&hostView), TRUE);
    // Loaded, the page is asked for its range and sends the last 30 days.
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_EQ(RequestField(manager.sent.back(), "queryflag"), "H");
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
