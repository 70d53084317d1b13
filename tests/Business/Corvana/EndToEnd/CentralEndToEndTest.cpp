// The central plug-in against the trading-server peer as the program runs it: the channel
// library bound from the program folder, a channel logged in with the demo account and taken
// into the session, requests through the manager, and the whole download after the login with
// every kind of item, the server clock and the public file. The demo fixtures are the peer's.
#include "Business/Corvana/Session/CCorvanaObject.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Login/CLoginDlg.h"
#include "Business/Corvana/Login/CLoginSequenceBackend.h"
#include "Business/Corvana/Login/LoginMessages.h"
#include "Business/Corvana/Notices/CMessageWnd.h"
#include "Business/Corvana/Notices/CNoticePopups.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeNotices.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Request/CTextTable.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"
#include "support/FakeClockScope.h"
#include "support/LocalTimes.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace central_test;

namespace {

constexpr std::int64_t kDemoFundAccount = 100200300;

// A business window as far as answers go: it keeps the body of each answer it is sent.
class CReplyWindow final : public CWnd {
public:
    CReplyWindow()
    {
        (void)CreateMessageWindow();
        OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            events.push_back(record->event);
            ids.push_back(record->requestId);
            codes.push_back(record->functionCode);
            bodies.emplace_back(record->data, record->data + record->dataLength);
            return 0;
        });
    }
    ~CReplyWindow() override { DestroyWindow(); }

    std::vector<int> events;
    std::vector<unsigned> ids;
    std::vector<WORD> codes;
    std::vector<std::vector<BYTE>> bodies;
};

class AgainstThePeer : public CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program(), {}, {}, kFakeClockDay);
        ASSERT_NE(peer, nullptr);
        // The downloads wait on the fake clock, which only the tests move: a peer that does
        // not answer ends them through the dialog after ten real seconds instead of never.
        m_cap.setSingleShot(true);
        QObject::connect(&m_cap, &QTimer::timeout, [this] {
            capped = true;
            progress.cancel = true;
        });
        m_cap.start(10'000);
    }

    void TearDown() override
    {
        CentralWithHost::TearDown();
        if (peer)
            peer->Stop();
        EXPECT_FALSE(capped) << "a wait ran into the real-time cap";
    }

    // The login as the login step runs it, with the view as the channel's event window.
    IKyvernHelper* LogIn() { return LogInToPeer(*object, peer->Port(), view.GetHwnd()); }

    [[nodiscard]] std::size_t TextRequests(const std::string& function) const
    {
        std::size_t count = 0;
        for (const peers::trading::SPeerReceived& r : peer->Received())
            if (r.header.code == 2015 && peers::trading::FunctionOf(std::string(RequestTextOf(r.body))) == function)
                ++count;
        return count;
    }

    FakeClockScope clock;
    ScriptedPresenter presenter;
    CStandInProgress progress;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    bool capped = false;

private:
    QTimer m_cap;
};

TEST_F(AgainstThePeer, ALoggedInChannelCarriesAManagerRequestAndItsAnswerIsParsed)
{
    CReplyWindow business;
    IKyvernHelper* channel = LogIn();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(object->Channels().Pending(), nullptr);
    EXPECT_EQ(object->GetCurrentChannel(), channel);
    EXPECT_TRUE(object->IsCurrentAccountLoggedIn());
    EXPECT_EQ(object->GetCurrentAccount()->FundAccount(0), kDemoFundAccount);

    unsigned id = 0;
    object->Manager()->SendFundQuery(&id, business.GetSafeHwnd());
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PumpUntilOrCap([&] { return !business.events.empty(); }));
    EXPECT_EQ(business.events[0], KyvernEventAnswer);
    EXPECT_EQ(business.ids[0], id);
    EXPECT_EQ(business.codes[0], 2015);

    std::string function;
    CTextTable table;
    ASSERT_TRUE(object->Manager()->ParseAnswer(business.bodies[0].data(), &function, &table, FALSE));
    EXPECT_EQ(function, "410502");
    ASSERT_EQ(table.GetRowCount(), 4) << "renminbi, Hong Kong and US dollars";
    EXPECT_STREQ(table.GetValue(1, "fundavl"), "185320.50");

    // The server got the head of login record 0 and the session's terminal text.
    const auto received = peer->Received();
    const auto request = std::find_if(received.rbegin(), received.rend(),
                                      [](const peers::trading::SPeerReceived& r) { return r.header.code == 2015; });
    ASSERT_NE(request, received.rend());
    SBizRequestHead head;
    ASSERT_TRUE(ReadBizRequestHead(request->body, head));
    EXPECT_EQ(head.customerId, 880001);
    EXPECT_EQ(head.branchCode, "0001");
    EXPECT_EQ(head.password, "123456");
    EXPECT_EQ(head.terminalText.rfind("PC;IIP=", 0), 0u) << head.terminalText;
    EXPECT_NE(head.terminalText.find(";100200300;OS="), std::string::npos) << head.terminalText;
    EXPECT_EQ(RequestTextOf(request->body), "FUN=410502&TBL_IN=fundid,moneytype,remark;,,;");

    // The shareholder list of the login step merges the accounts the server names.
    unsigned listId = 0;
    const std::vector<BYTE> list = MakeTextRequestBuffer("FUN=410501");
    ASSERT_TRUE(object->Manager()->SendRequestDefault(&listId, 2015, list.data(), static_cast<unsigned>(list.size()),
                                                      business.GetSafeHwnd()));
    ASSERT_TRUE(PumpUntilOrCap([&] { return business.events.size() == 2; }));
    ASSERT_TRUE(object->Manager()->ParseAnswer(business.bodies[1].data(), &function, &table, FALSE));
    object->MergeShareholderList(&table);
    EXPECT_EQ(object->GetCurrentAccount()->RecordCount(), 2);
}

