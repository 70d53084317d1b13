#pragma once

// Frames received bytes into packets. The socket hands over whatever arrived, in any
// pieces; the reader takes bytes up to the end of the packet being read and stops there, so
// the caller can move the channel state (and with it the body limit) before the next header
// is read. The body limit is checked when the header is complete, before the body buffer is
// made, and the buffer grows as the body arrives: a header's length is the peer's word, and
// a packet that never comes costs only what did.
#include "Channel/Kyvern/Packet/KyvernPacketHeader.h"

#include <array>
#include <span>
#include <vector>

struct KyvernPacket {
    KyvernPacketHeader header;
    std::vector<BYTE> body;  // header.bodyLength bytes as received
};

class CKyvernPacketReader final {
public:
    enum class Status {
        NeedMore,     // every given byte was taken, the packet is not complete
        PacketReady,  // a packet is complete: TakePacket; bytes after it were not taken
        BodyTooLong,  // the header announces more than the limit: close the connection
    };

    // consumed: how many bytes of data were taken. After BodyTooLong the reader takes nothing
    // until Reset.
    [[nodiscard]] Status Feed(std::span<const BYTE> data, std::size_t& consumed, DWORD bodyLimit);
    // The complete packet; the reader starts a new one.
    [[nodiscard]] KyvernPacket TakePacket();
    // Drops a partly received packet (before each connect, after each close).
    void Reset();
    // True while part of a packet is in.
    [[nodiscard]] bool InPacket() const { return m_headerCount != 0; }
    // True once the header of the packet being read is whole; Header is then its header.
    [[nodiscard]] bool HeaderComplete() const { return m_headerCount == kPacketHeaderSize; }
    [[nodiscard]] const KyvernPacketHeader& Header() const { return m_packet.header; }
    // The rest of the body of the packet being read (its header complete) is counted off and
    // not kept: the packet comes out with an empty body.
    void SkipBody();
    [[nodiscard]] bool SkippingBody() const { return m_skipping; }

private:
    std::array<BYTE, kPacketHeaderSize> m_headerBytes{};
    std::size_t m_headerCount = 0;
    KyvernPacket m_packet;
    bool m_ready = false;
    bool m_failed = false;
    bool m_skipping = false;
    std::size_t m_skipped = 0;  // body bytes counted off while skipping
};
