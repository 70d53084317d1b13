/*
 * Lets a calling thread drive a channel connection that runs on a worker thread. Connect, Login
 * and Disconnect queue commands and wait for the worker to move the shared state; the worker
 * reports through calls such as KeysAgreed, StoreLoginRecords and ResetToIdle. SendRequest
 * registers an id, and the answer returns as a queued event that DeliverQueuedEvents sends to its
 * window. m_lock guards the state, the pending ids, the event queue and the settings both threads
 * use. Init has to succeed before any of this works.
 */
#include "Channel/Kyvern/Helper/CKyvernHelper.h"

#include "Channel/Kyvern/Connection/CKyvernConnection.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"
#include "Channel/Kyvern/Helper/CKyvernSinkWnd.h"
#include "Channel/Kyvern/Packet/KyvernFunctionCodes.h"
#include "Channel/Kyvern/Packet/KyvernState.h"
#include "Channel/Kyvern/Terminal/ChannelLostFundAccount.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Common/Utility/SecureWipe.h"
#include "Platform/Clock.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

#include <cstring>

namespace {

// The host text keeps at most this many bytes.
constexpr std::size_t kMaxHostBytes = 255;
// Buckets of the pending-request set: requests in flight rarely exceed a few thousand.
constexpr std::size_t kHelperPendingBuckets = 3011;
// How often Release looks whether the stopped worker has ended.
constexpr int kWorkerEndPollMs = 1;

constexpr const char* kConnectTimeoutText = "连接超时！";
constexpr const char* kLoginTimeoutText = "登录超时，连接关闭！";

}  // namespace

// No thread or window exists until Init. A non-null startWorker takes the place of the
// connection's own thread start there.
CKyvernHelper::CKyvernHelper(std::shared_ptr<CKyvernLibrary> library, WorkerStart startWorker)
    : m_library(std::move(library)), m_startWorker(startWorker)
{
    m_pending.reserve(kHelperPendingBuckets);
}

// The alive flag falls first, because a DeliverQueuedEvents call further up the stack may hold a
// copy and test it on return. The sink goes only after the worker has ended, since the worker's
// notifications read it.
CKyvernHelper::~CKyvernHelper()
{
    *m_alive = false;
    if (m_connection) {
        // The worker may still be calling into the helper: it ends before anything goes.
        m_connection->Stop(3);
        (void)m_connection->WaitUntilEnded(kWorkerEndPollMs);
        m_connection.reset();
    }
    m_sink.reset();
    std::lock_guard lock(m_lock);
    m_events.clear();  // discarded, never delivered
    m_pending.clear();
    SecureWipe(m_records.data(), m_records.size());
    SecureWipe(m_proxyBlock.data(), m_proxyBlock.size());  // it holds the proxy's password
}

// Calling it again after a success changes nothing and returns TRUE; after a failure everything is
// undone, so it can be tried again.
int CKyvernHelper::Init()
{
    if (m_connection)
        return TRUE;
    // The window comes before the worker, so that the first event already has somewhere to be
    // announced.
    m_sink = std::make_unique<CKyvernSinkWnd>(*this);
    if (!m_sink->Create()) {
        m_sink.reset();
        return FALSE;
    }
    m_connection = std::make_unique<CKyvernConnection>(*this, *m_library);
    const BOOL started = m_startWorker != nullptr ? m_startWorker(*m_connection) : m_connection->StartThread(FALSE);
    if (started == FALSE) {
        // Without a running worker nothing may wait for one: the destructor would wait for it
        // to end and Connect for it to move the state. Without a connection every operation
        // returns at once.
        m_connection.reset();
        m_sink.reset();
        return FALSE;
    }
    return TRUE;
}

// The helper must have been made with new, and the caller may not touch it afterwards.
void CKyvernHelper::Release()
{
    delete this;
}

