/*
 * Runs the client side of the channel against a trading server peer inside the test process. The
 * rig starts the peer, points helpers at its port and gives them a window that records each event
 * sent to it. Time comes from a clock that tests move by hand; Advance lets the workers finish
 * their current pass before and after each move. Steps that must run beside the test go to driver
 * threads, which the destructor joins before it releases the helpers and stops the peer.
 */
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"

#include "Channel/Kyvern/Connection/CKyvernConnection.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"
#include "Channel/Kyvern/Terminal/IHardwareProbe.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace kyvern_test {
namespace {

using peers::trading::SPeerAccount;
using peers::trading::SPeerAccountRecord;
using peers::trading::STradingServerPeerOptions;

SPeerAccountRecord Record(const std::string& market, const std::string& secuid, std::int64_t fund)
{
    SPeerAccountRecord r;
    r.market = market;
    r.shareholderAccount = secuid;
    r.shareholderName = "测试客户";
    r.fundAccount = fund;
    r.customerId = 880001;
    r.customerName = "测试客户";
    r.branch = "0001";
    return r;
}

// Records alternate between markets "1" and "0", and their shareholder accounts count up from
// A1000000, so every record of an account is distinct. With 0 records the account exists but has
// an empty list.
SPeerAccount AccountWith(int records, std::int64_t fund)
{
    SPeerAccount account;
    account.password = kPassword;
    for (int i = 0; i < records; ++i)
        account.records.push_back(Record(i % 2 == 0 ? "1" : "0", "A" + std::to_string(1000000 + i), fund));
    return account;
}

// Fills in what the rig depends on and leaves the caller's other options alone. Port 0 lets the
// system choose a free port, which MakeHelper asks for later. The modulus, vector and server pair
// are overwritten whatever the caller gave.
STradingServerPeerOptions Complete(STradingServerPeerOptions options)
{
    options.bindAddress = options.bindAddress.empty() ? "127.0.0.1" : options.bindAddress;
    options.port = 0;
    options.modulusText = kModulus;
    options.iv = Iv();
    // The pair's second value then counts the answered keep-alives from 0.
    options.serverPair[0] = 7;
    options.serverPair[1] = 0;
    // A caller who supplies at least one account keeps the whole set of fixtures; otherwise the
    // set is replaced, including any answers or errors given without accounts.
    if (options.fixtures.accounts.empty())
        options.fixtures = RigFixtures();
    return options;
}

// The machine as the tests see it: nothing answers, so the login's flags byte is 0.
KyvernTerminalInfo FixedTerminal()
{
    KyvernTerminalInfo info;
    info.terminalType = "PC";
    info.internetAddress = "192.168.1.20";
    info.internetPort = "NA";
    info.localAddress = "192.168.1.20";
    info.cardAddress = "00163E5A0B1C";
    info.diskSerial = "NA";
    info.computerName = "RIG";
    info.applicationId = "MXTB_QORB";
    info.version = "V1.0";
    return info;
}

}  // namespace

// The peer and the client library both take their vector from here, so the two ends agree.
peers::trading::Block16 Iv()
{
    return {0x48, 0x40, 0x36, 0xf5, 0xe1, 0xac, 0x6b, 0x34, 0x35, 0x2c, 0xcb, 0x22, 0x26, 0xbe, 0x95, 0x21};
}

peers::trading::SPeerFixtures RigFixtures()
{
    peers::trading::SPeerFixtures f;
    f.accounts[kAccount] = AccountWith(2, kFundAccount);
    f.accounts[kAccountNoRecords] = AccountWith(0, 100200301);
    // 494 and 495 records are neighbouring sizes, one for each side of a limit on the number of
    // records.
    f.accounts[kAccountMostRecords] = AccountWith(494, 100200302);
    f.accounts[kAccountTooManyRecords] = AccountWith(495, 100200303);
    f.accounts[kAccountRefused] = AccountWith(1, 100200399);
    f.accounts[kAccountRefused].refusal = kRefusal;
    f.answers["410502"] = "FUN=410502&TBL_OUT=fundid,moneytype,fundavl;100200300,0,185320.50;";
    f.answers["410501"] = "FUN=410501&TBL_OUT=market,secuid,name;1,A100200300,测试客户;";
    f.errors["410999"] = peers::trading::SPeerError{410999, "不提供此功能"};
    f.verification = peers::trading::SPeerVerification{"VC-RIG-0001", kVerificationCode, 60'000};
    // The rig's server stands on one day: Tuesday 15 December 2026 at 10:00, the day its
    // conditional-order flows are written for.
    f.serverTime = std::pair(20261215, 100000);
    return f;
}

// Lays the text at offset 727, with its length, counting a closing zero, as four little-endian
// bytes at 707. For a text of 3 characters the body has 731 bytes, the length is 4, and byte 730
// stays zero as the terminator. All other bytes are zero.
std::vector<BYTE> TextRequest(const std::string& text)
{
    std::vector<BYTE> body(728 + text.size(), 0);
    const auto length = static_cast<std::uint32_t>(text.size() + 1);
    for (int i = 0; i < 4; ++i)
        body[707 + i] = static_cast<BYTE>(length >> (8 * i));
    std::memcpy(body.data() + 727, text.data(), text.size());
    return body;
}

// Reads the first eight bytes of the event's data without a length check, so the event must carry
// at least that many.
std::int64_t AccountIn(const SSeenEvent& e)
{
    return static_cast<std::int64_t>(le::Get64(e.data.data()));
}

// ---- CEventWindow --------------------------------------------------------------------------

CEventWindow::CEventWindow()
{
    (void)CreateMessageWindow();
    // The message carries a pointer to the record. Its fields and data bytes are copied, so tests
    // can look at them after the handler has returned.
    OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
        SSeenEvent seen;
        seen.event = record->event;
        seen.requestId = record->requestId;
        seen.window = record->window;
        seen.functionCode = record->functionCode;
        // Kept apart from the bytes, because a null pointer and a length of 0 both leave the copy
        // empty.
        seen.dataWasNull = record->data == nullptr;
        if (record->data != nullptr && record->dataLength > 0)
            seen.data.assign(record->data, record->data + record->dataLength);
        events.push_back(std::move(seen));
        // The event is stored first, so a callback that looks at the list already finds it there.
        if (onEvent)
            onEvent(*record);
        return 0;
    });
}

