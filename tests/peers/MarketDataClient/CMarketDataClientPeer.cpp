/*
 * Collects framed packets from its connections in one list, lets the test wait on that list, and
 * builds and sends packets the other way. Serve appends to m_packets and notifies m_changed, on
 * which the two waiting methods sleep. m_mutex guards the list and m_latestFd, the socket Send
 * writes to; Send fails until Serve has set it, so a test does well to wait for a packet first.
 * The static builders only make bytes, and Announce uses a short-lived Unix socket of its own.
 */
#include "peers/MarketDataClient/CMarketDataClientPeer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

namespace peers {

namespace {

// Writes the low byte first whatever the host's byte order: 8050 (0x1F72) becomes 72 1F 00 00. The
// caller sizes out beforehand, since nothing here grows it.
void Put32(Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* p)
{
    // The top byte is widened to unsigned before the shift, because as an int a value of 0x80 or
    // more would reach the sign bit.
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
    // The count runs over all connections together, and packets that came before the call count
    // too.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_packets.size() >= count; });
}

bool CMarketDataClientPeer::Send(const Bytes& bytes)
{
    // The lock is held through the write, so two senders cannot mix their bytes; Serve records
    // nothing meanwhile.
    std::lock_guard lock(m_mutex);
    return m_latestFd >= 0 && WriteAll(m_latestFd, bytes);
}

bool CMarketDataClientPeer::SendScript(const std::vector<Bytes>& packets)
{
    // Stops at the first failure; the packets before it have already gone out.
    return std::all_of(packets.begin(), packets.end(), [this](const Bytes& packet) { return Send(packet); });
}

std::vector<CMarketDataClientPeer::SPacket> CMarketDataClientPeer::PacketsOfKind(std::uint32_t kind)
{
    std::lock_guard lock(m_mutex);
    std::vector<SPacket> packets;
    std::copy_if(m_packets.begin(), m_packets.end(), std::back_inserter(packets),
                 [kind](const SPacket& packet) { return packet.kind == kind; });
    return packets;
}

bool CMarketDataClientPeer::WaitForKind(std::uint32_t kind, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::any_of(m_packets.begin(), m_packets.end(), [kind](const SPacket& p) { return p.kind == kind; });
    });
}

Bytes CMarketDataClientPeer::AccountDataQuery(std::uint32_t date)
{
    Bytes body(4);
    Put32(body, 0, date);
    return Packet(8050, body);
}

Bytes CMarketDataClientPeer::GroupListRequest()
{
    return Packet(8130, Bytes(16));
}

std::vector<Bytes> CMarketDataClientPeer::TransferRun(const std::vector<SRunRequest>& requests, std::uint8_t dropQueued)
{
    std::vector<Bytes> packets;
    Bytes start(4);
    Put32(start, 0, static_cast<std::uint32_t>(requests.size()));
    packets.push_back(Packet(8200, start));
    for (const SRunRequest& request : requests) {
        // number, time-out, body length, kind, 16 bytes nobody reads, the body
        Bytes body(26 + request.body.size());
        // Offsets 10 to 25 stay zero and the request's own body starts at 26, so a 10-byte body
        // makes a 44-byte packet with the head.
        body[0] = request.number;
        body[1] = request.timeoutSeconds;
        Put32(body, 2, static_cast<std::uint32_t>(request.body.size()));
        Put32(body, 6, request.kind);
        std::copy(request.body.begin(), request.body.end(), body.begin() + 26);
        packets.push_back(Packet(8201, body));
    }
    Bytes end(16);
    // Byte 0 of the body is byte 8 of the packet, after the head.
    end[0] = dropQueued;
    packets.push_back(Packet(8202, end));
    return packets;
}

Bytes CMarketDataClientPeer::Packet(std::uint32_t kind, const Bytes& body)
{
    Bytes packet(8 + body.size());
    Put32(packet, 0, kind);
    // The size counts the head too: a 4-byte body gives 12.
    Put32(packet, 4, static_cast<std::uint32_t>(packet.size()));
    std::copy(body.begin(), body.end(), packet.begin() + 8);
    return packet;
}

bool CMarketDataClientPeer::Announce(const std::string& socketPath, const std::string& text)
{
    // The endpoint's frame: "CVXM", version 1, no name, message id, wParam, lParam, data.
    Bytes frame(32, 0);
    // Stored low byte first, this reads 43 56 58 4D, which is "CVXM".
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
    // The path must leave room for its terminating zero, which the copy below includes.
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
        // A size under 8 would wrap round in size - 8 below, and the upper limit bounds the
        // allocation.
        if (size < 8 || size > kMaxPacket)
            break;
        packet.resize(size);
        if (size > 8 && !ReadExact(fd, packet.data() + 8, size - 8))
            break;
        std::lock_guard lock(m_mutex);
        // Braced values are evaluated left to right, so the kind is read before the packet is
        // moved away.
        m_packets.push_back(SPacket{connectionIndex, Get32(packet.data()), std::move(packet)});
        m_changed.notify_all();
    }
    std::lock_guard lock(m_mutex);
    // A newer connection may have become the latest by now, and its descriptor must stay.
    if (m_latestFd == fd)
        m_latestFd = -1;
}

}  // namespace peers
