/*
 * Builds a peer's options afresh on each call, from the same constants the round-trip benchmark
 * gives its client, so that both ends hold one modulus and one vector.
 */
#include "ChannelBenchPeer.h"

#include <algorithm>

namespace channel_bench {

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
    // The key is the FUN number inside kRequestText, 410502, and kAnswerText repeats it: change
    // the three together.
    options.fixtures.answers["410502"] = kAnswerText;
    return options;
}

}  // namespace channel_bench
