#include "peers/MarketDataClient/CMarketDataClientPeer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace peers {

namespace {

void Put32(Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<CMarketDataClientPeer::SPacket> CMarketDataClientPeer::Packets()
{
    std::lock_guard lock(m_mutex);
    return m_packets;
}

bool CMarketDataClientPeer::WaitForPackets(std::size_t count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_packets.size() >= count; });
}

bool CMarketDataClientPeer::Send(const Bytes& bytes)
{
    std::lock_guard lock(m_mutex);
    return m_latestFd >= 0 && WriteAll(m_latestFd, bytes);
}

Bytes CMarketDataClientPeer::Packet(std::uint32_t kind, const Bytes& body)
{
    Bytes packet(8 + body.size());
    Put32(packet, 0, kind);
    Put32(packet, 4, static_cast<std::uint32_t>(packet.size()));
    std::copy(body.begin(), body.end(), packet.begin() + 8);
    return packet;
}

bool CMarketDataClientPeer::Announce(const std::string& socketPath, const std::string& text)
{
    // The endpoint's frame: "CVXM", version 1, no name, message id, wParam, lParam, data.
    Bytes frame(32, 0);
    Put32(frame, 0, 0x4D585643);
    frame[4] = 1;
    Put32(frame, 8, 0x4A);
    Put32(frame, 28, static_cast<std::uint32_t>(text.size()));
    frame.insert(frame.end(), text.begin(), text.end());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      WriteAll(fd, frame.data(), frame.size());
    ::close(fd);
    return sent;
}

void CMarketDataClientPeer::Serve(int fd, int connectionIndex)
{
    {
        std::lock_guard lock(m_mutex);
        m_latestFd = fd;
    }
    for (;;) {
        Bytes packet(8);
        if (!ReadExact(fd, packet.data(), packet.size()))
            break;
        const std::uint32_t size = Get32(packet.data() + 4);
        if (size < 8 || size > kMaxPacket)
            break;
        packet.resize(size);
        if (size > 8 && !ReadExact(fd, packet.data() + 8, size - 8))
            break;
        std::lock_guard lock(m_mutex);
        m_packets.push_back(SPacket{connectionIndex, Get32(packet.data()), std::move(packet)});
        m_changed.notify_all();
    }
    std::lock_guard lock(m_mutex);
    if (m_latestFd == fd)
        m_latestFd = -1;
}

}  // namespace peers
