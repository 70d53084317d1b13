#pragma once

// The text form of the key agreement's big numbers: both sides hash these texts, so the
// form is part of the protocol.
//  writing: an optional '-', then two upper-case digits per byte from the most significant
//           byte, leading zero bytes left out (so the text may start with '0'); "0" for zero;
//  reading: an optional '-', then the longest run of hex digits in either case; whatever
//           follows the run is ignored.
#include "Platform/Win32Types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// magnitude is big-endian; leading zero bytes are allowed and dropped.
[[nodiscard]] std::string HexTextFromMagnitude(std::span<const BYTE> magnitude, bool negative = false);

// The big-endian magnitude (no leading zero bytes; empty for zero) and the sign. False when
// the text holds no hex digit after the optional '-'.
[[nodiscard]] bool ParseHexNumberText(std::string_view text, std::vector<BYTE>& magnitude, bool& negative);
