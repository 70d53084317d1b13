#pragma once

// A channel against the trading-server peer on loopback, under a fake clock: the helper with a
// library of fixed deployment values and terminal record, the peer with the same modulus and
// vector, and a window that records every "WM_KYVERN_EVENT" it receives.
//
// The UI thread sits in Connect and Login while they wait, so time is moved from another
// thread (AdvanceWhen) once the peer has seen what the test waits for. Time moves only between
// two passes of every worker (Advance): a worker reads the clock again after work whose effect
// a test can already see (a packet the peer holds), and a move that fell in between would be
// taken for the time of that work and never seen as time passing. Waits have a real-time cap so
// that a broken channel fails a test instead of hanging it; no wait stands in for a time-out.
#include "Channel/Kyvern/Helper/CKyvernHelper.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Platform/CWnd.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/FakeClockScope.h"
#include "support/Waits.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CKyvernLibrary;

namespace kyvern_test {

// A 300-bit safe prime and a vector made for these tests only.
inline constexpr const char* kModulus = "F603E5E50C0963881F306329AE827A369199F6157A4E9BC1DE37DE39C31B0FD4F0FAFB01D93";
[[nodiscard]] peers::trading::Block16 Iv();

// Accounts of the rig's peer.
inline constexpr const char* kAccount = "100200300";  // two records
inline constexpr const char* kPassword = "123456";
inline constexpr std::int64_t kFundAccount = 100200300;
inline constexpr const char* kAccountNoRecords = "100200301";
inline constexpr const char* kAccountMostRecords = "100200302";     // 494: the largest answer a login may have
inline constexpr const char* kAccountTooManyRecords = "100200303";  // 495
inline constexpr const char* kAccountRefused = "100200399";
inline constexpr const char* kRefusal = "该资金账号已冻结";
inline constexpr const char* kVerificationCode = "4711";

[[nodiscard]] peers::trading::SPeerFixtures RigFixtures();
// A 2015 request buffer: a zero head of 727 bytes, the text length + 1 at 707, the text at 727.
[[nodiscard]] std::vector<BYTE> TextRequest(const std::string& text);

struct SSeenEvent {
    int event = 0;
    unsigned requestId = 0;
    HWND window{};
    WORD functionCode = 0;
    std::vector<BYTE> data;
    bool dataWasNull = true;
};

// The fund account a lost channel's event names: its 8 data bytes, little-endian.
[[nodiscard]] std::int64_t AccountIn(const SSeenEvent& e);

// A window that receives channel events and keeps a copy of each.
class CEventWindow final : public CWnd {
public:
    CEventWindow();
    ~CEventWindow() override;

    std::vector<SSeenEvent> events;
    // Runs inside the handler, after the copy was kept.
    std::function<void(const TradeEventRecord&)> onEvent;

    [[nodiscard]] std::size_t CountFor(unsigned requestId) const;
    [[nodiscard]] const SSeenEvent* Find(unsigned requestId) const;
    [[nodiscard]] std::size_t CountOf(int event) const;
};

class CKyvernChannelRig {
public:
    // options: the peer's; the rig fills in its port, modulus, vector and fixtures.
    explicit CKyvernChannelRig(peers::trading::STradingServerPeerOptions options = {});
    ~CKyvernChannelRig();

    FakeClockScope clock;
    peers::trading::CTradingServerPeer peer;
    std::shared_ptr<CKyvernLibrary> library;
    CEventWindow window;
    CKyvernHelper* helper = nullptr;  // initialised, pointed at the peer

    // A further helper, initialised and pointed at the peer; released with the rig.
    [[nodiscard]] CKyvernHelper* MakeHelper();
    // Forgets a helper the test released itself.
    void Forget(CKyvernHelper* released);
    void SetLogin(const char* account, const char* password = kPassword, const char* code = "",
                  CKyvernHelper* on = nullptr);
    // Connect, then Login with account; 1 when logged in.
    int ConnectAndLogin(const char* account = kAccount, int* count = nullptr);
    // A 2015 request for function to the rig's window (or to).
    unsigned SendText(const std::string& function, int timeoutSeconds = 30, HWND to = {}, CKyvernHelper* on = nullptr);
    [[nodiscard]] bool WaitForEvents(std::size_t count, int realMs = 10'000);
    // Any thread: lets every helper's worker finish the pass it is in, moves the fake clock by
    // ms, then lets each begin a pass at the new time.
    void Advance(std::uint64_t ms);
    // From a second thread: once the peer has seen condition (or after its wait ran out),
    // moves the fake clock by ms. Joined by Join or the rig's end.
    void AdvanceWhen(std::function<bool()> peerCondition, std::uint64_t ms);
    // Runs steps on a second thread (it may move the clock and wait on the peer).
    void Drive(std::function<void()> steps);
    void Join();
    // The answer of the client's last keep-alive, as the helper has seen it.
    [[nodiscard]] int KeepAlivesAnswered(CKyvernHelper* on = nullptr) const;

private:
    // Returns once the helper's worker has finished what it was doing at the call.
    static void FinishPass(CKyvernHelper& on);

    std::vector<CKyvernHelper*> m_helpers;
    std::vector<std::thread> m_drivers;
};

}  // namespace kyvern_test
