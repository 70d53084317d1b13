// The trading view's own requests: the new-issue wins after an account change, the scan of
// today's orders with its pages, the trade poll with its cursor kept per trade date, and the
// end of polling after an error answer. The channel records; answers are delivered by hand.
#include "Business/Corvana/Dialogs/CConfirmDlg.h"
#include "Business/Corvana/Notices/CMessageWnd.h"
#include "Business/Corvana/Notices/CNoticePopups.h"
#include "Business/Corvana/Notices/INoticeWindow.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeNotices.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Platform/ProfileFile.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/LocalTimes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tradeview_test {
namespace {

class TradeNotices : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        SYSTEMTIME today{};
        today.wYear = 2026;
        today.wMonth = 12;
        today.wDay = 15;
        clock.Clock().SetLocalTime(today);
        LogInAccount(100200300);
    }
    // A fresh view on the fake clock with this profile, handling its own answers itself.
    void Recreate(const std::string& profileText = "")
    {
        DestroyView();
        std::ofstream(Profile()) << profileText;
        tradeView = new CTradeView(*object, {}, Profile());
        object->SetTradeView(tradeView);
        (void)tradeView->Create(frame.get(), 0);
    }
    void Tick(int ms)
    {
        clock.Advance(static_cast<std::uint64_t>(ms));
        plat::ProcessPendingMessages();
    }
    [[nodiscard]] std::string SentText(std::size_t i) const
    {
        return std::string(RequestTextOf(channel.sent.at(i).body));
    }
    // A fresh view logged in at local (the server's clock at serverDate serverTime then) with
    // open shares, up to its first trade poll.
    void StartPolling(const SYSTEMTIME& local, int serverDate, int serverTime, int openShares)
    {
        clock.Clock().SetLocalTime(local);
        object->ServerClock().SetBase(serverDate, serverTime);
        Recreate();
        object->Downloads().SystemStatus()->status = '0';
        object->AdjustOpenOrderQuantity(openShares);
        Tick(1'000);
        Tick(29'000);
    }
    void AnswerLast(const std::string& text)
    {
        Answer(channel.sent.back().id, 2015, central_test::TextAnswerBody(text), tradeView->GetHwnd());
    }

    FakeClockScope clock;
};

TEST_F(TradeNotices, TheOrderScanWaitsForNormalTradingRunsOnceAndCountsTheOpenShares)
{
    Recreate();
    object->Downloads().SystemStatus()->status = '9';
    Tick(3'000);
    EXPECT_TRUE(channel.sent.empty());
    object->Downloads().SystemStatus()->status = '0';
    Tick(1'000);
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(SentText(0), "FUN=410510&TBL_IN=fundid,market,secuid,stkcode,ordersno,ordergroup,bankcode,qryflag,count,"
                           "poststr,extsno,qryoperway;100200300,,,,,,,1,100,,,;");
    Tick(5'000);
    EXPECT_EQ(channel.sent.size(), 1u);  // once per view

    // Open states count what is left (an empty quantity reads 0); a cancelled order and a
    // negative rest do not.
    AnswerLast("FUN=410510&TBL_OUT=orderstatus,orderqty,cancelqty,matchqty,poststr;"
               "1,1000,0,400,p1;6,500,500,0,p2;2,100,0,0,p3;A,300,100,0,p4;0,100,,0,p5;B,100,0,200,p6;");
    EXPECT_EQ(object->OpenOrderQuantity(), 600 + 100 + 200 + 100);
}

TEST_F(TradeNotices, AFullPageOfOrdersAsksTheNextFromItsLastRow)
{
    Recreate();
    object->Downloads().SystemStatus()->status = '0';
    Tick(1'000);
    std::string page = "FUN=410510&TBL_OUT=orderstatus,orderqty,cancelqty,matchqty,poststr;";
    for (int i = 0; i < 100; ++i)
        page += "1,10,0,0,row" + std::to_string(i) + ";";
    AnswerLast(page);
    ASSERT_EQ(channel.sent.size(), 2u);
    EXPECT_NE(SentText(1).find(",1,100,row99,,;"), std::string::npos) << SentText(1);
    EXPECT_EQ(object->OpenOrderQuantity(), 0);  // counted after the last page
    AnswerLast("FUN=410510&TBL_OUT=orderstatus,orderqty,cancelqty,matchqty,poststr;1,10,0,0,row100;");
    EXPECT_EQ(object->OpenOrderQuantity(), 1010);
}

struct SCursorCase {
    const char* name;
    const char* profile;
    const char* sent;  // the cursor of the first poll
};

class TradeNoticesCursor : public TradeNotices, public ::testing::WithParamInterface<SCursorCase> {};

TEST_P(TradeNoticesCursor, OnlyTodaysCursorStartsThePoll)
{
    Recreate(GetParam().profile);
    object->Downloads().SystemStatus()->status = '0';
    object->AdjustOpenOrderQuantity(100);
    Tick(1'000);
    channel.sent.clear();  // the scan
    Tick(29'000);
    ASSERT_EQ(channel.sent.size(), 1u);
    const std::string text = SentText(0);
    EXPECT_NE(text.find(std::string(",1,100,") + GetParam().sent + ","), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Profiles, TradeNoticesCursor,
                         ::testing::Values(SCursorCase{"today", "[DealReport]\npoststr=T5\ntrddate=20261215\n", "T5"},
                                           SCursorCase{"yesterday", "[DealReport]\npoststr=T5\ntrddate=20261214\n", ""},
                                           SCursorCase{"undated", "[DealReport]\npoststr=T5\n", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradeNotices, APollWithoutOpenSharesSendsNothingAndAnErrorEndsPolling)
{
    Recreate();
    object->Downloads().SystemStatus()->status = '0';
    Tick(1'000);
    channel.sent.clear();
    Tick(29'000);
    EXPECT_TRUE(channel.sent.empty());

    object->AdjustOpenOrderQuantity(100);
    Tick(30'000);
    ASSERT_EQ(channel.sent.size(), 1u);
    presenter.AnswerNextBox(IDOK);
    Answer(channel.sent.back().id, 2009, central_test::ErrorAnswerBody(1, "查询失败"), tradeView->GetHwnd());
    Tick(90'000);
    EXPECT_EQ(channel.sent.size(), 1u);
}

TEST_F(TradeNotices, APollThatFindsNoPlainTradeShowsNothingAndKeepsTheCursorInMemory)
{
    Recreate();
    object->Downloads().SystemStatus()->status = '0';
    object->AdjustOpenOrderQuantity(100);
    Tick(1'000);
    Tick(29'000);
    AnswerLast("FUN=410512&TBL_OUT=matchtype,matchqty,poststr;1,0,c1;");
    EXPECT_EQ(object->Notices().Window(CNoticePopups::Kind::Notice), nullptr);
    EXPECT_EQ(tradeView->Notices().TradeCursor(), "c1");
    EXPECT_EQ(plat::GetProfileString(Profile(), "DealReport", "poststr", ""), "");
}

// A trade of the day matched before the login (the morning's book) is no news; the first trade
// after it is announced.
TEST_F(TradeNotices, TradesMatchedBeforeTheLoginAreNotAnnouncedAndTheFirstAfterItIs)
{
    StartPolling(LocalTimeAt(2026, 12, 15, 10, 0, 0), 20261215, 100000, 1000);
    const std::string columns =
        "FUN=410512&TBL_OUT=stkcode,stkname,bsflag,matchtype,matchqty,matchprice,matchamt,trddate,matchtime,poststr;";
    AnswerLast(columns + "600000,浦发银行,B,0,100,10.50,1050.00,20261215,93005,c1;"
                         "600000,浦发银行,S,0,200,10.51,2102.00,20261215,95959,c2;");
    EXPECT_EQ(object->Notices().Window(CNoticePopups::Kind::Notice), nullptr);
    EXPECT_EQ(tradeView->Notices().TradeCursor(), "c2");

    Tick(30'000);
    EXPECT_NE(SentText(channel.sent.size() - 1).find(",1,100,c2,"), std::string::npos);
    AnswerLast(columns + "600000,浦发银行,S,0,300,10.52,3156.00,20261215,100001,c3;");
    auto* deal = dynamic_cast<CMessageWnd*>(object->Notices().Window(CNoticePopups::Kind::Notice));
    ASSERT_NE(deal, nullptr);
    ASSERT_FALSE(deal->Lines().empty());
    EXPECT_EQ(deal->Lines().back(), "成交时间：20261215 10:00:01");
}

// The deal pop-ups on screen, from the corner up: the last line of each.
std::vector<std::string> DealTimes(CCorvanaObject& object)
{
    std::vector<std::string> times;
    for (INoticeWindow* window : object.Notices().NoticeWindows())
        if (auto* deal = dynamic_cast<CMessageWnd*>(window);
            deal != nullptr && deal->IsShown() && !deal->Lines().empty())
            times.push_back(deal->Lines().back());
    return times;
}

const char* const kTradeColumns =
    "FUN=410512&TBL_OUT=stkcode,stkname,bsflag,matchtype,matchqty,matchprice,matchamt,trddate,matchtime,poststr;";

// An order filled in two parts, in one poll or in two, is two pop-ups.
TEST_F(TradeNotices, EachFillIsAnnouncedOnce)
{
    StartPolling(LocalTimeAt(2026, 12, 15, 10, 0, 0), 20261215, 100000, 6000);
    AnswerLast(std::string(kTradeColumns) + "600000,浦发银行,B,0,1000,10.53,10530.00,20261215,100010,c1;"
                                            "600000,浦发银行,B,0,1000,10.54,10540.00,20261215,100011,c2;");
    EXPECT_EQ(DealTimes(*object),
              (std::vector<std::string>{"成交时间：20261215 10:00:10", "成交时间：20261215 10:00:11"}));

    Tick(30'000);
    AnswerLast(std::string(kTradeColumns) + "600000,浦发银行,S,0,1000,10.52,10520.00,20261215,100040,c3;"
                                            "600000,浦发银行,S,0,1000,10.51,10510.00,20261215,100041,c4;");
    EXPECT_EQ(DealTimes(*object),
              (std::vector<std::string>{"成交时间：20261215 10:00:10", "成交时间：20261215 10:00:11",
                                        "成交时间：20261215 10:00:40", "成交时间：20261215 10:00:41"}));
    EXPECT_EQ(plat::GetProfileString(Profile(), "DealReport", "poststr", ""), "c4");

    // A pop-up whose minute ran out is not shown again; the next fill takes its place.
    Tick(61'000);
    EXPECT_TRUE(DealTimes(*object).empty());
    AnswerLast(std::string(kTradeColumns) + "600000,浦发银行,S,0,500,10.50,5250.00,20261215,100300,c5;");
    EXPECT_EQ(DealTimes(*object), (std::vector<std::string>{"成交时间：20261215 10:03:00"}));
}

// A pop-up closed by the investor or hidden when its minute ran out stays away through the lock
// screen and the polls that follow it, across midnight too, when today's cursor starts again
// and the server lists the same trades anew.
TEST_F(TradeNotices, APopUpClosedOrExpiredDoesNotReturnOverTheLockScreen)
{
    StartPolling(LocalTimeAt(2026, 12, 15, 23, 58, 0), 20261215, 235800, 4000);
    const std::string fills = std::string(kTradeColumns) +
                              "600000,浦发银行,B,0,1000,10.53,10530.00,20261215,235810,c1;"
                              "600000,浦发银行,B,0,1000,10.54,10540.00,20261215,235811,c2;";
    AnswerLast(fills);
    const std::vector<INoticeWindow*> windows = object->Notices().NoticeWindows();
    ASSERT_EQ(windows.size(), 2u);
    windows[1]->DestroyWindow();  // as its close button does
    Tick(61'000);
    EXPECT_TRUE(DealTimes(*object).empty());

    tradeView->ShowLockScreen(TRUE);
    const int open = object->OpenOrderQuantity();
    bool listedAnew = false;
    for (int poll = 0; poll < 10; ++poll) {
        Tick(30'000);
        const bool fromTheStart = SentText(channel.sent.size() - 1).find(",1,100,,") != std::string::npos;
        listedAnew = listedAnew || fromTheStart;
        AnswerLast(fromTheStart ? fills : std::string(kTradeColumns));
        EXPECT_TRUE(DealTimes(*object).empty()) << "poll " << poll;
    }
    EXPECT_TRUE(listedAnew);
    EXPECT_EQ(object->OpenOrderQuantity(), open);
    tradeView->ShowLockScreen(FALSE);
    Tick(1'000);
    for (INoticeWindow* window : object->Notices().NoticeWindows())
        EXPECT_FALSE(window->IsShown());
}

struct SLoginCase {
    const char* name;
    SYSTEMTIME local;  // the computer's clock at the login
    int serverDate;
    int serverTime;
};

class TradeNoticesAtLogin : public TradeNotices, public ::testing::WithParamInterface<SLoginCase> {};

// A trade of the evening before is matched before a login after midnight, whatever the local
// clock says; the first trade after the login is announced.
TEST_P(TradeNoticesAtLogin, TheServersTimeAtTheLoginTellsTheTradesBeforeIt)
{
    StartPolling(GetParam().local, GetParam().serverDate, GetParam().serverTime, 1000);
    AnswerLast(std::string(kTradeColumns) + "600000,浦发银行,B,0,100,10.50,1050.00,20261218,93005,c1;"
                                            "600000,浦发银行,S,0,200,10.51,2102.00,20261218,234000,c2;");
    EXPECT_TRUE(DealTimes(*object).empty());
    Tick(30'000);
    AnswerLast(std::string(kTradeColumns) + "600000,浦发银行,S,0,300,10.52,3156.00,20261219,1600,c3;");
    EXPECT_EQ(DealTimes(*object), (std::vector<std::string>{"成交时间：20261219 00:16:00"}));
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, TradeNoticesAtLogin,
    ::testing::Values(SLoginCase{"afterMidnight", LocalTimeAt(2026, 12, 19, 0, 15, 0), 20261219, 1500},
                      SLoginCase{"localClockAnHourBehind", LocalTimeAt(2026, 12, 18, 23, 15, 0), 20261219, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradeNotices, NewIssueWinsOfTheCurrentAccountAreShownOnce)
{
    Recreate();
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_ACCOUNTSCHANGED, 0, 0);
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(SentText(0), "FUN=411547&TBL_IN=secuid,market,stkcode,issuetype;,,,;");
    std::string shown;
    presenter.RunNextDialog([&](CDialog& dialog) {
        auto* confirm = dynamic_cast<CConfirmDlg*>(&dialog);
        EXPECT_NE(confirm, nullptr);
        shown = confirm != nullptr ? confirm->Text() : "";
        return IDOK;
    });
    AnswerLast("FUN=411547&TBL_OUT=status,stkcode,stkname,stkfullname,hitqty,hitamt,matchdate;"
               "0,732001,新股,演示新股份有限公司,500,5120.00,20261215;"
               "1,732002,未中,,0,0,20261215;"
               "0,787001,短名,,1000,9800.00,20261214;");
    EXPECT_EQ(shown, "新股中签信息\r\n证券代码\t证券名称\t\t  中签数量\t中签金额\t中签日期\r\n"
                     "732001\t演示新股份有限公司      \t  500\t5120.00\t20261215\r\n"
                     "787001\t短名                    \t  1000\t9800.00\t20261214\r\n");

    // No winning row: no dialog.
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_ACCOUNTSCHANGED, 0, 0);
    AnswerLast("FUN=411547&TBL_OUT=status,stkcode;1,732002;");
    EXPECT_EQ(presenter.PendingAnswers(), 0u);
}

}  // namespace
}  // namespace tradeview_test

namespace tradeview_test {
namespace {

TEST_F(TradeNotices, TheUpdateCheckRunsTheUpdaterEachPeriodFromTheFirstLoginUntilAnUpdateIsReady)
{
    Recreate();
    const std::string updater = object->AppDir() + settings.GetUpdaterExeName();
    std::ofstream(updater) << "";
    std::vector<std::vector<std::string>> runs;
    tradeView->SetUpdaterLauncher(
        [&](const std::string& program, const std::vector<std::string>& arguments, const std::string&) {
            EXPECT_EQ(program, updater);
            runs.push_back(arguments);
            return true;
        });
    Tick(2 * 900'000);
    EXPECT_TRUE(runs.empty());  // not before a login

    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0);
    Tick(899'000);
    EXPECT_TRUE(runs.empty());
    Tick(1'000);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].back(), "/pwnd=" + std::to_string(HandleValue(tradeView->GetHwnd())));
    Tick(900'000);
    EXPECT_EQ(runs.size(), 2u);

    (void)plat::SendMessage(tradeView->GetHwnd(), WM_NARL_NOTIFY_DOWNLOAD_COMPLETE, 0, 0);
    Tick(2 * 900'000);
    EXPECT_EQ(runs.size(), 2u);
}

}  // namespace
}  // namespace tradeview_test
