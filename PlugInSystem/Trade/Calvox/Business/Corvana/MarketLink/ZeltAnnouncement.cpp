/*
 * Turns an announcement text into a host and port and passes them to the link.
 * ApplyZeltAnnouncement filters the message, cuts the text at its first zero byte and parses it.
 * Parsing checks only the form; whether the address is acceptable is left to the link's
 * SetAddress.
 */
#include "Business/Corvana/MarketLink/ZeltAnnouncement.h"

#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Platform/Win32Types.h"

#include <cctype>

namespace {

constexpr std::string_view kIpTag = "IP:";
constexpr std::string_view kPortTag = "PORT:";
constexpr std::string_view kBrokerTag = "BROKERID:";
constexpr std::string_view kOurBroker = "10";
// Longer than any port: a run of digits past this is not one.
constexpr std::size_t kMaxPortDigits = 5;

}  // namespace

std::optional<SZeltAddress> ParseZeltAnnouncement(std::string_view text)
{
    const std::size_t ip = text.find(kIpTag);
    if (ip == std::string_view::npos)
        return std::nullopt;
    const std::size_t hostStart = ip + kIpTag.size();
    const std::size_t portTag = text.find(kPortTag, hostStart);
    // At least one character must stand between the tags, which keeps the host length below from
    // wrapping; "IP:;PORT:1" still passes, with an empty host.
    if (portTag == std::string_view::npos || portTag < hostStart + 1)
        return std::nullopt;
    if (const std::size_t broker = text.find(kBrokerTag); broker != std::string_view::npos && broker < ip) {
        const std::size_t brokerStart = broker + kBrokerTag.size();
        if (ip < brokerStart + 1 || text.substr(brokerStart, ip - 1 - brokerStart) != kOurBroker)
            return std::nullopt;
    }
    SZeltAddress address;
    address.host = std::string(text.substr(hostStart, portTag - 1 - hostStart));
    std::size_t digits = 0;
    for (std::size_t i = portTag + kPortTag.size();
         i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Five digits cannot overflow the int, though 99999 still parses here.
        if (++digits > kMaxPortDigits)
            return std::nullopt;
        address.port = address.port * 10 + (text[i] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    return address;
}

bool ApplyZeltAnnouncement(const plat::LocalMessage& message, CZeltClientThread& link)
{
    if (!message.name.empty() || message.id != WM_COPYDATA)
        return false;
    // The copied text may carry its terminator.
    std::string_view text(message.data);
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    const auto address = ParseZeltAnnouncement(text);
    return address && link.SetAddress(address->host, address->port);
}
