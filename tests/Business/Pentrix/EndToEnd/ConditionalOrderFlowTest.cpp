// The conditional-order client against the trading-server peer's conditional-order book over a
// logged-in channel: a buy group submitted, read back page by page, stopped and seen stopped;
// the server's orders and holidays; the book's scripted misbehaviour reaching the window.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/EndToEnd/PolicyChannelManager.h"
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Platform/WaitProbe.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>

using policy_server_test::LoggingOrderManager;

namespace {

using policy_server_test::kTue;

// The book the peer starts with: two holidays, a group of two orders on the 15th, a group of
// fifteen on the 14th, and two placed orders that belong to group 93000001. The tests' expected
// counts rest on these lines, so a change here changes them too.
peers::trading::STradingServerPeerOptions BookOptions()
{
    peers::trading::STradingServerPeerOptions options;
    options.fixtures = kyvern_test::RigFixtures();
    // Fifteen orders make the 14th's history body 6080 bytes long, enough for the history test to
    // see more than one page.
    options.fixtures.policyBook = "holiday 20261225\nholiday 20270101\n"
                                  "group 100200300 20261215 93000001 1 2\n"
                                  "group 100200300 20261214 92000001 0 15\n"
                                  "order 100200300 20261215 1 93000001 1\n"
                                  "order 100200300 20261215 2 93000001 2\n";
    return options;
}

// Members are destroyed in reverse order of declaration: the client goes before the window, store
// and calendar it was given, and the channel manager before the rig whose helper it refers to.
// Keep a member below whatever it refers to.
class ConditionalOrderFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed login ends SetUp here and the test body is skipped, but TearDown still runs, so
        // it has to cope with a client that was never initialised.
        ASSERT_EQ(rig.ConnectAndLogin(), 1);
        manager = std::make_unique<CPolicyChannelManager>(*rig.helper);
        (void)serverClock.SetServerTime(kTue, 100000);
        // The calendar works from the clock it was built on, so the server time is set before the
        // trade date is worked out.
        calendar.UpdateTradeDate();
        store.SetDataManager(&calendar, &serverClock);
        store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        settings.LoadForAccount(AccountFolderScope::kFund);
        (void)store.LoadForAccount(AccountFolderScope::kFund);
        (void)window.CreateWidgetWindow(nullptr);
        client.Init(&window, manager.get());
        client.SetDataManager(&calendar);
        client.SetGroupStore(&store);
        // The channel's events arrive as window messages and the client sees them only through
        // this handler. Without it no answer would be recorded in its calls and the waits in
        // Called would run to their cap.
        window.OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return client.OnTradeEvent(w, l); });
    }
    void TearDown() override { client.ResetData(); }

    // Pumps messages until a recorded call begins with the prefix; rfind from position 0 matches
    // nowhere but at the start, so "history" would match "history:20261214". Calls are not cleared
    // here: a second wait for the same prefix would succeed at once on the earlier call.
    [[nodiscard]] bool Called(const std::string& prefix)
    {
        return PumpUntilOrCap([&] {
            return std::any_of(client.calls.begin(), client.calls.end(),
                               [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
        });
    }

    AccountFolderScope folders;
    kyvern_test::CKyvernChannelRig rig{BookOptions()};
    std::unique_ptr<CPolicyChannelManager> manager;
    ScriptedPresenter presenter;
    CPolicyClock serverClock;
    CTradeCalendar calendar{serverClock};
    CRichesManagerSetting settings;
    CPolicyGroupManager store{settings};
    CWidgetWnd window;
    LoggingOrderManager client;
    std::string text;
};

TEST_F(ConditionalOrderFlow, SubmitReadBackAndStopAGroup)
{
    SPolicyGroup group = policy_server_test::SubmittableBuyGroup(3, "A100200300");
    ASSERT_TRUE(client.AddPolicyGroup(group, text)) << text;
    ASSERT_TRUE(Called("addGroup"));
    EXPECT_EQ(rig.peer.PolicyGroupCount(kyvern_test::kAccount), 3u) << "the fixture's two groups and the new one";

    // One group a page: the list comes in two pages.
    ASSERT_TRUE(client.RequestPolicyGroupList(kTue, 0, 1, 0, text)) << text;
    // Both groups are read after this single wait, so the call has to stand for the whole list and
    // not for its first page.
    ASSERT_TRUE(Called("groupList"));
    std::vector<const STavroPolicyItem*> policies;
    ASSERT_TRUE(client.GetServerPolicyItems(93003099, policies));
    ASSERT_EQ(policies.size(), 3u);
    EXPECT_EQ(policies[2]->qty, 300);
    // The same vector goes from three entries to two, so the client must replace its content and
    // not append to it.
    ASSERT_TRUE(client.GetServerPolicyItems(93000001, policies));
    EXPECT_EQ(policies.size(), 2u);
    CRichesOrderManagerEx::GroupListRecord record;
    ASSERT_TRUE(client.GetPolicyGroupListItem(93003099, record));
    EXPECT_EQ(record[125 + 8], 10) << "running";

    ASSERT_TRUE(client.StopPolicyGroup(kTue, 93003099, text, false)) << text;
    // The answer is awaited before the peer's state is read, otherwise the check could run ahead
    // of the stop.
    ASSERT_TRUE(Called("stop"));
    EXPECT_EQ(rig.peer.PolicyGroupState(kyvern_test::kAccount, 93003099), 30);
    ASSERT_TRUE(client.RequestPolicyStatusList(kTue, 0, 100, 0, text)) << text;
    ASSERT_TRUE(Called("statusList"));
    // The group list is not requested again: the status list alone has to bring the stored record
    // from 10 to 30.
    ASSERT_TRUE(client.GetPolicyGroupListItem(93003099, record));
    EXPECT_EQ(record[125 + 8], 30) << "stopped";
    std::vector<CRichesOrderManagerEx::StatusElement> statuses;
    ASSERT_TRUE(client.GetPolicyStatusList(93003099, statuses));
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[0][11], 40) << "its policies cancelled";

    // The orders the server placed, and the holidays.
    ASSERT_TRUE(client.RequestExecGateOrders(true));
    ASSERT_TRUE(Called("orders"));
    std::vector<CRichesOrderManagerEx::ExecGateOrder> orders;
    ASSERT_TRUE(client.GetExecGateOrderList(93000001, orders));
    EXPECT_EQ(orders.size(), 2u);
    ASSERT_TRUE(client.RequestHolidayList());
    ASSERT_TRUE(Called("holidays"));
    EXPECT_EQ(client.Holidays(), (std::set<DWORD>{20261225, 20270101}));
}