// A null host changes nothing, not even the port. A null proxyBlock keeps the earlier block;
// otherwise the caller must supply as many bytes as m_proxyBlock holds.
void CKyvernHelper::SetServer(const char* host, int port, const void* proxyBlock)
{
    if (host == nullptr)
        return;
    const std::string_view text(host);
    std::lock_guard lock(m_lock);
    m_host = std::string(text.substr(0, plat::Utf8PrefixLength(text, kMaxHostBytes)));
    m_port = port;
    if (proxyBlock != nullptr)
        std::memcpy(m_proxyBlock.data(), proxyBlock, m_proxyBlock.size());
}

void CKyvernHelper::SetLoginInfo(const char* loginKind, const char* loginMarket, const char* account,
                                 const char* password, int reserved, const char* verificationCode,
                                 const char* verificationId, const void* block16, HWND eventWnd)
{
    // The block is built outside the lock, and refused input leaves the previous login data and
    // event window in place.
    SKyvernLoginBlock block;
    if (!SKyvernLoginBlock::FromCaller(loginKind, loginMarket, account, password, reserved, verificationCode,
                                       verificationId, block16, block))
        return;
    std::lock_guard lock(m_lock);
    m_loginBlock = block;
    m_eventWnd = eventWnd;
}

// Callers check m_connection first, which also guarantees the sink. They must not hold m_lock:
// done() takes it, and so may handlers that run during the wait.
bool CKyvernHelper::WaitDispatching(const std::function<bool()>& done)
{
    // The worker wakes this thread after every change of state, so the wait needs no deadline.
    // The sink window goes with the helper: a helper released by a handler that ran during the
    // wait ends it as "window gone", before done() could touch the freed helper.
    return plat::PumpUntil(done, plat::kWaitForever, m_sink->GetSafeHwnd()) == plat::WaitOutcome::Done;
}

// Only an idle helper queues a connect; a call made while one is running waits for that one's
// result.
int CKyvernHelper::Connect()
{
    if (!m_connection)
        return 0;
    {
        std::lock_guard lock(m_lock);
        // The state and the queued command change under one lock. ChannelDownUnlessConnecting
        // makes its test under the same lock, so it cannot see one without the other and reset a
        // fresh attempt to idle.
        if (m_state == KyvernStateIdle) {
            m_state = KyvernStateConnecting;
            m_connection->QueueConnect();
        }
        m_lastError.clear();
    }
    const bool alive = WaitDispatching([this] {
        std::lock_guard lock(m_lock);
        return m_state == KyvernStateKeysAgreed || m_state == KyvernStateIdle;
    });
    // The helper may already be freed here, so no member is touched.
    if (!alive)
        return 0;
    std::lock_guard lock(m_lock);
    if (m_state == KyvernStateKeysAgreed)
        return m_helloFlag != 0 ? kKyvernConnectedVerify : kKyvernConnected;
    // A reason recorded by the worker wins; the time-out text only fills the gap.
    if (m_lastError.empty())
        m_lastError = kConnectTimeoutText;
    return kKyvernConnectFailed;
}

// After a key agreement the loop runs twice: the first pass finds KeysAgreed and queues the login,
// the second waits for LoggedIn or Idle. Records are handed out only in the first of these two
// outcomes.
int CKyvernHelper::Login(char** records, int* count)
{
    if (!m_connection)
        return 0;
    {
        std::lock_guard lock(m_lock);
        if (m_state == KyvernStateIdle) {
            // Without a key agreement first this only connects; the login time-out ends it.
            m_state = KyvernStateLoggingIn;
            m_connection->QueueConnect();
        }
        m_lastError.clear();
    }
    for (;;) {
        const bool alive = WaitDispatching([this] {
            std::lock_guard lock(m_lock);
            return m_state == KyvernStateKeysAgreed || m_state == KyvernStateLoggedIn || m_state == KyvernStateIdle;
        });
        if (!alive)
            return 0;
        std::lock_guard lock(m_lock);
        if (m_state == KyvernStateKeysAgreed) {
            // The state moves on before the next wait; left at KeysAgreed, the wait would end at
            // once and the login would be queued again.
            m_state = KyvernStateLoggingIn;
            m_connection->QueueLogin();
            continue;
        }
        if (m_state == KyvernStateLoggedIn) {
            if (m_recordCount > 0 && records != nullptr) {
                // The caller owns this copy and returns it through FreeBuffer. With no records,
                // *records is left untouched and the count is 0.
                auto* copy = new (std::nothrow) char[m_records.size()];
                if (copy == nullptr)
                    return 0;
                std::memcpy(copy, m_records.data(), m_records.size());
                *records = copy;
            }
            if (count != nullptr)
                *count = static_cast<int>(m_recordCount);
            return 1;
        }
        if (m_lastError.empty())
            m_lastError = kLoginTimeoutText;
        return 0;
    }
}

