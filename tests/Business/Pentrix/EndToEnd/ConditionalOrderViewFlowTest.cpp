// The conditional-order view as the program opens it: the central plug-in logged in to the
// trading-server peer with the demo account (the conditional-order edition), the stock
// plug-in started, and the view made under a shown window. The right query, the full download
// and the first group list go to the peer over the real channel.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"
#include "Business/Pentrix/EndToEnd/ConditionalOrderViewFixture.h"
#include "Business/Pentrix/EndToEnd/ScreenshotSettings.h"
#include "Business/Pentrix/EndToEnd/StockPluginStart.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"
#include "support/Waits.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace central_test;

namespace {

TEST_F(ConditionalOrderViewAgainstThePeer, OpensAfterTheDownloadAndAsksTheGroupList)
{
    Open();
    CRichesDataManagerEx* data = PolicyDataManager();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(PolicyTransferManager(), nullptr);
    EXPECT_EQ(stock->ConditionalOrderView(), conditional);
    EXPECT_FALSE(data->ProgressWindow()->IsWindowVisible());
    EXPECT_TRUE(parent.GetWidget()->isEnabled());
    EXPECT_TRUE(data->Clock().IsSynchronised());
    // The group list's answer means the peer has had the request.
    EXPECT_TRUE(PumpUntilOrCap([&] { return !conditional->GroupListPending(); }));
    EXPECT_GE(peer->CountReceived(503), 4u);
    EXPECT_GE(peer->CountReceived(6160), 1u);
    EXPECT_TRUE(presenter.Boxes().empty());

    conditional->Close();
    conditional = nullptr;
    EXPECT_EQ(PolicyDataManager(), nullptr);
    EXPECT_EQ(PolicyTransferManager(), nullptr);
    EXPECT_EQ(stock->ConditionalOrderView(), nullptr);
}

// One clock serves the demo's services, on the day the demo runs and on a day a test fixes: the
// date the conditional-order window submits for, the trading server's date and the fixtures'
// dates (the conditional-order book's group, today's orders of the session the day is in) agree.
class ConditionalOrderViewOnTheDay : public ConditionalOrderViewAgainstThePeer,
                                     public ::testing::WithParamInterface<bool> {
protected:
    ConditionalOrderViewOnTheDay()
    {
        if (!GetParam())
            day.reset();
    }
};

TEST_P(ConditionalOrderViewOnTheDay, TheWindowTheServerAndTheFixturesAgreeOnTheDay)
{
    // The day as the machine's clock gives it, read before and after so that a test across
    // midnight is seen.
    const auto local = [] {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        ::localtime_r(&now, &parts);
        return std::pair((parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday,
                         parts.tm_hour * 10000 + parts.tm_min * 100 + parts.tm_sec);
    };
    const auto before = local();
    conditional = new CViewWealthManageEx;
    conditional->InstallOwnWorker();
    ASSERT_EQ(conditional->Create(&hostView), TRUE);
    const int date = day ? day->first : before.first;
    const int time = day ? day->second : before.second;
    ASSERT_TRUE(day || local().first == before.first) << "the day changed during the test";

    // The trading server's day, as the program keeps it from 601.
    int serverDate = 0;
    int serverTime = 0;
    object->Manager()->GetServerDateTime(&serverDate, &serverTime);
    EXPECT_EQ(serverDate, date);
    // The conditional-order server's, and the date its window submits for: the day while it
    // trades and before 15:30, else the next weekday (the demo's holidays lie ten days on).
    CRichesDataManagerEx* data = PolicyDataManager();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Clock().Date(), static_cast<DWORD>(date));
    const auto weekday = [](int yyyymmdd) {
        std::tm parts{};
        parts.tm_year = yyyymmdd / 10000 - 1900;
        parts.tm_mon = yyyymmdd / 100 % 100 - 1;
        parts.tm_mday = yyyymmdd % 100;
        parts.tm_hour = 12;
        (void)std::mktime(&parts);
        return parts.tm_wday != 0 && parts.tm_wday != 6;
    };
    DWORD submit = static_cast<DWORD>(date);
    if (!weekday(date) || time >= 153000)
        do
            submit = AddDays(submit, 1);
        while (!weekday(static_cast<int>(submit)));
    EXPECT_EQ(data->Calendar().GetSubmitTradeDate(EGroupKind::Any), submit);
    // The fixtures' dates: the book's group of the day, the day's orders of the trading server
    // and the shareholders' meeting its voting reminder names, asked as the windows ask.
    int groupNo = 0;
    EXPECT_TRUE(PumpUntilOrCap(
        [&] { return CPolicyGroupManager::GetInstance().FindGroupNo(93000001, static_cast<DWORD>(date), groupNo); }));
    const auto ask = [&](const char* text, CTextTable& rows) {
        CWnd reply;
        unsigned id = 0;
        if (!reply.CreateMessageWindow())
            return;
        reply.OnMessage(WM_KYVERN_EVENT, [&](WPARAM wParam, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            std::string function;
            if (record->requestId == id && object->Manager()->ParseAnswer(record->data, &function, &rows, FALSE))
                id = 0;
            return 0;
        });
        const std::vector<BYTE> request = MakeTextRequestBuffer(text);
        if (object->Manager()->SendRequestDefault(&id, 2015, request.data(), static_cast<unsigned>(request.size()),
                                                  reply.GetSafeHwnd())) {
            EXPECT_TRUE(PumpUntilOrCap([&] { return id == 0; })) << text;
        }
        reply.DestroyWindow();
    };
    // The day's orders are of the last session that opened: before the open, the weekday before's.
    CTextTable orders;
    ask("FUN=410510&TBL_IN=fundid,count,poststr;100200300,100,;", orders);
    ASSERT_GE(orders.GetRowCount(), 2);
    for (int row = 1; row < orders.GetRowCount(); ++row)
        EXPECT_EQ(std::atoi(orders.GetValue(row, "orderdate")), peers::trading::SessionDate(date, time)) << row;
    // A meeting that ended before the day would remind the investor of a vote already closed.
    CTextTable meetings;
    ask("FUN=440001&TBL_IN=market,companycode,votecode;,,;", meetings);
    ASSERT_GE(meetings.GetRowCount(), 2);
    for (int row = 1; row < meetings.GetRowCount(); ++row) {
        EXPECT_LE(std::atoi(meetings.GetValue(row, "meetingdatebegin")), date) << row;
        EXPECT_GE(std::atoi(meetings.GetValue(row, "meetingdateend")), date) << row;
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Days, ConditionalOrderViewOnTheDay, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "fixedDay" : "today"; });

// The peer's book holds a buy group another client submitted today: opening the view rebuilds
// it in the local store on the view's own worker.
TEST_F(ConditionalOrderViewAgainstThePeer, OpeningRebuildsAGroupSubmittedElsewhere)
{
    conditional = new CViewWealthManageEx;
    conditional->InstallOwnWorker();
    ASSERT_EQ(conditional->Create(&hostView), TRUE);
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    int groupNo = 0;
    ASSERT_TRUE(PumpUntilOrCap([&] { return store.FindGroupNo(93000001, 20261215, groupNo); }))
        << (presenter.Boxes().empty() ? "" : presenter.Boxes()[0].text);
    const auto groups = store.Groups();
    const auto rebuilt = std::find_if(groups.begin(), groups.end(), [](const SPolicyGroup* group) {
        return group->Get(policy_group_field::kGroupId) == 93000001 && group->IsLive();
    });
    ASSERT_NE(rebuilt, groups.end());
    EXPECT_TRUE((*rebuilt)->IsBuy());
    EXPECT_EQ((*rebuilt)->ItemCount(), 2u);
    EXPECT_TRUE(presenter.Boxes().empty());
}

// The peer's book holds 400 more groups: the worker rebuilds them while the UI thread reloads
// the lists over and over, as its refreshes and timers do. The store has one owner, the UI
// thread: the worker hands its groups over and never touches the store, the code table, the
// calendar or the clock (run under ThreadSanitizer, this test reports any such touch).
class ConditionalOrderViewWithManyGroups : public ConditionalOrderViewAgainstThePeer {
protected:
    ConditionalOrderViewWithManyGroups()
    {
        for (int i = 0; i < kGroups; ++i)
            morePolicies += "group 100200300 20261215 " + std::to_string(94000000 + i) + " 1 1\n";
    }

