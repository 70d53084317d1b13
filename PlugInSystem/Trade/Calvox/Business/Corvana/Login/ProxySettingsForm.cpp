/*
 * Converts between the stored proxy record and the texts and choices of the proxy fields, in both
 * directions, and decides which fields are open for editing. The functions keep no state, so the
 * caller passes in everything they work on. The address field stands for two record fields, host
 * and domain, of which a record made here fills at most one.
 */
#include "Business/Corvana/Login/ProxySettingsForm.h"

#include "Services/Settings/RecordFields.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// Field widths of the record, without their terminators.
constexpr std::size_t kAddressMaxBytes = 59;
constexpr std::size_t kDomainMaxBytes = 15;
constexpr std::size_t kUserMaxBytes = 63;
constexpr std::size_t kPasswordMaxBytes = 47;

bool IsDottedDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

std::int32_t PortNumber(const std::string& text)
{
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars does not accept a leading plus, so it is skipped by hand: "+8080" gives 8080,
    // while "80a", a lone "+" and a number too large for 32 bits give 0.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last ? value : 0;
}

ProxyType TypeOf(ProxyKindChoice kind)
{
    switch (kind) {
    case ProxyKindChoice::Socks5: return ProxyType::Socks5;
    case ProxyKindChoice::Http: return ProxyType::Http;
    default: return ProxyType::Socks4;
    }
}

}  // namespace

SProxyFields ProxyFieldsOf(const SProxySettings& proxy)
{
    SProxyFields fields;
    fields.useProxy = proxy.nType != 0;
    switch (static_cast<ProxyType>(proxy.nType)) {
    case ProxyType::Socks5: fields.kind = ProxyKindChoice::Socks5; break;
    case ProxyType::Http: fields.kind = ProxyKindChoice::Http; break;
    default: fields.kind = ProxyKindChoice::Socks4; break;
    }
    // The domain wins when a record carries both.
    fields.address = !proxy.szDomain.empty() ? proxy.szDomain : proxy.szHost;
    // A port of 0 leaves the field empty, and PortNumber reads the empty text back as 0.
    if (proxy.nPort > 0)
        fields.port = std::to_string(proxy.nPort);
    fields.user = proxy.szUser;
    fields.password = proxy.szPassword;
    return fields;
}

SProxySettings MakeProxySettings(const SProxyFields& fields)
{
    SProxySettings proxy;
    if (!fields.useProxy)
        return proxy;
    const ProxyType type = TypeOf(fields.kind);
    proxy.nType = static_cast<std::int32_t>(type);
    if (IsDottedDigits(fields.address))
        proxy.szHost = CutToCodePageBytes(fields.address, kAddressMaxBytes);
    else
        proxy.szDomain = CutToCodePageBytes(fields.address, kDomainMaxBytes);
    proxy.nPort = PortNumber(fields.port);
    proxy.szUser = CutToCodePageBytes(fields.user, kUserMaxBytes);
    proxy.szPassword = CutToCodePageBytes(fields.password, kPasswordMaxBytes);
    // A user and password typed for SOCKS4 are still stored, but the flag stays 0.
    const bool offersCredentials = type == ProxyType::Socks5 || type == ProxyType::Http;
    proxy.bAuth = offersCredentials && (!fields.user.empty() || !fields.password.empty()) ? 1 : 0;
    return proxy;
}

SProxyEnables ProxyFieldEnables(bool proxyOn, ProxyKindChoice checked)
{
    SProxyEnables enables;
    enables.kinds = proxyOn;
    enables.address = proxyOn;
    enables.credentials = proxyOn && checked != ProxyKindChoice::Socks4;
    return enables;
}

std::string ServerLine(const SServerInfo& server)
{
    return server.szName + "(" + server.szAddress + ")";
}
