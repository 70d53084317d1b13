// The login sequence against the trading-server peer: connecting a pending channel, the
// verification record over it, a whole login with its shareholder list as the login dialog
// drives it, and the ways a login fails (refused, an answer without accounts, a shareholder list
// that fails) leaving no channel and no account behind. The dialog is a stand-in window that
// asks for the shareholder list as the real one does.
#include "Business/Corvana/Login/CLoginSequence.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Login/ILoginDialogSteps.h"
#include "Business/Corvana/Login/LoginMessages.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Wait.h"
#include "Services/Settings/CSettings.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

using namespace central_test;

namespace {

// The demo account as a number; Param takes the same account as the text "100200300". Channels and
// accounts are looked up by this number after a login.
constexpr std::int64_t kLoginFundAccount = 100200300;

// The login dialog as the sequence sees it: its window gets the outcome, and its shareholder
// step sends the list request and merges the answer.
class CDialogStandIn final : public CWnd, public ILoginDialogSteps {
public:
    // The window has to exist before the sequence can be given its handle. The three handlers only
    // record what arrives; the tests and FetchShareholderList pump messages and then read the
    // records.
    explicit CDialogStandIn(CCorvanaObject& central) : m_central(central)
    {
        (void)CreateMessageWindow();
        OnMessage(WM_LOGIN_FINISHED, [this](WPARAM, LPARAM) -> LRESULT {
            ++finished;
            return 0;
        });
        // lParam carries a bare pointer, so the text is copied while the message is being handled
        // and can be read long afterwards.
        OnMessage(WM_COMMERROR_MESSAGE, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
            errors.emplace_back(wParam, reinterpret_cast<const char*>(lParam));
            return 0;
        });
        OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
            // The record is reached through the pointer in wParam. Its dataLength bytes are copied
            // here for the same reason as the error text.
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            answers.push_back({record->event, record->functionCode,
                               std::vector<BYTE>(record->data, record->data + record->dataLength)});
            return 0;
        });
    }
    // The handlers capture this, so the window goes while the members they write to still exist.
    ~CDialogStandIn() override { DestroyWindow(); }

    // Runs the list request to its end inside one call: it sends, pumps until the event handler
    // has stored an answer, parses it and merges the table. A refused request, no event in time,
    // another kind of event, a code other than 2015 or an unreadable answer gives FALSE, and
    // nothing is merged.
    BOOL FetchShareholderList() override
    {
        // Counted before anything can fail, so a list that is refused later still counts as one
        // request.
        ++listRequests;
        unsigned id = 0;
        // An earlier answer, such as the one to the picture request with code 112, would end the
        // wait below at once and then fail the check for 2015.
        answers.clear();
        if (m_central.Login().RequestShareholderList(GetSafeHwnd(), &id, nullptr) == FALSE)
            return FALSE;
        if (!PumpUntilOrCap([this] { return !answers.empty(); }) || answers[0].event != KyvernEventAnswer ||
            answers[0].code != 2015)
            return FALSE;
        std::string function;
        CTextTable table;
        if (m_central.Manager()->ParseAnswer(answers[0].body.data(), &function, &table, FALSE) == FALSE)
            return FALSE;
        m_central.MergeShareholderList(&table);
        return TRUE;
    }

    // Waits for the login's outcome.
    bool WaitForOutcome()
    {
        // True means only that the login ended, well or badly; the caller looks at finished and
        // errors. Both must be cleared before another login, or the old outcome ends the wait at
        // once.
        return PumpUntilOrCap([this] { return finished > 0 || !errors.empty(); });
    }

    struct SAnswer {
        int event;
        WORD code;
        std::vector<BYTE> body;
    };
    int finished = 0;
    int listRequests = 0;
    std::vector<std::pair<WPARAM, std::string>> errors;
    std::vector<SAnswer> answers;

private:
    // Not owned: the fixture resets the dialog before the base class tears the object down.
    CCorvanaObject& m_central;
};

