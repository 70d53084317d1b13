/*
 * Drives the voting view and the result view through a scripted browser, comparing requests,
 * script calls and boxes. A meeting list leads to one meeting's motion page, whose address carries
 * meeting, market and stock; votes from that page are checked against these and the accounts, go
 * out one request each and end in a single summary box. The result view turns a date range into a
 * query and its answer into table rows. Requests, calls and boxes pile up within a test, so steps
 * count from a saved size or clear the calls first.
 */
#include "Business/Sablet/Voting/CViewWLTP.h"
#include "Business/Sablet/Voting/CViewWLTPCX.h"

#include "Business/Sablet/WebViewFixture.h"

#include <QUrl>

namespace {

// The title holds an "&", which also separates the page's cells and the link's parameters. The
// link must therefore carry it as %26, or the title would end there.
constexpr const char* kMeetings =
    "meetingdatebegin,meetingdateend,companycode,companyinfo,meetingdesc,meetingseq,"
    "votecode,sabbr,regdate,market;"
    "20260401,20260420,C1,<b>浦发</b>,2025年度股东大会&临时,M1,600000,浦发银行,20260325,1;";
// Five rows for the page but four votes to give: one for each ordinary motion and at least one
// within group 5.
constexpr const char* kMotions = "vid,vinfo,vtype,vleijino,tpmarket,meetingseq;"
                                 "1.00,年报,P,,1,M1;2.00,预算,P,,1,M1;3.00,分红,P,,1,M1;"
                                 "5.00,选举董事,L,2,1,M1;5.01,张三,L,,1,M1;";

// Builds the full file address of a page under the test's folder, the form in which the views
// navigate and in which links name their source document.
std::string Page(const TempFolder& folder, const std::string& page)
{
    return QUrl::fromLocalFile(QString::fromStdString(folder.Path() + "Plugins/jspage/jycx/wltp/" + page))
        .toString()
        .toStdString();
}

class VotingView : public WebViewFixture<CViewWLTP> {
protected:
    // Opens the view and the motion page of meeting M1 (stock 600000 of market 1) with its motions.
    void OpenMotionPage()
    {
        // Goes straight to the motion page without following the list. The meeting query sent on
        // opening stays unanswered, so tests using this helper count requests from a size saved
        // afterwards.
        Open();
        motionPage =
            Page(folder, "tpya.html") + "?id=M1&title=%E5%B9%B4%E4%BC%9A&market=1&time=20260420&flag=1&code=600000";
        browser->Complete(motionPage);
        ASSERT_EQ(Field("meetingseq"), "M1");
        Answer("440002", kMotions);
        // Drops the calls that filled the page, so a test sees what its own steps cause.
        browser->calls.clear();
    }
    std::string motionPage;
};

TEST_F(VotingView, MeetingsLeadToTheMotionPageWithItsRowsAndAccounts)
{
    Open();
    EXPECT_EQ(browser->navigated, (std::vector<std::string>{Page(folder, "tpsy.html")}));
    // The meetings are asked for on opening, before the test completes any page.
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Field("companycode"), "");
    Answer("440001", kMeetings);
    // One call for the header and one for the single meeting.
    ASSERT_EQ(browser->calls.size(), 2u);
    EXPECT_EQ(browser->calls[0].function, "addTableHeader");
    // The meeting's "&" stays in its cell of the link; counter texts go as they are.
    EXPECT_EQ(
        browser->calls[1],
        (SPageCall{
            "addTableRow",
            {"20260401&20260420&C1&<b>浦发</b>&2025年度股东大会&临时&M1&600000&浦发银行&20260325&上海A股&&投票\r\n",
             "4", "11",
             "tpya.html?id=M1&title=2025%E5%B9%B4%E5%BA%A6%E8%82%A1%E4%B8%9C%E5%A4%A7%E4%BC%9A%26%E4%B8%B4%E6%"
             "97%B6&market=1&time=20260420&flag=1&code=600000"}}));

    // The list asks the view to open the motion page; nothing else of ours or anyone's.
    const std::string list = Page(folder, "tpsy.html");
    // The fourth argument of the row is the link target, so following it checks that the view
    // accepts the very address it wrote itself.
    browser->FollowLink("javascript:openMeeting();" + browser->calls[1].args[3], list);
    // The first ten characters, "tpya.html?", are cut off; the rest is the query, which must
    // arrive unchanged behind the full file address.
    EXPECT_EQ(browser->navigated.back(), Page(folder, "tpya.html") + "?" + browser->calls[1].args[3].substr(10));
    const std::size_t navigations = browser->navigated.size();
    // One link names a page other than the motion page, the next names the right page but comes
    // from a foreign document. Neither may navigate.
    browser->FollowLink("javascript:openMeeting();../../../secret.html?x=1", list);
    browser->FollowLink("javascript:openMeeting();tpya.html?id=M2", "https://evil.example.cn/tpsy.html");
    EXPECT_EQ(browser->navigated.size(), navigations);

