#pragma once

// The terminal-information record: one per library, filled at load from the machine's
// identifiers, updated with the address the server reports after each key agreement, and
// read by the central plug-in through the helper. Its 302-byte form is a fixed layout of
// zero-terminated code-page texts.
#include "Common/Records/TerminalInfoFields.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <span>
#include <string>

struct KyvernTerminalInfo {
    std::string terminalType;     // "PC"
    std::string internetAddress;  // IIP: the local address at load, later the one the server saw
    std::string internetPort;     // IPORT: "NA" at load, later the port the server saw
    std::string localAddress;     // LIP
    std::string cardAddress;      // MAC: 12 upper-case hex digits
    std::string diskSerial;       // HD: "NA" when none was found
    std::string computerName;     // PCN
    std::string processorId;      // CPU
    std::string volumeText;       // PI: "drive^file system^sizeG"
    std::string volumeSerial;     // VOL
    std::string applicationId;    // "MXTB_QORB"
    std::string version;          // by product id; the central plug-in overwrites it
    std::string account;          // of the last login
    std::string timeStamp;        // written by the terminal text builder

    bool operator==(const KyvernTerminalInfo&) const = default;
};

// Each text in the code page, cut at a character boundary to its width minus one and
// terminated; the rest of the record zero.
void WriteTerminalInfo(const KyvernTerminalInfo& info, std::span<BYTE, kTerminalInfoSize> out);
// False when fewer than 302 bytes are given. A field without terminator ends at its width.
[[nodiscard]] bool ReadTerminalInfo(std::span<const BYTE> in, KyvernTerminalInfo& out);