TEST_F(AgainstThePeer, TheDownloadsAfterALoginFetchEveryKindOfItem)
{
    ASSERT_NE(LogIn(), nullptr);
    // As the login dialog runs them.
    CLoginSequenceBackend backend(object->Login(), *object);
    ASSERT_TRUE(backend.PostLoginDownloads(&progress));
    EXPECT_EQ(progress.texts.front(), "正在下载数据...");
    EXPECT_EQ(progress.texts.back(), "下载数据完成。");
    EXPECT_EQ(progress.texts.size(), 1 + 14 + 2 + 1 + 3 + 1u);
    EXPECT_EQ(TextRequests("410220"), 14u);
    EXPECT_EQ(TextRequests("410332"), 2u);
    EXPECT_EQ(TextRequests("410232"), 1u);
    EXPECT_EQ(peer->CountReceived(503), 3u);

    ITradeBusiWndManager& m = *object->Manager();
    EXPECT_STREQ(m.GetBsFlagName("B"), "买入");
    EXPECT_STREQ(m.GetMappedText("1"), "冻结");
    EXPECT_EQ(m.GetOrderStatusText('8'), "已成");
    EXPECT_STREQ(m.GetDictItemName("Bkhfxjb", "3"), "平衡型");
    EXPECT_TRUE(m.HasAccountRight("A100200300", "C"));
    EXPECT_FALSE(m.HasAccountRight("0100200300", "C"));
    const SSystemStatusInfo* status = m.GetSystemStatus();
    EXPECT_EQ(status->systemDate, 20260302);
    EXPECT_EQ(status->status, '0');
    // A copy: the packed record's time sits at an odd offset, where EXPECT_EQ's reference
    // to it would be misaligned.
    EXPECT_EQ(std::int32_t{status->systemTime}, 93000);
    EXPECT_STREQ(m.GetStockNameSuffix("688981", "1"), "-U");
    EXPECT_STREQ(m.GetStockNameSuffix("600000", "1"), "");
    EXPECT_TRUE(object->Downloads().CodeTable().Contains("BJHQ430047"));
    EXPECT_EQ(object->Downloads().CodeTable().Size(), 9u);

    // The risk tips, fetched with them and kept in the Settings folder in the code page.
    std::string kept;
    ASSERT_TRUE(plat::ReadWholeFile(Program() + "Settings/RiskTipInfo.ini", kept));
    std::string fixture;
    ASSERT_TRUE(plat::ReadWholeFile(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo/public/RiskTipInfo.ini",
                                    fixture));
    EXPECT_EQ(kept, plat::Utf8ToGbk(fixture));
    EXPECT_FALSE(progress.cancel);

    // The server's clock, then moved on by the fake one (last: a channel idle for that long is
    // closed for want of keep-alive answers).
    ASSERT_TRUE(object->RequestServerTime());
    clock.Advance(90'000);
    int date = 0;
    int time = 0;
    m.GetServerDateTime(&date, &time);
    EXPECT_EQ(date, 20260302);
    EXPECT_EQ(time, 93130);
}

TEST_F(AgainstThePeer, ASecondLoginFetchesNoDictionariesAndNoCodeTableItHasAlready)
{
    ASSERT_NE(LogIn(), nullptr);
    ASSERT_TRUE(object->PostLoginDownloads(&progress));
    ASSERT_NE(LogIn(), nullptr);
    EXPECT_EQ(object->Channels().Count(), 1u);
    ASSERT_TRUE(object->PostLoginDownloads(&progress));
    EXPECT_EQ(TextRequests("410220"), 14u);
    EXPECT_EQ(TextRequests("410332"), 4u);
    EXPECT_EQ(TextRequests("410232"), 2u);
    // The second requests bring back the version the server gave, so the tables stay as they are.
    const auto received = peer->Received();
    std::vector<std::string> versions;
    for (const auto& r : received)
        if (r.header.code == 503)
            versions.push_back(std::to_string(peers::trading::GetU32(r.body.data() + 6)));
    EXPECT_EQ(versions, (std::vector<std::string>{"0", "0", "0", "1", "1", "1"}));
    EXPECT_EQ(object->Downloads().CodeTable().Size(), 9u);
}

TEST_F(AgainstThePeer, AStatusThatNeverAnswersEndsTheLoginThirtySecondsAfterTheItemBefore)
{
    peer->SetSilentFunction("410232", true);
    presenter.AnswerNextBox(IDOK);
    ASSERT_NE(LogIn(), nullptr);
    WhenDownloadsWaitFor(*object, progress, "系统状态", [this] { clock.Advance(30'001); });
    EXPECT_FALSE(object->PostLoginDownloads(&progress));
    EXPECT_EQ(progress.texts.back(), "系统状态下载超时。");
    // The peer reads the request on its own thread, possibly after the downloads gave up.
    EXPECT_TRUE(peer->WaitFor([this] { return TextRequests("410232") >= 1; }));
    EXPECT_EQ(TextRequests("410232"), 1u);
}

TEST_F(AgainstThePeer, ASendThatFailsEndsTheDownloadsWithoutAText)
{
    IKyvernHelper* channel = LogIn();
    ASSERT_NE(channel, nullptr);
    // The channel is gone between the login and its downloads: nothing can be sent.
    object->Channels().Remove(kDemoFundAccount, channel);
    EXPECT_FALSE(object->PostLoginDownloads(&progress));
    EXPECT_EQ(progress.texts, std::vector<std::string>{"正在下载数据..."});
    EXPECT_EQ(TextRequests("410220"), 0u);
}

TEST_F(AgainstThePeer, AnErrorAnswerToTheCentralObjectsOwnRequestEndsItsWaitAtOnce)
{
    ASSERT_NE(LogIn(), nullptr);
    peer->SetError("PUB0001", 404, "没有这个文件");
    presenter.AnswerNextBox(IDOK);
    const std::uint64_t before = clock.Clock().TickMs();
    const std::string name = "RiskTipInfo.ini";
    EXPECT_EQ(object->DownloadPublicFile(&name, &progress), 0);
    EXPECT_EQ(clock.Clock().TickMs(), before);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "没有这个文件");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    EXPECT_FALSE(std::filesystem::exists(Program() + "Settings/RiskTipInfo.ini"));
}

// The login dialog against the peer as the investor meets it: the picture over the channel, the
// fields filled in and 登录 pressed; the downloads of the login wait on the fake clock, which only
// the test moves.
class LoginDialogAgainstThePeer : public CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program(), {}, {}, kFakeClockDay);
        ASSERT_NE(peer, nullptr);
        peer->SetHelloFlag(1);
        settings.SetServerList({SServerInfo{"peer", "127.0.0.1", peer->Port()}}, 0);
        settings.SetAutoChooseServer(false);
    }

    void TearDown() override
    {
        CentralWithHost::TearDown();
        if (peer)
            peer->Stop();
    }

    // Waits until the dialog takes the investor's fields (a picture of its own has come), fills
    // them in and presses 登录.
    static void LogInThrough(CLoginDlg& dialog)
    {
        ASSERT_TRUE(
            PumpUntilOrCap([&] { return dialog.AreControlsEnabled() && dialog.StatusText() == "获取验证码成功！"; }));
        auto* accounts = static_cast<QComboBox*>(dialog.GetDlgItem(CLoginDlg::kAccountId));
        accounts->setEditText(QStringLiteral("100200300"));
        dialog.PasswordEdit()->SetText("123456");
        dialog.SetDlgItemText(CLoginDlg::kCodeId, "1234");
        qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK))->click();
    }

    // Moves the clock past the item limit once the downloads wait for the rights alone, looking
    // from the event loop every millisecond (a minute at the most).
    void TimeOutTheRightsOnceTheRestCame(int triesLeft = 60'000)
    {
        QTimer::singleShot(1, [this, triesLeft] {
            const CDownloadList& list = object->Downloads().List();
            const bool restCame =
                !list.Empty() && std::all_of(list.Entries().begin(), list.Entries().end(),
                                             [](const SReqInfo& item) { return item.done || item.name == "股东权限"; });
            if (restCame && list.Head().name == "股东权限")
                clock.Advance(CPostLoginDownloads::kItemLimitMs + 1);
            else if (triesLeft > 0)
                TimeOutTheRightsOnceTheRestCame(triesLeft - 1);
        });
    }

    FakeClockScope clock;
    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
};

