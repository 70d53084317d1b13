#pragma once

// The packet the trading view hands the active business window with "WM_RECVPACKET_MESSAGE"
// for an answer to a request that named the view's window: a 32-byte head (u16 function code
// at 0, u32 request id at 6, zeros elsewhere) and the answer data from byte 32. The receiver
// may read it only while it handles the message.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <vector>

struct TradeEventRecord;

inline constexpr std::size_t kRelayPacketHeadSize = 32;
inline constexpr std::size_t kRelayFunctionCodeOffset = 0;
inline constexpr std::size_t kRelayRequestIdOffset = 6;

// A record without data (or with a negative length) gives the head alone.
[[nodiscard]] std::vector<BYTE> BuildRelayPacket(const TradeEventRecord& record);
