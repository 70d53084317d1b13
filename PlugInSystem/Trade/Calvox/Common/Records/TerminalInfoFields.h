#pragma once

// The terminal-information record that the channel library keeps and hands to the central
// plug-in (IKyvernHelper::GetTerminalInfo): 302 bytes of zero-terminated code-page texts at
// fixed places, the same for every channel of the library.
#include <cstddef>

inline constexpr std::size_t kTerminalInfoSize = 302;

// Offsets and widths (terminator included).
namespace terminal_field {
struct Field {
    std::size_t offset;
    std::size_t size;
};
inline constexpr Field kType{0, 3};
inline constexpr Field kInternetAddress{3, 40};
inline constexpr Field kInternetPort{43, 6};
inline constexpr Field kLocalAddress{49, 40};
inline constexpr Field kCardAddress{89, 19};
inline constexpr Field kDiskSerial{108, 33};
inline constexpr Field kComputerName{141, 21};
inline constexpr Field kProcessorId{162, 21};
inline constexpr Field kVolumeText{183, 21};
inline constexpr Field kVolumeSerial{204, 11};
inline constexpr Field kApplicationId{215, 31};
inline constexpr Field kVersion{246, 21};
inline constexpr Field kAccount{267, 20};
inline constexpr Field kTimeStamp{287, 15};
}  // namespace terminal_field
static_assert(terminal_field::kTimeStamp.offset + terminal_field::kTimeStamp.size == kTerminalInfoSize,
              "the terminal record is 302 packed bytes");
