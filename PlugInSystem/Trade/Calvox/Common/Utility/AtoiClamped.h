#pragma once

// The C library's atoi as the counter's texts and the senders of commands expect it: leading
// blanks and a sign, digits up to the first other character, 0 for none, and the int limits
// where the number does not fit (where atoi itself has no defined result).
#include <string_view>

[[nodiscard]] int AtoiClamped(std::string_view text);
