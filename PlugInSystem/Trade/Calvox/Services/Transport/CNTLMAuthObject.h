#pragma once

// The second step of NTLM proxy authentication: turns the proxy's challenge and the
// configured user, password and domain into the authenticate token (NTLMv2). Signing on with
// the desktop session's own credentials is not available here, so a call without an
// identity fails.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <string>

struct SProxySettings;

class CNTLMAuthObject final {
public:
    // The largest challenge accepted (bytes after base64 decoding), as the security package
    // of the original platform sized its token buffers.
    static constexpr std::size_t kMaxTokenSize = 2888;
    // The longest challenge token text taken from the header.
    static constexpr std::size_t kMaxChallengeText = 1023;

    CNTLMAuthObject();
    ~CNTLMAuthObject();
    CNTLMAuthObject(const CNTLMAuthObject&) = delete;
    CNTLMAuthObject& operator=(const CNTLMAuthObject&) = delete;

    // The workstation name the authenticate message carries (the negotiate message's).
    void SetWorkstation(std::string workstation) { m_workstation = std::move(workstation); }

    // challenge: the value of the proxy's "Proxy-Authenticate:" line ("NTLM <base64>").
    // TRUE with the base64 authenticate token; FALSE without an identity, with a challenge
    // that is not NTLM, too long, does not decode, or is not a challenge message.
    [[nodiscard]] BOOL Respond(const SProxySettings* identity, const char* challenge, std::string* token);

private:
    std::string m_workstation;
};
