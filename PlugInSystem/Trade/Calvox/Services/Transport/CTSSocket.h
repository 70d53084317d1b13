#pragma once

// One non-blocking TCP (or UDP) socket of the IPv4 or IPv6 family. Readiness is not pushed to
// the socket: it registers in a socket map, and a poll pass over that map (PollSockets) turns
// what the system reports into the virtual notifications below. The socket, its map and the
// poll belong to one thread (a worker thread, or a caller that waits synchronously).
#include "Platform/Win32Types.h"
#include "Services/Transport/SocketHandle.h"

#include <netinet/in.h>
#include <poll.h>

#include <cstdint>
#include <thread>
#include <vector>

class CTSSocketMap;

// Address families and socket types in the numbers the owners use.
inline constexpr int kTSFamilyIPv4 = 2;
inline constexpr int kTSFamilyIPv6 = 23;
inline constexpr int kTSSockStream = 1;
inline constexpr int kTSSockDgram = 2;

// A poll pass lists each interested socket as one 8-byte entry {handle, interest bits} in a
// buffer its owner provides, and asks the system about them 64 at a time.
inline constexpr int kTSPollEntrySize = 8;
inline constexpr int kTSPollBatchSize = 64;
inline constexpr int kTSInterestWrite = 1;
inline constexpr int kTSInterestException = 2;
inline constexpr int kTSInterestRead = 4;

class CTSSocket {
public:
    enum State : int {
        kStateClosed = 0,
        kStateCreated = 1,
        kStateListening = 2,
        kStateConnecting = 3,
        kStateConnected = 4
    };

    explicit CTSSocket(CTSSocketMap* socketMap);
    CTSSocket(const CTSSocket&) = delete;
    CTSSocket& operator=(const CTSSocket&) = delete;

    // Notifications, all called by the poll on the owning thread; empty here.
    virtual ~CTSSocket();
    virtual void OnAccept(int error);
    virtual void OnConnect(int error);
    virtual void OnClose(int error);
    virtual void OnReceive(int error);
    virtual void OnSend(int error);
    virtual void OnBeforeConnect6(const char* host, sockaddr_in6* address);
    virtual void OnBeforeConnect4(const char* host, sockaddr_in* address);

    // Failures return FALSE / -1 with the reason in plat::WSAGetLastError().
    [[nodiscard]] BOOL Create(unsigned port, int type, const char* address, int family);
    [[nodiscard]] BOOL CreateIPv4(unsigned port, int type, const char* address);
    [[nodiscard]] BOOL CreateIPv6(unsigned port, int type, const char* address);
    // FALSE with WSAEWOULDBLOCK: the connection is under way and OnConnect tells the outcome.
    [[nodiscard]] BOOL Connect(const char* host, unsigned port);
    [[nodiscard]] BOOL ConnectIPv4(const char* host, unsigned port);
    [[nodiscard]] BOOL ConnectIPv6(const char* host, unsigned port);
    [[nodiscard]] BOOL ConnectAddress(const sockaddr* address, int length);
    void Close();
    int Send(const void* data, int length, int flags = 0);
    int Receive(void* buffer, int length, int flags = 0);
    void RequestSendNotification() { m_writeWanted = 1; }
    [[nodiscard]] BOOL SetSockOpt(int option, const void* value, int length, int level);

    [[nodiscard]] SOCKET GetHandle() const { return m_hSocket; }
    [[nodiscard]] int GetState() const { return m_state; }
    [[nodiscard]] int GetFamily() const { return m_family; }

    // Owners that connect by name make an IPv4 socket for a text with a '.', else IPv6.
    [[nodiscard]] static BOOL IsDottedHostName(const char* host);

    // One pass over the map: never waits, never allocates. *idle is 1 when no notification
    // was delivered. Returns how many system poll calls the pass made (one per batch).
    static int PollSockets(CTSSocketMap* socketMap, int* idle, BYTE* buffer, int bufferSize);

    // Appends the sockets of the map that a pass would ask about, with the events to wait
    // for, so that a worker can sleep until one of them is ready.
    static void AppendWaitSet(const CTSSocketMap* socketMap, std::vector<pollfd>& out);
    // Delivers what a wait on such a set found, as a pass would have: for entries of the map's
    // sockets as AppendWaitSet made them, when no socket changed since.
    static void DispatchWaitAnswer(CTSSocketMap* socketMap, const pollfd* entries, int count);

private:
    [[nodiscard]] int Interest() const;
    // A non-blocking socket of the family bound to local, registered; FALSE with the error.
    [[nodiscard]] BOOL OpenBound(int family, int type, const sockaddr* local, socklen_t size);
    [[nodiscard]] BOOL Register(SOCKET handle, int family);
    // A socket to connect and a target to connect to; otherwise the error is set.
    [[nodiscard]] bool CanConnectTo(bool targetGiven, int errorWithoutTarget) const;
    [[nodiscard]] BOOL FinishConnect(int result);
    // State 3 sockets that the system reported: the connect error, or 0 once connected.
    [[nodiscard]] int ConnectOutcome();
    static void Dispatch(CTSSocketMap* socketMap, const pollfd* fds, const int* interests, int count, int* idle);

    SOCKET m_hSocket = INVALID_SOCKET;
    std::thread::id m_ownerThread;
    CTSSocketMap* m_socketMap = nullptr;
    int m_state = kStateClosed;
    BYTE m_writeWanted = 0;
    BYTE m_peerClosed = 0;
    BYTE m_readArmed = 0;
    int m_family = kTSFamilyIPv4;
    // A failed connect is reported on every pass until the owner closes the socket; the
    // system tells the error only once, so it is kept here.
    int m_connectError = 0;
    // Tells a socket that reopened on a recycled descriptor number from its earlier self, so
    // a readiness seen for the old connection is never delivered to the new one.
    std::uint64_t m_openSerial = 0;
};