// The rights of the shareholder accounts never come: once their time is up the investor is told
// once, over the dialog, what did not come; the dialog takes a new try, which logs in, or its
// 取消, which ends it.
TEST_F(LoginDialogAgainstThePeer, ADownloadWithoutAnAnswerIsNamedOnceOverTheDialogWhichIsUsableAgain)
{
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "取消");
        peer->SetSilentFunction("410332", true);
        presenter.AnswerNextBox(IDOK);
        HWND dialogWindow{};
        bool usableAgain = false;
        presenter.RunNextDialog([&](CDialog& d) {
            auto& dialog = static_cast<CLoginDlg&>(d);
            dialogWindow = dialog.GetSafeHwnd();
            dialog.GetWidget()->show();
            LogInThrough(dialog);
            TimeOutTheRightsOnceTheRestCame();
            EXPECT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
            EXPECT_TRUE(PumpUntilOrCap([&] { return dialog.AreControlsEnabled(); }));
            usableAgain = dialog.IsModalRunning() && dialog.AreControlsEnabled();
            if (!retry) {
                qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDCANCEL))->click();
                return IDCANCEL;
            }
            peer->SetSilentFunction("410332", false);
            LogInThrough(dialog);
            EXPECT_TRUE(PumpUntilOrCap([&] { return !dialog.IsModalRunning(); }));
            return IDCANCEL;
        });
        const BOOL loggedIn = object->Login().ShowReloginDialog(0, 0);
        EXPECT_EQ(loggedIn, retry ? TRUE : FALSE);
        EXPECT_TRUE(usableAgain);
        ASSERT_EQ(presenter.Boxes().size(), retry ? 1u : 2u);
        const MessageBoxCall& box = presenter.Boxes().back();
        EXPECT_EQ(box.text, "没有收到服务器的应答：股东权限。\n登录没有完成，请重新登录。");
        EXPECT_EQ(box.owner, dialogWindow);
    }
}

