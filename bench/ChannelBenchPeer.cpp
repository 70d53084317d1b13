#include "ChannelBenchPeer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace channel_bench {

std::vector<BYTE> RequestBody()
{
    const std::string text = kRequestText;
    std::vector<BYTE> body(728 + text.size(), 0);
    body[707] = static_cast<BYTE>(text.size() + 1);
    std::memcpy(body.data() + 727, text.data(), text.size());
    return body;
}

peers::trading::STradingServerPeerOptions PeerOptions()
{
    peers::trading::STradingServerPeerOptions options;
    options.modulusText = kModulus;
    std::copy(kIv.begin(), kIv.end(), options.iv.begin());
    options.keepReceived = false;
    peers::trading::SPeerAccount account;
    account.password = kPassword;
    account.records.resize(1);
    account.records[0].market = "1";
    account.records[0].fundAccount = 100200300;
    options.fixtures.accounts[kAccount] = account;
    options.fixtures.answers["410502"] = kAnswerText;
    return options;
}

}  // namespace channel_bench
