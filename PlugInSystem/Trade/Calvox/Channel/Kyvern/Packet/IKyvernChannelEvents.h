#pragma once

// What the channel codec reports to the connection that drives it, on the connection's
// worker thread, while it processes received bytes.
#include "Channel/Kyvern/Packet/KyvernPacketHeader.h"

#include <span>
#include <string>

struct SServerKeyPacket;

class IKyvernChannelEvents {
public:
    virtual ~IKyvernChannelEvents() = default;
    // The server's 101 was accepted: the channel is at state 20 with a session key. The
    // connection records the address the server saw (the packet's on IPv4, the socket's own
    // on IPv6) and tells its helper, with the hello flag.
    virtual void OnKeysAgreed(const SServerKeyPacket& packet) = 0;
    // The login answer was accepted: the channel is at state 40. records holds count
    // 414-byte account records.
    virtual void OnLoginAccepted(std::span<const BYTE> records, DWORD count) = 0;
    // The login answer was refused; errorText (empty when the answer had no body) becomes
    // the helper's error text. Receive returns Close right after.
    virtual void OnLoginRefused(const std::string& errorText) = 0;
    // A packet for the reply routing: 110 as received, 112 and business packets deciphered,
    // unpacked and checked. The body lives only during the call.
    virtual void OnPacket(const KyvernPacketHeader& header, std::span<const BYTE> body) = 0;
    // A packet whose body could not be read was dropped and the channel stays: the request it
    // answers will get no other answer.
    virtual void OnPacketIgnored(const KyvernPacketHeader& header) = 0;
};
