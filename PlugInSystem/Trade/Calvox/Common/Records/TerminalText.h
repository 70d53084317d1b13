#pragma once

// The pieces of a terminal text, the "who and from which machine" text that the login packet
// and every request head carry: the machine part, bounded tail pieces, the time stamp. The
// channel's text and the central plug-in's text differ only in their tails.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <string>
#include <string_view>

// Code-page bytes a terminal text may take, its terminator not counted (a 256-byte field).
inline constexpr std::size_t kTerminalTextMax = 255;

struct STerminalMachine {
    std::string_view terminalType;  // "PC"
    std::string_view internetAddress;
    std::string_view internetPort;
    std::string_view localAddress;
    std::string_view cardAddress;
    std::string_view diskSerial;
    std::string_view computerName;
    std::string_view processorId;
    std::string_view volumeText;
    std::string_view volumeSerial;
};

// "PC;IIP=…;IPORT=…;LIP=…;MAC=…;HD=…" ("NA" for an empty value), then ";PCN=", ";CPU=", ";PI="
// and ";VOL=" parts for the values that are not empty.
[[nodiscard]] std::string TerminalMachineText(const STerminalMachine& machine);

// Appends separator and value when the text stays within kTerminalTextMax code-page bytes with
// them; otherwise leaves the text as it is (later pieces may still fit). False when left out.
bool AppendTerminalPiece(std::string& text, std::string_view separator, std::string_view value);

// The local time as "YYYYMMDDhhmmss".
[[nodiscard]] std::string TerminalTimeStamp(const SYSTEMTIME& now);
