// NTLM challenges from an HTTP proxy: the "Proxy-Authenticate: NTLM <base64>" value as the
// proxy sends it, and the challenge message inside it.
//
// Input: one byte of switches, then either the header value as it stands (switch bit 0 clear)
// or the challenge message, which the target puts in base64 behind "NTLM " so that the
// mutations reach the message rather than break the base64. The answer to an accepted
// challenge must be an authenticate message.
#include "FuzzInput.h"
#include "Services/Settings/Base64.h"
#include "Services/Settings/SProxySettings.h"
#include "Services/Transport/CNTLMAuthObject.h"
#include "Services/Transport/NtlmMessages.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr BYTE kSignature[8] = {'N', 'T', 'L', 'M', 'S', 'S', 'P', 0};
constexpr DWORD kTypeAuthenticate = 3;

SProxySettings Identity(std::uint8_t switches)
{
    SProxySettings identity;
    identity.nType = static_cast<std::int32_t>(ProxyType::Http);
    identity.szUser = (switches & 2) != 0 ? "CORP\\用户" : "user";
    identity.szPassword = "SecREt01";
    identity.szDomain = (switches & 4) != 0 ? "DOMAIN" : "";
    return identity;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const auto bytes = input.Rest();

    std::string header;
    if ((switches & 1) != 0) {
        const std::vector<BYTE> message(bytes.begin(), bytes.end());
        SNtlmChallenge parsed;
        if (ParseNtlmChallenge(message, parsed))
            CALVOX_FUZZ_CHECK(parsed.targetInfo.size() <= message.size());
        std::string token;
        (void)Base64Encode(message.data(), message.size(), &token);
        header = ((switches & 8) != 0 ? "ntlm\t" : "NTLM ") + token;
    } else {
        header.assign(CFuzzInput::Text(bytes));
    }

    const SProxySettings identity = Identity(switches);
    CNTLMAuthObject auth;
    auth.SetWorkstation("WORKSTATION");
    std::string answer;
    if (auth.Respond(&identity, header.c_str(), &answer) == FALSE)
        return 0;
    std::vector<BYTE> message;
    CALVOX_FUZZ_CHECK(Base64Decode(answer.data(), answer.size(), &message) != 0);
    CALVOX_FUZZ_CHECK(message.size() >= kNtlmAuthenticateHeaderSize);
    CALVOX_FUZZ_CHECK(std::memcmp(message.data(), kSignature, sizeof kSignature) == 0 &&
                      message[8] == kTypeAuthenticate);
    return 0;
}
