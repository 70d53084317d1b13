#pragma once

// One fund document query the request base keeps track of: its kind (1 summary, 2 first-trade
// risk notice, 3 product attachment), its request id, whether it was answered successfully, and
// its error text (code-page bytes, zero-terminated, at most 511 of them, never a split
// character).
#include "Platform/Win32Types.h"

#include <array>
#include <cstdint>
#include <string_view>

struct SRequestItem {
    static constexpr std::size_t kTextBytes = 512;

    std::uint8_t kind = 0;
    std::uint32_t requestId = 0;
    BOOL answered = FALSE;
    std::array<char, kTextBytes> text{};

    // Everything but the kind reset: no request, not answered, no text.
    void Clear()
    {
        requestId = 0;
        answered = FALSE;
        text.fill('\0');
    }
    // The UTF-8 text, kept in the code page and cut to fit.
    void SetText(std::string_view utf8);
};