    browser->calls.clear();
    // The title here is shorter than the one in the meeting list, so the setTitle check proves
    // that the page is filled from its address and not from the list's row.
    const std::string page =
        Page(folder, "tpya.html") +
        "?id=M1&title=2025%E5%B9%B4%E5%BA%A6%26%E4%B8%B4%E6%97%B6&market=1&time=20260420&flag=1&code=600000";
    browser->Complete(page);
    EXPECT_EQ(Field("meetingseq"), "M1");
    // Market 1 supplies the name behind the stock code and puts the Shanghai account first. The
    // "%26" of the address is an "&" again in the title.
    EXPECT_EQ(browser->calls, (std::vector<SPageCall>{{"addStockCode", {"600000 上海A股"}},
                                                      {"setTitle", {"2025年度&临时"}},
                                                      {"addGddm", {"A123456789 上海A股&0123456789 深圳A股&"}}}));
    browser->calls.clear();
    Answer("440002", kMotions);
    // One call per motion row. The fourth is the heading of group 5, after the three ordinary
    // motions.
    EXPECT_EQ(browser->calls.size(), 5u);
    EXPECT_EQ(browser->calls[3], (SPageCall{"addLJTPRow", {"5.00&选举董事&当选人数：2&2&5"}}));

    // Refresh on the motion page goes back to the list.
    const std::size_t before = browser->navigated.size();
    view->Refresh();
    // The return uses the browser's own history: one step back and no new navigation.
    EXPECT_EQ(browser->backs, 1);
    EXPECT_EQ(browser->navigated.size(), before);
}

// The motion page's meeting is asked for as soon as the control has gone to its address; the
// page's own fields wait for its document. The control shows no dialogs of its own.
TEST_F(VotingView, MotionsAreAskedOnArrivalAndThePageFilledWhenComplete)
{
    Open();
    EXPECT_TRUE(browser->silent);
    // Saved after opening, which has already sent the meeting query.
    const std::size_t sent = manager.sent.size();
    browser->NavigateTo(Page(folder, "tpya.html") + "?id=M7&title=T&market=1&time=20260420&flag=1&code=600000");
    ASSERT_EQ(manager.sent.size(), sent + 1);
    EXPECT_EQ(Field("meetingseq"), "M7");
    // Arrival alone must not call scripts, since the document that holds them is not complete yet.
    EXPECT_TRUE(browser->calls.empty());
    browser->NavigateTo(Page(folder, "tpsy.html"));  // not the motion page: nothing asked
    EXPECT_EQ(manager.sent.size(), sent + 1);
}

