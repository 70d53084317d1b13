/*
 * Resolves a host name to one IPv4 address, through an installed lookup function if there is one
 * and otherwise through getaddrinfo.
 */
#include "Services/Transport/CTSHostResolver.h"

#include <netdb.h>
#include <sys/socket.h>

#include <mutex>

namespace {

std::mutex g_mutex;
CTSHostResolver::Lookup g_lookup;  // guarded by g_mutex

bool SystemLookup(const std::string& host, in_addr* address)
{
    addrinfo hints{};
    // Asking for one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr)
        return false;
    bool found = false;
    for (const addrinfo* ai = result; ai != nullptr; ai = ai->ai_next) {
        if (ai->ai_family == AF_INET && ai->ai_addrlen >= sizeof(sockaddr_in)) {
            *address = reinterpret_cast<const sockaddr_in*>(ai->ai_addr)->sin_addr;
            found = true;
            break;
        }
    }
    freeaddrinfo(result);
    return found;
}

}  // namespace

bool CTSHostResolver::ResolveIPv4(const char* host, in_addr* address)
{
    if (host == nullptr || address == nullptr)
        return false;
    // The function is copied under the lock and called outside it, so a slow lookup does not hold
    // up SetLookup(), and a replacement does not affect a lookup already running.
    Lookup lookup;
    {
        std::lock_guard lock(g_mutex);
        lookup = g_lookup;
    }
    return lookup ? lookup(host, address) : SystemLookup(host, address);
}

void CTSHostResolver::SetLookup(Lookup lookup)
{
    std::lock_guard lock(g_mutex);
    g_lookup = std::move(lookup);
}
