// The voting reminder as the trading view runs it, against the trading-server peer: the demo
// server holds one meeting (600000, from 1 April) that the demo accounts hold and have not
// voted on, on a Monday morning. The checks start on the platform's timers, on the injected
// clock.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Business/Corvana/VoteReminder/CEditTipsDlg.h"
#include "Business/Corvana/VoteReminder/CVoteReminder.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/ProfileFile.h"
#include "Platform/WindowMessages.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"
#include "support/FakeClockScope.h"
#include "support/Waits.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tradeview_test {
namespace {

class VoteReminderAgainstThePeer : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        peer = central_test::StartDemoPeer(Program(), {}, {}, central_test::kFakeClockDay);
        ASSERT_NE(peer, nullptr);
        LogIn("100200300");
    }
    void TearDown() override
    {
        TradeViewFixture::TearDown();
        if (peer)
            peer->Stop();
    }
    void LogIn(const std::string& account)
    {
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), tradeView->GetHwnd(), account), nullptr);
        accounts.push_back(std::stoll(account));
        plat::ProcessPendingMessages();
        // The login is complete: the view plans its check.
        (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0);
    }
    // Moves the clock on in steps every channel lives through: a request answered at each step
    // keeps the current account's from being closed for silence; each step is longer than a
    // channel waits before its keep-alive, so every other channel sends one, and the step ends
    // only when that channel has read the peer's answer (the peer counts the keep-alives in it),
    // since the channels' workers see the clock on their own threads.
    void Pass(std::uint64_t ms)
    {
        constexpr std::uint64_t kStep = 10'001;
        for (std::uint64_t passed = 0; passed < ms; passed += kStep) {
            const std::int64_t current = object->GetCurrentAccount()->FundAccount(0);
            std::vector<std::pair<IKyvernHelper*, int>> others;
            for (const std::int64_t account : accounts)
                if (IKyvernHelper* channel = object->Channels().Find(account); channel != nullptr && account != current)
                    others.emplace_back(channel, KeepAlivesAnswered(*channel));
            clock.Advance(kStep);
            unsigned id = 0;
            const std::size_t before = probe.records;
            object->Manager()->SendFundQuery(&id, probe.GetSafeHwnd());
            ASSERT_NE(id, 0u);
            ASSERT_TRUE(PumpUntilOrCap([&] {
                return probe.records > before && std::ranges::all_of(others, [](const auto& other) {
                           return KeepAlivesAnswered(*other.first) > other.second;
                       });
            }));
        }
    }
    static int KeepAlivesAnswered(IKyvernHelper& channel)
    {
        int first = 0;
        int second = 0;
        channel.GetServerPair(&first, &second);
        return second;
    }
    // Lets the planned check run: the dialog expected is noted and closed (one not expected
    // fails the test).
    void RunCheck(bool dialogExpected)
    {
        const std::size_t voteQueries = Queries("440103");
        Pass(CVoteReminder::kFirstCheckDelayMs);
        // The vote orders are asked once the meetings have come; the check is over when all four
        // inputs are in (its count of finished inputs back at 0, the holidays' id cleared).
        ASSERT_TRUE(PumpUntilOrCap([&] {
            return Queries("440103") > voteQueries && tradeView->VoteReminder().StepsDone() == 0 &&
                   tradeView->VoteReminder().Ids().holidays == 0;
        }));
        plat::ProcessPendingMessages();
        CEditTipsDlg* dialog = tradeView->VoteReminder().OpenDialog();
        ASSERT_EQ(dialog != nullptr, dialogExpected);
        if (dialog == nullptr)
            return;
        shown.push_back(dialog->GetWindowText() + "|" + dialog->GetDlgItemText(CEditTipsDlg::kTextId));
        qobject_cast<QAbstractButton*>(dialog->GetDlgItem(IDCANCEL))->click();
        plat::ProcessPendingMessages();
        EXPECT_EQ(tradeView->VoteReminder().OpenDialog(), nullptr);
    }
    [[nodiscard]] std::size_t Queries(const std::string& function) const
    {
        std::size_t count = 0;
        for (const peers::trading::SPeerReceived& r : peer->Received())
            if (r.header.code == 2015 && peers::trading::FunctionOf(std::string(RequestTextOf(r.body))) == function)
                ++count;
        return count;
    }

    // A window that counts the records it is sent.
    class CProbeWindow final : public CWnd {
    public:
        CProbeWindow()
        {
            (void)CreateMessageWindow();
            OnMessage(WM_KYVERN_EVENT, [this](WPARAM, LPARAM) -> LRESULT {
                ++records;
                return 0;
            });
        }
        ~CProbeWindow() override { DestroyWindow(); }
        std::size_t records = 0;
    };

    FakeClockScope clock;
    CProbeWindow probe;
    std::vector<std::int64_t> accounts;  // logged in, each on a channel of its own
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    std::vector<std::string> shown;
};

TEST_F(VoteReminderAgainstThePeer, RemindsEachAccountOfItsMeetingOnceInTheMorning)
{
    RunCheck(true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, shown[0].find('|')), "网络投票提醒");
    EXPECT_NE(shown[0].find("浦发银行股份有限公司"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("600000"), std::string::npos);
    // The meeting whose voting opens on the day.
    EXPECT_NE(shown[0].find("20260302"), std::string::npos) << shown[0];

    // A second account logged in is reminded once too.
    LogIn("100200310");
    RunCheck(true);
    EXPECT_EQ(shown.size(), 2u);

    // Back to the first account: it was reminded this morning already.
    tradeView->SwitchAccount(0);
    RunCheck(false);
    EXPECT_EQ(shown.size(), 2u);
    const std::string tips = Program() + "Settings/VoteTips.ini";
    EXPECT_EQ(plat::GetProfileInt(tips, "Common", "AccountCount", 0), 2);
    EXPECT_EQ(plat::GetProfileInt(tips, "Account1", "VoteShowAM", 0), 1);
}

}  // namespace
}  // namespace tradeview_test