// The server refuses the rights of each shareholder account: each refusal stands over the login
// dialog, settles its item at once, and the login goes on.
TEST_F(LoginDialogAgainstThePeer, RefusedDownloadsStandOverTheDialogAndTheLoginGoesOn)
{
    peer->SetError("410332", 1, "模拟服务器没有功能号410332的应答");
    presenter.AnswerNextBox(IDOK);
    presenter.AnswerNextBox(IDOK);
    HWND dialogWindow{};
    const std::uint64_t before = clock.Clock().TickMs();
    presenter.RunNextDialog([&](CDialog& d) {
        auto& dialog = static_cast<CLoginDlg&>(d);
        dialogWindow = dialog.GetSafeHwnd();
        dialog.GetWidget()->show();
        LogInThrough(dialog);
        EXPECT_TRUE(PumpUntilOrCap([&] { return !dialog.IsModalRunning(); }));
        return IDCANCEL;
    });
    EXPECT_TRUE(object->Login().ShowReloginDialog(0, 0));
    EXPECT_EQ(clock.Clock().TickMs(), before);
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    for (const MessageBoxCall& box : presenter.Boxes()) {
        EXPECT_EQ(box.text, "模拟服务器没有功能号410332的应答");
        EXPECT_EQ(box.owner, dialogWindow);
    }
}

}  // namespace