class LoginSequence : public CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program(), {}, {}, kFakeClockDay);
        // A fatal failure in SetUp keeps the test body from running, so no test meets a null peer.
        ASSERT_NE(peer, nullptr);
        // The list holds one server, the peer at the port it reports, and the automatic choice is
        // off, so every connection goes there until a test empties the list.
        settings.SetServerList({SServerInfo{"peer", "127.0.0.1", peer->Port()}}, 0);
        settings.SetAutoChooseServer(false);
        dialog = std::make_unique<CDialogStandIn>(*object);
    }

    void TearDown() override
    {
        // The dialog refers to object and goes first. The peer is stopped last, once the client
        // side is gone, and is null if SetUp ended early.
        dialog.reset();
        CentralWithHost::TearDown();
        if (peer)
            peer->Stop();
    }

    static SLoginParam Param(const std::string& account, const std::string& password, const std::string& code = "")
    {
        SLoginParam param;
        // "Z" is the kind the login dialog sends for its first account type, the fund account.
        param.SetLoginKind("Z");
        param.SetAccount(account);
        param.SetPassword(password);
        param.SetVerificationCode(code);
        return param;
    }

    // Connects and logs the demo account in as the dialog does on OK.
    void LogInDemo()
    {
        // The ASSERT macros leave just this function, which has to return void for them, and the
        // failure is then reported in the calling test.
        ASSERT_EQ(object->Login().ConnectChannel(), kKyvernConnected);
        // A second login in the same test would otherwise find finished at 1 and not wait for its
        // own outcome.
        dialog->finished = 0;
        object->Login().UserLogin(Param("100200300", "123456"), dialog->GetSafeHwnd());
        ASSERT_TRUE(dialog->WaitForOutcome());
        ASSERT_EQ(dialog->finished, 1) << (dialog->errors.empty() ? "" : dialog->errors[0].second);
    }

    // The channel's time-outs wait on it, and only the tests move it: no outcome depends on the
    // machine's speed.
    FakeClockScope clock;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    std::unique_ptr<CDialogStandIn> dialog;
};

TEST_F(LoginSequence, ConnectGivesOneOrThreeAsTheServerAsksAndZeroWithoutAServer)
{
    EXPECT_EQ(object->Login().ConnectChannel(), kKyvernConnected);
    IKyvernHelper* first = object->Channels().Pending();
    ASSERT_NE(first, nullptr);

    peer->SetHelloFlag(1);
    EXPECT_EQ(object->Login().ConnectChannel(), kKyvernConnectedVerify);
    EXPECT_NE(object->Channels().Pending(), nullptr);  // the first one was released for it
    // The peer counts the replaced connection too: two successful connects make 2.
    EXPECT_EQ(peer->ConnectionCount(), 2);

    // The peer now drops the connection in the middle of connecting. The attempt fails and also
    // leaves no trace of the channel that was pending before it.
    peer->SetFault(peers::trading::PeerStage::KeyAgreement, peers::trading::PeerFault::Drop);
    EXPECT_EQ(object->Login().ConnectChannel(), kKyvernConnectFailed);
    EXPECT_EQ(object->Channels().Pending(), nullptr);

    // With the fault taken away, the empty server list is the only reason left for the next
    // failure.
    peer->SetFault(peers::trading::PeerStage::KeyAgreement, peers::trading::PeerFault::None);
    settings.SetServerList({}, 0);
    EXPECT_EQ(object->Login().ConnectChannel(), kKyvernConnectFailed);
    EXPECT_EQ(object->Channels().Pending(), nullptr);
}