CEventWindow::~CEventWindow()
{
    DestroyWindow();
}

std::size_t CEventWindow::CountFor(unsigned requestId) const
{
    std::size_t n = 0;
    for (const SSeenEvent& e : events)
        n += e.requestId == requestId ? 1 : 0;
    return n;
}

// Gives the earliest event with that id as a pointer into the list, not a copy, or null if there
// is none.
const SSeenEvent* CEventWindow::Find(unsigned requestId) const
{
    for (const SSeenEvent& e : events)
        if (e.requestId == requestId)
            return &e;
    return nullptr;
}

std::size_t CEventWindow::CountOf(int event) const
{
    std::size_t n = 0;
    for (const SSeenEvent& e : events)
        n += e.event == event ? 1 : 0;
    return n;
}

// ---- CKyvernChannelRig ---------------------------------------------------------------------

CKyvernChannelRig::CKyvernChannelRig(STradingServerPeerOptions options)
    : peer(Complete(std::move(options))), library(std::make_shared<CKyvernLibrary>(
                                              kModulus,
                                              [] {
                                                  Sm4Block iv{};
                                                  const auto bytes = Iv();
                                                  std::copy(bytes.begin(), bytes.end(), iv.begin());
                                                  return iv;
                                              }(),
                                              3, FixedTerminal(), nullptr))
{
    std::string error;
    EXPECT_TRUE(peer.Start(error)) << error;
    // A change at the peer wakes waiting threads, so that they look at their conditions again.
    peer.SetObserver([] { plat::WakeWaiters(); });
    // This has to follow the peer's start, since the helper is given the port that the peer
    // listens on.
    helper = MakeHelper();
}

// The order matters: driver threads may still use the helpers and the peer, so they are joined
// first. The peer stops last, after the helpers have been released.
CKyvernChannelRig::~CKyvernChannelRig()
{
    Join();
    for (CKyvernHelper* h : m_helpers)
        h->Release();
    peer.Stop();
}

// The list keeps the reference that comes with creation, and the destructor gives it up. Callers
// must not release the helper themselves unless they also call Forget.
CKyvernHelper* CKyvernChannelRig::MakeHelper()
{
    auto* h = new CKyvernHelper(library);
    EXPECT_TRUE(h->Init());
    h->SetServer("127.0.0.1", peer.Port(), nullptr);
    m_helpers.push_back(h);
    return h;
}

// Takes a helper that the test has released itself off the list. Otherwise Advance would still use
// it and the destructor would release it a second time.
void CKyvernChannelRig::Forget(CKyvernHelper* released)
{
    std::erase(m_helpers, released);
}

