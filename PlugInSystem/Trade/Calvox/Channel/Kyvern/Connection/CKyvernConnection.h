#pragma once

// The part of a helper that runs on its own worker thread: it owns the channel socket, takes
// the commands the helper's operations queue (connect, close, login, send, cancel), keeps the
// requests waiting for an answer with their time-outs, turns every incoming packet into an
// event, and watches the connect, key-agreement and login time-outs.
//
// The command lock guards only the command queue; commands are taken out under it and
// processed outside it. The socket and the pending table belong to the worker thread, and to a
// thread that sends a request while it holds the sleeping worker (TryHoldWaitingWorker).
#include "Channel/Kyvern/Packet/IKyvernChannelEvents.h"
#include "Services/Settings/SProxySettings.h"
#include "Services/Transport/CTSThread.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CKyvernChannelSocket;
class CKyvernHelper;
class CKyvernLibrary;

enum KyvernCommand : int {
    KyvernCmdConnect = 70,
    KyvernCmdClose = 80,
    KyvernCmdLogin = 90,  // build and queue the login packet (the socket's send queue is the worker's)
    KyvernCmdSend = 100,
    KyvernCmdCancel = 120,
};

class CKyvernConnection final : public CTSThread, public IKyvernChannelEvents {
public:
    // The connect time-out covers TCP and the key agreement; the login has 30 s from the start
    // of the attempt, or 121 s once a verification code was fetched (the user has to read and
    // type it).
    static constexpr DWORD kKeyAgreementLimitMs = 10'000;
    static constexpr DWORD kLoginLimitMs = 30'000;
    static constexpr DWORD kVerificationLoginLimitMs = 121'000;

    CKyvernConnection(CKyvernHelper& helper, CKyvernLibrary& library);
    ~CKyvernConnection() override;

    // any thread: each appends one command under the command lock and wakes the worker.
    void QueueConnect();
    void QueueClose();
    void QueueLogin();
    void QueueCancel(DWORD requestId);
    // Nothing when body is null and length non-zero. In the PLRH broker build a 2015 request
    // goes through the order pre-check first, which may replace it or answer it locally. alone:
    // the sender waits for no other request, so this one may be written by the calling thread.
    void QueueSend(DWORD requestId, int functionCode, const void* body, unsigned length, HWND replyWnd,
                   int timeoutSeconds, bool alone);
    // Asked by the helper under its lock (the one permitted lock order).
    [[nodiscard]] bool ConnectQueued();

    // Worker hooks.
    BOOL OnThreadInit() override;
    void OnPoll(int* idle) override;
    void OnSecondTimer(DWORD lastTick, DWORD nowTick) override;
    void OnThreadExit() override;
    void OnPassEnd() override;

    // worker thread, from the channel socket
    // Every pending request becomes event 130; a non-zero error sets the error text; then the
    // helper hears that the channel is down.
    void CloseChannel(int error);
    void SetErrorText(const std::string& text);

    // IKyvernChannelEvents; worker thread
    void OnKeysAgreed(const SServerKeyPacket& packet) override;
    void OnLoginAccepted(std::span<const BYTE> records, DWORD count) override;
    void OnLoginRefused(const std::string& errorText) override;
    void OnPacket(const KyvernPacketHeader& header, std::span<const BYTE> body) override;
    void OnPacketIgnored(const KyvernPacketHeader& header) override;

private:
    struct SCommand {
        int command = 0;
        HWND replyWnd{};
        int timeoutSeconds = 0;
        DWORD requestId = 0;
        WORD functionCode = 0;
        std::vector<BYTE> body;  // a request buffer: its head holds the password, so it is wiped
    };
    struct SPending {
        DWORD requestId = 0;
        DWORD functionCode = 0;
        HWND replyWnd{};
        DWORD sendTick = 0;
        int timeoutSeconds = 0;
    };

    void Queue(SCommand command);
    void Process(SCommand& command);
    void DoConnect();
    void DoClose();
    void DoLogin();
    void DoSend(SCommand& command);
    // On the calling thread, in place of the worker: a request that finds the worker asleep,
    // no command queued before it and no request in flight. False when it has to be queued.
    [[nodiscard]] bool SendWhileWorkerWaits(SCommand& command);
    // The request enters the pending table and its packet is made; nothing when it ended here
    // (with its event) or is on its way already.
    [[nodiscard]] std::optional<std::vector<BYTE>> PrepareSend(SCommand& command);
    void FailConnect(const std::string& text);
    void TimeOutAttempt(const std::string& text);
    // Every request in flight ends with event 130, and the connection forgets what it sent.
    void DropPending();
    // True when no request of this id went out on this connection.
    [[nodiscard]] bool NeverSentHere(DWORD requestId) const;
    // True while part of a packet is in that answers no request still waiting (its header not
    // yet whole, an answer come too late, a keep-alive answer or a push).
    [[nodiscard]] bool ReadingPacketNobodyWaitsFor() const;
    void RaiseEvent(int event, DWORD requestId, HWND window, WORD functionCode, std::vector<BYTE> data = {});
    static SCommand CommandOf(int number);
    static void Wipe(SCommand& command);

    CKyvernHelper& m_helper;
    CKyvernLibrary& m_library;
    std::unique_ptr<CKyvernChannelSocket> m_socket;
    SProxySettings m_proxySettings;  // kept while a connection goes through the proxy

    std::mutex m_commandLock;
    std::deque<SCommand> m_commands;  // guarded by m_commandLock

    std::unordered_map<DWORD, SPending> m_pending;  // worker thread (or a holder of it)
    // The lowest and highest request ids sent on this connection (the helper counts them up),
    // none while m_sentAny is false; worker thread (or a holder of it). An answer naming an id
    // outside them was changed on its way, so the stream cannot be trusted: m_streamBroken, and
    // the connection closes the channel once the bytes read are handled.
    bool m_sentAny = false;
    DWORD m_lowestSent = 0;
    DWORD m_highestSent = 0;
    bool m_streamBroken = false;
    // Events this worker raised since it last told the notification window; worker thread. It
    // tells it once a pass, as the pass ends: a thread woken by the notice finds the worker
    // asleep and may write its next request itself.
    bool m_eventsUntold = false;
};
