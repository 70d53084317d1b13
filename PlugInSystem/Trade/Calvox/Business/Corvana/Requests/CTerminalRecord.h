#pragma once

// The central plug-in's copy of the channel's terminal-information record: after each login
// the channel's 302 bytes with the login version in them, followed by 31 zero bytes, 333 in
// all. The request head fill adds the fund account number and the time stamp and builds the
// terminal text of every request from it. UI thread.
#include "Common/Records/TerminalInfoFields.h"
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t kTerminalRecordSize = 333;

// The fields as the central plug-in reads them: the channel's, but for the account, which is
// read one byte wider than the channel writes it (the channel always terminates it inside its
// own 20 bytes); the last three lie over the channel's time stamp and the added zero bytes.
namespace terminal_record_field {
using terminal_field::Field;
inline constexpr Field kAccount{267, 21};
inline constexpr Field kFundAccount{288, 20};
inline constexpr Field kFurther{308, 10};
inline constexpr Field kTimeStamp{318, 15};
}  // namespace terminal_record_field
static_assert(terminal_record_field::kTimeStamp.offset + terminal_record_field::kTimeStamp.size == kTerminalRecordSize,
              "the terminal record is 333 packed bytes");

class CTerminalRecord {
public:
    // Takes the channel's record (302 bytes) after a login, its version field replaced by the
    // login version (cut to 20 bytes); the rest becomes zero. The channel's own record is left
    // as it is.
    void TakeFromChannel(std::span<const BYTE, kTerminalInfoSize> channelRecord, std::string_view loginVersion);
    void Clear() { m_bytes.fill(0); }

    [[nodiscard]] std::string Text(const terminal_field::Field& field) const;
    void SetText(const terminal_field::Field& field, std::string_view text);
    void SetFundAccount(std::int64_t fundAccount);

    [[nodiscard]] std::span<const BYTE, kTerminalRecordSize> Bytes() const { return m_bytes; }

private:
    std::array<BYTE, kTerminalRecordSize> m_bytes{};
};

// The terminal text of a request head, at most 255 code-page bytes: the machine part, then
// each of these only while the text still fits: "@" application id, ";" version, ";" fund
// account, ";OS=" and the account (also when that is empty), ";" the further text; last ";"
// and the time stamp, which is also written into the record. Without a record: the bare "PC"
// machine part and the time.
[[nodiscard]] std::string BuildTerminalText(CTerminalRecord* record, const SYSTEMTIME& now);
