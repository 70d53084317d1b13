/*
 * Maps the proxy settings to and from a fixed record of little-endian integers and zero-terminated
 * code-page texts, and wipes the password text when a settings object is destroyed. Both
 * directions use the same offsets.
 */
#include "Services/Settings/SProxySettings.h"

#include "Services/Settings/RecordFields.h"

#include <openssl/crypto.h>

namespace {

constexpr std::size_t kTypeOffset = 0;
constexpr std::size_t kHostOffset = 4;
constexpr std::size_t kHostSize = 60;
constexpr std::size_t kRelayPortOffset = 64;
constexpr std::size_t kPortOffset = 68;
constexpr std::size_t kUserOffset = 72;
constexpr std::size_t kUserSize = 64;
constexpr std::size_t kDomainOffset = 184;
constexpr std::size_t kDomainSize = 16;
constexpr std::size_t kAuthOffset = 200;
// The chain leaves no gap from the host to the end of the record: the user field ends at 72 + 64 =
// 136, where the password starts, and the password ends at 184, where the domain starts.
static_assert(kHostOffset + kHostSize == kRelayPortOffset);
static_assert(kUserOffset + kUserSize == kProxyPasswordOffset);
static_assert(kProxyPasswordOffset + kProxyPasswordSize == kDomainOffset);
static_assert(kDomainOffset + kDomainSize == kAuthOffset);
static_assert(kAuthOffset + 4 == kProxySettingsSize);

}  // namespace

SProxySettings::~SProxySettings()
{
    // The wipe has to happen here, before the string member frees its buffer. A plain memset on
    // memory about to be freed could be optimised away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(szPassword.data(), szPassword.size());
}

void WriteProxySettings(const SProxySettings& proxy, std::span<BYTE, kProxySettingsSize> out)
{
    using namespace settings_fields;
    BYTE* p = out.data();
    PutInt32(p + kTypeOffset, proxy.nType);
    // The texts here are written with a terminator, so each field holds one byte less than its
    // size: at most 59 bytes of host and 15 of domain.
    PutCodePageText(p + kHostOffset, kHostSize, proxy.szHost, true);
    PutInt32(p + kRelayPortOffset, proxy.nRelayPort);
    PutInt32(p + kPortOffset, proxy.nPort);
    PutCodePageText(p + kUserOffset, kUserSize, proxy.szUser, true);
    PutCodePageText(p + kProxyPasswordOffset, kProxyPasswordSize, proxy.szPassword, true);
    PutCodePageText(p + kDomainOffset, kDomainSize, proxy.szDomain, true);
    PutInt32(p + kAuthOffset, proxy.bAuth);
}

void ReadProxySettings(std::span<const BYTE, kProxySettingsSize> in, SProxySettings& out)
{
    using namespace settings_fields;
    const BYTE* p = in.data();
    out.nType = GetInt32(p + kTypeOffset);
    out.szHost = GetCodePageText(p + kHostOffset, kHostSize);
    out.nRelayPort = GetInt32(p + kRelayPortOffset);
    out.nPort = GetInt32(p + kPortOffset);
    out.szUser = GetCodePageText(p + kUserOffset, kUserSize);
    out.szPassword = GetCodePageText(p + kProxyPasswordOffset, kProxyPasswordSize);
    out.szDomain = GetCodePageText(p + kDomainOffset, kDomainSize);
    out.bAuth = GetInt32(p + kAuthOffset);
}