std::string& CKyvernHelper::GetLastErrorText(std::string& text)
{
    std::lock_guard lock(m_lock);
    text = m_lastError;
    return text;
}

void CKyvernHelper::Disconnect()
{
    if (!m_connection)
        return;
    std::unique_lock lock(m_lock);
    while (m_state != KyvernStateIdle) {
        // m_closing lets only the first caller queue the close; others wait for the same one. The
        // wait gives up m_lock, which ResetToIdle needs, and the outer loop then checks the state
        // again in case a new connect has started.
        if (m_closing == 0) {
            m_closing = 1;
            m_connection->QueueClose();
        }
        // Deliberately no message dispatching here: the caller gets an idle helper back.
        m_closed.wait(lock, [this] { return m_closing == 0; });
    }
}

void CKyvernHelper::FreeBuffer(void* p)
{
    // Matches the new char[] in Login; null does nothing.
    delete[] static_cast<char*>(p);
}

BOOL CKyvernHelper::IsLoggedIn()
{
    std::lock_guard lock(m_lock);
    return m_state == KyvernStateLoggedIn ? TRUE : FALSE;
}

int CKyvernHelper::GetHelloFlag()
{
    std::lock_guard lock(m_lock);
    return m_helloFlag;
}

// On a null body, zero length, null requestId or missing connection nothing is sent and *requestId
// is not written.
void CKyvernHelper::SendRequest(unsigned* requestId, int functionCode, const void* body, unsigned length, HWND replyWnd,
                                int timeoutSeconds)
{
    if (body == nullptr || length == 0 || requestId == nullptr || !m_connection)
        return;
    *requestId = 0;
    unsigned id = 0;
    bool alone = false;
    {
        std::lock_guard lock(m_lock);
        // Ids are never 0 and never one still pending, also once the counter has wrapped.
        do {
            // With a 32-bit counter at 4294967295 the next value is 0, which is skipped; then 1 is
            // tried, and 2 if 1 is still pending.
            ++m_requestCounter;
        } while (m_requestCounter == 0 || m_pending.contains(m_requestCounter));
        id = m_requestCounter;
        m_pending.insert(id);
        // True when no other request is pending at this moment; the connection gets it along with
        // the request.
        alone = m_pending.size() == 1;
    }
    *requestId = id;
    // Queued only after the id is registered: an answer whose id is not in m_pending would be
    // dropped as late.
    m_connection->QueueSend(id, functionCode, body, length, replyWnd, timeoutSeconds, alone);
}

// The id is erased at once, so an answer already waiting in the queue no longer reaches the
// request's window. An unknown or finished id does nothing.
void CKyvernHelper::CancelRequest(unsigned requestId)
{
    std::lock_guard lock(m_lock);
    if (m_pending.erase(requestId) != 0 && m_connection)
        m_connection->QueueCancel(requestId);
}

const BYTE* CKyvernHelper::GetTerminalInfo()
{
    return m_library->EncodedTerminalInfo();
}

void CKyvernHelper::GetServerPair(int* first, int* second)
{
    std::lock_guard lock(m_lock);
    if (first != nullptr)
        *first = m_serverPair[0];
    if (second != nullptr)
        *second = m_serverPair[1];
}

void CKyvernHelper::SetPushWindow(HWND wnd)
{
    std::lock_guard lock(m_lock);
    m_pushWindow = wnd;
}

void CKyvernHelper::ClearPushWindow()
{
    std::lock_guard lock(m_lock);
    m_pushWindow = kNullHwnd;
}