namespace {

// The trading screen in a frame, linked to the session, as host event 80000 makes it.
class TradingScreenAgainstThePeer : public AgainstThePeer {
protected:
    void SetUp() override
    {
        AgainstThePeer::SetUp();
        if (HasFatalFailure())
            return;
        frame = std::make_unique<tradeview_test::CStubFrame>();
        tradeView = new CTradeView(*object, {}, temp.File("win.ini"));
        object->SetTradeView(tradeView);
        (void)tradeView->Create(frame.get(), 0);
    }
    void TearDown() override
    {
        if (tradeView != nullptr)
            tradeView->Destroy();
        frame.reset();
        AgainstThePeer::TearDown();
    }
    void LoggedIn() { (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0); }
    // Whether the peer has had count requests of function and the trading screen waits for no
    // order scan or trade poll.
    bool Answered(const std::string& function, std::size_t count)
    {
        return PumpUntilOrCap([&] {
            return TextRequests(function) == count && tradeView->Requests().tradePoll == 0 &&
                   tradeView->Requests().orderScan == 0;
        });
    }

    std::unique_ptr<tradeview_test::CStubFrame> frame;
    CTradeView* tradeView = nullptr;
};

TEST_F(TradingScreenAgainstThePeer, ALostChannelEndsInTheReloginDialogAndASecondLoginOnTheSameScreen)
{
    IKyvernHelper* first = LogInToPeer(*object, peer->Port(), tradeView->GetHwnd());
    ASSERT_NE(first, nullptr);
    LoggedIn();
    ASSERT_TRUE(tradeView->MenusBuilt());
    const std::size_t pages = tradeView->TreeWnd()->Pages().size();

    presenter.AnswerNextBox(IDOK);
    IKyvernHelper* second = nullptr;
    std::int64_t proposed = 0;
    presenter.RunNextDialog([&](CDialog& dialog) {
        auto* login = dynamic_cast<CLoginDlg*>(&dialog);
        EXPECT_NE(login, nullptr);
        proposed = login != nullptr ? std::stoll(login->AccountText()) : 0;
        // The investor logs in again, as the dialog's OK does.
        peer->SetFault(peers::trading::PeerStage::Answers, peers::trading::PeerFault::None);
        second = LogInToPeer(*object, peer->Port(), tradeView->GetHwnd());
        return second != nullptr ? IDOK : IDCANCEL;
    });
    // The server drops the connection instead of answering the next request.
    peer->SetFault(peers::trading::PeerStage::Answers, peers::trading::PeerFault::Drop);
    unsigned id = 0;
    CReplyWindow business;
    object->Manager()->SendFundQuery(&id, business.GetSafeHwnd());
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    plat::ProcessPendingMessages();

    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "连接断开，资金账号：100200300！");
    EXPECT_EQ(proposed, kDemoFundAccount);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(object->GetCurrentChannel(), second);
    // The second login is a later one: the screen keeps its pages.
    EXPECT_EQ(tradeView->TreeWnd()->Pages().size(), pages);

    // The new channel carries requests again.
    object->Manager()->SendFundQuery(&id, business.GetSafeHwnd());
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(
        PumpUntilOrCap([&] { return !business.events.empty() && business.events.back() == KyvernEventAnswer; }));
}

}  // namespace

