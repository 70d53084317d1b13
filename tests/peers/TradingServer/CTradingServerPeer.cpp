/*
 * Accepts TCP connections, gives each one a session object with its own thread, and lets a test
 * change how those sessions answer while they run. Start loads the books, opens the socket and
 * launches the accept loop; Stop takes this down in a fixed order. The switches, counters and
 * lists here are guarded by m_mutex, which is not recursive, so code holding it must not call
 * Notify or another method that locks. Packets are sent, threads joined and the observer called
 * with the lock released. Accepted connections, recorded packets, and dropped or released answers
 * end in Notify, which wakes WaitFor.
 */
#include "peers/TradingServer/CTradingServerPeer.h"

#include "peers/TradingServer/CTradingPeerSession.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include "Platform/GbkCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace peers::trading {

// The modulus is read from m_options because options has already been moved from; this relies on
// m_options being declared before m_dh.
CTradingServerPeer::CTradingServerPeer(STradingServerPeerOptions options)
    : m_options(std::move(options)), m_dh(m_options.modulusText)
{
    // The texts are converted here because Start hands m_answersGbk to the three serials, so the
    // map has to be filled before then.
    for (const auto& [function, text] : m_options.fixtures.answers)
        m_answersGbk[function] = plat::Utf8ToGbk(text);
    for (const auto& [account, value] : m_options.fixtures.accounts)
        m_bankBook.SetBanks(account, value.banks);
}

CTradingServerPeer::~CTradingServerPeer()
{
    // A std::thread destroyed while joinable ends the process, so the threads must be joined
    // before the members go. Stop returns at once if Start never succeeded.
    Stop();
}

bool CTradingServerPeer::Start(std::string& error)
{
    if (!m_dh.HasModulus()) {
        error = "the deployment's channel modulus is missing or unusable";
        return false;
    }
    // The conditional-order book's dates are written relative to the peer clock's day, as every
    // fixture date is.
    const std::int32_t today = PeerDateTime(m_options.fixtures.serverTime).first;
    // The chain stops at the first part that fails, so error keeps that part's reason and no
    // socket has been opened yet.
    if (!m_policyBook.Load(WithDate(m_options.fixtures.policyBook, today), error) ||
        !m_holdingsBook.Load(m_options.fixtures.watchedBook, error) ||
        !m_fundSerial.Start(m_answersGbk, m_options.fundSerialFile, &error) ||
        !m_orderSerial.Start(m_answersGbk, m_options.orderSerialFile, &error) ||
        !m_planSerial.Start(m_answersGbk, m_options.planSerialFile, &error))
        return false;
    // A colon occurs in every IPv6 text, such as "::1", and in no dotted IPv4 one, so it is enough
    // to choose the family.
    const bool ipv6 = m_options.bindAddress.find(':') != std::string::npos;
    m_listenFd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets a restarted peer bind its port again while connections of the previous run
    // are still in TIME_WAIT.
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage address{};
    // A length of 0 marks an address that did not parse; the combined check below then skips bind
    // and reports it.
    socklen_t length = 0;
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&address);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(m_options.port);
        length = sizeof *a;
        if (::inet_pton(AF_INET6, m_options.bindAddress.c_str(), &a->sin6_addr) != 1)
            length = 0;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&address);
        a->sin_family = AF_INET;
        a->sin_port = htons(m_options.port);
        length = sizeof *a;
        if (::inet_pton(AF_INET, m_options.bindAddress.c_str(), &a->sin_addr) != 1)
            length = 0;
    }
    if (m_listenFd < 0 || length == 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listenFd, 64) != 0) {
        // errno says nothing about an address that did not parse: whatever it holds is stale.
        error = "cannot listen on " + m_options.bindAddress + " port " + std::to_string(m_options.port) + ": " +
                (m_listenFd >= 0 && length == 0 ? std::string("not an IP address") : std::strerror(errno));
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        // With -1 back in place, a later Stop or the destructor sees that nothing is listening and
        // leaves the closed descriptor alone.
        m_listenFd = -1;
        return false;
    }
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    // With options.port 0 the system picks the port at bind, so the real number is read back from
    // the socket rather than taken from the options.
    m_port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                        : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    // The thread starts last, once m_listenFd and m_port are set, because AcceptLoop uses the
    // descriptor without a lock.
    m_acceptThread = std::thread(&CTradingServerPeer::AcceptLoop, this);
    return true;
}

