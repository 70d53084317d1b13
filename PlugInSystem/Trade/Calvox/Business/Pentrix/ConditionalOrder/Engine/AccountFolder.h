#pragma once

// The folder of one account's conditional-order files: "<program folder>UserData/<fund id>/".
#include <cstdint>
#include <string>

// Empty for fund id 0 (no account current): nothing is then read or written.
[[nodiscard]] std::string ConditionalOrderAccountFolder(std::int64_t fundId);
