/*
 * Wraps blocking sockets in poll-based waits, so that reads give up after a timeout instead of
 * hanging. The listener, the read helpers and Readable share WaitReadable; the write helpers loop
 * over partial sends, and Relay polls two sockets itself. Failures come back as false, -1 or an
 * empty string, and calls interrupted by a signal are retried.
 */
#include "peers/Proxies/PeerIo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace peers {
namespace {

// Gap between the bytes of a slow reply: long enough for the client's poll to see each one.
constexpr auto kSlowByteGap = std::chrono::milliseconds(3);

// True also for a hang-up or socket error, since poll reports those as events; the recv or accept
// that follows tells them apart from data. A negative timeout waits forever, and a signal starts
// the full wait again.
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

}  // namespace

CPeerListener::CPeerListener()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, which makes the system pick a free one; getsockname below reads it
    // back.
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_fd, 256) != 0) {
        // Leaves m_fd at -1 and the port at 0, so Accept returns -1 at once.
        CloseFd(m_fd);
        return;
    }
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
}

CPeerListener::~CPeerListener()
{
    CloseFd(m_fd);
}

int CPeerListener::Accept(int timeoutMs)
{
    if (m_fd < 0 || !WaitReadable(m_fd, timeoutMs))
        return -1;
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        // Without this, small writes could be held back and merged, and the bytes of a slow reply
        // would not arrive apart.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return fd;
}

// Wakes a thread blocked in Accept but keeps the descriptor open until the destructor, so that
// thread does not poll a number that has been reused.
void CPeerListener::Shutdown()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

// The timeout applies to each wait for more data, not to the whole read. On failure the buffer may
// be partly filled; a length of 0 succeeds without waiting.
bool ReadExact(int fd, void* buffer, std::size_t length, int timeoutMs)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        if (!WaitReadable(fd, timeoutMs))
            return false;
        const ssize_t n = ::recv(fd, p + done, length - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadByte(int fd, std::uint8_t& byte, int timeoutMs)
{
    return ReadExact(fd, &byte, 1, timeoutMs);
}

// Reads single bytes so that nothing after the terminator is consumed; what follows a header stays
// in the socket for the next reader.
std::string ReadUntil(int fd, std::string_view terminator, std::size_t maxBytes, int timeoutMs)
{
    std::string text;
    while (text.size() < maxBytes) {
        std::uint8_t c = 0;
        if (!ReadByte(fd, c, timeoutMs))
            return {};
        text.push_back(static_cast<char>(c));
        if (text.size() >= terminator.size() &&
            text.compare(text.size() - terminator.size(), terminator.size(), terminator) == 0)
            return text;
    }
    return {};
}

// The 0 byte is consumed but not stored, and it must come within maxBytes: with 1024, the longest
// accepted text has 1023 characters.
bool ReadZeroTerminated(int fd, std::string& out, std::size_t maxBytes)
{
    out.clear();
    while (out.size() < maxBytes) {
        std::uint8_t c = 0;
        if (!ReadByte(fd, c))
            return false;
        if (c == 0)
            return true;
        out.push_back(static_cast<char>(c));
    }
    return false;
}

bool WriteAll(int fd, const void* data, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < length) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a
        // SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, p + done, length - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteSlowly(int fd, const Bytes& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            std::this_thread::sleep_for(kSlowByteGap);
        if (!WriteAll(fd, &bytes[i], 1))
            return false;
    }
    return true;
}

bool Readable(int fd, int timeoutMs)
{
    return WaitReadable(fd, timeoutMs);
}

int ConnectLoopback(std::uint16_t port, std::uint32_t addressNetworkOrder)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = addressNetworkOrder != 0 ? addressNetworkOrder : htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Returns when either side ends or fails, or when both stay silent for kPeerWaitMs. Both
// descriptors stay open and belong to the caller.
void Relay(int a, int b)
{
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    std::uint8_t buffer[16384];
    for (;;) {
        const int r = ::poll(fds, 2, kPeerWaitMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return;
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN, so a hang-up reaches recv and ends the loop.
            if (fds[i].revents == 0)
                continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0 || !WriteAll(fds[1 - i].fd, buffer, static_cast<std::size_t>(n)))
                return;
        }
    }
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Resetting the caller's variable makes a second close harmless.
    fd = -1;
}

}  // namespace peers
