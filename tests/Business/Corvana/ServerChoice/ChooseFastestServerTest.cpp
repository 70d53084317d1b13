#include "Business/Corvana/ServerChoice/ChooseFastestServer.h"

#include "peers/PingServer/CPingResponder.h"
#include "peers/Proxies/PeerIo.h"

#include <gtest/gtest.h>

namespace {

// The whole road on the real clock: the settings' look-up runs the speed test and maps the
// chosen endpoint back to its entry of the list. It ends as soon as the answers are in (the
// 250 ms catch-up for the server that never answers), well before the 5 s time-out.
TEST(ChooseFastestServer, TheSettingsTakeTheAnsweringServerOfTheirList)
{
    std::uint16_t refusing = 0;
    {
        peers::CPeerListener closed;
        refusing = closed.Port();
    }
    peers::CPingResponder answering(peers::CPingResponder::Mode::AnswerLate);
    CSettings settings;
    settings.SetServerList(
        {SServerInfo{"refusing", "127.0.0.1", refusing}, SServerInfo{"answering", "127.0.0.1", answering.Port()}}, 0);
    settings.SetAutoChooseServer(true);
    settings.SetServerChooser(&ChooseFastestEndpoint);
    const SServerInfo* server = settings.GetCurrentServer();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->szName, "answering");
}

}  // namespace
