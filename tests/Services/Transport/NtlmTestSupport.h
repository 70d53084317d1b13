#pragma once

// NTLM pieces the tests build or check on their own: the documentation's example values, a
// challenge as a proxy would send it, a reader of authenticate messages and an HMAC-MD5
// computed through OpenSSL's MAC interface rather than the code under test.
#include "Services/Transport/NtlmMessages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ntlm_test {

inline constexpr NtlmNonce kExampleServerChallenge = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
inline constexpr NtlmNonce kExampleClientChallenge = {0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa};
// Unicode, OEM, request target, NTLM, always sign, extended session security, target info.
inline constexpr DWORD kChallengeFlags = 0x00888207;

std::string Hex(const std::vector<BYTE>& bytes);
template <std::size_t N> std::string Hex(const std::array<BYTE, N>& bytes)
{
    return Hex(std::vector<BYTE>(bytes.begin(), bytes.end()));
}

// {NbDomainName "Domain", NbComputerName "Server"}, with the server's time when given.
std::vector<BYTE> ExampleTargetInfo(std::optional<std::uint64_t> timestamp = std::nullopt);
std::vector<BYTE> BuildChallenge(const NtlmNonce& serverChallenge, DWORD flags, const std::vector<BYTE>& targetInfo);
NtlmHash IndependentProof(const NtlmHash& key, const NtlmNonce& serverChallenge, const std::vector<BYTE>& blob);

struct SAuthenticateView {
    bool valid = false;
    DWORD flags = 0;
    std::vector<BYTE> lm, nt, domain, user, workstation;
};
SAuthenticateView ReadAuthenticate(const std::vector<BYTE>& message);

}  // namespace ntlm_test
