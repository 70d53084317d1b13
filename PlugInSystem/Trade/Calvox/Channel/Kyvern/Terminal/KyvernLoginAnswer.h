#pragma once

// The server's answer to the login packet: a u32 result (non-zero: success), a u32 record
// count, then either that many 414-byte account records or, on refusal, the reason text.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <span>
#include <string>

inline constexpr std::size_t kLoginAnswerHeadSize = 8;
inline constexpr DWORD kMaxLoginRecords = 1'000;

struct SKyvernLoginAnswer {
    bool accepted = false;
    std::string errorText;  // why not, when there is a text (UTF-8)
    DWORD recordCount = 0;
    std::span<const BYTE> records;  // recordCount × 414 bytes inside the checked body
};

[[nodiscard]] SKyvernLoginAnswer CheckLoginAnswer(std::span<const BYTE> body);
