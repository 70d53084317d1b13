#pragma once

// The buffer of a text-table request (channel function code 2015): the 727-byte head
// SBizRequestHead (who asks, from which machine), then the request text ("FUN=…", code-page
// bytes) with its terminator. The sender makes the buffer zeroed and writes the text and its
// length; the head fields (bytes 0-706) are filled by the manager's FillRequestHeader only.
// Integers little-endian, texts zero-terminated and zero-padded.
#include "Common/Records/SKyvernAccountRecord.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kBizRequestHeadSize = 727;
// The part of the head that the head fill writes; the text length and 16 zero bytes follow.
inline constexpr std::size_t kBizHeadFieldsSize = 707;
inline constexpr std::size_t kBizRequestTextOffset = kBizRequestHeadSize;
// A buffer is the text length plus this: the head and the text's terminator.
inline constexpr std::size_t kBizRequestOverhead = kBizRequestHeadSize + 1;

namespace biz_head_field {
inline constexpr std::size_t kCustomerId = 0;                     // i64
inline constexpr account_field::Field kBranchCode{8, 5};          // orgid
inline constexpr account_field::Field kPassword{13, 33};          // trading password
inline constexpr account_field::Field kInternetAddress{46, 271};  // of the terminal record
inline constexpr account_field::Field kBranchCodeAgain{317, 5};   // orgid once more
inline constexpr account_field::Field kCustomerCert{322, 129};    // custcert
inline constexpr account_field::Field kTerminalText{451, 256};    // at most 255 bytes and terminator
inline constexpr std::size_t kTextLength = 707;                   // u32: text length + 1
}  // namespace biz_head_field
static_assert(biz_head_field::kTerminalText.offset + biz_head_field::kTerminalText.size == kBizHeadFieldsSize,
              "the head fields end where the text length begins");

// The head fields, as UTF-8 text. The password is wiped when the value goes.
struct SBizRequestHead {
    std::int64_t customerId = 0;
    std::string branchCode;
    std::string password;
    std::string internetAddress;
    std::string customerCert;
    std::string terminalText;

    SBizRequestHead() = default;
    ~SBizRequestHead();
    SBizRequestHead(const SBizRequestHead&) = default;
    SBizRequestHead& operator=(const SBizRequestHead&) = default;
};

// Zeroes bytes 0-706 and writes the fields, each cut to its field's width minus one.
void WriteBizRequestHead(const SBizRequestHead& head, std::span<BYTE, kBizHeadFieldsSize> out);
// False when fewer than 707 bytes are given.
[[nodiscard]] bool ReadBizRequestHead(std::span<const BYTE> in, SBizRequestHead& out);

// A zeroed buffer of text length + 728 bytes with the text length + 1 at byte 707 and the text
// (code-page bytes) at byte 727.
[[nodiscard]] std::vector<BYTE> MakeTextRequestBuffer(std::string_view text);

// The request text of a buffer: the bytes from 727 to the terminator or the buffer's end;
// empty when the buffer has no text.
[[nodiscard]] std::string_view RequestTextOf(std::span<const BYTE> buffer);
