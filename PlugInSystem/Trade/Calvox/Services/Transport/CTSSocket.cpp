/*
 * Opens, connects and closes non-blocking sockets and turns the readiness that poll reports into
 * virtual calls on them. Opening binds a handle and enters it in the socket map; a pass over the
 * map collects each socket's interest, polls in batches and lets Dispatch choose the notification
 * from the socket's state and flags. Send and Receive feed back into that interest: a send that
 * would block asks for writability, and a receive arms reading again. A socket must be created
 * before it can connect, and after an OnReceive the owner has to call Receive to hear of more
 * data.
 */
#include "Services/Transport/CTSSocket.h"

#include "Platform/SocketErrors.h"
#include "Services/Transport/CTSHostResolver.h"
#include "Services/Transport/CTSSocketMap.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Longest IPv6 address text the parser is given.
constexpr std::size_t kMaxIPv6Text = 45;

// Shared by the sockets of all threads, hence atomic. Register increments before it reads, so the
// first opening gets 1 and 0 remains the mark of a socket that was never opened.
std::atomic<std::uint64_t> g_openSerial{0};

int SystemType(int type)
{
    return type == kTSSockStream ? SOCK_STREAM : SOCK_DGRAM;
}

// Copies bytes instead of casting the pointer, because the caller's buffer need not be aligned for
// 32-bit access. Entry 3, for example, starts at byte 24.
void PutEntry(BYTE* buffer, int index, SOCKET handle, int interest)
{
    const std::int32_t fields[2] = {handle, interest};
    std::memcpy(buffer + static_cast<std::size_t>(index) * kTSPollEntrySize, fields, sizeof fields);
}

void GetEntry(const BYTE* buffer, int index, SOCKET* handle, int* interest)
{
    std::int32_t fields[2];
    std::memcpy(fields, buffer + static_cast<std::size_t>(index) * kTSPollEntrySize, sizeof fields);
    *handle = fields[0];
    *interest = fields[1];
}

// POLLERR and POLLHUP are not requested here: poll reports them regardless, and Dispatch tests for
// them.
short EventsFor(int interest)
{
    short events = 0;
    // A connect ends in writability (success) or an error, both of which POLLOUT wakes for.
    if ((interest & (kTSInterestWrite | kTSInterestException)) != 0)
        events |= POLLOUT;
    if ((interest & kTSInterestRead) != 0)
        events |= POLLIN;
    return events;
}

}  // namespace

// PutEntry and GetEntry move exactly two 32-bit fields per entry, so a smaller entry size would
// make neighbours overwrite each other.
static_assert(kTSPollEntrySize == 2 * sizeof(std::int32_t));

CTSSocket::CTSSocket(CTSSocketMap* socketMap) : m_socketMap(socketMap) {}

CTSSocket::~CTSSocket()
{
    // Takes the socket out of the map so that no later pass reaches a destroyed object. The map
    // must therefore still exist at this point.
    Close();
}

void CTSSocket::OnAccept(int) {}
void CTSSocket::OnConnect(int) {}
void CTSSocket::OnClose(int) {}
void CTSSocket::OnReceive(int) {}
void CTSSocket::OnSend(int) {}
void CTSSocket::OnBeforeConnect6(const char*, sockaddr_in6*) {}
void CTSSocket::OnBeforeConnect4(const char*, sockaddr_in*) {}

BOOL CTSSocket::Create(unsigned port, int type, const char* address, int family)
{
    // Stored before the attempt, so the family stays changed even if opening fails; Connect later
    // chooses its address parser by it.
    m_family = family;
    if (family == kTSFamilyIPv4)
        return CreateIPv4(port, type, address);
    if (family == kTSFamilyIPv6)
        return CreateIPv6(port, type, address);
    return FALSE;
}

