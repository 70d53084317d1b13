/*
 * Follows a client's announcement from its text to a connected link. Parsing takes a host and a
 * port out of the text, SetAddress then decides whether the link may use them, and the endpoint
 * counts the announcement as accepted or refused. The first two steps are tested alone, without a
 * running worker; the last fixture joins them over a local socket with a started link and a client
 * peer that waits for the connection.
 */
#include "Business/Corvana/MarketLink/ZeltAnnouncement.h"

#include "Business/Corvana/MarketLink/CZeltAnnouncementEndpoint.h"
#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Business/Corvana/MarketLink/ZeltLinkTestDoubles.h"
#include "Business/Corvana/NetworkTestSupport.h"
#include "Platform/CLocalEndpoint.h"
#include "Platform/Wait.h"
#include "peers/MarketDataClient/CMarketDataClientPeer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

namespace {

struct AnnouncementCase {
    const char* name;
    const char* text;
    // Empty when the text must yield no address at all, not a partly filled one.
    std::optional<SZeltAddress> address;
};

class ZeltAnnouncement : public ::testing::TestWithParam<AnnouncementCase> {};

TEST_P(ZeltAnnouncement, ReadsHostAndPort)
{
    EXPECT_EQ(ParseZeltAnnouncement(GetParam().text), GetParam().address);
}

// A broker id is optional, but if present 10 passes and 11 does not. Either ';' or a blank may
// stand before PORT:, and the port ends at its first non-digit. Six digits are refused, as is a
// text with nothing between IP: and PORT:.
const AnnouncementCase kAnnouncements[] = {
    {"plain", "IP:127.0.0.1;PORT:31005", SZeltAddress{"127.0.0.1", 31005}},
    {"ourBroker", "BROKERID:10;IP:127.0.0.2 PORT:8", SZeltAddress{"127.0.0.2", 8}},
    {"otherBroker", "BROKERID:11;IP:127.0.0.1;PORT:31005", std::nullopt},
    {"portEndsAtANonDigit", "IP:127.0.0.1;PORT:31005;X", SZeltAddress{"127.0.0.1", 31005}},
    {"noPort", "IP:127.0.0.1;", std::nullopt},
    {"portWithoutDigits", "IP:127.0.0.1;PORT:x", std::nullopt},
    {"portTooLong", "IP:127.0.0.1;PORT:123456", std::nullopt},
    {"noRoomForTheSeparator", "IP:PORT:1", std::nullopt},
    {"noIp", "PORT:1", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, ZeltAnnouncement, ::testing::ValuesIn(kAnnouncements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZeltLinkAddress, OnlyANumericLoopbackAddressAndAValidPortAreTaken)
{
    zelt_test::FakeSession session;
    CZeltClientThread link(&session);  // not started: the connect command just waits
    EXPECT_FALSE(link.SetAddress("192.168.1.20", 31005));
    EXPECT_FALSE(link.SetAddress("localhost", 31005));
    EXPECT_FALSE(link.SetAddress("127.0.0.1 ", 31005));
    EXPECT_FALSE(link.SetAddress("127.0.0.1", 0));
    EXPECT_FALSE(link.SetAddress("127.0.0.1", 65536));
    // Five refusals have left nothing stored: SetAddress checks before it keeps an address.
    EXPECT_FALSE(link.HasAddress());
    // Other addresses in 127.x.x.x count as loopback too, and 65535 is the highest port taken.
    EXPECT_TRUE(link.SetAddress("127.1.2.3", 65535));
    EXPECT_TRUE(link.HasAddress());
}

// The client announces itself through the program's local endpoint; the link takes only a
// loopback address and then connects. Real clock: the link's one-second check connects.
class ZeltAnnouncementEndpoint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The link runs before the endpoint listens, and TearDown goes the other way round, so no
        // announcement meets a link that isn't running.
        ASSERT_TRUE(link.Start());
        ASSERT_TRUE(endpoint.Listen(name));
    }
    void TearDown() override
    {
        endpoint.Close();
        link.StopAndWait();
    }
    void Announce(const std::string& text)
    {
        // Taken before sending and summed over both outcomes, so the wait ends whether the
        // announcement is accepted or refused; the test then checks which it was.
        const int before = endpoint.Accepted() + endpoint.Refused();
        ASSERT_TRUE(peers::CMarketDataClientPeer::Announce(CLocalEndpoint::SocketPath(name), text));
        ASSERT_EQ(plat::PumpUntil([&] { return endpoint.Accepted() + endpoint.Refused() > before; }, kWaitCapMs),
                  plat::WaitOutcome::Done);
    }

    // The process id keeps test programs running at the same time from sharing one socket path.
    std::string name = "zelt-announcement-test-" + std::to_string(::getpid());
    zelt_test::FakeSession session;
    CZeltClientThread link{&session};
    peers::CMarketDataClientPeer client;
    // Holds the link declared above, so it must come after it and is destroyed first.
    CZeltAnnouncementEndpoint endpoint{link};
};

TEST_F(ZeltAnnouncementEndpoint, ARemoteAddressIsRefusedAndALoopbackOneConnects)
{
    const std::string port = std::to_string(client.Port());
    // The text parses and names the right broker; only the host, which isn't loopback, gets it
    // refused.
    Announce("BROKERID:10;IP:192.168.1.20;PORT:" + port);
    EXPECT_EQ(endpoint.Refused(), 1);
    EXPECT_FALSE(link.HasAddress());

    // Ends with a zero byte, as a client sending its string terminator would; the port's digits
    // stop there and the text is still accepted.
    Announce(std::string("BROKERID:10;IP:127.0.0.1;PORT:") + port + '\0');
    EXPECT_EQ(endpoint.Accepted(), 1);
    ASSERT_TRUE(client.WaitForPackets(2));
    EXPECT_EQ(client.Packets()[0].kind, 8020u);
}

}  // namespace
