/*
 * Runs the data manager's full download, its refresh and its policy right query, and checks the
 * requests sent, their order and paging, the result and the progress window. Requests collect in
 * peer.sent; a test sets override_ to take some of them over, returning true for a request it
 * deals with and false to leave it to the fixture. The tested calls return when their wait is
 * over, so whatever has to happen during a wait is queued with Later beforehand or from within the
 * override. Time-outs come from advancing the fake clock, not from real waiting.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Business/Pentrix/ConditionalOrder/Engine/DataManagerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Records/SPolicyUserInfo.h"

#include <algorithm>

namespace {

using namespace data_manager_test;

// Reads up to the first zero byte, so the text at this offset has to end inside the body.
std::string BodyText(const std::vector<BYTE>& body, std::size_t at)
{
    return reinterpret_cast<const char*>(body.data() + at);
}

long CountOf(const std::vector<std::string>& whats, const char* what)
{
    return std::ranges::count(whats, std::string(what));
}

class FullDownload : public DataManagerFixture {};

TEST_F(FullDownload, AsksInOrderAndEndsHiddenWithEverythingHeld)
{
    // 1 means that all data arrived; the tests below expect 0 for a time-out, a failure and a
    // closed window alike.
    EXPECT_EQ(data->RequestAllDataNeeded(), 1);
    EXPECT_EQ(peer.Whats(),
              (std::vector<std::string>{"6105", "6152", "410502", "410503", "6151", "503", "503", "503", "503"}));
    const SentData& user = peer.sent[0];
    ASSERT_EQ(user.body.size(), kPolicyUserInfoSize);
    EXPECT_EQ(BodyText(user.body, 0), "secret");
    EXPECT_EQ(BodyText(user.body, 438), "QORBTO");
    // Opening information first, then the code tables, Shanghai before Shenzhen.
    const std::pair<const char*, WORD> items[] = {{"SHHQ", 5}, {"SZHQ", 5}, {"SHHQ", 6}, {"SZHQ", 6}};
    for (std::size_t i = 0; i < 4; ++i) {
        // The first five requests are the single ones listed above, so the four static requests
        // stand at indexes 5 to 8.
        const std::vector<BYTE>& body = peer.sent[5 + i].body;
        ASSERT_EQ(body.size(), kStaticRequestSize);
        // The length is given because the four letters are followed directly by the type word, not
        // necessarily by a zero byte.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data()), 4), items[i].first);
        EXPECT_EQ(le::Get16(body.data() + 4), items[i].second);
    }
    EXPECT_EQ(data->ServerVersion(), "1.2.3.4");
    // 1 January 2027 is a Friday, so a weekend rule alone would not make it a day without trading.
    EXPECT_FALSE(calendar.IsTradingDay(20270101));
    EXPECT_FALSE(data->ProgressWindow()->IsWindowVisible());
    EXPECT_TRUE(host.mainWindow.IsWindowEnabled());
    EXPECT_FLOAT_EQ(data->GetHoldingLastPrice("600001"), 10.5f);
    EXPECT_EQ(data->GetHoldingAvailable("600001"), 100);
    EXPECT_EQ(data->GetHoldingAvailable("600002"), 0);
}

TEST_F(FullDownload, WithoutAnAnswerGivesUpAfter180Seconds)
{
    // The holidays never come.
    override_ = [this](const SentData& request) {
        // Only the holiday request is held back. Returning true without an answer keeps the
        // download waiting for it.
        if (request.what != "6151")
            return false;
        // The clock can't be moved after the call, which blocks, so the jump is queued. It comes
        // in two turns of the loop: 179,999 ms stay just under the limit, and the last millisecond
        // reaches 180,000.
        Later([this] {
            fake.Advance(179'999);
            Later([this] { fake.Advance(1); });
        });
        return true;
    };
    EXPECT_EQ(data->RequestAllDataNeeded(), 0);
    // After a time-out the window stays open to show the reason, unlike after a success or a close
    // by the user.
    EXPECT_TRUE(data->ProgressWindow()->IsWindowVisible());
    EXPECT_EQ(data->ProgressWindow()->Text(), "所需数据未全部下载完成，请重试--数据下载超时！");
}

TEST_F(FullDownload, HidingTheWindowEndsWithTheResultSoFar)
{
    override_ = [this](const SentData& request) {
        if (request.what != "6151")
            return false;
        // The close message arrives while the call is waiting. The holidays are still missing at
        // that point, so the result so far is 0.
        Later([this] { (void)data->ProgressWindow()->SendMessage(WM_CLOSE); });
        return true;
    };
    EXPECT_EQ(data->RequestAllDataNeeded(), 0);
    EXPECT_FALSE(data->ProgressWindow()->IsWindowVisible());
    EXPECT_TRUE(host.mainWindow.IsWindowEnabled());
}

// The ways the plug-in goes away under a wait: its host's main window, its object, its host.
class PluginGoing : public DataManagerFixture {
protected:
    enum class EGone { MainWindow, Object, Host };
    static constexpr EGone kAllWays[] = {EGone::MainWindow, EGone::Object, EGone::Host};

    void SetUp() override
    {
        DataManagerFixture::SetUp();
        // The object is also registered globally, so the pointer kept here and the registered one
        // have to be changed together.
        object = new CPentrixObject(SPentrixDialogFactories{});
        SetPentrixObject(object);
    }
    void TearDown() override
    {
        // Deleting null does nothing, so this also holds while the object is gone. The
        // registration is cleared before the base fixture is torn down, leaving no pointer to the
        // deleted object for later tests.
        delete object;
        SetPentrixObject(nullptr);
        DataManagerFixture::TearDown();
    }
    // Goes away on the next turn of the loop; a wait that does not see it runs into its
    // deadline instead.
    void GoLater(EGone way, std::uint32_t deadlineMs)
    {
        // Queued ahead of the clock jump below, so that a wait which notices the loss is over
        // before its deadline passes.
        Later([this, way] {
            switch (way) {
            case EGone::MainWindow: host.mainWindow.DestroyWindow(); break;
            case EGone::Object:
                // The null pointer tells Restore to create a new object and keeps TearDown from
                // deleting this one a second time.
                delete object;
                object = nullptr;
                break;
            case EGone::Host: SetPentrixHost(nullptr); break;
            }
        });
        Later([this, deadlineMs] { fake.Advance(deadlineMs); });
    }

    // Brings back what the last way took, with a fresh data manager, for the next way.
    void Restore()
    {
        // A wait that ended early leaves its clock jump in the queue. It has to run now, or it
        // would strike during the next round's wait.
        QCoreApplication::processEvents();
        data = std::make_unique<CRichesDataManagerEx>(&peer, clock, calendar, settings, nullptr);
        // The window and the object are created again only if they are gone, since each way takes
        // just one of the three.
        if (host.mainWindow.GetSafeHwnd() == kNullHwnd)
            host.CreateMainWindow();
        if (object == nullptr) {
            object = new CPentrixObject(SPentrixDialogFactories{});
            SetPentrixObject(object);
        }
        SetPentrixHost(&host);
    }

    CPentrixObject* object = nullptr;
};

TEST_F(PluginGoing, DownloadsEndAtOnceWithoutATimeOut)
{
    for (const EGone way : kAllWays) {
        // Set again in each round, because the lambda holds its way by value.
        override_ = [this, way](const SentData& request) {
            if (request.what != "6151")
                return false;
            GoLater(way, kDownloadLimitMs);
            return true;
        };
        EXPECT_EQ(data->RequestAllDataNeeded(), 0) << static_cast<int>(way);
        EXPECT_FALSE(data->ProgressWindow()->IsWindowVisible()) << static_cast<int>(way);
        // An empty text tells this ending from a time-out, which would have left its message in
        // the window.
        EXPECT_EQ(data->ProgressWindow()->Text(), "") << static_cast<int>(way);
        Restore();
    }
}

TEST_F(PluginGoing, RightQueryEndsAtOnceWithoutATimeOut)
{
    for (const EGone way : kAllWays) {
        // Takes over whatever the query sends and never answers, so only the loss or the deadline
        // can end the wait.
        override_ = [this, way](const SentData&) {
            GoLater(way, kRightQueryLimitMs);
            return true;
        };
        // Filled beforehand, so the check below proves that the query empties the text even when
        // it ends without a message.
        std::string error = "left over";
        EXPECT_EQ(data->QueryPolicyRight(&error), 0) << static_cast<int>(way);
        EXPECT_EQ(error, "") << static_cast<int>(way);
        Restore();
    }
}

TEST_F(FullDownload, HoldingsAskTheNextPageAfterAFullPageOnly)
{
    for (const int rows : {100, 99}) {
        // 100 rows make a full page, so a second request follows with the cursor "r100"; 99 rows
        // show that nothing is left, and the first request stays the only one.
        holdingsRows = rows;
        // Requests pile up over several calls; without this the second round would count the
        // cursors of the first as well.
        peer.sent.clear();
        EXPECT_EQ(data->RequestAllDataNeeded(), 1) << rows;
        std::vector<std::string> cursors;
        for (const SentData& s : peer.sent)
            if (s.what == "410503")
                cursors.push_back(s.cursor);
        const std::vector<std::string> expected =
            rows == 100 ? std::vector<std::string>{"", "r100"} : std::vector<std::string>{""};
        EXPECT_EQ(cursors, expected);
        ASSERT_NE(data->Holdings(), nullptr);
        // The row count is one above the rows answered, 101 for 100 and 100 for 99, so the
        // additional page request leaves no trace in the table.
        EXPECT_EQ(data->Holdings()->GetRowCount(), rows + 1);
    }
}

TEST_F(FullDownload, AFailedStepKeepsTheWindowWithItsText)
{
    // An error answer carries its text from byte 8; a rejection its number at 0 and its text
    // from byte 20, and it is also shown in a box.
    for (const WORD code : {WORD{2009}, WORD{6100}}) {
        // A fresh manager for each code, so that the second round can't pass on the window text of
        // the first.
        data = std::make_unique<CRichesDataManagerEx>(&peer, clock, calendar, settings, nullptr);
        override_ = [this, code](const SentData& request) {
            if (request.what != "6152")
                return false;
            // The zeroed head puts the text where its kind of answer has it: at byte 8 for 2009,
            // at byte 20 for 6100.
            std::vector<BYTE> body(code == 2009 ? 8 : 20, 0);
            // Written for both codes, but the number shows up only in the box of the rejection.
            le::Put32(body.data(), 77);
            // The text travels as GBK while the expected strings are UTF-8, so the manager has to
            // convert it. The zero byte added below ends it.
            const std::string text = plat::Utf8ToGbk("时间服务不可用");
            body.insert(body.end(), text.begin(), text.end());
            body.push_back(0);
            Answer(request, code, body);
            return true;
        };
        // The reply to the box has to be ready before the call, because the box opens while the
        // call is still running.
        if (code == 6100)
            presenter.AnswerNextBox(IDOK);
        EXPECT_EQ(data->RequestAllDataNeeded(), 0) << code;
        EXPECT_TRUE(data->ProgressWindow()->IsWindowVisible()) << code;
        EXPECT_EQ(data->ProgressWindow()->Text(), "所需数据未全部下载完成，请重试--时间服务不可用\r\n") << code;
    }
    // Counted over both rounds: a single box means that the 2009 answer opened none.
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "时间服务不可用 错误号：77");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
}

TEST_F(FullDownload, AFailedStaticRequestEndsTheWaitWithItsText)
{
    override_ = [this](const SentData& request) {
        // Byte 4 is the low byte of the type word, so this takes the type 6 requests of both
        // markets and leaves those of type 5 to the fixture.
        if (request.what != "503" || request.body[4] != 6)
            return false;
        std::vector<BYTE> body(20, 0);
        const std::string text = plat::Utf8ToGbk("代码表不可用");
        body.insert(body.end(), text.begin(), text.end());
        body.push_back(0);
        // The failure comes back under code 504, not under the 503 of the request, with its text
        // from byte 20.
        Answer(request, 504, body);
        return true;
    };
    EXPECT_EQ(data->RequestAllDataNeeded(), 0);
    EXPECT_EQ(data->ProgressWindow()->Text(), "所需数据未全部下载完成，请重试-- 代码表不可用\r\n代码表不可用\r\n");
}

class Refresh : public DataManagerFixture {};

TEST_F(Refresh, RunsEveryStepAndWalksBackInHundredDayWindows)
{
    // 250 days need three windows: two full steps of a hundred days and a shorter rest that begins
    // at the transfer date.
    const DWORD transfer = AddDays(kTue, -250);
    settings.SetTransferInfo(transfer, 0);
    std::string error = "old";
    EXPECT_EQ(data->RequestPolicyData(&error), 1);
    EXPECT_EQ(error, "");
    EXPECT_EQ(data->State(), EDownloadState::Complete);
    const std::vector<std::string> whats = peer.Whats();
    const std::vector<std::string> firstOfEach{"410502", "410503", "410512", "411513", "411520", "6131"};
    // Keeps the first appearance of each code, which gives the order of the steps without the
    // repeats from paging.
    std::vector<std::string> order;
    for (const std::string& w : whats)
        if (std::ranges::find(order, w) == order.end())
            order.push_back(w);
    EXPECT_EQ(order, firstOfEach);
    // Each window is paged until a page adds no row: two requests a window.
    EXPECT_EQ(CountOf(whats, "411513"), 6);
    EXPECT_EQ(CountOf(whats, "411520"), 6);
    std::vector<std::pair<DWORD, DWORD>> windows;
    // An empty poststr marks the first page of a window; the later pages carry the same dates and
    // would list the window twice.
    for (const SentData& s : peer.sent)
        if (s.what == "411513" && RequestField(s.text, "poststr").empty())
            windows.emplace_back(std::stoul(RequestField(s.text, "strdate")),
                                 std::stoul(RequestField(s.text, "enddate")));
    // The windows run from the newest to the oldest and share no day: each ends the day before the
    // previous one begins. The last is cut off at the transfer date, 250 days back, instead of
    // reaching 300.
    const std::vector<std::pair<DWORD, DWORD>> expected{
        {AddDays(kTue, -100), kTue}, {AddDays(kTue, -200), AddDays(kTue, -101)}, {transfer, AddDays(kTue, -201)}};
    EXPECT_EQ(windows, expected);
    EXPECT_EQ(RequestField(peer.sent.back().text, "fundid"), "");
    // Each three matches the windows of one kind of past trades, not its six requests, so further
    // pages don't move the maximum of 11.
    EXPECT_EQ(data->ProgressWindow()->Maximum(), 5 + 3 + 3);
    EXPECT_EQ(data->HistoryTrades().GetRowCount(), 4);
    EXPECT_FALSE(data->ProgressWindow()->IsWindowVisible());
}

TEST_F(Refresh, WithoutATransferDateSkipsTradesOfThePast)
{
    // The error text is optional, so null is passed here. With no transfer date set, neither
    // 411513 nor 411520 is sent.
    EXPECT_EQ(data->RequestPolicyData(nullptr), 1);
    EXPECT_EQ(peer.Whats(), (std::vector<std::string>{"410502", "410503", "410512", "6131"}));
}

TEST_F(Refresh, TodaysTradesAskTheNextPageAfterAFullPage)
{
    for (const int rows : {100, 99}) {
        todayRows = rows;
        peer.sent.clear();
        ASSERT_EQ(data->RequestPolicyData(nullptr), 1) << rows;
        std::vector<std::string> cursors;
        for (const SentData& s : peer.sent)
            if (s.what == "410512")
                cursors.push_back(RequestField(s.text, "poststr"));
        // The same page limit as for the holdings, but here the cursor travels inside the request
        // text as poststr instead of in a field of its own.
        const std::vector<std::string> expected =
            rows == 100 ? std::vector<std::string>{"", "t100"} : std::vector<std::string>{""};
        EXPECT_EQ(cursors, expected);
        EXPECT_EQ(data->TodayTrades().GetRowCount(), rows + 1) << "the empty last page keeps the rows";
    }
}

TEST_F(Refresh, TimeOutAndErrorStopWithTheirTexts)
{
    struct Case {
        const char* what;
        bool timeout;
        EDownloadState state;
        const char* text;
    };
    // These break the refresh at its second, its third and its last request; a late failure must
    // give 0 just as an early one does.
    const Case cases[] = {{"410503", true, EDownloadState::TimedOut, "数据下载超时。"},
                          {"410512", false, EDownloadState::Failed, "数据下载错误。"},
                          {"6131", false, EDownloadState::Failed, "数据下载错误。"}};
    for (const Case& c : cases) {
        data = std::make_unique<CRichesDataManagerEx>(&peer, clock, calendar, settings, nullptr);
        override_ = [&](const SentData& request) {
            if (request.what != c.what)
                return false;
            // The twelve zero bytes leave the text at byte 8 empty, and the caller gets the fixed
            // message for a failed download.
            if (c.timeout)
                TimeOut(request);
            else
                Answer(request, 2009, std::vector<BYTE>(12, 0));
            return true;
        };
        std::string error;
        EXPECT_EQ(data->RequestPolicyData(&error), 0) << c.what;
        EXPECT_EQ(data->State(), c.state) << c.what;
        EXPECT_EQ(error, c.text) << c.what;
        // The window shows the same message as the error string, behind its fixed opening words.
        EXPECT_EQ(data->ProgressWindow()->Text(), std::string("所需数据未全部下载完成，请重试--") + c.text);
    }
}

// Groups of today whose orders came from the server have their status asked, one request each.
class RefreshStatus : public DataManagerFixture {
protected:
    void AddGroup(std::int32_t id, bool fromServer)
    {
        // One buy item is enough: the server mark on the first item is what separates the groups
        // that are asked from the one that is not.
        SPolicyGroup group = Group(0, id, kTue, {BuyItem("600000", 100000, 100)});
        if (fromServer)
            group.Items()[0].Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
        std::string error;
        // A failed assertion leaves just this helper and not the test that called it.
        ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
    }
    static std::vector<BYTE> StatusAnswer(std::int32_t id)
    {
        // One status record: 175 bytes of head, a record count of four bytes at 175, then 198
        // bytes of record from 179 on, 377 in all. Inside the record the group's id stands at byte
        // 4.
        std::vector<BYTE> body(175 + 4 + 198, 0);
        le::Put32(body.data() + 175, 1);
        le::Put32(body.data() + 179 + 4, static_cast<DWORD>(id));
        le::Put16(body.data() + 179 + 8, 1);
        return body;
    }

    // Declared before the store, so the account folder is set up first and is removed after the
    // store is gone.
    AccountFolderScope folders;
    CPolicyGroupManager store{settings};
};

TEST_F(RefreshStatus, WaitsForEveryGroupBeforeTheExecutionRecords)
{
    store.SetDataManager(&calendar, &clock);
    store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
    settings.LoadForAccount(AccountFolderScope::kFund);
    ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
    AddGroup(93000001, true);
    AddGroup(93000002, true);
    AddGroup(93000003, false);
    // Replaces the fixture's manager with one that is given the store, whose groups lead to the
    // status requests.
    data = std::make_unique<CRichesDataManagerEx>(&peer, clock, calendar, settings, &store);
    std::vector<std::int32_t> asked;
    std::vector<EDownloadState> statesAfterFirst;
    override_ = [&](const SentData& request) {
        if (request.what != "6120")
            return false;
        // The request body starts with the group's date in four bytes, followed by its id.
        const auto id = static_cast<std::int32_t>(le::Get32(request.body.data() + 4));
        asked.push_back(id);
        EXPECT_EQ(le::Get32(request.body.data()), kTue);
        // The first request is answered at once and the second a turn of the loop later, which
        // opens a gap in which one of two answers is in.
        if (asked.size() == 1) {
            Answer(request, 6120, StatusAnswer(id));
        } else {
            // The second answer comes only after the first one has been handled.
            Later([this, request, id, &statesAfterFirst] {
                // Runs after the override has returned, hence the captured copy of the request.
                // The state recorded here must still be StatusRequested, as one answer out of two
                // may not let the refresh go on.
                statesAfterFirst.push_back(data->State());
                Answer(request, 6120, StatusAnswer(id));
            });
        }
        return true;
    };
    ASSERT_EQ(data->RequestPolicyData(nullptr), 1);
    // 93000003 lacks the server mark and so is never asked about.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{93000001, 93000002}));
    EXPECT_EQ(statesAfterFirst, std::vector<EDownloadState>{EDownloadState::StatusRequested});
    EXPECT_EQ(data->Statuses().size(), 2u);
    const std::vector<std::string> whats = peer.Whats();
    EXPECT_EQ(whats.back(), "6131");
}

using RightQuery = DataManagerFixture;

TEST_F(RightQuery, GrantedRefusedAndTimedOut)
{
    // Number 0 together with a row under the two named columns is the granted case.
    override_ = [this](const SentData& request) {
        AnswerRight(request, 0, "FUN=KCRM.15420505&TBL_OUT=khbh,cpdm;12345,300094;");
        return true;
    };
    std::string error;
    EXPECT_EQ(data->QueryPolicyRight(&error), 1);
    ASSERT_EQ(peer.sent.back().what, "15001");
    // The query's own text starts at byte 20 of the body and has to contain the number that also
    // stands in the answered row.
    EXPECT_NE(BodyText(peer.sent.back().body, 20).find("12345"), std::string::npos);

    // Any table is missing here: the number 5 and the plain text are both built into the error
    // message.
    override_ = [this](const SentData& request) {
        AnswerRight(request, 5, "账户状态异常");
        return true;
    };
    EXPECT_EQ(data->QueryPolicyRight(&error), 0);
    EXPECT_EQ(error, "查询用户条件单权限失败：ErrCode=5;账户状态异常");

    override_ = [this](const SentData&) {
        // No answer is given; the queued jump reaches the limit while the query waits, and the
        // time-out has its own message, apart from that of a refusal.
        Later([this] { fake.Advance(kRightQueryLimitMs); });
        return true;
    };
    EXPECT_EQ(data->QueryPolicyRight(&error), 0);
    EXPECT_EQ(error, "查询用户条件单权限超时！");
}

}  // namespace
