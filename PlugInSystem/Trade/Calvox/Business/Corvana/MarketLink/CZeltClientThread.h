#pragma once

// The worker of the link to the market-data client, a program of the same user on this
// computer: once told the client's address it connects, sends the account and version
// packets, keeps the connection alive, passes on the packets other parts queue for the client,
// and hands every packet that arrives to the stock plug-in's bridge.
//
// The trading view makes, starts and stops it, and hands it the address the client announces
// (loopback only). SetAddress, SetFundId and QueuePacket are called on the UI thread and only
// take a lock and post to the worker; everything else runs on the worker.
#include "Business/Corvana/MarketLink/ZeltPacket.h"
#include "Services/Transport/CTSThread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class CZeltClientSocket;
class IZeltLinkSession;

class CZeltClientThread final : public CTSThread {
public:
    // Commands of the worker: make a new link socket for the address held; the fund id
    // changed; packets were queued.
    static constexpr int kCmdConnect = 10001;
    static constexpr int kCmdAccountChanged = 10002;
    static constexpr int kCmdPacketsQueued = 10003;
    // The client sends nothing for a minute only when the connection is dead: reconnect.
    static constexpr DWORD kReceiveSilenceMs = 60'000;
    // The client drops a connection that stays silent, so we speak after 10 s of silence.
    static constexpr DWORD kKeepAliveMs = 10'000;
    static constexpr const char* kNoticeLoggedOut = "交易客户端断开连接，请重新登录。";
    static constexpr const char* kNoticeLocked = "交易客户端已锁定，请解锁后重试。";
    // The bridge is handed a zeroed reply buffer of this size with every call.
    static constexpr std::size_t kBridgeScratchBytes = 512;

    // session: may be null (then the link never connects); not owned, outlives the worker.
    explicit CZeltClientThread(IZeltLinkSession* session);
    ~CZeltClientThread() override;

    // UI thread
    // Starts the worker and returns once it runs (state 4 or more); false when it could not
    // start. The trading view counts its own creation as failed then.
    [[nodiscard]] bool Start();
    // Asks the worker to end and returns once it has (state 9, or 0 when it never ran); only
    // then may the object be deleted.
    void StopAndWait();
    // Takes the client's address and makes the worker connect to it. Only a numeric IPv4
    // loopback address and a port of 1 to 65535 are taken: the client runs on this computer,
    // and an announcement must not steer the link anywhere else. False: nothing changed.
    [[nodiscard]] bool SetAddress(const std::string& host, int port);
    void SetFundId(DWORD low, DWORD high);
    // The link owns the packet from here (null is ignored).
    void QueuePacket(ZeltPacket packet);

    // any thread: for tests that drive the worker under a fake clock. The tick of the last
    // link check and whether packets wait on the socket, both as of the end of a pass.
    [[nodiscard]] DWORD LastCheckTick() const { return m_lastCheckTick.load(); }
    [[nodiscard]] bool IsSendPending() const { return m_sendPending.load(); }
    [[nodiscard]] int ConnectAttempts() const { return m_connectAttempts.load(); }
    [[nodiscard]] bool HasAddress();

    // worker thread: the hooks.
    BOOL OnThreadInit() override;
    void OnCommand(int command, DWORD arg1, DWORD arg2, BOOL final) override;
    void OnSecondTimer(DWORD lastTick, DWORD nowTick) override;
    void OnThreadStopping() override;
    void OnThreadExit() override;
    void OnPoll(int* idle) override;

    // worker thread: what the link socket reports.
    void OnLinkConnected(CZeltClientSocket& socket);
    void OnLinkError(CZeltClientSocket& socket);
    void DispatchPacket(ZeltPacket packet);

private:
    void MakeLinkSocket();
    void RetireSocket();
    void LinkCheck();
    void CheckSocket();
    void Reconnect();
    void HandOverQueue();
    [[nodiscard]] bool IsConnected() const;
    void QueueAccountPacket(bool withVersion);
    void Notify(std::string_view text);
    [[nodiscard]] std::uint64_t FundId();

    IZeltLinkSession* m_session;
    int m_linkActive = 0;  // worker thread
    std::mutex m_queueLock;
    std::unique_ptr<CZeltClientSocket> m_socket;  // worker thread
    // A socket that ended inside its own notification is deleted after the poll pass.
    std::unique_ptr<CZeltClientSocket> m_retired;
    std::mutex m_accountLock;
    DWORD m_fundLow = 0;             // guarded by m_accountLock
    DWORD m_fundHigh = 0;            // guarded by m_accountLock
    std::deque<ZeltPacket> m_queue;  // guarded by m_queueLock
    std::mutex m_addressLock;
    std::string m_host = "127.0.0.1";  // guarded by m_addressLock
    int m_port = 0;                    // guarded by m_addressLock
    int m_addressSet = 0;              // guarded by m_addressLock
    DWORD m_checkTick = 0;             // worker thread
    std::atomic<DWORD> m_lastCheckTick{0};
    std::atomic<bool> m_sendPending{false};
    std::atomic<int> m_connectAttempts{0};
};