// A past date's history comes in pages inside the request's wait, as the view reads it: a
// head with the body's length and MD5, the counts of orders and groups, then the body.
TEST_F(ConditionalOrderFlow, HistoryOfAPastDateInPages)
{
    ASSERT_TRUE(client.RequestHistoryPolicies(20261214, text, 0)) << text;
    // No wait is needed, as the request returns with the history complete. The exact comparison
    // also shows that several pages end in one call.
    EXPECT_EQ(client.calls, std::vector<std::string>{"history:20261214"});
    EXPECT_GE(rig.peer.CountReceived(5400), 2u) << "more than one page";
    const std::span<const BYTE> data = client.HistoryData();
    // Guards the fixed offsets below: 44 bytes of head and the 718 that precede the first group in
    // the body.
    ASSERT_GE(data.size(), 44u + 718u);
    // Offsets in the head: key at 0, body length at 16, MD5 at 20 to 35, order count at 36, group
    // count at 40; the body starts at 44.
    const std::uint32_t length = le::Get32(data.data() + 16);
    ASSERT_EQ(data.size(), 44u + length);
    const auto body = data.subspan(44);
    EXPECT_TRUE(std::equal(body.begin(), body.begin() + 8, data.begin())) << "the body starts with the key";
    std::array<BYTE, 16> digest{};
    unsigned digestLength = 0;
    // The digest covers the body alone, its leading key included, and none of the head.
    ASSERT_EQ(EVP_Digest(body.data(), body.size(), digest.data(), &digestLength, EVP_md5(), nullptr), 1);
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), data.begin() + 20));
    EXPECT_EQ(le::Get32(data.data() + 36), 0u) << "no orders that day";
    EXPECT_EQ(le::Get32(data.data() + 40), 1u) << "one group";
    const auto group = body.subspan(718);
    EXPECT_EQ(le::Get32(group.data() + 12), 92000001u);
    EXPECT_EQ(le::Get32(group.data() + 287), 15u);
    // 718 + 307 for the group + 15 orders of 337 each = 6080 bytes.
    EXPECT_EQ(body.size(), 718u + 307u + 15u * (322u + 15u));
}

