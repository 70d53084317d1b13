#pragma once

// Fills the terminal-information record from the machine's identifiers, once when the
// library loads, and runs the virtual-machine probes of each login. Every value that cannot
// be found stays empty (the terminal text then says "NA" or leaves its key out); nothing here
// stops the library from loading.
#include "Channel/Kyvern/Terminal/IHardwareProbe.h"
#include "Channel/Kyvern/Terminal/KyvernTerminalInfo.h"

#include <string>

class CTradeErrorLog;

inline constexpr const char* kTerminalTypePc = "PC";
inline constexpr const char* kApplicationId = "MXTB_QORB";
inline constexpr const char* kNotAvailable = "NA";

// Field widths in characters (the record's widths minus the terminator).
inline constexpr std::size_t kAddressChars = 39;
inline constexpr std::size_t kDiskSerialChars = 32;
inline constexpr std::size_t kShortFieldChars = 20;  // computer name, processor id, volume text
inline constexpr std::size_t kVolumeSerialChars = 10;

// The record as the library fills it at load. A missing disk serial is noted in errorLog.
[[nodiscard]] KyvernTerminalInfo GatherTerminalInfo(const IHardwareProbe& probe, int productId,
                                                    const CTradeErrorLog& errorLog);

struct SCardChoice {
    std::string cardAddress;   // 12 upper-case hex digits
    std::string localAddress;  // trimmed, squeezed, at most 39 characters
};

// The network card that identifies the machine, the first of three ways that succeeds.
// Adapters qualify when they are Ethernet or wireless and their description does not name
// VMware (its host-side adapters); an address is good when not empty and not "0.0.0.0".
//  1. the first qualifying adapter with a good address whose driver states its permanent
//     address ends the search: success when that address is not all zero;
//  2. for each address of the host name, the hardware address of the adapter holding it;
//  3. each adapter's current hardware address;
// a candidate of 2 and 3 must be non-zero and belong to a qualifying adapter with a good
// address (its current or permanent address), whose first good address is then taken.
[[nodiscard]] bool ChooseNetworkCard(const std::vector<SNetworkAdapter>& adapters,
                                     const std::vector<std::string>& hostAddresses, SCardChoice& choice);

// The flags byte of the login body: bit 0 when the VMware hypervisor answered, bit 1 when the
// BIOS manufacturer contains "VMware".
[[nodiscard]] BYTE VirtualMachineFlags(const IHardwareProbe& probe);

// The error-log entry of a disk without serial.
[[nodiscard]] std::string DiskSerialLogEntry(int error, int step);
