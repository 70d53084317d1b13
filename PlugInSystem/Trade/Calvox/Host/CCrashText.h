#pragma once

// A text in a fixed buffer, built without allocating: the crash report uses it for names and
// paths after a fault, where the heap may be broken. Texts that do not fit are cut.
#include "Platform/HexDigits.h"

#include <cstddef>
#include <cstdint>

template <std::size_t Capacity> class CCrashText {
public:
    CCrashText() { m_text[0] = '\0'; }

    void Clear()
    {
        m_length = 0;
        m_text[0] = '\0';
    }
    void Append(const char* text)
    {
        for (; text != nullptr && *text != '\0'; ++text)
            Put(*text);
    }
    void Append(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; text != nullptr && i < length; ++i)
            Put(text[i]);
    }
    void Put(char c)
    {
        if (m_length + 1 >= Capacity) {
            m_cut = true;
            return;
        }
        m_text[m_length++] = c;
        m_text[m_length] = '\0';
    }
    // A decimal number with at least width digits (zeros in front).
    void AppendDec(std::uint64_t value, int width = 0)
    {
        char digits[24];
        const std::size_t n = FormatDec(digits, value, width);
        Append(digits, n);
    }
    // A lower-case hex number with at least width digits.
    void AppendHex(std::uint64_t value, int width = 0)
    {
        char digits[24];
        const std::size_t n = FormatHex(digits, value, width);
        Append(digits, n);
    }

    [[nodiscard]] const char* Get() const { return m_text; }
    [[nodiscard]] std::size_t Length() const { return m_length; }
    [[nodiscard]] bool WasCut() const { return m_cut; }

    // Writes the digits into out (at least 24 bytes, not terminated); the number of digits.
    static std::size_t FormatDec(char* out, std::uint64_t value, int width)
    {
        char reversed[24];
        std::size_t n = 0;
        do {
            reversed[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && n < sizeof reversed);
        while (n < static_cast<std::size_t>(width) && n < sizeof reversed)
            reversed[n++] = '0';
        for (std::size_t i = 0; i < n; ++i)
            out[i] = reversed[n - 1 - i];
        return n;
    }
    static std::size_t FormatHex(char* out, std::uint64_t value, int width)
    {
        char reversed[24];
        std::size_t n = 0;
        do {
            reversed[n++] = plat::kLowerHexDigits[value & 0xF];
            value >>= 4;
        } while (value != 0 && n < sizeof reversed);
        while (n < static_cast<std::size_t>(width) && n < sizeof reversed)
            reversed[n++] = '0';
        for (std::size_t i = 0; i < n; ++i)
            out[i] = reversed[n - 1 - i];
        return n;
    }

private:
    char m_text[Capacity];
    std::size_t m_length = 0;
    bool m_cut = false;
};