TEST_F(LoginSequence, AWholeLoginWithItsPictureOverTheChannel)
{
    peer->SetHelloFlag(1);
    ASSERT_EQ(object->Login().ConnectChannel(), kKyvernConnectedVerify);
    // The dialog asks the pending channel for the picture; the answer becomes the held record.
    IKyvernHelper* pending = object->Channels().Pending();
    const auto body = VerifyCodeChannelRequest(80, 25);
    unsigned id = 0;
    pending->SendRequest(&id, 112, body.data(), static_cast<unsigned>(body.size()), dialog->GetSafeHwnd(), 30);
    ASSERT_TRUE(PumpUntilOrCap([&] { return !dialog->answers.empty(); }));
    ASSERT_EQ(dialog->answers[0].event, KyvernEventAnswer);
    // This refers into answers, which FetchShareholderList clears during UserLogin, so the record
    // is stored before the login starts.
    const std::vector<BYTE>& record = dialog->answers[0].body;
    ASSERT_TRUE(object->Login().StoreVerificationCode(record.data(), static_cast<int>(record.size())));
    const auto held = object->Login().VerificationRecord();
    EXPECT_EQ(held->Id(), "VC0001");

    SLoginParam param = Param("100200300", "123456", "1234");
    // The login has to name the picture its code was read from, so the id of the held record goes
    // back with the code.
    param.SetVerificationId(held->Id());
    object->Login().UserLogin(param, dialog->GetSafeHwnd());
    ASSERT_TRUE(dialog->WaitForOutcome());
    ASSERT_EQ(dialog->finished, 1) << (dialog->errors.empty() ? "" : dialog->errors[0].second);
    EXPECT_TRUE(dialog->errors.empty());

    EXPECT_EQ(object->Channels().Pending(), nullptr);
    // The login opens no new connection: the channel that was pending is now filed under the fund
    // account and is the current one.
    EXPECT_EQ(object->Channels().Find(kLoginFundAccount), pending);
    EXPECT_EQ(object->GetCurrentChannel(), pending);
    ASSERT_NE(object->GetCurrentAccount(), nullptr);
    EXPECT_EQ(object->GetCurrentAccount()->FundAccount(0), kLoginFundAccount);
    EXPECT_EQ(object->GetCurrentAccount()->RecordCount(), 2);  // the shareholder list merged
    // The market-data link hears of the fund account.
    ASSERT_EQ(view.fundIds.size(), 1u);
    EXPECT_EQ(view.fundIds[0], (std::pair<DWORD, DWORD>(kLoginFundAccount, 0)));
}

TEST_F(LoginSequence, ASecondLoginOfTheSameAccountReplacesItsChannel)
{
    LogInDemo();
    IKyvernHelper* first = object->GetCurrentChannel();
    LogInDemo();
    // The old pointer is only compared, not used, since its channel has been replaced; the counts
    // of 1 show that nothing of the first login is kept beside the second.
    EXPECT_NE(object->GetCurrentChannel(), first);
    EXPECT_EQ(object->Channels().Count(), 1u);
    EXPECT_EQ(object->Accounts().Count(), 1);
    EXPECT_EQ(object->GetCurrentAccount()->FundAccount(0), kLoginFundAccount);
    EXPECT_EQ(peer->LoginCount(), 2);
}