void CKyvernChannelRig::SetLogin(const char* account, const char* password, const char* code, CKyvernHelper* on)
{
    const BYTE digest[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    (on != nullptr ? on : helper)
        ->SetLoginInfo("Z", "1", account, password, 0, code, "VC-RIG-0001", digest, window.GetSafeHwnd());
}

// Returns 0 if bit 0 of the connect result is clear, and in that case leaves the count unwritten;
// otherwise it returns the login's own result. The records are freed here, so only their number
// reaches the caller.
int CKyvernChannelRig::ConnectAndLogin(const char* account, int* count)
{
    SetLogin(account);
    if ((helper->Connect() & 1) == 0)
        return 0;
    char* records = nullptr;
    int n = 0;
    const int result = helper->Login(&records, &n);
    helper->FreeBuffer(records);
    if (count != nullptr)
        *count = n;
    // The peer sends its server pair right behind the login answer; tests that move the clock
    // start once it is in, so that nothing arrives late from before.
    if (result == 1 && peer.ServerPairAfterLogin()) {
        // The first value is nonzero once the pair has arrived, because Complete sets it to 7.
        EXPECT_TRUE(PumpUntilOrCap([this] {
            int first = 0;
            helper->GetServerPair(&first, nullptr);
            return first != 0;
        }));
    }
    return result;
}

// Sends one request for the given function code, such as 410502, and returns its id for use with
// Find or CountFor. A null window means the rig's own, and a null helper means the first one.
unsigned CKyvernChannelRig::SendText(const std::string& function, int timeoutSeconds, HWND to, CKyvernHelper* on)
{
    const std::vector<BYTE> body = TextRequest("FUN=" + function + "&TBL_IN=fundid,moneytype,remark;,,;");
    unsigned id = 0;
    (on != nullptr ? on : helper)
        ->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()),
                      to == kNullHwnd ? window.GetSafeHwnd() : to, timeoutSeconds);
    return id;
}

// The count is the total held in the window's list, so a test that already has two events and
// awaits one more must ask for 3.
bool CKyvernChannelRig::WaitForEvents(std::size_t count, int realMs)
{
    return PumpUntilOrCap([&] { return window.events.size() >= count; }, realMs);
}

// Moves the clock for every helper on the list. The first round of passes lets work begun at the
// old time finish, so that it does not see the time jump halfway through.
void CKyvernChannelRig::Advance(std::uint64_t ms)
{
    for (CKyvernHelper* h : m_helpers)
        FinishPass(*h);
    clock.Advance(ms);
    // Under the fake clock an idle worker waits without a time-out, and the pass that ran the
    // callback above may have read the time before it moved and gone back to sleep, its timers
    // (keep-alives, time-outs) not run at the new time until something else woke it. A pass
    // begun after the move runs them at the new time.
    for (CKyvernHelper* h : m_helpers)
        FinishPass(*h);
}

void CKyvernChannelRig::FinishPass(CKyvernHelper& on)
{
    // A helper without a connection has no worker, and so no pass to wait for.
    CKyvernConnection* worker = on.Connection();
    if (worker == nullptr)
        return;
    struct SBarrier {
        std::mutex mutex;
        std::condition_variable reached;
        bool done = false;
    };
    // Shared, because a worker that missed the cap still runs the callback later.
    auto barrier = std::make_shared<SBarrier>();
    // The callback takes a plain pointer, so a heap copy of the shared pointer travels through it.
    // The callback deletes that copy, while the local one keeps the barrier alive for the wait
    // below.
    auto* held = new std::shared_ptr<SBarrier>(barrier);
    // Callbacks run at the start of a pass, before its sockets, timers and commands: once this
    // one has run, nothing the worker began before it was posted is half done.
    (void)worker->PostCallback(
        [](CTSSocketMap*, void* argument, BOOL) {
            const std::unique_ptr<std::shared_ptr<SBarrier>> owned(static_cast<std::shared_ptr<SBarrier>*>(argument));
            SBarrier& b = **owned;
            {
                std::lock_guard lock(b.mutex);
                b.done = true;
            }
            b.reached.notify_all();
        },
        held);
    // The flag is tested under the lock, so a callback that ran before this point is not missed.
    // The cap of ten seconds turns a stuck worker into a test failure instead of a hang.
    std::unique_lock lock(barrier->mutex);
    EXPECT_TRUE(barrier->reached.wait_for(lock, std::chrono::seconds(10), [&] { return barrier->done; }))
        << "the worker did not finish its pass";
}

// Returns at once; the waiting and the clock move happen on a driver thread. That leaves the
// test's thread free for a call that blocks until the time has moved.
void CKyvernChannelRig::AdvanceWhen(std::function<bool()> peerCondition, std::uint64_t ms)
{
    Drive([this, peerCondition = std::move(peerCondition), ms] {
        EXPECT_TRUE(peer.WaitFor(peerCondition));
        Advance(ms);
    });
}

// The steps start right away, beside the caller and any earlier drivers. Whatever they refer to
// must live until Join, which the destructor also calls.
void CKyvernChannelRig::Drive(std::function<void()> steps)
{
    m_drivers.emplace_back(std::move(steps));
}

void CKyvernChannelRig::Join()
{
    for (std::thread& t : m_drivers)
        t.join();
    // A thread can be joined only once, so the list is emptied; this lets a test call Join itself
    // before the destructor does.
    m_drivers.clear();
}

// Reads the second value of the server pair, which the peer counts up from 0. The result is also 0
// while no pair has arrived.
int CKyvernChannelRig::KeepAlivesAnswered(CKyvernHelper* on) const
{
    int first = 0;
    int second = 0;
    (on != nullptr ? on : helper)->GetServerPair(&first, &second);
    return second;
}

}  // namespace kyvern_test