    static constexpr int kGroups = 400;
};

TEST_F(ConditionalOrderViewWithManyGroups, RebuildsFourHundredGroupsWhileTheListsReload)
{
    conditional = new CViewWealthManageEx;
    conditional->InstallOwnWorker();
    ASSERT_EQ(conditional->Create(&hostView), TRUE);
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    const auto rebuilt = [&store] {
        int count = 0;
        for (const SPolicyGroup* group : store.Groups())
            count += group->IsLive() && group->Get(policy_group_field::kGroupId) >= 94000000 ? 1 : 0;
        return count;
    };
    int reloads = 0;
    ASSERT_TRUE(PumpUntilOrCap([&] {
        (void)conditional->ReloadPolicyLists();
        ++reloads;
        return rebuilt() == kGroups;
    })) << rebuilt()
        << " of " << kGroups << (presenter.Boxes().empty() ? "" : ": " + presenter.Boxes()[0].text);
    EXPECT_GT(reloads, 1);
    int groupNo = 0;
    EXPECT_TRUE(store.FindGroupNo(93000001, 20261215, groupNo)) << "the fixtures' own group too";
    EXPECT_TRUE(presenter.Boxes().empty());
}

// The store holds the current account's groups only: switched to an account with no groups on
// the server it holds none of the first one's, switched back it holds the first one's again;
// the stock plug-in's end saves and empties it.
TEST_F(ConditionalOrderViewAgainstThePeer, AnAccountSwitchLoadsThatAccountsGroups)
{
    conditional = new CViewWealthManageEx;
    conditional->InstallOwnWorker();
    ASSERT_EQ(conditional->Create(&hostView), TRUE);
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    int groupNo = 0;
    const auto holdsTheGroup = [&] { return store.FindGroupNo(93000001, 20261215, groupNo); };
    ASSERT_TRUE(PumpUntilOrCap(holdsTheGroup));

    ASSERT_NE(LogInToPeer(*object, peer->Port(), view.GetHwnd(), "100200310"), nullptr);
    ASSERT_EQ(object->Accounts().CurrentIndex(), 1);
    (void)conditional->SendMessage(::WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    EXPECT_FALSE(holdsTheGroup());
    EXPECT_TRUE(PumpUntilOrCap([&] { return !conditional->GroupListPending(); }));
    EXPECT_TRUE(store.Groups().empty());

    object->SetCurrAccSel(0);
    ASSERT_EQ(object->Accounts().CurrentIndex(), 0);
    (void)conditional->SendMessage(::WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    // A group the server holds is the server's to keep, not the files': it is back with the
    // server's list of the first account.
    EXPECT_TRUE(PumpUntilOrCap(holdsTheGroup));
    EXPECT_TRUE(presenter.Boxes().empty());

    conditional->Close();
    conditional = nullptr;
    StopStockPlugin(std::exchange(stock, nullptr));
    EXPECT_TRUE(store.Groups().empty());
}

// A group the investor saved and submitted keeps the number he saw when the view is closed and
// opened again, and so does the group the book held before. The investor's group was made at
// 09:15, so the server lists it before the book's.
TEST_F(ConditionalOrderViewAgainstThePeer, GroupNumbersStayWhenTheViewIsOpenedAgain)
{
    constexpr std::int32_t kBooks = 93000001;
    constexpr std::int32_t kMine = 91500000;
    constexpr DWORD kTue = policy_server_test::kTue;
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    const auto openAndList = [&] {
        conditional = new CViewWealthManageEx;
        conditional->InstallOwnWorker();
        ASSERT_EQ(conditional->Create(&hostView), TRUE);
        int number = 0;
        ASSERT_TRUE(PumpUntilOrCap(
            [&] { return !conditional->GroupListPending() && store.FindGroupNo(kBooks, kTue, number); }));
    };
    ASSERT_NO_FATAL_FAILURE(openAndList());
    int books = 0;
    ASSERT_TRUE(store.FindGroupNo(kBooks, kTue, books));

    SPolicyGroup group = policy_server_test::SubmittableBuyGroup(1, "A100200300");
    group.Set(policy_group_field::kGroupId, kMine);
    for (STradeSignalItem& item : group.Items())
        item.Set(signal_item_field::kGroupId, kMine);
    std::string text;
    ASSERT_TRUE(store.AddPolicyGroup(group, text, true)) << text;
    int mine = 0;
    ASSERT_TRUE(store.FindGroupNo(kMine, kTue, mine));
    EXPECT_EQ(mine, books + 1);
    ASSERT_TRUE(conditional->AddPolicyGroup(group, text)) << text;
    ASSERT_TRUE(PumpUntilOrCap([&] { return peer->PolicyGroupCount("100200300") == 2; }));
    (void)conditional->RefreshGroupData(0);
    ASSERT_TRUE(PumpUntilOrCap([&] { return !conditional->GroupListPending(); }));
    conditional->Close();
    conditional = nullptr;

    ASSERT_NO_FATAL_FAILURE(openAndList());
    (void)conditional->RefreshGroupData(0);
    ASSERT_TRUE(PumpUntilOrCap([&] { return !conditional->GroupListPending(); }));
    int booksAgain = 0;
    int mineAgain = 0;
    ASSERT_TRUE(store.FindGroupNo(kBooks, kTue, booksAgain));
    ASSERT_TRUE(store.FindGroupNo(kMine, kTue, mineAgain));
    EXPECT_EQ(booksAgain, books);
    EXPECT_EQ(mineAgain, mine);
    EXPECT_TRUE(presenter.Boxes().empty()) << presenter.Boxes().front().text;
}

// Not a check: with CALVOX_SCREENSHOT_DIR set (run under a virtual X server, the platform xcb),
// the view is shown against the peer and the screen saved as "conditional-order-<dpi>.png";
// CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
class ConditionalOrderViewScreens : public ConditionalOrderViewAgainstThePeer {
protected:
    void SetUp() override
    {
        if (!ReadScreenshotSettings(shots, {&host.dpi, &stockHost.dpi}))
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        // The size the view gets when the program opens on a 1024×768 screen: the frame takes the
        // screen's width and 720 × dpi / 96 of its height; the function tree (170 × dpi / 96), its
        // 3-pixel splitter and the title bar (30 × dpi / 96) take the rest.
        width = 1024 - 170 * host.dpi / 96 - 3;
        height = std::min(768, 720 * host.dpi / 96) - 30 * host.dpi / 96;
        ConditionalOrderViewAgainstThePeer::SetUp();
    }

    SScreenshotSettings shots;
};

TEST_F(ConditionalOrderViewScreens, TheViewWithItsManagerDialog)
{
    Open();
    // The stand-in main window would cover the view on the shot.
    stockHost.mainWindow.ShowWindow(SW_HIDE);
    EXPECT_TRUE(SaveSettledScreen(*parent.GetWidget(), shots, QStringLiteral("conditional-order")));
}

}  // namespace