TEST_F(VotingView, OneRequestPerVoteAndTheSummaryAfterTheLastAnswer)
{
    OpenMotionPage();
    const std::size_t before = manager.sent.size();
    presenter.AnswerNextBox(IDOK);
    // Motion 2.00 is left out. One missing vote holds back the whole set: the box names it and no
    // request goes, not even for the motions that were answered.
    browser->FollowLink("javascript:tpSubmit();tpsel:600000 浦发银行|gddmsel:A123456789 上海A股|"
                        "PTTP:vid=1.00,value=1;&vid=3.00,value=2;&|LJTP:vid=5.01,value=300;",
                        motionPage);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "议案：2.00,  未表决，请表决后再提交！");
    EXPECT_EQ(manager.sent.size(), before);

    // All four needed votes are present, together with one for a motion the meeting does not have.
    browser->FollowLink("javascript:tpSubmit();tpsel:600000 浦发银行|gddmsel:A123456789 上海A股|"
                        "PTTP:vid=1.00,value=1;&vid=2.00,value=3;&vid=3.00,value=2;&vid=9.00,value=1;&|"
                        "LJTP:vid=5.01,value=300;",
                        motionPage);
    // Requests follow the payload: 1.00, 2.00 and 3.00 first, then 5.01, which the offsets from
    // the saved size rely on below.
    ASSERT_EQ(manager.sent.size(), before + 4);  // motion 9.00 is not on the page
    // These are the fields of the last request, the one for candidate 5.01. A cumulative vote puts
    // its number of votes in qty and 1 in result.
    for (auto [name, value] : {std::pair{"fundid", "880001"},
                               {"market", "1"},
                               {"secuid", "A123456789"},
                               {"stkcode", "600000"},
                               {"tpmarket", "1"},
                               {"meetingseq", "M1"},
                               {"vid", "5.01"},
                               {"qty", "300"},
                               {"result", "1"},
                               {"ordergroup", ""}})
        EXPECT_EQ(Field(name), value) << name;
    // An ordinary vote works the other way round: qty is 0 and the choice made on the page goes in
    // result. The saved size is the index of the first of the four, motion 1.00.
    EXPECT_EQ(Field("qty", static_cast<int>(before)), "0");
    EXPECT_EQ(Field("result", static_cast<int>(before)), "1");

    // Answers in any order; one times out; the box comes after the last.
    Answer(manager.sent[before + 2].id, "440101", "a;1;");
    // The outcomes arrive for 3.00, 1.00, 5.01 and at last 2.00. A timeout and an error count as
    // outcomes too; otherwise the summary would wait for them for good.
    Deliver(*reqdata_test::Timeout(manager.sent[before].id, view->GetSafeHwnd()));
    Deliver(*reqdata_test::ErrorAnswer(manager.sent[before + 3].id, view->GetSafeHwnd(), "超过可投票数"));
    // Still just the earlier refusal: motion 2.00 is open, so there is no summary yet.
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    presenter.AnswerNextBox(IDOK);
    Answer(manager.sent[before + 1].id, "440101", "a;1;");
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    // The lines stand in the order of sending, not of arrival. A timeout has its own text, and an
    // error shows the server's.
    EXPECT_EQ(presenter.Boxes()[1].text, "共有4笔议案进行投票申请，申请结果如下：\r\n议案号：1.00:请求超时\r\n"
                                         "议案号：2.00:投票已提交\r\n议案号：3.00:投票已提交\r\n"
                                         "议案号：5.01:超过可投票数\r\n所有投票请求仅以第一次投票为准！\r\n");
}

TEST_F(VotingView, VotesForAnotherAccountStockOrPageAreNotSent)
{
    OpenMotionPage();
    const std::size_t before = manager.sent.size();
    // A complete set of votes, so a refusal below can only come from the stock, the account or the
    // page.
    const std::string votes = "PTTP:vid=1.00,value=1;&vid=2.00,value=1;&vid=3.00,value=1;|LJTP:vid=5.01,value=1;";
    struct Case {
        std::string address;
        std::string document;
    };
    // The first five cases come from the right page but carry a wrong or missing account or stock.
    // The last three carry good values from the wrong document: the meeting list, a file of the
    // same name in another folder, and a web page.
    const Case cases[] = {
        // The Shenzhen account is the fund account's, but not of the meeting's market.
        {"javascript:tpSubmit();tpsel:600000|gddmsel:0123456789 深圳A股|" + votes, motionPage},
        {"javascript:tpSubmit();tpsel:600000|gddmsel:B999999999|" + votes, motionPage},
        {"javascript:tpSubmit();tpsel:600001|gddmsel:A123456789|" + votes, motionPage},
        {"javascript:tpSubmit();gddmsel:A123456789|" + votes, motionPage},
        {"javascript:tpSubmit();tpsel:600000|" + votes, motionPage},
        {"javascript:tpSubmit();tpsel:600000|gddmsel:A123456789|" + votes, Page(folder, "tpsy.html")},
        {"javascript:tpSubmit();tpsel:600000|gddmsel:A123456789|" + votes, "file:///tmp/tpya.html?code=600000"},
        {"javascript:tpSubmit();tpsel:600000|gddmsel:A123456789|" + votes, "https://evil.example.cn/tpya.html"},
    };
    for (const Case& c : cases)
        browser->FollowLink(c.address, c.document);
    // These are dropped in silence, with neither request nor box, unlike an incomplete vote, which
    // is explained to the user.
    EXPECT_EQ(manager.sent.size(), before);
    EXPECT_TRUE(presenter.Boxes().empty());

    // A vote the channel will not send is reported at once.
    manager.sendResult = FALSE;
    presenter.AnswerNextBox(IDOK);
    // The same votes with the right stock and account from the right page pass the checks, so
    // sending is what fails. With no answer left to wait for, the summary opens at once.
    browser->FollowLink("javascript:tpSubmit();tpsel:600000|gddmsel:A123456789|" + votes, motionPage);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    // One line is looked for, that of the last vote: a failed send must not keep the later votes
    // out of the summary.
    EXPECT_NE(presenter.Boxes()[0].text.find("议案号：5.01:投票请求未能发出"), std::string::npos);
}

