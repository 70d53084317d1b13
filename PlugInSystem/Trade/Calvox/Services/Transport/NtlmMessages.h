#pragma once

// The three NTLM messages a client exchanges with an HTTP proxy (negotiate, challenge,
// authenticate) and the NTLMv2 response computation. Little-endian fields at fixed offsets;
// every read of a received message checks its bounds first.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr DWORD kNtlmNegotiateUnicode = 0x00000001;
inline constexpr DWORD kNtlmNegotiateOem = 0x00000002;
inline constexpr DWORD kNtlmRequestTarget = 0x00000004;
inline constexpr DWORD kNtlmNegotiateNtlm = 0x00000200;
inline constexpr DWORD kNtlmDomainSupplied = 0x00001000;
inline constexpr DWORD kNtlmWorkstationSupplied = 0x00002000;
inline constexpr DWORD kNtlmAlwaysSign = 0x00008000;
inline constexpr DWORD kNtlmExtendedSessionSecurity = 0x00080000;
inline constexpr DWORD kNtlmTargetInfo = 0x00800000;

// Negotiate flags: Unicode, OEM, NTLM, workstation supplied, always sign, and domain
// supplied when there is a domain.
inline constexpr DWORD kNtlmNegotiateFlagsWithDomain = 0x0000B203;
inline constexpr DWORD kNtlmNegotiateFlagsWithoutDomain = 0x0000A203;

inline constexpr std::size_t kNtlmNegotiateHeaderSize = 32;
inline constexpr std::size_t kNtlmChallengeMinSize = 32;
inline constexpr std::size_t kNtlmAuthenticateHeaderSize = 64;
inline constexpr std::size_t kNtlmChallengeSize = 8;
inline constexpr std::size_t kNtlmHashSize = 16;

using NtlmHash = std::array<BYTE, kNtlmHashSize>;
using NtlmNonce = std::array<BYTE, kNtlmChallengeSize>;

// Type 1: workstation at 32, the domain right after it; both in the code page, as given.
[[nodiscard]] std::vector<BYTE> BuildNtlmNegotiate(std::string_view workstation, std::string_view domain);

struct SNtlmChallenge {
    DWORD flags = 0;
    NtlmNonce serverChallenge{};
    std::vector<BYTE> targetInfo;
    bool hasTimestamp = false;  // the target information carries the server's time
    std::uint64_t timestamp = 0;
};

// Type 2. False when the message is short, not a challenge, or a field points outside it.
[[nodiscard]] bool ParseNtlmChallenge(const std::vector<BYTE>& message, SNtlmChallenge& out);

// UTF-8 → UTF-16LE bytes, as NTLM carries Unicode text.
[[nodiscard]] std::vector<BYTE> NtlmUnicode(std::string_view utf8);

// MD4 of the Unicode password.
[[nodiscard]] NtlmHash NtlmNtOwfV1(std::string_view password);
// HMAC-MD5 keyed with NtOwfV1 over the Unicode of the upper-cased user name and the domain.
[[nodiscard]] NtlmHash NtlmNtOwfV2(std::string_view user, std::string_view password, std::string_view domain);
[[nodiscard]] NtlmHash NtlmHmacMd5(const BYTE* key, std::size_t keyLength, const std::vector<BYTE>& data);

struct SNtlmV2Response {
    NtlmHash ntProofStr{};
    std::vector<BYTE> ntResponse;  // ntProofStr followed by the client blob
    std::vector<BYTE> lmResponse;  // 24 bytes
    NtlmHash sessionBaseKey{};
};

// The responses to a server challenge for the given key (NtOwfV2), client nonce and time
// (100 ns ticks since 1601). withLm false sends 24 zero bytes as the LM response, as a
// client does when the server told its time.
[[nodiscard]] SNtlmV2Response ComputeNtlmV2Response(const NtlmHash& responseKey, const NtlmNonce& serverChallenge,
                                                    const NtlmNonce& clientChallenge, std::uint64_t timestamp,
                                                    const std::vector<BYTE>& targetInfo, bool withLm);

struct SNtlmAuthenticateFields {
    DWORD flags = 0;
    std::vector<BYTE> lmResponse;
    std::vector<BYTE> ntResponse;
    std::string domain;  // UTF-8; sent as Unicode or in the code page after the flags
    std::string user;
    std::string workstation;
};

// Type 3 without version or MIC: the header of 64 bytes, then domain, user, workstation, LM
// and NT responses.
[[nodiscard]] std::vector<BYTE> BuildNtlmAuthenticate(const SNtlmAuthenticateFields& fields);
