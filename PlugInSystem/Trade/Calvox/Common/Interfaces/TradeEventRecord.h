#pragma once

// What the secure channel tells a window: an answer, a time-out, a request that could not be
// sent, the loss of a logged-in channel, an unsolicited server packet. The channel sends the
// registered message "WM_KYVERN_EVENT" with the record's address as wParam (and 0 as lParam)
// on the thread that made the channel; record and data are freed when the handler returns,
// so a receiver copies what it keeps.
//
// The fields keep their order; the window and data fields have the width of a window handle
// and a pointer of this process (records never leave it).
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>

enum KyvernEvent : std::int32_t {
    KyvernEventChannelLost = 100,  // data: the 8-byte fund account of the first login record, or none
    KyvernEventAnswer = 110,       // data: the answer body, deciphered and unpacked
    KyvernEventTimeout = 120,      // no data
    KyvernEventDropped = 130,      // no data
};

struct TradeEventRecord {
    std::int32_t event = 0;          // a KyvernEvent
    std::uint32_t requestId = 0;     // 0 in event 100 and in pushed packets
    HWND window{};                   // the receiver
    std::uint16_t functionCode = 0;  // of the request or packet; 0 in event 100 and in 130 of a close
    const BYTE* data = nullptr;
    std::int32_t dataLength = 0;
};

// Text answers (function code 2015): u32 text length at 0, then 16 bytes the receiver does
// not read, then the answer text with its terminator.
inline constexpr std::size_t kTextAnswerTextOffset = 20;
// Error answers (function code 2009): u32 error number at 4, the text from 8.
inline constexpr std::size_t kErrorAnswerNumberOffset = 4;
inline constexpr std::size_t kErrorAnswerTextOffset = 8;
