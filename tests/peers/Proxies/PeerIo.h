#pragma once

// Blocking socket helpers for the stand-in peers. Every wait has a generous cap so that a
// test whose client misbehaves fails instead of hanging.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peers {

// How long a peer waits for its client before it gives up on the connection.
inline constexpr int kPeerWaitMs = 10'000;

using Bytes = std::vector<std::uint8_t>;

// A listening TCP socket on 127.0.0.1 at a port the system chooses.
class CPeerListener {
public:
    CPeerListener();
    ~CPeerListener();
    CPeerListener(const CPeerListener&) = delete;
    CPeerListener& operator=(const CPeerListener&) = delete;

    [[nodiscard]] std::uint16_t Port() const { return m_port; }
    [[nodiscard]] int Handle() const { return m_fd; }
    // The next connection, or -1 when none came within the wait (or the listener was shut).
    [[nodiscard]] int Accept(int timeoutMs = kPeerWaitMs);
    void Shutdown();

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

// False when the connection ended or the wait ran out first.
[[nodiscard]] bool ReadExact(int fd, void* buffer, std::size_t length, int timeoutMs = kPeerWaitMs);
[[nodiscard]] bool ReadByte(int fd, std::uint8_t& byte, int timeoutMs = kPeerWaitMs);
// Bytes up to and including the terminator; empty when it did not come.
[[nodiscard]] std::string ReadUntil(int fd, std::string_view terminator, std::size_t maxBytes = 65536,
                                    int timeoutMs = kPeerWaitMs);
// Bytes up to and including a 0 byte (a SOCKS4 user id or name).
[[nodiscard]] bool ReadZeroTerminated(int fd, std::string& out, std::size_t maxBytes = 1024);
bool WriteAll(int fd, const void* data, std::size_t length);
inline bool WriteAll(int fd, std::string_view text)
{
    return WriteAll(fd, text.data(), text.size());
}
inline bool WriteAll(int fd, const Bytes& bytes)
{
    return WriteAll(fd, bytes.data(), bytes.size());
}
// One byte at a time with a short pause between them, so the client sees them arrive apart.
bool WriteSlowly(int fd, const Bytes& bytes);
// True when a byte can be read at once (or the connection has ended).
[[nodiscard]] bool Readable(int fd, int timeoutMs = 0);
// A blocking connection to 127.0.0.1 (or the address given in network order); -1 on failure.
[[nodiscard]] int ConnectLoopback(std::uint16_t port, std::uint32_t addressNetworkOrder = 0);
// Copies bytes both ways until either side ends.
void Relay(int a, int b);
void CloseFd(int& fd);

}  // namespace peers
