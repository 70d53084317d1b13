#pragma once

// Which fund account a lost channel belonged to, read from the first record of its login.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <span>
#include <string_view>

// The fund account number the lost-channel event carries: in the PLRH build the number
// written at the start of the record, otherwise the integer at offset 32. 0 when fewer than
// 414 bytes are given.
[[nodiscard]] std::int64_t ChannelLostFundAccount(std::span<const BYTE> record, std::string_view brokerId);
