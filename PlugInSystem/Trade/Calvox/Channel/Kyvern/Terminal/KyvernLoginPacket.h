#pragma once

// The body of the login packet (code 2010): 843 bytes, zero where nothing is written. Its
// first 707 bytes have the layout of a request head; the login fields follow.
#include "Channel/Kyvern/Terminal/KyvernTerminalInfo.h"
#include "Channel/Kyvern/Terminal/SKyvernLoginBlock.h"

#include <array>
#include <span>
#include <string_view>

inline constexpr std::size_t kLoginBodySize = 843;
using KyvernLoginBody = std::array<BYTE, kLoginBodySize>;

namespace login_field {
struct Field {
    std::size_t offset;
    std::size_t size;
};
inline constexpr Field kPassword{13, 33};  // no terminator when the password fills it
inline constexpr Field kInternetAddress{46, 271};
inline constexpr Field kTerminalText{451, 256};
inline constexpr Field kLoginKind{707, 1};  // first character
inline constexpr Field kAccount{709, 64};
inline constexpr Field kLoginMarket{774, 1};  // first character
inline constexpr Field kBlock16{776, 16};
inline constexpr Field kVerificationId{792, 20};
inline constexpr Field kVerificationCode{813, 8};  // first 8 characters
inline constexpr Field kFlags{840, 1};             // virtual-machine flags
}  // namespace login_field
static_assert(login_field::kFlags.offset + 3 == kLoginBodySize, "two zero bytes end the login body");

// The body from its parts. terminalText is the finished text (UTF-8), cut to 255 bytes.
void WriteLoginBody(const SKyvernLoginBlock& block, std::string_view internetAddress, std::string_view terminalText,
                    BYTE vmFlags, std::span<BYTE, kLoginBodySize> out);

// The worker's login step: the account goes into the terminal record (at most 19
// characters), the terminal text is built at the installed clock's local time in the
// broker's form, and the body is written. The caller wipes the body once it is enciphered:
// it holds the password.
[[nodiscard]] KyvernLoginBody PrepareLoginBody(const SKyvernLoginBlock& block, KyvernTerminalInfo& terminalInfo,
                                               std::string_view brokerId, BYTE vmFlags);
