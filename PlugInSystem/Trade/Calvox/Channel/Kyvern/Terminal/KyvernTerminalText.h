#pragma once

// The terminal text of the login packet: who logs in from which machine, built from the
// terminal-information record.
#include "Channel/Kyvern/Terminal/KyvernTerminalInfo.h"
#include "Common/Records/TerminalText.h"

#include <string>
#include <string_view>

// "PC;IIP=…;IPORT=…;LIP=…;MAC=…;HD=…" ("NA" for an empty value), then ";PCN=", ";CPU=", ";PI="
// and ";VOL=" parts for the values that are not empty; then, each only when its value is not
// empty and the text stays within kTerminalTextMax: "@" application id, ";" version, ";"
// account; finally ";" and the local time "YYYYMMDDhhmmss" under the same bound. The time is
// also written into the record's time-stamp field. Without a record the type is "PC" and
// every value empty.
[[nodiscard]] std::string BuildTerminalText(KyvernTerminalInfo* info, const SYSTEMTIME& now);

// The broker's form of the text: for "GNVS" the last two ';'-parts (account and time) are
// cut and ";7" is appended; any other broker keeps the text.
[[nodiscard]] std::string ApplyBrokerTerminalVariant(std::string text, std::string_view brokerId);
