/*
 * Numbers signings from an atomic counter, so concurrent calls get distinct serials.
 */
#include "peers/TradingServer/FundSigningSerial.h"

namespace peers::trading {

std::string CFundSigningSerial::Sign()
{
    return "FUN=411018&TBL_OUT=risksignsno;" + std::to_string(m_next.fetch_add(1)) + ";";
}

}  // namespace peers::trading
