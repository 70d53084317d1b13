/*
 * Answers an NTLM challenge with the base64 authenticate token. Respond runs in one pass: it cuts
 * the token out of the header value, decodes and parses it, derives the NTLMv2 key from user,
 * password and domain, computes the responses and packs them into the message. Each step that
 * fails ends the call with FALSE. Only the workstation name is kept between calls, so it has to be
 * set before Respond.
 */
#include "Services/Transport/CNTLMAuthObject.h"

#include "Services/Settings/Base64.h"
#include "Services/Settings/SProxySettings.h"
#include "Services/Transport/NtlmMessages.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <chrono>
#include <cstring>
#include <strings.h>

namespace {

// 100 ns ticks from 1601-01-01 to 1970-01-01, the epoch NTLM counts time from.
constexpr std::uint64_t kEpochDifference = 116444736000000000ull;

std::uint64_t NowAsNtlmTime()
{
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100;
    // One second after the start of 1970 is 10,000,000 ticks, which gives 116444736010000000.
    return kEpochDifference + static_cast<std::uint64_t>(ticks);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The base64 token of an "NTLM <token>" value: the scheme in any case, blanks after it, the
// token up to a carriage return or the end.
bool ChallengeToken(const char* challenge, std::string& token)
{
    if (challenge == nullptr || strncasecmp(challenge, "NTLM", 4) != 0)
        return false;
    // Stays inside the string: the comparison above matched four characters, so the terminator is
    // at this position at the earliest.
    const char* p = challenge + 4;
    while (*p != 0 && IsBlank(*p))
        ++p;
    const char* end = p;
    while (*end != 0 && *end != '\r')
        ++end;
    // Checked before the copy, so an overlong header value is not taken into the string.
    if (static_cast<std::size_t>(end - p) > CNTLMAuthObject::kMaxChallengeText)
        return false;
    token.assign(p, end);
    return !token.empty();
}

// A user given as "DOMAIN\user" names its domain when no domain is configured.
void SplitUser(const SProxySettings& identity, std::string& user, std::string& domain)
{
    user = identity.szUser;
    domain = identity.szDomain;
    if (!domain.empty())
        return;
    // "CORP\anna" becomes domain "CORP" and user "anna". When a domain is configured, the function
    // has already returned and a backslash stays part of the user name.
    if (const std::size_t slash = user.find('\\'); slash != std::string::npos) {
        domain = user.substr(0, slash);
        user.erase(0, slash + 1);
    }
}

}  // namespace

CNTLMAuthObject::CNTLMAuthObject() = default;
CNTLMAuthObject::~CNTLMAuthObject() = default;

BOOL CNTLMAuthObject::Respond(const SProxySettings* identity, const char* challenge, std::string* token)
{
    // Cleared before any check, so a failed call does not leave the token of an earlier one
    // behind.
    if (token != nullptr)
        token->clear();
    if (identity == nullptr || token == nullptr)
        return FALSE;
    std::string text;
    if (!ChallengeToken(challenge, text))
        return FALSE;
    std::vector<BYTE> decoded;
    // Base64Decode returning 0 counts as failure, so a token without usable content is refused
    // before the parser sees it.
    if (Base64Decode(text.data(), text.size(), &decoded) == 0 || decoded.size() > kMaxTokenSize)
        return FALSE;
    SNtlmChallenge parsed;
    if (!ParseNtlmChallenge(decoded, parsed))
        return FALSE;

    std::string user;
    std::string domain;
    SplitUser(*identity, user, domain);
    // The key depends on user and domain as well as the password, so it must use the same split
    // values that go into the message below.
    NtlmHash key = NtlmNtOwfV2(user, identity->szPassword, domain);
    NtlmNonce clientChallenge{};
    if (RAND_bytes(clientChallenge.data(), static_cast<int>(clientChallenge.size())) != 1)
        return FALSE;
    // A server that tells its time gets that time back and an empty LM response.
    const std::uint64_t timestamp = parsed.hasTimestamp ? parsed.timestamp : NowAsNtlmTime();
    const SNtlmV2Response response = ComputeNtlmV2Response(key, parsed.serverChallenge, clientChallenge, timestamp,
                                                           parsed.targetInfo, !parsed.hasTimestamp);
    // The responses are computed, so the key is no longer needed.
    OPENSSL_cleanse(key.data(), key.size());

    SNtlmAuthenticateFields fields;
    // Of the optional flags, only those the challenge itself carried are returned; the NTLM and
    // always-sign flags are set regardless.
    fields.flags =
        kNtlmNegotiateNtlm | kNtlmAlwaysSign |
        (parsed.flags & (kNtlmNegotiateUnicode | kNtlmRequestTarget | kNtlmExtendedSessionSecurity | kNtlmTargetInfo));
    // Exactly one character set is announced: Unicode if the challenge offered it, otherwise OEM.
    if ((parsed.flags & kNtlmNegotiateUnicode) == 0)
        fields.flags |= kNtlmNegotiateOem;
    fields.lmResponse = response.lmResponse;
    fields.ntResponse = response.ntResponse;
    fields.domain = domain;
    fields.user = user;
    fields.workstation = m_workstation;
    const std::vector<BYTE> message = BuildNtlmAuthenticate(fields);
    return Base64Encode(message.data(), message.size(), token) != 0 ? TRUE : FALSE;
}