// Shuts everything down in an order that leaves no thread behind: flag and sessions first, then
// the accept thread, then the session threads, and last the lists and the socket. A second call
// returns early. m_stopping is not cleared again, so an object serves for one start and stop.
void CTradingServerPeer::Stop()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || m_listenFd < 0)
            return;
        // Set under the same lock that AcceptLoop holds when it adds a session. A connection is
        // therefore either in m_sessions already and shut down below, or AcceptLoop sees the flag
        // and closes it.
        m_stopping = true;
        m_changed.notify_all();  // ends a delayed answer's wait
        for (const auto& session : m_sessions)
            session->Shutdown();
    }
    // Wakes the blocked accept.
    ::shutdown(m_listenFd, SHUT_RDWR);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    {
        // The accept thread has ended, so no session can be added any more. The threads are moved
        // out and joined without the lock, since a session takes m_mutex before it finishes and
        // would otherwise wait forever.
        std::lock_guard lock(m_mutex);
        threads.swap(m_sessionThreads);
    }
    for (std::thread& t : threads)
        t.join();
    std::lock_guard lock(m_mutex);
    m_sessions.clear();
    // Answers still held at this point are discarded, not sent.
    m_held.clear();
    ::close(m_listenFd);
    // The descriptor is closed only after the accept thread is joined; earlier, its number could
    // be reused while accept4 was still using it.
    m_listenFd = -1;
}

void CTradingServerPeer::AcceptLoop()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // These two errors concern one call or one connection, so accepting goes on. Any other
            // error ends the loop, which is how the shutdown in Stop gets it to return.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Without TCP_NODELAY, small answers could wait in the kernel for earlier data to be
        // acknowledged.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::shared_ptr<CSession> session;
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                ::close(fd);
                return;
            }
            ended = TakeEndedSessions();
            session = std::make_shared<CSession>(*this, fd, ++m_connections);
            m_sessions.push_back(session);
            // The lambda holds its own shared_ptr, so the session outlives its removal from
            // m_sessions until Run returns. Session and thread are added under one lock, which
            // keeps both lists matched by index.
            m_sessionThreads.emplace_back([session] { session->Run(); });
        }
        for (std::thread& t : ended)
            t.join();
        if (m_options.logToStderr)
            std::fprintf(stderr, "trading-server-peer: #%d connected\n", m_connections);
        Notify();
    }
}

