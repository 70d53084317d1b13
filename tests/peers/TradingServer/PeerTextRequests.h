#pragma once

// How many text requests (code 2015) of a function the trading-server peer has received.
#include "Common/Records/SBizRequestHead.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <cstddef>
#include <string>

namespace peers::trading {

[[nodiscard]] inline std::size_t TextRequestsOf(const CTradingServerPeer& peer, const std::string& function)
{
    std::size_t count = 0;
    for (const SPeerReceived& r : peer.Received())
        if (r.header.code == 2015 && FunctionOf(std::string(RequestTextOf(r.body))) == function)
            ++count;
    return count;
}

}  // namespace peers::trading
