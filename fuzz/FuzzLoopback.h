#pragma once

// The peer's end of a loopback connection, for the targets whose reader sits behind a socket
// of the product: the product's socket connects to the listener here, the target writes the
// peer's bytes on the accepted end, and polls the product's socket until it has read all of
// them, so that every piece of the script arrives as a read of its own.
#include "Services/Transport/CTSSocket.h"
#include "Services/Transport/CTSSocketMap.h"
#include "peers/Proxies/PeerIo.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <span>
#include <vector>

class CFuzzLoopback {
public:
    // Poll passes per wait: far more than the loopback needs; the cap only ends a run whose
    // socket stopped reading.
    static constexpr int kMaxPasses = 200;
    static constexpr int kStallMs = 200;

    // Made once per process: every run connects to the same port.
    static peers::CPeerListener& Listener()
    {
        static peers::CPeerListener* listener = new peers::CPeerListener;
        return *listener;
    }

    explicit CFuzzLoopback(CTSSocketMap& map) : m_map(map) {}
    ~CFuzzLoopback() { peers::CloseFd(m_fd); }

    // Takes the connection the socket is making, and polls until the socket has it; false when
    // it never came.
    bool Accept(const CTSSocket& socket)
    {
        m_fd = Listener().Accept(1000);
        return m_fd >= 0 && PollUntil([&] { return socket.GetState() == CTSSocket::kStateConnected; });
    }

    // Writes the bytes, then polls until the socket has read everything there is for it, or
    // has closed.
    void Deliver(const CTSSocket& socket, std::span<const std::uint8_t> bytes)
    {
        if (m_fd < 0 || !peers::WriteAll(m_fd, bytes.data(), bytes.size()))
            return;
        (void)PollUntil([&] { return Drained(socket); });
    }

    // Ends the connection, orderly or with a reset, and polls until the socket has read what
    // was left and seen the end.
    void HangUp(const CTSSocket& socket, bool reset)
    {
        if (reset) {
            const linger abort{1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        peers::CloseFd(m_fd);
        (void)PollUntil([&] { return socket.GetState() == CTSSocket::kStateClosed; });
    }

    // Passes until done() or the cap; a pass that moved nothing waits for the socket.
    template <class Done> bool PollUntil(Done done)
    {
        static std::vector<BYTE> pollBuffer(64 * 1024);
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            if (done())
                return true;
            int idle = 1;
            CTSSocket::PollSockets(&m_map, &idle, pollBuffer.data(), static_cast<int>(pollBuffer.size()));
            if (idle == 0 || done())
                continue;
            std::vector<pollfd> set;
            CTSSocket::AppendWaitSet(&m_map, set);
            if (set.empty() || ::poll(set.data(), set.size(), kStallMs) == 0)
                return done();
        }
        return done();
    }

private:
    // Everything written has reached the socket's side (the peer's queue is empty: the bytes
    // were acknowledged), and the socket has read it.
    bool Drained(const CTSSocket& socket) const
    {
        if (socket.GetState() == CTSSocket::kStateClosed)
            return true;
        int unsent = 0;
        int unread = 0;
        return ::ioctl(m_fd, SIOCOUTQ, &unsent) == 0 && unsent == 0 &&
               ::ioctl(static_cast<int>(socket.GetHandle()), FIONREAD, &unread) == 0 && unread == 0;
    }

    CTSSocketMap& m_map;
    int m_fd = -1;
};
