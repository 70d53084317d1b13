#pragma once

// What happens to a received packet: the table of codes each channel state accepts, and the
// body pipeline (decryption, decompression, checksums) that runs before a packet goes on.
// Socket-free: the connection feeds it packets from CKyvernPacketReader.
#include "Channel/Kyvern/Packet/CKyvernPacketReader.h"

class CKyvernSessionCipher;

// Decompressed bodies claimed larger than this are refused before anything is inflated: the
// header's unpacked length is the peer's word, and the largest real answers stay far below.
inline constexpr DWORD kMaxUnpackedLength = 104'857'600;
// Deflate never expands data by more than this factor (RFC 1951's longest match of 258
// bytes in a code of at most two bits, with block overhead); a larger claim is false.
inline constexpr DWORD kMaxInflateRatio = 1'032;

enum class KyvernPacketRoute {
    Raw,           // 110: straight to the reply routing, neither deciphered nor checked
    KeyAgreement,  // the server's 101 while our key waits for it
    Verification,  // 112 while the keys are agreed
    LoginAnswer,   // 2010 after the login packet went out
    Business,      // any other code once logged in
    Close,         // not allowed in this state: close the connection
};

[[nodiscard]] KyvernPacketRoute RouteForPacket(WORD functionCode, int channelState);

enum class KyvernDecryptOutcome {
    Done,              // deciphered (or not enciphered); the header says plain now
    SizeRefused,       // lengths do not describe an enciphered body; nothing changed
    ChecksumMismatch,  // deciphered, but the plain bytes do not add up
};

// Deciphers an enciphered body in place: the plain length must be non-zero and within the
// body, the body whole blocks. Afterwards the body holds the plain bytes, the header's body
// length is the plain length and its encrypted byte 0.
[[nodiscard]] KyvernDecryptOutcome DecryptPacketBody(KyvernPacket& packet, const CKyvernSessionCipher& cipher);

// Decompresses a gzip body: afterwards the body has the unpacked length and the header's
// body length is that length, its compression byte 0. A plain body passes unchanged. False
// for another compression value or any failure.
[[nodiscard]] bool UnpackPacketBody(KyvernPacket& packet);

// True when no content checksum is given (0) or it equals the byte sum of the first
// unpacked-length bytes (never more than the body holds) plus the code.
[[nodiscard]] bool ContentChecksumMatches(const KyvernPacket& packet);

enum class KyvernDecodeVerdict {
    Deliver,  // the packet goes on, plain and unpacked
    Ignore,   // dropped, the connection stays
    Close,    // a protocol violation: close the connection with error 0
};

// The pipeline of a route: Verification and Business ignore a body whose lengths cannot be
// deciphered, LoginAnswer closes on it; a failed checksum or decompression always closes;
// the content checksum is checked except for the login answer. Raw and KeyAgreement packets
// are delivered untouched. cipher may be null only for routes that decipher nothing.
[[nodiscard]] KyvernDecodeVerdict DecodePacket(KyvernPacket& packet, KyvernPacketRoute route,
                                               const CKyvernSessionCipher* cipher);

// What DecodePacket would decide from the header alone, whatever the body holds: Close or
// Ignore when every body gets that verdict (a code the route refuses, lengths that cannot be
// deciphered, a compression value or unpacked length that cannot be unpacked), Deliver when
// the body decides. haveCipher: a session key is there.
[[nodiscard]] KyvernDecodeVerdict HeaderVerdict(const KyvernPacketHeader& header, KyvernPacketRoute route,
                                                bool haveCipher);