TEST_F(LoginSequence, AFailedLoginLeavesNoChannelAndNoAccount)
{
    // This account has the right password but no records, so the server accepts the login and the
    // sequence still has to turn it down.
    peers::trading::SPeerAccount noRecords;
    noRecords.password = "000000";
    peer->SetAccount("555", noRecords);
    struct Case {
        const char* name;
        const char* account;
        const char* password;
        std::string error;
        // Tells how far the login got: 0 when it ended before the shareholder list, 1 when the
        // list itself failed.
        int listRequests;
    };
    const std::vector<Case> cases = {
        {"wrong password", "100200300", "999999", "资金账号或密码错误", 0},
        {"success without records", "555", "000000", CLoginSequence::kNoAccountInLogin, 0},
        {"shareholder list fails", "100200300", "123456", "请求股东列表失败！", 1},
    };
    // Makes the shareholder list fail for all three cases. The first two end before they ask for
    // it, so their errors are still their own.
    peer->SetError("410501", 9, "无此功能");
    for (const Case& c : cases) {
        // The cases share one dialog, so its records start afresh each time. finished needs no
        // reset, as no case may raise it.
        dialog->errors.clear();
        dialog->listRequests = 0;
        ASSERT_EQ(object->Login().ConnectChannel(), kKyvernConnected) << c.name;
        object->Login().UserLogin(Param(c.account, c.password), dialog->GetSafeHwnd());
        ASSERT_TRUE(dialog->WaitForOutcome()) << c.name;
        EXPECT_EQ(dialog->finished, 0) << c.name;
        ASSERT_EQ(dialog->errors.size(), 1u) << c.name;
        EXPECT_EQ(dialog->errors[0].first, kCommErrorLogin) << c.name;
        // The message need only contain the expected text; the server's answer may be wrapped in
        // more words.
        EXPECT_NE(dialog->errors[0].second.find(c.error), std::string::npos)
            << c.name << ": " << dialog->errors[0].second;
        EXPECT_EQ(object->Login().LastErrorText(), dialog->errors[0].second) << c.name;
        EXPECT_EQ(dialog->listRequests, c.listRequests) << c.name;
        EXPECT_EQ(object->Channels().Pending(), nullptr) << c.name;
        EXPECT_EQ(object->Channels().Count(), 0u) << c.name;
        EXPECT_EQ(object->Accounts().Count(), 0) << c.name;
        EXPECT_EQ(object->GetCurrentAccount(), nullptr) << c.name;
    }
}

TEST_F(LoginSequence, AFailingShareholderListRestoresTheAccountLoggedInBefore)
{
    LogInDemo();
    IKyvernHelper* first = object->GetCurrentChannel();
    peers::trading::SPeerAccount other;
    other.password = "654321";
    peers::trading::SPeerAccountRecord record;
    record.market = "1";
    record.shareholderAccount = "A000000002";
    record.fundAccount = 100200400;
    record.customerId = 880002;
    record.branch = "0001";
    // With one record the login itself succeeds and the new account gets as far as the list
    // request, which then fails.
    other.records.push_back(record);
    peer->SetAccount("100200400", other);
    peer->SetError("410501", 9, "无此功能");

    // LogInDemo left finished at 1, and the wait below would return before the second login had
    // ended.
    dialog->finished = 0;
    ASSERT_EQ(object->Login().ConnectChannel(), kKyvernConnected);
    object->Login().UserLogin(Param("100200400", "654321"), dialog->GetSafeHwnd());
    ASSERT_TRUE(dialog->WaitForOutcome());
    ASSERT_EQ(dialog->errors.size(), 1u);
    EXPECT_EQ(dialog->errors[0].second, "请求股东列表失败！");
    // The one channel left is that of the first login: the new one is gone, and the current
    // channel and account have gone back to it.
    EXPECT_EQ(object->Channels().Count(), 1u);
    EXPECT_EQ(object->Channels().Find(100200400), nullptr);
    EXPECT_EQ(object->Accounts().Count(), 1);
    EXPECT_EQ(object->GetCurrentChannel(), first);
    EXPECT_EQ(object->GetCurrentAccount()->FundAccount(0), kLoginFundAccount);
}

TEST_F(LoginSequence, ALoginWithoutAServerTellsTheDialogInsteadOfLeavingItWaiting)
{
    settings.SetServerList({}, 0);
    // No ConnectChannel comes first here, so UserLogin starts without a pending channel and has to
    // report the failure itself. The peer's connection count of 0 shows that nothing was tried.
    object->Login().UserLogin(Param("100200300", "123456"), dialog->GetSafeHwnd());
    ASSERT_TRUE(dialog->WaitForOutcome());
    ASSERT_EQ(dialog->errors.size(), 1u);
    EXPECT_EQ(dialog->errors[0], (std::pair<WPARAM, std::string>(kCommErrorLogin, CLoginSequence::kNoServer)));
    EXPECT_EQ(object->Channels().Pending(), nullptr);
    EXPECT_EQ(object->Channels().Count(), 0u);
    EXPECT_EQ(peer->ConnectionCount(), 0);
}

}  // namespace