TEST_F(ConditionalOrderFlow, ScriptedAnswersReachTheWindow)
{
    using peers::trading::PolicyScript;
    // Each script is set by request number, just before the request it is to spoil: 6160 is the
    // group list, 6161 the status list, 6120 one group's status, 6143 a cancellation.
    rig.peer.ScriptPolicyAnswer(6160, PolicyScript::PageOneByteLonger);
    presenter.AnswerNextBox(IDOK);
    ASSERT_TRUE(client.RequestPolicyGroupList(kTue, 0, 100, 0, text)) << text;
    ASSERT_TRUE(PumpUntilOrCap([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().text, "包解析错误-DealTradePolicyGroupBatchGet");

    rig.peer.ScriptPolicyAnswer(6161, PolicyScript::Reject);
    presenter.AnswerNextBox(IDOK);
    ASSERT_TRUE(client.RequestPolicyStatusList(kTue, 0, 100, 0, text)) << text;
    ASSERT_TRUE(PumpUntilOrCap([&] { return !client.messages.empty(); }));
    EXPECT_EQ(client.messages.back(), "模拟条件单服务器拒绝 错误号：-1");

    rig.peer.ScriptPolicyAnswer(6120, PolicyScript::ErrorAnswer);
    presenter.AnswerNextBox(IDOK);
    ASSERT_TRUE(client.RequestPolicyGroupStatus(kTue, 93000001, text)) << text;
    // Two messages, not three: the parse error above was shown in a box without being recorded
    // among the client's messages.
    ASSERT_TRUE(PumpUntilOrCap([&] { return client.messages.size() == 2; }));
    EXPECT_EQ(client.messages.back(), "条件单状态请求已提交，证券系统返回的原因：\r\n模拟条件单服务器出错");
    // None of the three spoiled answers may be reported to the window as a finished request.
    EXPECT_TRUE(client.calls.empty());

    // A server that keeps silent about a cancellation: the wait gives up after its 5 s. The
    // clock moves once the wait has read its start, which may come after the peer's receipt.
    rig.peer.ScriptPolicyAnswer(6143, PolicyScript::Silent);
    const std::uint64_t deadlinesBefore = plat::PumpDeadlinesSet();
    // Armed beforehand because the cancellation below blocks this thread until its wait ends. The
    // count of deadlines is taken earlier still, so that only a deadline set by this wait can
    // release the clock.
    rig.AdvanceWhen(
        [this, deadlinesBefore] {
            return rig.peer.CountReceived(6143) == 1 && plat::PumpDeadlinesSet() > deadlinesBefore;
        },
        5'000);
    EXPECT_FALSE(client.CancelPolicyAndWait(kTue, 93000001, 1, text, 1));
    EXPECT_EQ(text, "取消条件单请求超时");
    rig.Join();
}

}  // namespace