std::vector<std::thread> CTradingServerPeer::TakeEndedSessions()
{
    // A stand-alone peer runs for days: ended sessions give back their thread and socket.
    std::vector<std::thread> ended;
    // m_sessions[i] and m_sessionThreads[i] belong together, so both are erased at the same index.
    // The index stays put after an erase because the next entry slides into it: with A, B, C and B
    // ended, i = 1 removes B and then looks at C, still at 1.
    for (std::size_t i = 0; i < m_sessions.size();) {
        if (!m_sessions[i]->Ended()) {
            ++i;
            continue;
        }
        ended.push_back(std::move(m_sessionThreads[i]));
        m_sessionThreads.erase(m_sessionThreads.begin() + static_cast<std::ptrdiff_t>(i));
        m_sessions.erase(m_sessions.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return ended;
}

// Must be called without m_mutex. The observer is copied under the lock and called after it, so it
// may use the locking getters. It runs on whichever thread called Notify, so it must not call
// Stop: on the accept thread that would be a thread joining itself.
void CTradingServerPeer::Notify()
{
    std::function<void()> observer;
    {
        std::lock_guard lock(m_mutex);
        observer = m_observer;
        m_changed.notify_all();
    }
    if (observer)
        observer();
}

void CTradingServerPeer::Record(const SWireHeader& header, const Bytes& body, int session)
{
    {
        std::lock_guard lock(m_mutex);
        // Each packet is counted, but stored only with keepReceived on. With it off,
        // PacketsReceived still rises while Received and CountReceived find nothing new.
        ++m_packetsReceived;
        if (m_options.keepReceived)
            m_received.push_back(SPeerReceived{header, body, session});
    }
    Notify();
}

PeerFault CTradingServerPeer::FaultAt(PeerStage stage) const
{
    std::lock_guard lock(m_mutex);
    // The stage's enum value is the index: KeyAgreement 0, Login 1, Answers 2. A new stage needs a
    // larger m_faults. Reading does not clear the fault; it stays until SetFault replaces it.
    return m_faults[static_cast<int>(stage)];
}

void CTradingServerPeer::SetFault(PeerStage stage, PeerFault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[static_cast<int>(stage)] = fault;
}

void CTradingServerPeer::SetHelloFlag(std::uint8_t flag)
{
    std::lock_guard lock(m_mutex);
    m_options.helloFlag = flag;
}

void CTradingServerPeer::SetAnswerKeepAlive(bool on)
{
    std::lock_guard lock(m_mutex);
    m_options.answerKeepAlive = on;
}

void CTradingServerPeer::SetGzipMembers(int members)
{
    std::lock_guard lock(m_mutex);
    m_options.gzipMembers = members;
}

void CTradingServerPeer::SetAnswer(const std::string& function, const std::string& text)
{
    const std::string gbk = plat::Utf8ToGbk(text);
    std::lock_guard lock(m_mutex);
    m_options.fixtures.answers[function] = text;
    m_answersGbk[function] = gbk;
    // An error set earlier for this function is removed, so the new text is not left beside a
    // stale error entry.
    m_options.fixtures.errors.erase(function);
}

void CTradingServerPeer::ScriptPolicyAnswer(std::uint16_t kind, PolicyScript script)
{
    std::lock_guard lock(m_mutex);
    m_policyBook.Script(kind, script);
}

void CTradingServerPeer::ScriptPolicyRight(RightScript script)
{
    std::lock_guard lock(m_mutex);
    m_policyRight = script;
}

std::size_t CTradingServerPeer::PolicyGroupCount(const std::string& account) const
{
    std::lock_guard lock(m_mutex);
    return m_policyBook.GroupCount(account);
}

std::uint8_t CTradingServerPeer::PolicyGroupState(const std::string& account, std::int32_t groupId) const
{
    std::lock_guard lock(m_mutex);
    return m_policyBook.GroupState(account, groupId);
}

void CTradingServerPeer::ForgetPolicyGroup(const std::string& account, std::int32_t groupId)
{
    std::lock_guard lock(m_mutex);
    m_policyBook.ForgetGroup(account, groupId);
}

std::vector<std::pair<std::string, std::string>> CTradingServerPeer::WatchedStocks(const std::string& account) const
{
    std::lock_guard lock(m_mutex);
    return m_holdingsBook.Watched(account);
}

void CTradingServerPeer::SetError(const std::string& function, std::uint32_t number, const std::string& message)
{
    std::lock_guard lock(m_mutex);
    m_options.fixtures.errors[function] = SPeerError{number, message};
}

void CTradingServerPeer::SetAccount(const std::string& account, SPeerAccount value)
{
    std::lock_guard lock(m_mutex);
    m_options.fixtures.accounts[account] = std::move(value);
}

void CTradingServerPeer::ScriptOrder(std::size_t arrival, SOrderScript script)
{
    std::lock_guard lock(m_mutex);
    m_counter.ScriptOrder(arrival, std::move(script));
}

void CTradingServerPeer::SetSilentFunction(const std::string& function, bool on)
{
    std::lock_guard lock(m_mutex);
    if (on)
        m_options.silentFunctions.insert(function);
    else
        m_options.silentFunctions.erase(function);
}

void CTradingServerPeer::SetCodeTable(const std::string& market, SPeerCodeTable table)
{
    std::lock_guard lock(m_mutex);
    m_options.fixtures.codeTables[market] = std::move(table);
}

void CTradingServerPeer::HoldAnswers(bool on)
{
    std::lock_guard lock(m_mutex);
    m_holdAnswers = on;
}

void CTradingServerPeer::SetAnswerDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    // A negative delay counts as none: -5 is stored as 0.
    m_options.answerDelayMs = std::max(ms, 0);
}

void CTradingServerPeer::DropAnswer(std::uint16_t code, std::size_t nth)
{
    std::lock_guard lock(m_mutex);
    // There is one slot, so a second call replaces a drop that is still pending.
    m_dropCode = code;
    m_dropCountdown = nth;
}

bool CTradingServerPeer::TakeDropped(std::uint16_t code)
{
    {
        std::lock_guard lock(m_mutex);
        // The order of the tests matters: an unarmed countdown is never decremented (it is
        // unsigned and would wrap), and requests of other codes do not use it up. With nth 2, the
        // first matching request takes it from 2 to 1 and is answered; the second takes it to 0
        // and is dropped, which also disarms it.
        if (m_dropCountdown == 0 || code != m_dropCode || --m_dropCountdown != 0)
            return false;
        ++m_dropped;
    }
    Notify();
    return true;
}

std::size_t CTradingServerPeer::DroppedAnswerCount() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void CTradingServerPeer::ReleaseHeldAnswers()
{
    std::vector<std::pair<std::weak_ptr<CSession>, Bytes>> held;
    {
        std::lock_guard lock(m_mutex);
        // The swap lets the sending run without the lock. m_holdAnswers is left as it is, so while
        // it is on, new answers go on being held. The weak pointers let packets of sessions that
        // no longer exist be skipped.
        held.swap(m_held);
    }
    for (auto& [weak, packet] : held)
        if (const auto session = weak.lock())
            session->SendPacket(packet);
    Notify();
}

void CTradingServerPeer::Push(std::uint16_t code, const Bytes& body)
{
    std::vector<std::shared_ptr<CSession>> sessions;
    {
        std::lock_guard lock(m_mutex);
        // The copied shared pointers keep the sessions alive while sending, and a slow client does
        // not block the peer's lock. Each session needs its own packet, because each enciphers
        // with its own key.
        sessions = m_sessions;
    }
    for (const auto& session : sessions)
        if (session->LoggedIn())
            session->SendPacket(session->BuildEncrypted(code, 0, body, PeerFault::None));
}

void CTradingServerPeer::SendServerPair(std::int32_t first, std::int32_t second)
{
    std::vector<std::shared_ptr<CSession>> sessions;
    {
        std::lock_guard lock(m_mutex);
        sessions = m_sessions;
    }
    // The pair is built without a session's key, so agreed keys are the only condition and login
    // is not needed.
    for (const auto& session : sessions)
        if (session->KeysAgreed())
            session->SendPacket(CSession::BuildServerPair(first, second));
}

void CTradingServerPeer::DropConnections()
{
    std::lock_guard lock(m_mutex);
    // Sessions are only shut down here; they stay in the lists until they have ended and
    // AcceptLoop takes the next connection.
    for (const auto& session : m_sessions)
        session->Shutdown();
}

int CTradingServerPeer::ConnectionCount() const
{
    std::lock_guard lock(m_mutex);
    // Counts connections ever accepted, not those open now; the same number names the latest
    // session.
    return m_connections;
}

int CTradingServerPeer::LoginCount() const
{
    std::lock_guard lock(m_mutex);
    return m_logins;
}

std::size_t CTradingServerPeer::HeldAnswerCount() const
{
    std::lock_guard lock(m_mutex);
    return m_held.size();
}

std::size_t CTradingServerPeer::PacketsReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_packetsReceived;
}

std::vector<SPeerReceived> CTradingServerPeer::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::size_t CTradingServerPeer::AcceptedOrderCount() const
{
    std::lock_guard lock(m_mutex);
    return m_counter.OrderCount();
}

std::size_t CTradingServerPeer::CountReceived(std::uint16_t code) const
{
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const SPeerReceived& r : m_received)
        count += r.header.code == code ? 1 : 0;
    return count;
}

// The condition is tested before the deadline, so it runs at least once even with timeoutMs 0, and
// once more after the last wait.
bool CTradingServerPeer::WaitFor(const std::function<bool()>& condition, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The condition may read the peer's state under its lock, so it runs unlocked; the
        // short wait bounds a change that slipped in between.
        if (condition())
            return true;
        std::unique_lock lock(m_mutex);
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void CTradingServerPeer::SetObserver(std::function<void()> observer)
{
    std::lock_guard lock(m_mutex);
    // An empty function turns the calls off. A Notify already under way may still call the
    // previous observer, as it works on a copy.
    m_observer = std::move(observer);
}

}  // namespace peers::trading