// ---- worker side ---------------------------------------------------------------------------

void CKyvernHelper::QueueEvent(std::unique_ptr<SKyvernQueuedEvent> event, bool notify)
{
    // ChannelDownUnlessConnecting relies on this: it passes null when there is no loss to report.
    if (!event)
        return;
    {
        std::lock_guard lock(m_lock);
        m_events.push_back(std::move(event));
    }
    // Without notify, several events can be queued and announced together, since one delivery run
    // empties the queue.
    if (notify)
        NotifyQueuedEvents();
}

void CKyvernHelper::NotifyQueuedEvents()
{
    HWND sink{};
    {
        std::lock_guard lock(m_lock);
        sink = m_sink ? m_sink->GetSafeHwnd() : kNullHwnd;
    }
    // Posted, not sent, and outside the lock: the worker does not wait for the window's thread.
    if (sink != kNullHwnd)
        plat::PostMessage(sink, kKyvernSinkMessage, 0, 0);
}

// Both fields fall together, so a Disconnect woken by m_closing also finds the state idle. It
// waits on m_closed, while Connect and Login wait in PumpUntil, hence the two wake-ups.
void CKyvernHelper::ResetToIdle()
{
    {
        std::lock_guard lock(m_lock);
        m_state = KyvernStateIdle;
        m_closing = 0;
    }
    m_closed.notify_all();
    plat::WakeWaiters();
}

void CKyvernHelper::ChannelDown()
{
    // An empty function skips the queued-connect test, and an empty text leaves the last error
    // alone.
    ChannelDownUnlessConnecting(nullptr, {});
}

void CKyvernHelper::ChannelDownUnlessConnecting(const std::function<bool()>& connectQueued, const std::string& text)
{
    std::unique_ptr<SKyvernQueuedEvent> lost;
    {
        std::lock_guard lock(m_lock);
        // connectQueued runs with m_lock held, so it must not call back into a method that takes
        // it. When it returns true, the state belongs to the new attempt and stays.
        if (connectQueued && connectQueued())
            return;
        // Only the loss of a logged-in session raises an event; a failed connect or login is
        // reported by the waiting call.
        if (m_state == KyvernStateLoggedIn) {
            lost = std::make_unique<SKyvernQueuedEvent>();
            lost->record.event = KyvernEventChannelLost;
            lost->record.window = m_eventWnd;
            if (m_recordCount > 0) {
                // The account comes from the first login record, so m_records must hold at least
                // kAccountRecordSize bytes whenever the count is above 0.
                const std::int64_t account =
                    ChannelLostFundAccount(std::span(m_records).first(kAccountRecordSize), m_brokerId);
                // The number travels as eight bytes, lowest first: 1000 becomes E8 03 and six zero
                // bytes.
                lost->data.resize(8);
                for (int i = 0; i < 8; ++i)
                    lost->data[i] = static_cast<BYTE>(static_cast<std::uint64_t>(account) >> (8 * i));
            }
        }
        m_state = KyvernStateIdle;
        if (!text.empty() && m_lastError.empty())
            m_lastError = text;
    }
    // QueueEvent takes m_lock itself, so this has to stay outside the block above.
    QueueEvent(std::move(lost));
    plat::WakeWaiters();
}

void CKyvernHelper::KeysAgreed(BYTE helloFlag)
{
    {
        std::lock_guard lock(m_lock);
        m_helloFlag = helloFlag;
        // A connect started by Login is in LoggingIn and stays there, and a helper that has gone
        // idle is not revived.
        if (m_state == KyvernStateConnecting)
            m_state = KyvernStateKeysAgreed;
    }
    plat::WakeWaiters();
}

void CKyvernHelper::StoreLoginRecords(std::span<const BYTE> records, DWORD count)
{
    {
        std::lock_guard lock(m_lock);
        // The old records are wiped before assign, which may free their buffer or overwrite only
        // part of it. The state changes under the same lock, so whoever sees LoggedIn also sees
        // the new records.
        SecureWipe(m_records.data(), m_records.size());
        m_records.assign(records.begin(), records.end());
        m_recordCount = count;
        m_state = KyvernStateLoggedIn;
    }
    plat::WakeWaiters();
}

