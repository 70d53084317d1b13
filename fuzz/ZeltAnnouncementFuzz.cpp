// The market-data client's announcement of where it listens, as the local endpoint hands it
// over: the text read for host and port, and the copy-data message applied to a link, which
// takes only a numeric loopback address and a port of 1 to 65535.
//
// Input: the copy-data block as another process sends it (the text, perhaps its terminator,
// perhaps bytes after that).
#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Business/Corvana/MarketLink/ZeltAnnouncement.h"
#include "FuzzInput.h"
#include "Platform/Win32Types.h"

#include <QLoggingCategory>

#include <arpa/inet.h>

#include <string>

namespace {

bool IsLoopback(const std::string& host)
{
    in_addr address{};
    return ::inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The link logs every address it refuses; a campaign refuses millions.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view block = CFuzzInput::Text({data, size});
    const std::string_view text = block.substr(0, block.find('\0'));

    const auto address = ParseZeltAnnouncement(text);
    if (address) {
        // The host is what stands between "IP:" and the one character before "PORT:", and
        // the port's digits follow that tag.
        const std::size_t ip = text.find("IP:");
        CALVOX_FUZZ_CHECK(ip != std::string_view::npos);
        CALVOX_FUZZ_CHECK(text.substr(ip + 3, address->host.size()) == address->host);
        const std::size_t tag = ip + 3 + address->host.size() + 1;
        CALVOX_FUZZ_CHECK(text.substr(tag, 5) == "PORT:");
        CALVOX_FUZZ_CHECK(address->port >= 0 && address->port <= 99'999);
        CALVOX_FUZZ_CHECK(std::to_string(address->port).size() <= text.size() - tag - 5);
    }

    // A link of its own for every input: each address it takes queues a command for a worker
    // that never runs here.
    CZeltClientThread link(nullptr);
    plat::LocalMessage message;
    message.id = WM_COPYDATA;
    message.data.assign(block);
    const bool taken = ApplyZeltAnnouncement(message, link);
    CALVOX_FUZZ_CHECK(taken == link.HasAddress());
    if (taken)
        CALVOX_FUZZ_CHECK(address && IsLoopback(address->host) && address->port >= 1 && address->port <= 65'535);

    // A registered message of any name is no announcement.
    message.name = "WM_COPYDATA";
    CALVOX_FUZZ_CHECK(!ApplyZeltAnnouncement(message, link));
    return 0;
}