// An open socket is refused, since a second handle would overwrite the first and leave it open
// with no owner. Without an address it binds to all interfaces, and port 0 lets the system pick
// one.
BOOL CTSSocket::CreateIPv4(unsigned port, int type, const char* address)
{
    if ((type != kTSSockStream && type != kTSSockDgram) || m_hSocket != INVALID_SOCKET)
        return FALSE;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (address != nullptr) {
        const in_addr_t parsed = inet_addr(address);
        // inet_addr returns the same value for unparsable text and for the valid broadcast
        // address, so only the text can tell them apart.
        if (parsed == INADDR_NONE && std::strcmp(address, "255.255.255.255") != 0) {
            plat::WSASetLastError(WSAEINVAL);
            return FALSE;
        }
        local.sin_addr.s_addr = parsed;
    }
    return OpenBound(kTSFamilyIPv4, type, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

BOOL CTSSocket::CreateIPv6(unsigned port, int type, const char* address)
{
    if ((type != kTSSockStream && type != kTSSockDgram) || m_hSocket != INVALID_SOCKET)
        return FALSE;
    sockaddr_in6 local{};
    local.sin6_family = AF_INET6;
    local.sin6_port = htons(static_cast<std::uint16_t>(port));
    local.sin6_addr = in6addr_any;
    if (address != nullptr) {
        // Bounds the read of the caller's text: anything past 45 characters is cut off before
        // parsing.
        const std::string text(address, strnlen(address, kMaxIPv6Text));
        if (inet_pton(AF_INET6, text.c_str(), &local.sin6_addr) != 1)
            return FALSE;
    }
    return OpenBound(kTSFamilyIPv6, type, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

BOOL CTSSocket::OpenBound(int family, int type, const sockaddr* local, socklen_t size)
{
    const int domain = family == kTSFamilyIPv6 ? AF_INET6 : AF_INET;
    // Non-blocking mode is set as the socket is made, so no later call can stall the polling
    // thread; close-on-exec keeps the handle out of programs started by this process.
    const SOCKET handle = ::socket(domain, SystemType(type) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle == INVALID_SOCKET) {
        plat::SetLastSocketErrorFromErrno();
        return FALSE;
    }
    if (::bind(handle, local, size) != 0) {
        // The error is saved first because close may overwrite errno.
        plat::SetLastSocketErrorFromErrno();
        ::close(handle);
        return FALSE;
    }
    return Register(handle, family);
}

// Takes over the handle: it is either stored in this object or closed before FALSE is returned, so
// the caller must not close it again.
BOOL CTSSocket::Register(SOCKET handle, int family)
{
    // The system hands out only unused numbers, so an entry already under this one is stale. The
    // new handle is given up rather than replacing that entry.
    if (m_socketMap != nullptr && m_socketMap->Lookup(handle) != nullptr) {
        ::close(handle);
        return FALSE;
    }
    m_hSocket = handle;
    m_family = family;
    m_state = kStateCreated;
    m_writeWanted = m_peerClosed = m_readArmed = 0;
    m_connectError = 0;
    m_ownerThread = std::this_thread::get_id();
    m_openSerial = ++g_openSerial;
    if (m_socketMap != nullptr)
        m_socketMap->SetAt(handle, this);
    return TRUE;
}

BOOL CTSSocket::Connect(const char* host, unsigned port)
{
    if (m_family == kTSFamilyIPv4)
        return ConnectIPv4(host, port);
    if (m_family == kTSFamilyIPv6)
        return ConnectIPv6(host, port);
    return FALSE;
}

BOOL CTSSocket::ConnectIPv4(const char* host, unsigned port)
{
    if (!CanConnectTo(host != nullptr, WSAEINVAL))
        return FALSE;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = inet_addr(host);
    if (address.sin_addr.s_addr == 0 || address.sin_addr.s_addr == INADDR_NONE) {
        if (!CTSHostResolver::ResolveIPv4(host, &address.sin_addr)) {
            plat::WSASetLastError(WSAEINVAL);
            return FALSE;
        }
    }
    // The address is passed by pointer and used only afterwards, so an override can still change
    // the destination or port.
    OnBeforeConnect4(host, &address);
    return FinishConnect(::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

BOOL CTSSocket::ConnectIPv6(const char* host, unsigned port)
{
    if (!CanConnectTo(host != nullptr, WSAEINVAL))
        return FALSE;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(static_cast<std::uint16_t>(port));
    const std::string text(host, strnlen(host, kMaxIPv6Text));
    if (inet_pton(AF_INET6, text.c_str(), &address.sin6_addr) != 1) {
        plat::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    OnBeforeConnect6(host, &address);
    return FinishConnect(::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

// Connects to a ready-made address without name lookup, and without calling the OnBeforeConnect
// hooks.
BOOL CTSSocket::ConnectAddress(const sockaddr* address, int length)
{
    if (!CanConnectTo(address != nullptr && length > 0, WSAEFAULT))
        return FALSE;
    return FinishConnect(::connect(m_hSocket, address, static_cast<socklen_t>(length)));
}

bool CTSSocket::CanConnectTo(bool targetGiven, int errorWithoutTarget) const
{
    if (m_hSocket == INVALID_SOCKET) {
        plat::WSASetLastError(WSAENOTSOCK);
        return false;
    }
    if (!targetGiven) {
        plat::WSASetLastError(errorWithoutTarget);
        return false;
    }
    return true;
}

// Enters the connecting state whatever connect returned, so that the outcome reaches the owner
// through OnConnect from a later pass. That holds for an immediate success too, where TRUE is
// returned now and OnConnect(0) still follows. An immediate failure is kept for ConnectOutcome;
// WSAEWOULDBLOCK only means the attempt is running and is not kept.
BOOL CTSSocket::FinishConnect(int result)
{
    m_state = kStateConnecting;
    m_connectError = 0;
    if (result == 0)
        return TRUE;
    const int error = plat::SetLastSocketErrorFromErrno();
    if (error != WSAEWOULDBLOCK)
        m_connectError = error;
    return FALSE;
}

// Does nothing on a closed socket, so repeated calls are harmless, and does not call OnClose. The
// family survives for the next use.
void CTSSocket::Close()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
#ifndef NDEBUG
    if (m_ownerThread != std::this_thread::get_id())
        std::fprintf(stderr, "CTSSocket::Close called off the socket's own thread\n");
#endif
    // The entry goes before the handle is closed, because the system may reuse the number at once.
    // It is removed only if it still points to this object.
    if (m_socketMap != nullptr && m_socketMap->Lookup(m_hSocket) == this)
        m_socketMap->RemoveKey(m_hSocket);
    ::close(m_hSocket);
    m_ownerThread = std::thread::id();
    m_writeWanted = m_peerClosed = m_readArmed = 0;
    m_state = kStateClosed;
    m_connectError = 0;
    m_hSocket = INVALID_SOCKET;
}

// May send fewer bytes than asked. A partial send leaves the write wish unchanged, so the owner
// must keep the remainder and either send on until the call would block or call
// RequestSendNotification.
int CTSSocket::Send(const void* data, int length, int flags)
{
    // A negative length counts as 0. MSG_NOSIGNAL makes a broken connection come back as an error
    // instead of a SIGPIPE that would end the process.
    const ssize_t sent = ::send(m_hSocket, data, static_cast<std::size_t>(std::max(length, 0)), flags | MSG_NOSIGNAL);
    if (sent > 0)
        return static_cast<int>(sent);
    if (sent < 0) {
        const int error = plat::SetLastSocketErrorFromErrno();
        m_writeWanted = error == WSAEWOULDBLOCK ? 1 : 0;
        return -1;
    }
    m_writeWanted = 0;
    return 0;
}

// Reading is armed again even when the call fails, so an owner that reads until WSAEWOULDBLOCK is
// told when more arrives.
int CTSSocket::Receive(void* buffer, int length, int flags)
{
    const ssize_t received = ::recv(m_hSocket, buffer, static_cast<std::size_t>(std::max(length, 0)), flags);
    m_readArmed = 1;
    if (received < 0) {
        plat::SetLastSocketErrorFromErrno();
        return -1;
    }
    // On a stream, 0 bytes for a non-empty request means that the peer has closed; a request for 0
    // bytes also returns 0 and proves nothing. The flag turns the next read notification into
    // OnClose.
    if (received == 0 && length >= 1)
        m_peerClosed = 1;
    return static_cast<int>(received);
}

BOOL CTSSocket::SetSockOpt(int option, const void* value, int length, int level)
{
    if (::setsockopt(m_hSocket, level, option, value, static_cast<socklen_t>(std::max(length, 0))) != 0) {
        plat::SetLastSocketErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL CTSSocket::IsDottedHostName(const char* host)
{
    return host != nullptr && std::strchr(host, '.') != nullptr;
}

// A connecting socket gives 7 (all three bits), a connected one waiting for data 4, and 5 if a
// send is also blocked. A socket that is created but not connecting gives 0 and is left out of the
// poll.
int CTSSocket::Interest() const
{
    int interest = 0;
    if (m_writeWanted != 0 || m_state == kStateConnecting)
        interest |= kTSInterestWrite;
    if (m_state == kStateConnecting)
        interest |= kTSInterestException;
    if (m_readArmed != 0 || m_state == kStateConnecting || m_peerClosed != 0)
        interest |= kTSInterestRead;
    return interest;
}

int CTSSocket::ConnectOutcome()
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0)
        m_connectError = plat::SocketErrorFromErrno(error);
    if (m_connectError != 0)
        return m_connectError;
    // No pending error does not yet prove a connection, so the peer address is asked for as well;
    // it is available only once the socket is connected.
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(m_hSocket, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0)
        return 0;
    m_connectError = WSAENOTCONN;
    return m_connectError;
}

// Works in two steps: the interests are first written to the buffer, then polled, because
// notifications may open or close sockets and so change the map while it would be walked. With 150
// interested sockets the batches are 64, 64 and 22, and the result is 3.
int CTSSocket::PollSockets(CTSSocketMap* socketMap, int* idle, BYTE* buffer, int bufferSize)
{
    if (idle != nullptr)
        *idle = 1;
    if (socketMap == nullptr || buffer == nullptr || bufferSize < 1 || socketMap->IsEmpty())
        return 0;
    // A buffer of 100 bytes holds 12 entries. Sockets beyond the capacity are not asked about in
    // this pass.
    const int capacity = bufferSize / kTSPollEntrySize;
    int count = 0;
    socketMap->ForEach([&](SOCKET handle, const CTSSocket* socket) {
        if (count >= capacity)
            return;
        if (const int interest = socket->Interest(); interest != 0)
            PutEntry(buffer, count++, handle, interest);
    });

    int calls = 0;
    int dummy = 1;
    for (int first = 0; first < count; first += kTSPollBatchSize) {
        const int n = std::min(kTSPollBatchSize, count - first);
        pollfd fds[kTSPollBatchSize];
        int interests[kTSPollBatchSize];
        for (int i = 0; i < n; ++i) {
            SOCKET handle = INVALID_SOCKET;
            GetEntry(buffer, first + i, &handle, &interests[i]);
            fds[i] = pollfd{handle, EventsFor(interests[i]), 0};
        }
        ++calls;
        // A failing call is one that found nothing; the next batch still gets its turn.
        if (::poll(fds, static_cast<nfds_t>(n), 0) <= 0)
            continue;
        // Dispatch writes through the idle pointer without a check, so a dummy stands in when the
        // caller passed none.
        Dispatch(socketMap, fds, interests, n, idle != nullptr ? idle : &dummy);
    }
    return calls;
}

// Sorts all answers before telling anyone, then notifies in the order exceptions, reads, writes.
// If a connecting socket is writable and already has data, it lands in both the read and write
// lists: the read step marks it connected and calls OnConnect(0), the write step then calls
// OnSend(0), and the data is left for OnReceive on a later pass.
void CTSSocket::Dispatch(CTSSocketMap* socketMap, const pollfd* fds, const int* interests, int count, int* idle)
{
    struct Ready {
        SOCKET handle;
        CTSSocket* socket;
        std::uint64_t serial;
        int error;
    };
    Ready exceptions[kTSPollBatchSize];
    Ready reads[kTSPollBatchSize];
    Ready writes[kTSPollBatchSize];
    int exceptionCount = 0;
    int readCount = 0;
    int writeCount = 0;

    // Sort the answer into the three sets a select call gives: a failed connect only in the
    // exception set, a finished one in the write set, data or a close in the read set.
    for (int i = 0; i < count; ++i) {
        const short revents = fds[i].revents;
        if (revents == 0 || (revents & POLLNVAL) != 0)
            continue;
        CTSSocket* socket = socketMap->Lookup(fds[i].fd);
        if (socket == nullptr || socket->m_hSocket != fds[i].fd)
            continue;
        const Ready ready{fds[i].fd, socket, socket->m_openSerial, 0};
        if (socket->m_state == kStateConnecting) {
            const int error = socket->ConnectOutcome();
            if (error != 0) {
                exceptions[exceptionCount++] = Ready{ready.handle, socket, ready.serial, error};
                continue;
            }
            writes[writeCount++] = ready;
            if ((revents & POLLIN) != 0)
                reads[readCount++] = ready;
            continue;
        }
        const int interest = interests[i];
        // Errors and hang-ups count as readable, so the owner's next Receive picks up the error or
        // the end of the stream.
        if ((interest & kTSInterestRead) != 0 && (revents & (POLLIN | POLLERR | POLLHUP)) != 0)
            reads[readCount++] = ready;
        if ((interest & kTSInterestWrite) != 0 && (revents & (POLLOUT | POLLERR | POLLHUP)) != 0)
            writes[writeCount++] = ready;
    }

    // Every step may close or open sockets, so each one is looked up again before it is told.
    auto stillThere = [socketMap](const Ready& r) {
        // The map is asked first and the object touched only if it is still listed there; after a
        // notification deleted the socket, the pointer is compared but never followed.
        return socketMap->Lookup(r.handle) == r.socket && r.socket->m_hSocket == r.handle &&
               r.socket->m_openSerial == r.serial;
    };
    for (int i = 0; i < exceptionCount; ++i) {
        const Ready& r = exceptions[i];
        if (!stillThere(r))
            continue;
        *idle = 0;
        if (r.socket->m_state == kStateConnecting) {
            if (r.error == 0)
                r.socket->m_readArmed = 1;
            r.socket->OnConnect(r.error);
        } else {
            r.socket->OnClose(r.error);
        }
    }
    for (int i = 0; i < readCount; ++i) {
        const Ready& r = reads[i];
        if (!stillThere(r))
            continue;
        *idle = 0;
        CTSSocket* s = r.socket;
        if (s->m_state == kStateConnecting) {
            s->m_state = kStateConnected;
            s->m_readArmed = 1;
            s->OnConnect(0);
        } else if (s->m_peerClosed != 0) {
            // The flag stays set and a stream at its end stays readable, so OnClose repeats on
            // later passes until the owner closes the socket.
            s->OnClose(0);
        } else {
            // Disarmed before the call, because a Receive inside OnReceive arms it again and
            // clearing it afterwards would undo that. The object is not used after the call, which
            // may have destroyed it.
            s->m_readArmed = 0;
            s->OnReceive(0);
        }
    }
    for (int i = 0; i < writeCount; ++i) {
        const Ready& r = writes[i];
        if (!stillThere(r))
            continue;
        *idle = 0;
        CTSSocket* s = r.socket;
        if (s->m_state == kStateConnecting) {
            s->m_state = kStateConnected;
            s->m_readArmed = 1;
            s->OnConnect(0);
        } else {
            // Cleared first for the same reason: a Send inside OnSend that would block sets it
            // again.
            s->m_writeWanted = 0;
            s->OnSend(0);
        }
    }
}

// Expects the entries with the results that poll wrote into them; Dispatch skips those without
// any.
void CTSSocket::DispatchWaitAnswer(CTSSocketMap* socketMap, const pollfd* entries, int count)
{
    if (socketMap == nullptr || entries == nullptr)
        return;
    // The events waited for name the interest: a connecting socket's is not read, every other
    // one's is reading for POLLIN and writing for POLLOUT.
    int dummy = 1;
    for (int first = 0; first < count; first += kTSPollBatchSize) {
        const int n = std::min(kTSPollBatchSize, count - first);
        int interests[kTSPollBatchSize];
        for (int i = 0; i < n; ++i) {
            const short events = entries[first + i].events;
            interests[i] =
                ((events & POLLIN) != 0 ? kTSInterestRead : 0) | ((events & POLLOUT) != 0 ? kTSInterestWrite : 0);
        }
        // Handed on in slices, since the lists in Dispatch hold 64 sockets each.
        Dispatch(socketMap, entries + first, interests, n, &dummy);
    }
}

// Only appends, so a caller may put descriptors of its own in front, and must then pass just the
// socket entries to DispatchWaitAnswer. Unlike PollSockets, it has no size limit.
void CTSSocket::AppendWaitSet(const CTSSocketMap* socketMap, std::vector<pollfd>& out)
{
    if (socketMap == nullptr)
        return;
    socketMap->ForEach([&](SOCKET handle, const CTSSocket* socket) {
        if (const int interest = socket->Interest(); interest != 0)
            out.push_back(pollfd{handle, EventsFor(interest), 0});
    });
}