void CKyvernHelper::SetLastError(const std::string& text)
{
    std::lock_guard lock(m_lock);
    m_lastError = text;
}

// Keeps the first reason when several failures follow one another.
void CKyvernHelper::SetLastErrorIfEmpty(const std::string& text)
{
    std::lock_guard lock(m_lock);
    if (m_lastError.empty())
        m_lastError = text;
}

// Returns copies, so the settings can be used without the lock while SetServer changes them.
CKyvernHelper::SServerTarget CKyvernHelper::CopyServer() const
{
    std::lock_guard lock(m_lock);
    return SServerTarget{m_host, m_port, m_proxyBlock};
}

SKyvernLoginBlock CKyvernHelper::CopyLoginBlock() const
{
    std::lock_guard lock(m_lock);
    return m_loginBlock;
}

void CKyvernHelper::SetServerPair(int first, int second)
{
    // A first value of 0 leaves the earlier pair standing.
    if (first == 0)
        return;
    {
        std::lock_guard lock(m_lock);
        m_serverPair[0] = first;
        m_serverPair[1] = second;
    }
    plat::WakeWaiters();
}

void CKyvernHelper::SetBrokerId(const std::string& brokerId)
{
    std::lock_guard lock(m_lock);
    m_brokerId = brokerId;
}

std::string CKyvernHelper::BrokerId() const
{
    std::lock_guard lock(m_lock);
    return m_brokerId;
}

// ---- UI side -------------------------------------------------------------------------------

void CKyvernHelper::DeliverQueuedEvents()
{
    // This copy of the shared flag outlives the helper, so it can still be read after a handler
    // has released it.
    const std::shared_ptr<bool> alive = m_alive;
    for (;;) {
        std::unique_ptr<SKyvernQueuedEvent> event;
        HWND target{};
        {
            std::lock_guard lock(m_lock);
            if (m_events.empty())
                return;
            event = std::move(m_events.front());
            m_events.pop_front();
            const TradeEventRecord& record = event->record;
            // A channel loss belongs to no request, so it skips the pending set and goes to the
            // window recorded when the loss happened.
            if (record.event == KyvernEventChannelLost) {
                target = record.window;
            } else {
                // The first event of a pending request reaches its window; anything else for
                // that id (a late answer, an answer after a cancel) goes nowhere.
                if (m_pending.erase(record.requestId) != 0)
                    target = record.window;
                else if (IsPushedCode(record.functionCode))
                    target = m_pushWindow;
            }
        }
        if (target == kNullHwnd)
            continue;
        // The pointer leads into the event, which is destroyed at the end of this pass: the
        // receiver must copy what it wants to keep.
        event->record.data = event->data.empty() ? nullptr : event->data.data();
        event->record.dataLength = static_cast<std::int32_t>(event->data.size());
        // Sent after the lock is let go, because the handler may call SendRequest or
        // CancelRequest, which take it.
        plat::SendMessage(target, WM_KYVERN_EVENT, reinterpret_cast<WPARAM>(&event->record), 0);
        // The receiver may have released this helper.
        if (!*alive)
            return;
    }
}

void CKyvernHelper::NudgeWorker()
{
    // Wakes the worker only when the platform clock is not the real one.
    if (m_connection && !plat::Clock().IsReal())
        m_connection->Wake();
}

int CKyvernHelper::State() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

std::size_t CKyvernHelper::PendingRequestCount() const
{
    std::lock_guard lock(m_lock);
    return m_pending.size();
}

std::size_t CKyvernHelper::QueuedEventCount() const
{
    std::lock_guard lock(m_lock);
    return m_events.size();
}

// The next request tries value + 1, subject to the same skipping of 0 and pending ids.
void CKyvernHelper::SetRequestCounter(unsigned value)
{
    std::lock_guard lock(m_lock);
    m_requestCounter = value;
}