TEST_F(VotingView, AnEmptyMeetingListSaysSo)
{
    Open();
    // The box opens while the answer is delivered, so the reply goes in first.
    presenter.AnswerNextBox(IDOK);
    Answer("440001", "meetingseq,market;");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "当前时间区间内还没有投票委托。");
    // Without meetings not even the table header is written.
    EXPECT_TRUE(browser->calls.empty());
}

class VotingResultView : public WebViewFixture<CViewWLTPCX> {};

TEST_F(VotingResultView, TheRangeChoosesHistoryOrTodayAndRowsAreShown)
{
    // Today is fixed at 2026-04-11 before the view opens; the choice between the two query flags
    // below depends on it.
    SYSTEMTIME now{};
    now.wYear = 2026;
    now.wMonth = 4;
    now.wDay = 11;
    clock.Clock().SetLocalTime(now);
    Open();
    const std::string page = Page(folder, "tpcx.html");
    EXPECT_EQ(browser->navigated, (std::vector<std::string>{page}));
    browser->Complete(page);
    // The order counts: the page's tpcxQuery is called without arguments first, then the accounts
    // are filled in.
    EXPECT_EQ(browser->calls,
              (std::vector<SPageCall>{{"tpcxQuery", {}}, {"addGddm", {"A123456789 上海A股&0123456789 深圳A股&"}}}));

    struct Case {
        const char* payload;
        const char* flag;  // empty: nothing sent
        const char* box;
    };
    // A range that starts before today is sent with H, even if it ends today; today alone is sent
    // with R. Reversed dates and the month 13 each open a box, while an empty date does nothing at
    // all.
    const Case cases[] = {
        {"DateBegin=2026-04-10&DateEnd=2026-04-11", "H", ""},
        {"DateBegin=2026-04-11&DateEnd=2026-04-11", "R", ""},
        {"DateBegin=2026-03-01&DateEnd=2026-02-15", "", "开始日期不能大于结束日期"},
        {"DateBegin=2026-13-01&DateEnd=2026-02-15", "", "日期输入不合法！"},
        {"DateBegin=&DateEnd=2026-02-15", "", ""},
    };
    for (const Case& c : cases) {
        const std::size_t sent = manager.sent.size();
        const std::size_t boxes = presenter.Boxes().size();
        // A reply is queued just for the cases that expect a box, so none is left over for a later
        // one.
        if (*c.box != '\0')
            presenter.AnswerNextBox(IDOK);
        browser->FollowLink(std::string("javascript:tpcxQuery();") + c.payload, page);
        EXPECT_EQ(manager.sent.size(), sent + (*c.flag != '\0' ? 1 : 0)) << c.payload;
        if (*c.flag != '\0') {
            EXPECT_EQ(Field("queryflag"), c.flag) << c.payload;
        }
        if (*c.box != '\0') {
            ASSERT_EQ(presenter.Boxes().size(), boxes + 1) << c.payload;
            EXPECT_EQ(presenter.Boxes().back().text, c.box);
            EXPECT_EQ(presenter.Boxes().back().caption, "错误提示");
        }
    }
    // The newest request is still the second case's, because the three after it sent nothing;
    // hence the begin date of 11 April.
    EXPECT_EQ(Field("begindate"), "20260411");
    // From another page: nothing.
    const std::size_t sent = manager.sent.size();
    browser->FollowLink("javascript:tpcxQuery();DateBegin=2026-04-10&DateEnd=2026-04-11", "file:///tmp/tpcx.html");
    EXPECT_EQ(manager.sent.size(), sent);

    // Removes the calls made when the page was completed, so the indexes below start with the
    // table header.
    browser->calls.clear();
    Answer("440003", "meetingseq,votecode,voteagree,voteagainst,votecancel,vid,vinfo,vtype,secuid,market,custid;"
                     "M1,600000,100,0,0,1.00,年报,P,A123456789,1,900;M1,600000,300,0,0,5.01,张三,l,A123456789,9,900;");
    ASSERT_EQ(browser->calls.size(), 3u);
    // The kind P is written out as an ordinary motion and market 1 as its name; the other cells
    // pass through as they came.
    EXPECT_EQ(browser->calls[1].args[0], "M1&600000&100&0&0&1.00&年报&普通议案&A123456789&上海A股&900&");
    // The lower-case l is taken as cumulative. Market 9 has no name in the test manager, so its
    // cell stays empty but keeps its place, and 900 remains in the last column.
    EXPECT_EQ(browser->calls[2].args[0], "M1&600000&300&0&0&5.01&张三&累积投票议案&A123456789&&900&");
}

}  // namespace
