#pragma once

// What the channel benchmarks share: the deployment values of their channel, the trading-server
// peer's options (one account, 100200300 with password 123456, and the answer of one function)
// and the text of the request they send through it.
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"
#include "peers/TradingServer/CTradingServerPeer.h"

namespace channel_bench {

inline constexpr const char* kModulus = "F603E5E50C0963881F306329AE827A369199F6157A4E9BC1DE37DE39C31B0FD4F0FAFB01D93";
inline constexpr Sm4Block kIv = {0x48, 0x40, 0x36, 0xf5, 0xe1, 0xac, 0x6b, 0x34,
                                 0x35, 0x2c, 0xcb, 0x22, 0x26, 0xbe, 0x95, 0x21};
inline constexpr const char* kAccount = "100200300";
inline constexpr const char* kPassword = "123456";
inline constexpr const char* kRequestText = "FUN=410502";
inline constexpr const char* kAnswerText = "FUN=410502&TBL_OUT=fundid,moneytype,fundavl;100200300,0,185320.50;";

[[nodiscard]] peers::trading::STradingServerPeerOptions PeerOptions();

}  // namespace channel_bench
