#pragma once

// One secure channel: the object behind IKyvernHelper. Its operations run on the thread that
// called Init (the UI thread); the work runs on its connection worker, which moves the state,
// sets the error text and queues events through the worker-side operations below, all under
// the helper lock. Locks are taken in one order only: the worker's pass lock (held by the worker,
// or by a thread sending while it sleeps), the helper lock, then the connection's command lock;
// the worker never takes the helper lock while it holds its command lock.
#include "Channel/Kyvern/Terminal/SKyvernLoginBlock.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/TradeEventRecord.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

class CKyvernConnection;
class CKyvernLibrary;
class CKyvernSinkWnd;

// An event on its way from the worker to the receiver: the record and the data it points to.
struct SKyvernQueuedEvent {
    TradeEventRecord record;
    std::vector<BYTE> data;
};

class CKyvernHelper final : public IKyvernHelper {
public:
    // How Init starts the connection's worker thread; null starts it as a thread of its own.
    // Tests put in one that fails.
    using WorkerStart = BOOL (*)(CKyvernConnection& connection);

    explicit CKyvernHelper(std::shared_ptr<CKyvernLibrary> library, WorkerStart startWorker = nullptr);
    ~CKyvernHelper() override;

    // IKyvernHelper, in slot order; UI thread
    int Init() override;
    void Release() override;
    void SetServer(const char* host, int port, const void* proxyBlock) override;
    void SetLoginInfo(const char* loginKind, const char* loginMarket, const char* account, const char* password,
                      int reserved, const char* verificationCode, const char* verificationId, const void* block16,
                      HWND eventWnd) override;
    int Connect() override;
    int Login(char** records, int* count) override;
    std::string& GetLastErrorText(std::string& text) override;
    void Disconnect() override;
    void FreeBuffer(void* p) override;
    BOOL IsLoggedIn() override;
    int GetHelloFlag() override;
    void SendRequest(unsigned* requestId, int functionCode, const void* body, unsigned length, HWND replyWnd,
                     int timeoutSeconds) override;
    void CancelRequest(unsigned requestId) override;
    const BYTE* GetTerminalInfo() override;
    void GetServerPair(int* first, int* second) override;
    void SetPushWindow(HWND wnd) override;
    void ClearPushWindow() override;

    // worker thread (any thread): each takes the helper lock
    // The event waits for the notification window, which is told at once, or with notify
    // false by the next NotifyQueuedEvents.
    void QueueEvent(std::unique_ptr<SKyvernQueuedEvent> event, bool notify = true);
    void NotifyQueuedEvents();
    // After a close command: idle, closing flag cleared, no event.
    void ResetToIdle();
    // Every fall of the channel: event 100 when it was logged in, then idle.
    void ChannelDown();
    // The rule of the worker's timer for a socket that is not open: channel down, unless a
    // connect is about to start (connectQueued, asked under the helper lock); an empty error
    // text becomes text.
    void ChannelDownUnlessConnecting(const std::function<bool()>& connectQueued, const std::string& text);
    void KeysAgreed(BYTE helloFlag);
    void StoreLoginRecords(std::span<const BYTE> records, DWORD count);
    void SetLastError(const std::string& text);
    void SetLastErrorIfEmpty(const std::string& text);
    struct SServerTarget {
        std::string host;
        int port = 0;
        std::array<BYTE, kKyvernProxyBlockBytes> proxyBlock{};
    };
    [[nodiscard]] SServerTarget CopyServer() const;
    [[nodiscard]] SKyvernLoginBlock CopyLoginBlock() const;
    void SetServerPair(int first, int second);
    void SetBrokerId(const std::string& brokerId);
    [[nodiscard]] std::string BrokerId() const;
    [[nodiscard]] CKyvernLibrary& Library() const { return *m_library; }

    // UI thread: the notification window empties the event queue.
    void DeliverQueuedEvents();
    // UI thread: under a clock that tests move by hand the worker cannot wake itself for its
    // one-second timer; the notification window nudges it each second of that clock.
    void NudgeWorker();

    // Diagnostics and tests.
    [[nodiscard]] int State() const;
    [[nodiscard]] std::size_t PendingRequestCount() const;
    [[nodiscard]] std::size_t QueuedEventCount() const;
    void SetRequestCounter(unsigned value);
    [[nodiscard]] CKyvernConnection* Connection() const { return m_connection.get(); }

private:
    // Waits (dispatching messages) until done() holds; false when the helper went away during
    // the wait (its sink window is gone), and then nothing of it may be touched.
    [[nodiscard]] bool WaitDispatching(const std::function<bool()>& done);

    std::shared_ptr<CKyvernLibrary> m_library;
    WorkerStart m_startWorker = nullptr;
    std::unique_ptr<CKyvernSinkWnd> m_sink;
    std::unique_ptr<CKyvernConnection> m_connection;
    // Set false when the helper goes; waits and deliveries that outlive it look here first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    mutable std::mutex m_lock;         // the helper lock: guards everything below
    std::condition_variable m_closed;  // the closing flag was cleared
    std::string m_host;
    int m_port = 0;
    HWND m_eventWnd{};
    SKyvernLoginBlock m_loginBlock;
    std::vector<BYTE> m_records;  // count × 414 bytes
    DWORD m_recordCount = 0;
    int m_state = 0;
    int m_closing = 0;
    int m_helloFlag = 0;
    unsigned m_requestCounter = 0;
    std::unordered_set<unsigned> m_pending;
    std::deque<std::unique_ptr<SKyvernQueuedEvent>> m_events;
    std::string m_lastError;
    int m_serverPair[2] = {0, 0};
    std::array<BYTE, kKyvernProxyBlockBytes> m_proxyBlock{};
    HWND m_pushWindow{};
    std::string m_brokerId;
};