namespace {

TEST_F(TradingScreenAgainstThePeer, OpenOrdersAreCountedOnceAndOnlyTradesAfterTheLoginAreAnnounced)
{
    // Logged in at ten on the morning of 15 December.
    clock.Clock().SetLocalTime(LocalTimeAt(2026, 12, 15, 10, 0, 0));
    ASSERT_NE(LogInToPeer(*object, peer->Port(), tradeView->GetHwnd()), nullptr);
    // The server's clock at the login: ten as well, on the day of the peer's book.
    object->ServerClock().SetBase(kFakeClockDay.first, 100000);
    object->Downloads().SystemStatus()->status = '0';

    // The scan: two of the three orders are open, 600 and 100 shares.
    clock.Advance(1'000);
    ASSERT_TRUE(Answered("410510", 1));
    EXPECT_EQ(object->OpenOrderQuantity(), 700);

    // The first poll finds the book's trade of 09:30:05, matched before the login: no news. Its
    // shares were matched before the scan counted, so they are not taken off again.
    clock.Advance(29'000);
    ASSERT_TRUE(Answered("410512", 1));
    EXPECT_EQ(object->Notices().Window(CNoticePopups::Kind::Notice), nullptr);
    EXPECT_EQ(object->OpenOrderQuantity(), 700);
    EXPECT_EQ(tradeView->Notices().TradeCursor(), "20260302|000001");

    // One more trade, after the login: the next poll asks from the cursor, gets that trade alone,
    // announces it and takes its shares off.
    peer->SetAnswer("410512", "FUN=410512&TBL_OUT=trddate,stkcode,stkname,bsflag,matchtime,matchqty,matchprice,"
                              "matchamt,matchtype,poststr;20260302,600000,浦发银行,B,93005,400,10.20,4080.00,0,"
                              "20260302|000001;20261215,600519,贵州茅台,B,101500,100,1500.00,150000.00,0,"
                              "20261215|000002;");
    clock.Advance(30'000);
    ASSERT_TRUE(Answered("410512", 2));
    auto* deal = dynamic_cast<CMessageWnd*>(object->Notices().Window(CNoticePopups::Kind::Notice));
    ASSERT_NE(deal, nullptr);
    ASSERT_EQ(deal->Lines().size(), 6u);
    EXPECT_EQ(deal->Lines()[0], "证券名称：600519 贵州茅台");
    EXPECT_EQ(deal->Lines()[5], "成交时间：20261215 10:15:00");
    EXPECT_EQ(object->OpenOrderQuantity(), 600);
    EXPECT_EQ(tradeView->Notices().TradeCursor(), "20261215|000002");
    const auto received = peer->Received();
    const auto last = std::find_if(received.rbegin(), received.rend(), [](const peers::trading::SPeerReceived& r) {
        return r.header.code == 2015 && peers::trading::FunctionOf(std::string(RequestTextOf(r.body))) == "410512";
    });
    ASSERT_NE(last, received.rend());
    EXPECT_EQ(peers::trading::TableValue(std::string(RequestTextOf(last->body)), "poststr"), "20260302|000001");
}

}  // namespace

namespace {

// A login before the day's open on Friday 18 December, with the peer's clock and the program's
// at the same hour: the demo's trades of the day are Thursday's, matched before the login, so the
// trade poll announces none of them and its cursor is Thursday's.
struct SEarlyLogin {
    const char* name;
    WORD hour;
    WORD minute;
};

class EarlyLoginAgainstThePeer : public TradingScreenAgainstThePeer,
                                 public ::testing::WithParamInterface<SEarlyLogin> {};

TEST_P(EarlyLoginAgainstThePeer, NoTradeOfTheDemosDayIsAnnouncedAsNew)
{
    constexpr std::int32_t kFriday = 20261218;
    const SEarlyLogin& at = GetParam();
    peer->Stop();
    peer = StartDemoPeer(Program(), {}, {}, std::pair(kFriday, at.hour * 10000 + at.minute * 100));
    ASSERT_NE(peer, nullptr);
    clock.Clock().SetLocalTime(LocalTimeAt(2026, 12, 18, at.hour, at.minute, 0));
    ASSERT_NE(LogInToPeer(*object, peer->Port(), tradeView->GetHwnd()), nullptr);
    ASSERT_TRUE(object->RequestServerTime());  // the server's clock, as the downloads take it
    object->Downloads().SystemStatus()->status = '0';

    // The scan finds the open orders, so the poll asks for the day's trades.
    clock.Advance(1'000);
    ASSERT_TRUE(Answered("410510", 1));
    ASSERT_GT(object->OpenOrderQuantity(), 0);
    clock.Advance(29'000);
    ASSERT_TRUE(Answered("410512", 1));
    EXPECT_EQ(object->Notices().Window(CNoticePopups::Kind::Notice), nullptr) << "a fixture fill announced";
    EXPECT_EQ(tradeView->Notices().TradeCursor(), "20261217|000001");
}

const SEarlyLogin kEarlyLogins[] = {{"AtHalfPastMidnight", 0, 30}, {"AtEight", 8, 0}};

INSTANTIATE_TEST_SUITE_P(Friday, EarlyLoginAgainstThePeer, ::testing::ValuesIn(kEarlyLogins),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Each account of the demo's fixtures, logged in as the investor does at the program's start: the
// login dialog shown, the verification picture over the channel, the account, its password and
// the code typed, OK. Every download of the login is answered and the dialog ends with OK, the
// account's shareholder accounts in the session; the account made to be refused is refused with
// its reason and the dialog stays the investor's.
struct SDemoAccount {
    const char* account;
    const char* refusal;  // empty: logs in
};

class DemoAccountLogin : public AgainstThePeer, public ::testing::WithParamInterface<SDemoAccount> {};

TEST_P(DemoAccountLogin, TheLoginDialogLogsTheAccountInWithEveryDownload)
{
    const SDemoAccount& demo = GetParam();
    settings.SetServerList({SServerInfo{"demo", "127.0.0.1", peer->Port()}}, 0);
    settings.SetAutoChooseServer(false);
    peer->SetHelloFlag(1);  // the demo asks for a verification code, whose picture comes over the channel
    CWnd main;
    ASSERT_TRUE(main.CreateMessageWindow());
    host.mainWindow = main.GetSafeHwnd();
    const bool refused = *demo.refusal != '\0';
    if (refused)
        presenter.AnswerNextBox(IDOK);
    std::string status;
    bool usable = false;
    presenter.RunNextDialog([&](CDialog& dialog) {
        auto& login = dynamic_cast<CLoginDlg&>(dialog);
        // A login that never ends leaves the dialog through its Cancel after ten real seconds.
        QTimer cap;
        cap.setSingleShot(true);
        QObject::connect(&cap, &QTimer::timeout, [&] {
            capped = true;
            qobject_cast<QAbstractButton*>(login.GetDlgItem(IDCANCEL))->click();
        });
        cap.start(10'000);
        // On the screen, as the modal run shows it: the dialog connects and fetches the picture.
        login.ShowWindow(SW_SHOW);
        EXPECT_TRUE(PumpUntilOrCap([&] {
            return login.StatusText() == "获取验证码成功！" && login.AreControlsEnabled();
        })) << login.StatusText();
        qobject_cast<QComboBox*>(login.GetDlgItem(CLoginDlg::kAccountTypeId))->setCurrentIndex(0);
        qobject_cast<QComboBox*>(login.GetDlgItem(CLoginDlg::kAccountId))->setEditText(QString::fromUtf8(demo.account));
        login.PasswordEdit()->SetText("123456");
        login.SetDlgItemText(CLoginDlg::kCodeId, "1234");
        qobject_cast<QAbstractButton*>(login.GetDlgItem(IDOK))->click();
        EXPECT_TRUE(PumpUntilOrCap([&] {
            return !login.IsModalRunning() || (presenter.PendingAnswers() == 0 && login.AreControlsEnabled());
        }));
        status = login.StatusText();
        usable = login.IsModalRunning() && login.AreControlsEnabled();
        if (login.IsModalRunning())
            qobject_cast<QAbstractButton*>(login.GetDlgItem(IDCANCEL))->click();
        return login.GetModalResult();
    });
    const int result = object->Manager()->ShowLoginDialog();
    if (refused) {
        EXPECT_EQ(result, 0);
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_NE(presenter.Boxes()[0].text.find(demo.refusal), std::string::npos) << presenter.Boxes()[0].text;
        EXPECT_TRUE(usable) << "the dialog is the investor's again";
        EXPECT_EQ(object->GetCurrentAccount(), nullptr);
        return;
    }
    EXPECT_NE(result, 0) << status;
    EXPECT_EQ(status, "下载数据完成。");
    EXPECT_TRUE(presenter.Boxes().empty()) << presenter.Boxes().front().text;
    ASSERT_NE(object->GetCurrentAccount(), nullptr);
    const SAccountInfo& account = *object->GetCurrentAccount();
    EXPECT_EQ(account.FundAccount(0), std::stoll(demo.account));
    ASSERT_EQ(account.RecordCount(), 2);
    // Its own shareholder accounts, each with its rights downloaded.
    for (const std::string& secuid : {std::string("A") + demo.account, std::string("0") + demo.account})
        EXPECT_TRUE(object->Manager()->HasAccountRight(secuid.c_str(), "B")) << secuid;
    EXPECT_EQ(TextRequests("410332"), 2u);
}

const SDemoAccount kDemoAccounts[] = {
    {"100200300", ""},
    {"100200310", ""},
    {"100200320", ""},
    {"100200330", ""},
    {"100200399", "该资金账号已冻结，请联系营业部"},
};

INSTANTIATE_TEST_SUITE_P(Demo, DemoAccountLogin, ::testing::ValuesIn(kDemoAccounts),
                         [](const auto& info) { return std::string("Account") + info.param.account; });

}  // namespace
